// The reference list window and the Hamlog button: the list's look, where it
// opens, how it hides, the column widths' loop with the main window's table,
// and the query that fills it.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "FakeHamlogTransport.h"
#include "text/QtText.h"
#include "app/Unit1.h"
#include "hamlog/Unit2.h"
#include "support/HeldKeys.h"

using namespace korvex::hamlog::testing;
using korvex::hamlog::RefListColumns;
using korvex::testing::HeldKeys;

namespace {

const int kDefaultWidths[] = {56, 81, 63, 49, 34, 34, 64, 40, 52, 49, 31, 100, 260, 340, 340};
const char* const kCaptions[] = {"No",   "Call", "Date", "Time", "His", "My",       "Freq",    "Mode",
                                 "Code", "GL",   "QSL",  "Name", "QTH", "Remarks1", "Remarks2"};

std::string Qso(const std::string& call) {
    return AnswerText(QsoLines({call, "26/12/15", "1203J", "599", "599", "7.0125", "CW", "1001"}));
}

}  // namespace

class TestReferenceListWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listHasFifteenReadOnlyColumns();
    void windowLooksAsItShould();
    void firstShowingIsCentredOverTheMainWindow();
    void firstShowingKeepsEdgesOnScreen();
    void laterShowingsKeepThePosition();
    void escAndCloseBoxHide();
    void widthsTravelBetweenTableAndColumns();
    void hamlogButtonResetsWidthsOnlyWithBothKeys_data();
    void hamlogButtonResetsWidthsOnlyWithBothKeys();
    void resetWhileVisibleIsReplacedOnHiding();
    void hamlogButtonFillsTheListFromEveryHamlog();
    void noHamlogKeepsTheRows();
    void enterAndDoubleClickApplyWithoutSelection_data();
    void enterAndDoubleClickApplyWithoutSelection();

private:
    void ClickButton4() { QTest::mouseClick(form_->Button4, Qt::LeftButton); }

    QTemporaryDir exeFolder_;
    std::shared_ptr<HeldKeys> keys_ = std::make_shared<HeldKeys>();
    std::shared_ptr<FakeHamlogTransport> transport_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TForm2> list_;
    QStringList errorBoxes_;
};

void TestReferenceListWindow::initTestCase() {
    QVERIFY(exeFolder_.isValid());
    korvex::platform::AppContext context;
    context.executablePath = exeFolder_.filePath(QStringLiteral("korvex")).toStdString();
    context.arguments = {context.executablePath};
    TForm1::Services services;
    services.keyState = keys_;
    services.showConfirmBox = [](const QString&, QPoint) {};
    services.showErrorBox = [this](const QString& message) { errorBoxes_.append(message); };
    form_ = std::make_unique<TForm1>(context, services);
    Form1 = form_.get();
    form_->move(100, 80);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestReferenceListWindow::init() {
    keys_->shift = false;
    keys_->ctrl = false;
    errorBoxes_.clear();
    form_->refListColumns = RefListColumns();
    transport_ = std::make_shared<FakeHamlogTransport>();
    form_->services().hamlogTransport = transport_;
    list_ = std::make_unique<TForm2>();
    Form2 = list_.get();
}

void TestReferenceListWindow::cleanup() {
    QVERIFY(errorBoxes_.isEmpty());
    Form2 = nullptr;
    list_.reset();
}

void TestReferenceListWindow::cleanupTestCase() {
    Form1 = nullptr;
    form_.reset();
}

void TestReferenceListWindow::listHasFifteenReadOnlyColumns() {
    QTableWidget* view = list_->ListView1;
    QCOMPARE(view->columnCount(), 15);
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(view->horizontalHeaderItem(i)->text(), QString::fromLatin1(kCaptions[i]));
        QCOMPARE(view->columnWidth(i), kDefaultWidths[i]);
    }
    QVERIFY(view->horizontalHeader()->isVisible() || !list_->isVisible());
    QVERIFY(view->showGrid());
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);

    list_->AddRow("1-A", {"JA1AAA"});
    list_->AddRow("1-B", {"JA1BBB"});
    QVERIFY(!(view->item(0, 1)->flags() & Qt::ItemIsEditable));
    list_->SelectRow(1);
    QCOMPARE(list_->SelectedIndex(), 1);
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), 15);  // the whole row
    list_->SelectRow(0);
    QCOMPARE(list_->SelectedIndex(), 0);
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);  // one row at a time
    // The selection is drawn alike with and without the focus.
    QCOMPARE(view->palette().color(QPalette::Inactive, QPalette::Highlight),
             view->palette().color(QPalette::Active, QPalette::Highlight));
    list_->RemoveAllRows();
    QCOMPARE(list_->RowCount(), 0);
    QCOMPARE(list_->SelectedIndex(), -1);
}

void TestReferenceListWindow::windowLooksAsItShould() {
    QVERIFY(list_->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(list_->isWindow());
    QCOMPARE(list_->ListView1->font().families().first(), QString::fromUtf8("ＭＳ 明朝"));
    QVERIFY(list_->ListView1->font().families().contains(QStringLiteral("IPAMincho")));
    QCOMPARE(list_->ListView1->font().pixelSize(), 12);
    QCOMPARE(list_->font().families().first(), QString::fromUtf8("ＭＳ Ｐゴシック"));
    QVERIFY(list_->font().families().contains(QStringLiteral("IPAPGothic")));
    QCOMPARE(list_->ListView1->toolTip(),
             QString::fromUtf8("Enterキーまたはダブルクリックで確定 （ ESCキーで戻る、 "
                               "CALLが空白は参照リストに表示されない ）"));
    list_->show();
    QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
    QCOMPARE(list_->windowTitle(), QString::fromUtf8("Korvex v1.2  - Hamlog参照リスト"));
    QCOMPARE(list_->size(), QSize(798, 304));
    QCOMPARE(list_->ListView1->geometry(), list_->rect());
    // The hint shows over the rows and over the empty part of the list alike.
    list_->AddRow("1-A", {"JA1AAA"});
    for (const QPoint at : {QPoint(20, 5), QPoint(400, 250)}) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, at, list_->ListView1->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list_->ListView1->viewport(), &help);
        QCOMPARE(QToolTip::text(), list_->ListView1->toolTip());
    }
    QToolTip::hideText();
}

void TestReferenceListWindow::firstShowingIsCentredOverTheMainWindow() {
    const QRect owner = form_->frameGeometry();
    list_->show();
    QCOMPARE(list_->pos(),
             QPoint(owner.left() + (owner.width() - 798) / 2, owner.top() + (owner.height() - 304) / 2));
}

void TestReferenceListWindow::firstShowingKeepsEdgesOnScreen() {
    const QPoint home = form_->pos();
    form_->move(-400, -500);
    list_->show();
    QCOMPARE(list_->pos(), QPoint(0, 0));
    list_->hide();
    form_->move(home);
}

void TestReferenceListWindow::laterShowingsKeepThePosition() {
    list_->show();
    list_->move(30, 40);
    list_->hide();
    form_->move(300, 200);
    list_->show();
    QCOMPARE(list_->pos(), QPoint(30, 40));
    form_->move(100, 80);
}

void TestReferenceListWindow::escAndCloseBoxHide() {
    list_->show();
    QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
    QTest::keyClick(list_->ListView1, Qt::Key_Escape);
    QVERIFY(!list_->isVisible());
    list_->show();
    QVERIFY(list_->close());
    QVERIFY(!list_->isVisible());
    QVERIFY(form_->isVisible());
    // A key other than Enter and Esc is the list's own.
    list_->show();
    QTest::keyClick(list_->ListView1, Qt::Key_A);
    QVERIFY(list_->isVisible());
}

void TestReferenceListWindow::widthsTravelBetweenTableAndColumns() {
    form_->refListColumns[1].width = 120;
    list_->show();
    QCOMPARE(list_->ListView1->columnWidth(1), 120);
    // A change to the table while the window is visible waits for the next showing.
    form_->refListColumns[3].width = 77;
    QCOMPARE(list_->ListView1->columnWidth(3), 49);
    list_->ListView1->horizontalHeader()->resizeSection(12, 300);
    list_->hide();
    QCOMPARE(form_->refListColumns[12].width, 300);
    QCOMPARE(form_->refListColumns[3].width, 49);  // the columns' widths replaced it
    QCOMPARE(form_->refListColumns[1].width, 120);
    form_->refListColumns[5].width = 44;
    list_->show();
    QCOMPARE(list_->ListView1->columnWidth(5), 44);
    QCOMPARE(list_->ListView1->columnWidth(12), 300);
}

void TestReferenceListWindow::hamlogButtonResetsWidthsOnlyWithBothKeys_data() {
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("reset");
    QTest::newRow("none") << false << false << false;
    QTest::newRow("shift") << true << false << false;
    QTest::newRow("ctrl") << false << true << false;
    QTest::newRow("both") << true << true << true;
}

void TestReferenceListWindow::hamlogButtonResetsWidthsOnlyWithBothKeys() {
    QFETCH(bool, shift);
    QFETCH(bool, ctrl);
    QFETCH(bool, reset);
    for (auto& column : form_->refListColumns) column.width = column.defaultWidth + 10;
    keys_->shift = shift;
    keys_->ctrl = ctrl;
    ClickButton4();
    QVERIFY(list_->isVisible());
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(list_->ListView1->columnWidth(i), kDefaultWidths[i] + (reset ? 0 : 10));
        QCOMPARE(form_->refListColumns[i].width, kDefaultWidths[i] + (reset ? 0 : 10));
    }
}

void TestReferenceListWindow::resetWhileVisibleIsReplacedOnHiding() {
    list_->show();
    list_->ListView1->horizontalHeader()->resizeSection(1, 150);
    keys_->shift = keys_->ctrl = true;
    ClickButton4();
    QCOMPARE(form_->refListColumns[1].width, 81);
    QCOMPARE(list_->ListView1->columnWidth(1), 150);
    list_->hide();
    QCOMPARE(form_->refListColumns[1].width, 150);
}

void TestReferenceListWindow::hamlogButtonFillsTheListFromEveryHamlog() {
    ScriptedHamlog first;
    first.inputWindow = AnswerText({"input"}) + Qso("JA1AAA");
    first.selection = Qso("JA1BBB");
    first.newestNumber = NewestNumberAnswer(2);
    first.records = {{2, Qso("JA1CCC")}, {1, Qso("JA1DDD")}};
    ScriptedHamlog second;
    second.selection = Qso("JA2EEE");
    transport_->AddWindow("TThwin", first.AsResponder());
    transport_->AddWindow("Shell_TrayWnd");
    transport_->AddWindow("TThwin", second.AsResponder());
    list_->AddRow("1-old", {"JA9OLD"});

    ClickButton4();

    QVERIFY(list_->isVisible());
    QStringList captions;
    QStringList calls;
    for (int i = 0; i < list_->RowCount(); ++i) {
        captions << korvex::text::ToQString(list_->RowCaption(i));
        calls << korvex::text::ToQString(list_->RowFields(i)[0]);
    }
    QCOMPARE(captions, QString::fromUtf8("1-入力,1-選択,1-2,1-1,2-選択").split(QLatin1Char(',')));
    QCOMPARE(calls, QStringLiteral("JA1AAA,JA1BBB,JA1CCC,JA1DDD,JA2EEE").split(QLatin1Char(',')));
    QCOMPARE(list_->ListView1->item(0, 7)->text(), QStringLiteral("CW"));  // the "Mode" column
    QCOMPARE(list_->SelectedIndex(), 0);
    // The last answer read stays in the hidden memo.
    QVERIFY(form_->Memo1->toPlainText().startsWith(QStringLiteral("JA2EEE")));
    QVERIFY(!form_->Memo1->isVisible());
}

void TestReferenceListWindow::noHamlogKeepsTheRows() {
    list_->AddRow("1-old", {"JA9OLD"});
    transport_->AddWindow("Notepad");
    ClickButton4();
    QVERIFY(list_->isVisible());
    QCOMPARE(list_->RowCount(), 1);
    // Without any transport at all: the same.
    list_->hide();
    form_->services().hamlogTransport.reset();
    ClickButton4();
    QVERIFY(list_->isVisible());
    QCOMPARE(list_->RowCount(), 1);
    QCOMPARE(list_->RowCaption(0), "1-old");
}

void TestReferenceListWindow::enterAndDoubleClickApplyWithoutSelection_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Enter") << false;
    QTest::newRow("double click") << true;
}

void TestReferenceListWindow::enterAndDoubleClickApplyWithoutSelection() {
    QFETCH(bool, doubleClick);
    // No row: the fields keep their values, and the confirmation runs on them.
    form_->SetFieldText(form_->combo_CALL, "JA1ZZZ");
    form_->SetFieldState(form_->combo_CALL, korvex::entry::FieldState::NotConfirmed);
    form_->hamlogApplied = false;
    list_->show();
    QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
    QCOMPARE(list_->SelectedIndex(), -1);
    if (doubleClick) {
        QTest::mouseDClick(list_->ListView1->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
    } else {
        QTest::keyClick(list_->ListView1, Qt::Key_Return);
    }
    QVERIFY(!list_->isVisible());
    QCOMPARE(form_->FieldText(form_->combo_CALL), "JA1ZZZ");
    QCOMPARE(form_->FieldStateOf(form_->combo_CALL), korvex::entry::FieldState::Confirmed);
    QCOMPARE(form_->hamlogApplied, false);
    // Without remarks the comment stays empty and not confirmed.
    QCOMPARE(form_->FieldStateOf(form_->combo_Comments), korvex::entry::FieldState::NotConfirmed);
}

QTEST_MAIN(TestReferenceListWindow)
#include "TestReferenceListWindow.moc"
