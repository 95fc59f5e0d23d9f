#include "hamlog/Unit2.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "app/MainWindowLook.h"
#include "text/QtText.h"
#include "app/Unit1.h"

using korvex::text::ToCp932;
using korvex::text::ToQString;
using korvex::hamlog::kQsoFieldCount;
using korvex::hamlog::QsoRow;
using korvex::hamlog::RefListColumns;

namespace {

constexpr const char* kCaption = "Korvex v1.2  - Hamlog参照リスト";
constexpr const char* kListHint =
    "Enterキーまたはダブルクリックで確定 （ ESCキーで戻る、 CALLが空白は参照リストに表示されない ）";
constexpr int kWidth = 798;
constexpr int kHeight = 304;

constexpr char kEnter = 13;
constexpr char kEscape = 27;

// The column table lives in the main window; without one (a list made on its
// own) the defaults serve.
RefListColumns& Columns() {
    static RefListColumns defaults;
    return Form1 != nullptr ? Form1->refListColumns : defaults;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form2"));
    setFont(korvex::app::look::MakeFont("ＭＳ Ｐゴシック", "IPAPGothic"));
    resize(kWidth, kHeight);

    ListView1 = new QTableWidget(0, korvex::hamlog::kRefListColumnCount, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFont(korvex::app::look::MakeFont("ＭＳ 明朝", "IPAMincho"));
    ListView1->setToolTip(QString::fromUtf8(kListHint));
    ListView1->setToolTipDuration(korvex::app::look::kHintMilliseconds);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 4);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListView1->horizontalHeader()->setStretchLastSection(false);
    ListView1->horizontalHeader()->setHighlightSections(false);
    // A click on a header selects nothing and sorts nothing; it only resizes.
    ListView1->horizontalHeader()->setSectionsClickable(false);
    ListView1->setWordWrap(false);
    // The selected row stays marked while the list does not have the focus.
    QPalette palette = ListView1->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    ListView1->setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListView1);

    ListView1->installEventFilter(this);
    ListView1->viewport()->installEventFilter(this);

    FormCreate();
}

void TForm2::FormCreate() {
    QStringList captions;
    for (const auto& column : Columns()) captions << QString::fromLatin1(column.caption);
    ListView1->setHorizontalHeaderLabels(captions);
    for (int i = 0; i < korvex::hamlog::kRefListColumnCount; ++i)
        ListView1->setColumnWidth(i, Columns()[i].width);
    // Read-only: nothing is edited in place.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(true);
    setWindowFlags(windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint);
}

void TForm2::FormShow() {
    setWindowTitle(QString::fromUtf8(kCaption));
    for (int i = 0; i < korvex::hamlog::kRefListColumnCount; ++i)
        ListView1->setColumnWidth(i, Columns()[i].width);
}

void TForm2::FormHide() {
    for (int i = 0; i < korvex::hamlog::kRefListColumnCount; ++i)
        Columns()[i].width = ListView1->columnWidth(i);
}

void TForm2::ListView1KeyPress(QObject*, char& Key) {
    if (Key == kEscape) {
        hide();
    } else if (Key == kEnter) {
        ApplySelectedQso();
    }
}

void TForm2::ListView1DblClick(QObject*) { ApplySelectedQso(); }

void TForm2::setVisible(bool visible) {
    if (visible && !placed_ && !isVisible()) PlaceOverMainWindow();
    QWidget::setVisible(visible);
}

void TForm2::PlaceOverMainWindow() {
    placed_ = true;
    if (Form1 == nullptr) return;
    const QRect owner = Form1->frameGeometry();
    const int left = owner.left() + (owner.width() - width()) / 2;
    const int top = owner.top() + (owner.height() - height()) / 2;
    move(std::max(left, 0), std::max(top, 0));
}

void TForm2::showEvent(QShowEvent* event) {
    // Only the program's own showing; the window system's (restoring a
    // minimised window) is no new showing.
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
    QWidget::showEvent(event);
}

void TForm2::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) Guarded([this] { FormHide(); });
    QWidget::hideEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        char key = 0;
        if (keyEvent->key() == Qt::Key_Escape) key = kEscape;
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) key = kEnter;
        if (key != 0) {
            Guarded([&] { ListView1KeyPress(ListView1, key); });
            return true;
        }
    }
    if (watched == ListView1->viewport() && event->type() == QEvent::ToolTip) {
        // An item view asks its items for tool tips; the list's hint is the
        // same over every row and over the empty part below them.
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), ListView1->toolTip(), ListView1, QRect(),
                           korvex::app::look::kHintMilliseconds);
        return true;
    }
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Guarded([this] { ListView1DblClick(ListView1); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::Guarded(const std::function<void()>& handler) {
    if (Form1 != nullptr) {
        Form1->Guarded(handler);
    } else {
        handler();
    }
}

// ---- Rows ----

void TForm2::RemoveAllRows() { ListView1->setRowCount(0); }

void TForm2::AddRow(const std::string& caption, const QsoRow& fields) {
    const int row = ListView1->rowCount();
    ListView1->insertRow(row);
    auto cell = [](const std::string& text) {
        auto* item = new QTableWidgetItem(ToQString(text));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        return item;
    };
    ListView1->setItem(row, 0, cell(caption));
    for (int i = 0; i < kQsoFieldCount; ++i)
        ListView1->setItem(row, i + 1, cell(fields[static_cast<std::size_t>(i)]));
}

int TForm2::RowCount() const { return ListView1->rowCount(); }

void TForm2::SelectRow(int index) {
    ListView1->setCurrentCell(index, 0);
    ListView1->selectRow(index);
}

int TForm2::SelectedIndex() const {
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

std::string TForm2::RowCaption(int index) const {
    const QTableWidgetItem* item = ListView1->item(index, 0);
    return item != nullptr ? ToCp932(item->text()) : std::string();
}

QsoRow TForm2::RowFields(int index) const {
    QsoRow fields;
    for (int i = 0; i < kQsoFieldCount; ++i) {
        const QTableWidgetItem* item = ListView1->item(index, i + 1);
        if (item != nullptr) fields[static_cast<std::size_t>(i)] = ToCp932(item->text());
    }
    return fields;
}
