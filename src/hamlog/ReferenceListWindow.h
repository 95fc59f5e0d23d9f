// The Hamlog reference list: the QSOs that every running Hamlog answers, one
// row each. Enter or a double click chooses the selected row (or none, when
// nothing is selected); Esc hides the list. The window keeps its column
// widths, which the settings file stores.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "hamlog/HamlogLink.h"
#include "hamlog/HamlogTransport.h"
#include "hamlog/QsoRowMapping.h"
#include "hamlog/RefListColumns.h"
#include "platform/WindowServices.h"

class QTableWidget;

namespace korvex::hamlog {

class ReferenceListWindow : public QWidget, private ReferenceRowSink {
    Q_OBJECT

public:
    // `transport` may be empty (no Hamlog can be running). The list first
    // shows centred over `placementOwner`, when one is given.
    ReferenceListWindow(platform::WindowServices services, std::shared_ptr<HamlogTransport> transport,
                        QWidget* placementOwner = nullptr);

    void setTransport(std::shared_ptr<HamlogTransport> transport) { transport_ = std::move(transport); }
    RefListColumns& columns() { return columns_; }
    const RefListColumns& columns() const { return columns_; }

    // ---- Rows (code page 932 texts) ----
    void RemoveAllRows() override;
    void AddRow(const std::string& caption, const QsoRow& fields) override;
    int RowCount() const override;
    void SelectRow(int index) override;
    // -1 when no row is selected.
    int selectedIndex() const;
    std::string rowCaption(int index) const;
    QsoRow rowFields(int index) const;

    void setVisible(bool visible) override;

public slots:
    // Shows the list in front and fills it with what every running Hamlog
    // answers. A list already open keeps its caption and column widths.
    void showAndQuery();
    // Asks every running Hamlog again; without a transport the rows stay.
    void queryHamlog();
    // What Enter and a double click on the list do.
    void chooseSelectedQso();

signals:
    // The chosen row's fields; nothing when no row is selected.
    void qsoChosen(const std::optional<korvex::hamlog::QsoRow>& fields);
    // The last answer of a query that reached a Hamlog, cut into lines.
    void hamlogAnswered(const QString& lastCutAnswer);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumnWidths();
    void keepColumnWidths();
    void placeOverOwner();

    platform::WindowServices services_;
    std::shared_ptr<HamlogTransport> transport_;
    // The Hamlog window table and answer buffer of the last query.
    HamlogLink link_;
    RefListColumns columns_;
    QPointer<QWidget> placementOwner_;
    QTableWidget* qsoList_ = nullptr;
    bool placed_ = false;
};

}  // namespace korvex::hamlog
