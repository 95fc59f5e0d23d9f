#include "spotlog/SpotListWindow.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Notice.h"
#include "platform/WindowLook.h"
#include "settings/SettingsFileSystem.h"
#include "spotlog/SpotCsvExport.h"
#include "spotlog/SpotListModel.h"
#include "spotlog/SpotStore.h"
#include "text/QtText.h"

namespace korvex::spotlog {

namespace {

// Room a cell leaves around its text (the styles' margin and the grid).
constexpr int kCellMargin = 8;

constexpr const char* kListHint = "Enterキーまたはダブルクリックで入力欄に取り込み （ ESCキーで閉じる ）";
constexpr const char* kFilterHint =
    "コールサインの一部かバンド（7MHz など）を入れると、一覧をそれに絞り込みます。";
// Says its key as the other buttons' hints do.
constexpr const char* kExportHint =
    "一覧のスポット（絞り込んでいるときはそのスポット）を表計算ソフトで開けるCSVファイルに書き出します。"
    " （ Ａｌｔ＋Ｅキーでも書き出せます ）";

// A path from the save dialog as the platform's file calls take it.
std::string PlatformPath(const QString& path) {
#ifdef _WIN32
    return text::ToCp932(QDir::toNativeSeparators(path));
#else
    return QFile::encodeName(path).toStdString();
#endif
}

}  // namespace

SpotListWindow::SpotListWindow(platform::WindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(platform::WithPlatformDefaults(std::move(services))) {
    setObjectName(QStringLiteral("spotListWindow"));
    setWindowTitle(QString::fromUtf8("投稿したスポット"));
    resize(720, 420);

    filterField_ = new QLineEdit(this);
    filterField_->setObjectName(QStringLiteral("spotFilterField"));
    filterField_->setToolTip(QString::fromUtf8(kFilterHint));
    filterField_->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(QString::fromUtf8("絞り込み:"), this);
    filterLabel->setBuddy(filterField_);
    connect(filterField_, &QLineEdit::textChanged, this, [this] { applyFilter(); });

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
    filterField_->installEventFilter(this);
    connect(table_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("spotListStatus"));
    exportButton_ = new QPushButton(QString::fromUtf8("書き出し…"), this);
    exportButton_->setObjectName(QStringLiteral("spotExportButton"));
    exportButton_->setToolTip(QString::fromUtf8(kExportHint));
    exportButton_->setToolTipDuration(platform::look::kHintMilliseconds);
    exportButton_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
    connect(exportButton_, &QPushButton::clicked, this,
            [this] { services_.runGuarded([this] { exportShown(); }); });
    settingsButton_ = new QPushButton(QString::fromUtf8("重複確認の設定..."), this);
    settingsButton_->setObjectName(QStringLiteral("spotLogSettingsButton"));
    connect(settingsButton_, &QPushButton::clicked, this, &SpotListWindow::settingsRequested);

    auto* top = new QHBoxLayout;
    top->addWidget(filterLabel);
    top->addWidget(filterField_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(exportButton_);
    bottom->addWidget(settingsButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);
}

SpotListWindow::~SpotListWindow() = default;

void SpotListWindow::showLog(const std::string& path) {
    // A connection of the list's own, opened afresh: it reads what any copy
    // has written.
    store_ = path.empty() ? nullptr : std::make_unique<SpotStore>(path);
    applyFilter();
    if (path.empty()) {
        status_->setText(QString::fromUtf8("データを置くフォルダーがないため、記録はありません。"));
    } else if (!store_->error().empty()) {
        // The reason holds the path as the platform spells it.
        status_->setText(QString::fromUtf8("記録を読めません: ") +
                         text::ToQString(settings::PathForMessage(store_->error())));
    } else {
        status_->setText(text::ToQString(settings::PathForMessage(path)));
    }
    exportButton_->setEnabled(store_ != nullptr);
    show();
    raise();
    activateWindow();
    table_->setFocus();
}

void SpotListWindow::applyFilter() {
    model_->setSource(store_.get(), SpotFilter{text::ToCp932(filterField_->text())});
    if (model_->rowCount() > 0) table_->selectRow(0);
}

void SpotListWindow::exportShown() {
    if (!store_) return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString suggested =
        QDir(folder.isEmpty() ? QDir::homePath() : folder)
            .filePath(QStringLiteral("spots-%1.csv").arg(QDate::currentDate().toString("yyyyMMdd")));
    for (;;) {
        const QString chosen = services_.askSaveFileName(this, QString::fromUtf8("スポットの記録を書き出す"),
                                                         suggested, QString::fromUtf8("CSV (*.csv)"));
        if (chosen.isEmpty()) return;
        std::string error;
        if (ExportSpotCsv(*store_, model_->filter(), PlatformPath(chosen), error)) return;
        platform::Notice("the spot log could not be exported: " + error);
        services_.showErrorBox(QString::fromUtf8(kExportFailedMessage).arg(QDir::toNativeSeparators(chosen)));
        suggested = chosen;
    }
}

void SpotListWindow::chooseRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    // A copy: the list may be read anew while the spot is taken over.
    const SpotRecord spot = model_->spotAt(row);
    emit spotChosen(spot);
}

bool SpotListWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == table_ || watched == filterField_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseRow(table_->currentIndex().row());
            return true;
        }
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
        // Down from the filter goes on into the list.
        if (watched == filterField_ && key == Qt::Key_Down) {
            table_->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace korvex::spotlog
