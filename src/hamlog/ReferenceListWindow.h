// The Hamlog reference list: the QSOs that every running Hamlog answers, one
// row each. Enter or a double click chooses the selected row (or none, when
// nothing is selected); Esc hides the list. The window keeps its column
// widths, which the settings file stores.
//
// The query runs on Korvex's Hamlog thread (HamlogQueryRunner), so that both
// windows keep repainting and taking keys while Hamlog (or Wine, starting)
// answers. Meanwhile a busy cursor and a status line below the list say so;
// hiding the list (Esc, its close box) abandons the query, whose answer is
// then dropped when it comes. When no Hamlog can be reached at all, the
// status line says why instead.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "hamlog/HamlogLink.h"
#include "hamlog/HamlogTransport.h"
#include "hamlog/QsoRowMapping.h"
#include "hamlog/QueryAnswer.h"
#include "hamlog/RefListColumns.h"
#include "platform/WindowServices.h"

class QLabel;
class QTableWidget;

namespace korvex::hamlog {

class HamlogQueryRunner;

class ReferenceListWindow : public QWidget, private ReferenceRowSink {
    Q_OBJECT

public:
    // `transport` may be empty (no Hamlog can be running). The list first
    // shows centred over `placementOwner`, when one is given.
    ReferenceListWindow(platform::WindowServices services, std::shared_ptr<HamlogTransport> transport,
                        QWidget* placementOwner = nullptr);
    // Stops and joins the Hamlog thread (a query still running gives up).
    ~ReferenceListWindow() override;

    // Queries asked for after this use `transport`.
    void setTransport(std::shared_ptr<HamlogTransport> transport);
    // Gets the link ready for the first query in the background (the bridge
    // under Wine starts); linkWarmedUp() follows. Nothing without a transport.
    void warmUpLink();
    // A query was started and has neither answered nor been abandoned.
    bool queryRunning() const { return runningQuery_ != 0; }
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
    // Starts asking every running Hamlog again, unless a query runs (that
    // one fills the list); without a transport the rows stay.
    void queryHamlog();
    // What Enter and a double click on the list do.
    void chooseSelectedQso();

signals:
    // The chosen row's fields; nothing when no row is selected.
    void qsoChosen(const std::optional<korvex::hamlog::QsoRow>& fields);
    // The last answer of a query that reached a Hamlog, cut into lines.
    void hamlogAnswered(const QString& lastCutAnswer);
    // A query's answer has come back and was applied (`applied`), or dropped
    // because the query had been abandoned.
    void queryEnded(bool applied);
    // A query reached a Hamlog that answered at least one request through
    // the link (a link that only found no Hamlog is no use). Comes before
    // queryEnded.
    void linkUsed();
    // The warm-up asked for by warmUpLink() has ended.
    void linkWarmedUp();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumnWidths();
    void keepColumnWidths();
    void placeOverOwner();
    void takeAnswer(quint64 number, const QueryAnswer& answer, const QString& error);
    // Drops the running query's answer when it comes.
    void abandonQuery();
    // Shows `text` below the list; an empty text hides the line.
    void showStatus(const QString& text);

    platform::WindowServices services_;
    bool hasTransport_ = false;
    RefListColumns columns_;
    QPointer<QWidget> placementOwner_;
    QTableWidget* qsoList_ = nullptr;
    QLabel* statusLine_ = nullptr;
    bool placed_ = false;
    quint64 runningQuery_ = 0;  // its number; 0: none
    // Last, so that the thread is joined before anything else goes.
    std::unique_ptr<HamlogQueryRunner> queries_;
};

}  // namespace korvex::hamlog
