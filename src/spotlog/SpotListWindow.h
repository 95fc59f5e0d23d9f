// The list of the spots submitted, newest first, in a window of its own.
// Enter or a double click on a row hands that spot back to take into the
// entry; Esc closes the window. Its button opens the guard's setting.
#pragma once

#include <QWidget>
#include <string>

#include "spotlog/SpotRecord.h"

class QLabel;
class QPushButton;
class QTableView;

namespace korvex::spotlog {

class SpotListModel;

class SpotListWindow : public QWidget {
    Q_OBJECT

public:
    explicit SpotListWindow(QWidget* parent = nullptr);

    // Reads the log at `path` anew (the file may have changed since) and
    // shows the window in front with the newest spot selected. A missing
    // file shows an empty list; an empty path says there is no data folder.
    void showLog(const std::string& path);

    QTableView* table() const { return table_; }
    const SpotListModel& model() const { return *model_; }

signals:
    void spotChosen(const korvex::spotlog::SpotRecord& spot);
    void settingsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseRow(int row);

    SpotListModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
};

}  // namespace korvex::spotlog
