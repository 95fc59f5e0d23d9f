#include "hamlog/ReferenceListWindow.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "hamlog/HamlogQueryRunner.h"
#include "platform/WindowLook.h"
#include "text/QtText.h"

namespace korvex::hamlog {

namespace {

using korvex::text::ToCp932;
using korvex::text::ToQString;
using namespace korvex::platform::look;

constexpr const char* kCaption = "Korvex v1.2  - Hamlog参照リスト";
constexpr const char* kListHint =
    "Enterキーまたはダブルクリックで確定 （ ESCキーで戻る、 CALLが空白は参照リストに表示されない ）";
constexpr const char* kQuerying = "Hamlog に問い合わせ中…";
constexpr int kWidth = 798;
constexpr int kHeight = 304;

}  // namespace

ReferenceListWindow::ReferenceListWindow(platform::WindowServices services,
                                         std::shared_ptr<HamlogTransport> transport, QWidget* placementOwner)
    : services_(platform::WithPlatformDefaults(std::move(services))),
      hasTransport_(transport != nullptr),
      placementOwner_(placementOwner),
      queries_(std::make_unique<HamlogQueryRunner>(std::move(transport))) {
    setObjectName(QStringLiteral("referenceListWindow"));
    setFont(ButtonFont());
    resize(kWidth, kHeight);

    qsoList_ = new QTableWidget(0, kRefListColumnCount, this);
    qsoList_->setObjectName(QStringLiteral("qsoList"));
    qsoList_->setFont(EntryFont());
    qsoList_->setToolTip(QString::fromUtf8(kListHint));
    qsoList_->setToolTipDuration(kHintMilliseconds);
    qsoList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    qsoList_->setSelectionMode(QAbstractItemView::SingleSelection);
    qsoList_->verticalHeader()->hide();
    qsoList_->verticalHeader()->setDefaultSectionSize(qsoList_->fontMetrics().height() + 4);
    qsoList_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    qsoList_->horizontalHeader()->setStretchLastSection(false);
    qsoList_->horizontalHeader()->setHighlightSections(false);
    // A click on a header selects nothing and sorts nothing; it only resizes.
    qsoList_->horizontalHeader()->setSectionsClickable(false);
    qsoList_->setWordWrap(false);
    // The selected row stays marked while the list does not have the focus.
    QPalette palette = qsoList_->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    qsoList_->setPalette(palette);

    // Below the list, shown only while it has something to say, so that
    // otherwise the list fills the window.
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("queryStatus"));
    statusLine_->setWordWrap(true);
    statusLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLine_->setContentsMargins(4, 2, 4, 2);
    statusLine_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(qsoList_, 1);
    layout->addWidget(statusLine_);

    qsoList_->installEventFilter(this);
    qsoList_->viewport()->installEventFilter(this);

    QStringList captions;
    for (const auto& column : columns_) captions << QString::fromLatin1(column.caption);
    qsoList_->setHorizontalHeaderLabels(captions);
    applyColumnWidths();
    // Read-only: nothing is edited in place.
    qsoList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    qsoList_->setShowGrid(true);
    setWindowFlags(windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint);

    connect(queries_.get(), &HamlogQueryRunner::answered, this,
            [this](quint64 number, const QueryAnswer& answer, const QString& error) {
                takeAnswer(number, answer, error);
            });
    connect(queries_.get(), &HamlogQueryRunner::warmedUp, this, &ReferenceListWindow::linkWarmedUp);
}

ReferenceListWindow::~ReferenceListWindow() = default;

void ReferenceListWindow::setTransport(std::shared_ptr<HamlogTransport> transport) {
    hasTransport_ = transport != nullptr;
    queries_->setTransport(std::move(transport));
}

void ReferenceListWindow::warmUpLink() {
    if (hasTransport_) queries_->warmUp();
}

void ReferenceListWindow::showAndQuery() {
    show();
    raise();
    activateWindow();
    queryHamlog();
}

void ReferenceListWindow::queryHamlog() {
    // No transport: no Hamlog can be running, and the list keeps its rows.
    if (!hasTransport_ || queryRunning()) return;
    runningQuery_ = queries_->ask();
    setCursor(Qt::BusyCursor);
    showStatus(QString::fromUtf8(kQuerying));
}

void ReferenceListWindow::takeAnswer(quint64 number, const QueryAnswer& answer, const QString& error) {
    const bool current = number == runningQuery_;
    // Only a Hamlog that answered counts: a bridge that found none says
    // nothing about the operator using the link.
    if (error.isEmpty() && answer.hamlogAnswered) emit linkUsed();
    if (current) {
        runningQuery_ = 0;
        unsetCursor();
        showStatus(ToQString(answer.whyUnreachable));
        if (!error.isEmpty()) {
            services_.showErrorBox(error);
        } else {
            services_.runGuarded([&] {
                ApplyQueryAnswer(answer, *this);
                if (answer.hamlogFound) emit hamlogAnswered(ToQString(answer.lastCutAnswer));
            });
        }
    }
    emit queryEnded(current);
}

void ReferenceListWindow::abandonQuery() {
    if (!queryRunning()) return;
    runningQuery_ = 0;
    unsetCursor();
    showStatus({});
}

void ReferenceListWindow::showStatus(const QString& text) {
    statusLine_->setText(text);
    statusLine_->setVisible(!text.isEmpty());
}

void ReferenceListWindow::chooseSelectedQso() {
    const int index = selectedIndex();
    emit qsoChosen(index >= 0 ? std::optional<QsoRow>(rowFields(index)) : std::nullopt);
}

void ReferenceListWindow::applyColumnWidths() {
    for (int i = 0; i < kRefListColumnCount; ++i) qsoList_->setColumnWidth(i, columns_[i].width);
}

void ReferenceListWindow::keepColumnWidths() {
    for (int i = 0; i < kRefListColumnCount; ++i) columns_[i].width = qsoList_->columnWidth(i);
}

void ReferenceListWindow::setVisible(bool visible) {
    if (visible && !placed_ && !isVisible()) placeOverOwner();
    QWidget::setVisible(visible);
}

void ReferenceListWindow::placeOverOwner() {
    placed_ = true;
    if (placementOwner_ == nullptr) return;
    const QRect owner = placementOwner_->frameGeometry();
    const int left = owner.left() + (owner.width() - width()) / 2;
    const int top = owner.top() + (owner.height() - height()) / 2;
    move(std::max(left, 0), std::max(top, 0));
}

void ReferenceListWindow::showEvent(QShowEvent* event) {
    // Only the program's own showing; the window system's (restoring a
    // minimised window) is no new showing.
    if (!event->spontaneous()) {
        services_.runGuarded([this] {
            setWindowTitle(QString::fromUtf8(kCaption));
            applyColumnWidths();
        });
    }
    QWidget::showEvent(event);
}

void ReferenceListWindow::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        abandonQuery();
        services_.runGuarded([this] { keepColumnWidths(); });
    }
    QWidget::hideEvent(event);
}

bool ReferenceListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qsoList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            services_.runGuarded([this] { hide(); });
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            services_.runGuarded([this] { chooseSelectedQso(); });
            return true;
        }
    }
    if (watched == qsoList_->viewport() && event->type() == QEvent::ToolTip) {
        // An item view asks its items for tool tips; the list's hint is the
        // same over every row and over the empty part below them.
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), qsoList_->toolTip(), qsoList_, QRect(), kHintMilliseconds);
        return true;
    }
    if (watched == qsoList_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        services_.runGuarded([this] { chooseSelectedQso(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Rows ----

void ReferenceListWindow::RemoveAllRows() { qsoList_->setRowCount(0); }

void ReferenceListWindow::AddRow(const std::string& caption, const QsoRow& fields) {
    const int row = qsoList_->rowCount();
    qsoList_->insertRow(row);
    auto cell = [](const std::string& text) {
        auto* item = new QTableWidgetItem(ToQString(text));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        return item;
    };
    qsoList_->setItem(row, 0, cell(caption));
    for (int i = 0; i < kQsoFieldCount; ++i)
        qsoList_->setItem(row, i + 1, cell(fields[static_cast<std::size_t>(i)]));
}

int ReferenceListWindow::RowCount() const { return qsoList_->rowCount(); }

void ReferenceListWindow::SelectRow(int index) {
    qsoList_->setCurrentCell(index, 0);
    qsoList_->selectRow(index);
}

int ReferenceListWindow::selectedIndex() const {
    const QModelIndexList rows = qsoList_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

std::string ReferenceListWindow::rowCaption(int index) const {
    const QTableWidgetItem* item = qsoList_->item(index, 0);
    return item != nullptr ? ToCp932(item->text()) : std::string();
}

QsoRow ReferenceListWindow::rowFields(int index) const {
    QsoRow fields;
    for (int i = 0; i < kQsoFieldCount; ++i) {
        const QTableWidgetItem* item = qsoList_->item(index, i + 1);
        if (item != nullptr) fields[static_cast<std::size_t>(i)] = ToCp932(item->text());
    }
    return fields;
}

}  // namespace korvex::hamlog
