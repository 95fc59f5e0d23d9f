// TForm2, the Hamlog reference list: the QSOs fetched from every running
// Hamlog, one row each, from which Enter or a double click applies one to
// the main window's entry. It also carries the list's column widths back and
// forth between its columns and the main window's refListColumns.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "hamlog/QsoRowMapping.h"

class QTableWidget;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    // Runs FormCreate; the main window (Form1) should exist already, as its
    // column table gives the widths.
    explicit TForm2(QWidget* parent = nullptr);

    // Fifteen columns, report view with grid lines, whole-row single selection.
    QTableWidget* ListView1 = nullptr;

    void FormCreate();
    void FormShow();
    void FormHide();
    void ListView1KeyPress(QObject* Sender, char& Key);
    void ListView1DblClick(QObject* Sender);

    // ---- hamlog/Unit2Apply.cpp ----
    // Copies the selected row into the main window's entry and confirms the
    // fields as Enter in each would.
    void ApplySelectedQso();

    // ---- Rows (code page 932 texts) ----
    void RemoveAllRows();
    void AddRow(const std::string& caption, const korvex::hamlog::QsoRow& fields);
    int RowCount() const;
    void SelectRow(int index);
    // -1 when no row is selected.
    int SelectedIndex() const;
    std::string RowCaption(int index) const;
    korvex::hamlog::QsoRow RowFields(int index) const;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceOverMainWindow();
    // Runs a handler the way the main window runs its own: an error goes to
    // the error box.
    void Guarded(const std::function<void()>& handler);

    bool placed_ = false;
};
