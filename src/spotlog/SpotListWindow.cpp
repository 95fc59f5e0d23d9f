#include "spotlog/SpotListWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "spotlog/SpotListModel.h"
#include "spotlog/SpotLogFile.h"
#include "text/QtText.h"

namespace korvex::spotlog {

namespace {

// Room a cell leaves around its text (the styles' margin and the grid).
constexpr int kCellMargin = 8;

constexpr const char* kListHint = "Enterキーまたはダブルクリックで入力欄に取り込み （ ESCキーで閉じる ）";

}  // namespace

SpotListWindow::SpotListWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("spotListWindow"));
    setWindowTitle(QString::fromUtf8("投稿したスポット"));
    resize(720, 420);

    model_ = new SpotListModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("spotTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setToolTip(QString::fromUtf8(kListHint));
    // Fixed row heights and column widths: nothing measures every row.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    // The time column as wide as a time in the list's font, with the cell's
    // margins: a fixed width cut the seconds off.
    const int timeWidth =
        table_->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-17 21:05:09")) + 2 * kCellMargin;
    const int widths[] = {std::max(130, timeWidth), 90, 70, 60, 150};
    for (int column = 0; column < 5; ++column) table_->setColumnWidth(column, widths[column]);
    table_->installEventFilter(this);
    connect(table_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("spotListStatus"));
    settingsButton_ = new QPushButton(QString::fromUtf8("重複確認の設定..."), this);
    settingsButton_->setObjectName(QStringLiteral("spotLogSettingsButton"));
    connect(settingsButton_, &QPushButton::clicked, this, &SpotListWindow::settingsRequested);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(settingsButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);
}

void SpotListWindow::showLog(const std::string& path) {
    model_->setSpots(path.empty() ? std::vector<SpotRecord>{} : SpotLogFile(path).readAll());
    status_->setText(path.empty() ? QString::fromUtf8("データを置くフォルダーがないため、記録はありません。")
                                  : text::ToQString(path));
    if (model_->rowCount() > 0) table_->selectRow(0);
    show();
    raise();
    activateWindow();
    table_->setFocus();
}

void SpotListWindow::chooseRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    // A copy: the list may be read anew while the spot is taken over.
    const SpotRecord spot = model_->spotAt(row);
    emit spotChosen(spot);
}

bool SpotListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseRow(table_->currentIndex().row());
            return true;
        }
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace korvex::spotlog
