// The list of the spots submitted, newest first, in a window of its own,
// with a filter field above it (call sign or band, narrowing the list while
// the operator types). Enter or a double click on a row hands that spot back
// to take into the entry; Esc closes the window. Its buttons write the list
// out for a spreadsheet ("書き出し…", Alt+E) and open the guard's setting.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "platform/WindowServices.h"
#include "spotlog/SpotRecord.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace korvex::spotlog {

class SpotListModel;
class SpotStore;

// Said when the export's target cannot be written; %1 is its path.
inline constexpr const char* kExportFailedMessage =
    "%1 に書き出せませんでした。ほかのプログラム（表計算ソフトなど）がこのファイルを開いているか、"
    "フォルダーに書き込めません。別の名前か場所を選んでください。";

class SpotListWindow : public QWidget {
    Q_OBJECT

public:
    explicit SpotListWindow(platform::WindowServices services = {}, QWidget* parent = nullptr);
    ~SpotListWindow() override;

    // Reads the log's database at `path` anew (another copy may have
    // written to it since) and shows the window in front with the newest
    // spot selected. A missing file shows an empty list; an empty path says
    // there is no data folder.
    void showLog(const std::string& path);

    QTableView* table() const { return table_; }
    QLineEdit* filterField() const { return filterField_; }
    QPushButton* exportButton() const { return exportButton_; }
    const SpotListModel& model() const { return *model_; }

public slots:
    // Asks for a file and writes the spots the list shows (all of them when
    // it is not filtered) there as CSV; a target that cannot be written is
    // said, and another name asked for.
    void exportShown();

signals:
    void spotChosen(const korvex::spotlog::SpotRecord& spot);
    void settingsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseRow(int row);
    void applyFilter();

    platform::WindowServices services_;
    std::unique_ptr<SpotStore> store_;
    SpotListModel* model_ = nullptr;
    QLineEdit* filterField_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
};

}  // namespace korvex::spotlog
