// The reference list window and the Hamlog button: the list's look, where it
// opens, how it hides, the column widths' loop with the main window's table,
// and the query that fills it off the window's thread.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>

#include "FakeHamlogTransport.h"
#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "hamlog/ReferenceListWindow.h"
#include "support/HeldKeys.h"
#include "support/MainWindowFixture.h"
#include "text/QtText.h"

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

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// How long the tests wait for a query that a local stand-in answers.
constexpr int kQueryWaitMs = 20000;

}  // namespace

class TestReferenceListWindow : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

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
    void windowsStayLiveWhileHamlogAnswersAndEscAbandons();
    void closeBoxAbandonsTheQuery();
    void secondClickWhileAskingStartsNoQuery();
    void unreachableHamlogIsExplainedInTheStatusLine();
    void closingWhileHamlogHangsEndsTheQuery();
    void enterAndDoubleClickApplyWithoutSelection_data();
    void enterAndDoubleClickApplyWithoutSelection();

private:
    void ClickHamlogButton() { QTest::mouseClick(ui().hamlogButton, Qt::LeftButton); }
    // A Hamlog that answers the selection with `call`, only after 2.5 s
    // (or once the transport is interrupted).
    void AddSlowHamlog(const std::string& call);
    QLabel* StatusLine() { return korvex::testing::FindControl<QLabel>(list(), "queryStatus"); }

    QTemporaryDir exeFolder_;
    std::shared_ptr<HeldKeys> keys_ = std::make_shared<HeldKeys>();
    std::shared_ptr<FakeHamlogTransport> transport_;
    korvex::hamlog::ReferenceListWindow& list() { return form_->referenceList(); }
    QTableWidget* QsoList() { return korvex::testing::FindControl<QTableWidget>(list(), "qsoList"); }
    QStringList errorBoxes_;
};

void TestReferenceListWindow::initTestCase() { QVERIFY(exeFolder_.isValid()); }

// A new main window for each case, so that its reference list has never
// been shown.
void TestReferenceListWindow::init() {
    keys_->shift = false;
    keys_->ctrl = false;
    errorBoxes_.clear();
    transport_ = std::make_shared<FakeHamlogTransport>();
    korvex::platform::AppContext context;
    context.executablePath = exeFolder_.filePath(QStringLiteral("korvex")).toStdString();
    context.arguments = {context.executablePath};
    korvex::platform::WindowServices services;
    services.keyState = keys_;
    services.showConfirmBox = [](const QString&, QPoint) {};
    services.showErrorBox = [this](const QString& message) { errorBoxes_.append(message); };
    CreateMainWindow(context, services, transport_);
    form_->move(100, 80);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestReferenceListWindow::cleanup() {
    QVERIFY(errorBoxes_.isEmpty());
    form_.reset();
}

void TestReferenceListWindow::listHasFifteenReadOnlyColumns() {
    QTableWidget* view = QsoList();
    QCOMPARE(view->columnCount(), 15);
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(view->horizontalHeaderItem(i)->text(), QString::fromLatin1(kCaptions[i]));
        QCOMPARE(view->columnWidth(i), kDefaultWidths[i]);
    }
    QVERIFY(view->horizontalHeader()->isVisible() || !list().isVisible());
    QVERIFY(view->showGrid());
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);

    list().AddRow("1-A", {"JA1AAA"});
    list().AddRow("1-B", {"JA1BBB"});
    QVERIFY(!(view->item(0, 1)->flags() & Qt::ItemIsEditable));
    list().SelectRow(1);
    QCOMPARE(list().selectedIndex(), 1);
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), 15);  // the whole row
    list().SelectRow(0);
    QCOMPARE(list().selectedIndex(), 0);
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);  // one row at a time
    // The selection is drawn alike with and without the focus.
    QCOMPARE(view->palette().color(QPalette::Inactive, QPalette::Highlight),
             view->palette().color(QPalette::Active, QPalette::Highlight));
    list().RemoveAllRows();
    QCOMPARE(list().RowCount(), 0);
    QCOMPARE(list().selectedIndex(), -1);
}

void TestReferenceListWindow::windowLooksAsItShould() {
    QVERIFY(list().windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(list().isWindow());
    QCOMPARE(QsoList()->font().families().first(), QString::fromUtf8("ＭＳ 明朝"));
    QVERIFY(QsoList()->font().families().contains(QStringLiteral("IPAMincho")));
    QCOMPARE(QsoList()->font().pixelSize(), 12);
    QCOMPARE(list().font().families().first(), QString::fromUtf8("ＭＳ Ｐゴシック"));
    QVERIFY(list().font().families().contains(QStringLiteral("IPAPGothic")));
    QCOMPARE(QsoList()->toolTip(), QString::fromUtf8("Enterキーまたはダブルクリックで確定 （ ESCキーで戻る、 "
                                                     "CALLが空白は参照リストに表示されない ）"));
    list().show();
    QVERIFY(QTest::qWaitForWindowExposed(&list()));
    QCOMPARE(list().windowTitle(), QString::fromUtf8("Korvex v1.2  - Hamlog参照リスト"));
    QCOMPARE(list().size(), QSize(798, 304));
    QCOMPARE(QsoList()->geometry(), list().rect());
    // The hint shows over the rows and over the empty part of the list alike.
    list().AddRow("1-A", {"JA1AAA"});
    for (const QPoint at : {QPoint(20, 5), QPoint(400, 250)}) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, at, QsoList()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(QsoList()->viewport(), &help);
        QCOMPARE(QToolTip::text(), QsoList()->toolTip());
    }
    QToolTip::hideText();
}

void TestReferenceListWindow::firstShowingIsCentredOverTheMainWindow() {
    const QRect owner = form_->frameGeometry();
    list().show();
    QCOMPARE(list().pos(),
             QPoint(owner.left() + (owner.width() - 798) / 2, owner.top() + (owner.height() - 304) / 2));
}

void TestReferenceListWindow::firstShowingKeepsEdgesOnScreen() {
    const QPoint home = form_->pos();
    form_->move(-400, -500);
    list().show();
    QCOMPARE(list().pos(), QPoint(0, 0));
    list().hide();
    form_->move(home);
}

void TestReferenceListWindow::laterShowingsKeepThePosition() {
    list().show();
    list().move(30, 40);
    list().hide();
    form_->move(300, 200);
    list().show();
    QCOMPARE(list().pos(), QPoint(30, 40));
    form_->move(100, 80);
}

void TestReferenceListWindow::escAndCloseBoxHide() {
    list().show();
    QVERIFY(QTest::qWaitForWindowExposed(&list()));
    QTest::keyClick(QsoList(), Qt::Key_Escape);
    QVERIFY(!list().isVisible());
    list().show();
    QVERIFY(list().close());
    QVERIFY(!list().isVisible());
    QVERIFY(form_->isVisible());
    // A key other than Enter and Esc is the list's own.
    list().show();
    QTest::keyClick(QsoList(), Qt::Key_A);
    QVERIFY(list().isVisible());
}

void TestReferenceListWindow::widthsTravelBetweenTableAndColumns() {
    list().columns()[1].width = 120;
    list().show();
    QCOMPARE(QsoList()->columnWidth(1), 120);
    // A change to the table while the window is visible waits for the next showing.
    list().columns()[3].width = 77;
    QCOMPARE(QsoList()->columnWidth(3), 49);
    QsoList()->horizontalHeader()->resizeSection(12, 300);
    list().hide();
    QCOMPARE(list().columns()[12].width, 300);
    QCOMPARE(list().columns()[3].width, 49);  // the columns' widths replaced it
    QCOMPARE(list().columns()[1].width, 120);
    list().columns()[5].width = 44;
    list().show();
    QCOMPARE(QsoList()->columnWidth(5), 44);
    QCOMPARE(QsoList()->columnWidth(12), 300);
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
    for (auto& column : list().columns()) column.width = column.defaultWidth + 10;
    keys_->shift = shift;
    keys_->ctrl = ctrl;
    ClickHamlogButton();
    QVERIFY(list().isVisible());
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(QsoList()->columnWidth(i), kDefaultWidths[i] + (reset ? 0 : 10));
        QCOMPARE(list().columns()[i].width, kDefaultWidths[i] + (reset ? 0 : 10));
    }
}

void TestReferenceListWindow::resetWhileVisibleIsReplacedOnHiding() {
    list().show();
    QsoList()->horizontalHeader()->resizeSection(1, 150);
    keys_->shift = keys_->ctrl = true;
    ClickHamlogButton();
    QCOMPARE(list().columns()[1].width, 81);
    QCOMPARE(QsoList()->columnWidth(1), 150);
    list().hide();
    QCOMPARE(list().columns()[1].width, 150);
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
    list().AddRow("1-old", {"JA9OLD"});

    QSignalSpy ended(&list(), &korvex::hamlog::ReferenceListWindow::queryEnded);
    ClickHamlogButton();
    QVERIFY(list().isVisible());
    QVERIFY(ended.wait(kQueryWaitMs));
    QCOMPARE(ended.first().first().toBool(), true);

    QStringList captions;
    QStringList calls;
    for (int i = 0; i < list().RowCount(); ++i) {
        captions << korvex::text::ToQString(list().rowCaption(i));
        calls << korvex::text::ToQString(list().rowFields(i)[0]);
    }
    QCOMPARE(captions, QString::fromUtf8("1-入力,1-選択,1-2,1-1,2-選択").split(QLatin1Char(',')));
    QCOMPARE(calls, QStringLiteral("JA1AAA,JA1BBB,JA1CCC,JA1DDD,JA2EEE").split(QLatin1Char(',')));
    QCOMPARE(QsoList()->item(0, 7)->text(), QStringLiteral("CW"));  // the "Mode" column
    QCOMPARE(list().selectedIndex(), 0);
    // The last answer read stays in the hidden memo.
    QVERIFY(ui().hamlogAnswerMemo->toPlainText().startsWith(QStringLiteral("JA2EEE")));
    QVERIFY(!ui().hamlogAnswerMemo->isVisible());
    // Nothing left to say: the list fills the window again.
    QVERIFY(!StatusLine()->isVisible());
    QTRY_COMPARE(QsoList()->geometry(), list().rect());
    QCOMPARE(list().cursor().shape(), Qt::ArrowCursor);
}

void TestReferenceListWindow::noHamlogKeepsTheRows() {
    list().AddRow("1-old", {"JA9OLD"});
    transport_->AddWindow("Notepad");
    QSignalSpy ended(&list(), &korvex::hamlog::ReferenceListWindow::queryEnded);
    ClickHamlogButton();
    QVERIFY(list().isVisible());
    QVERIFY(ended.wait(kQueryWaitMs));
    QCOMPARE(list().RowCount(), 1);
    QVERIFY(transport_->sent().empty());
    QVERIFY(!StatusLine()->isVisible());  // no message
    // Without any transport at all: the same, and no query starts.
    list().hide();
    list().setTransport(nullptr);
    ClickHamlogButton();
    QVERIFY(list().isVisible());
    QVERIFY(!list().queryRunning());
    QCOMPARE(list().RowCount(), 1);
    QCOMPARE(list().rowCaption(0), "1-old");
    QVERIFY(!StatusLine()->isVisible());
}

void TestReferenceListWindow::AddSlowHamlog(const std::string& call) {
    ScriptedHamlog hamlog;
    hamlog.selection = Qso(call);
    // The fake outlives the window, whose thread calls this.
    FakeHamlogTransport* transport = transport_.get();
    transport_->AddWindow(
        "TThwin", [transport, answer = hamlog.AsResponder()](std::uint32_t code, std::string_view data) {
            if (code == korvex::hamlog::kRequestInputWindow)
                transport->WaitForInterrupt(std::chrono::milliseconds(2500));
            return answer(code, data);
        });
}

void TestReferenceListWindow::windowsStayLiveWhileHamlogAnswersAndEscAbandons() {
    AddSlowHamlog("JA1NEW");
    list().AddRow("1-old", {"JA9OLD"});
    QSignalSpy ended(&list(), &korvex::hamlog::ReferenceListWindow::queryEnded);
    QLineEdit* callEdit = ui().callField->lineEdit();
    PaintCounter callPaints(callEdit);

    ClickHamlogButton();

    // The list says that Hamlog is being asked ...
    QVERIFY(list().isVisible());
    QVERIFY(list().queryRunning());
    QVERIFY(StatusLine()->isVisible());
    QCOMPARE(StatusLine()->text(), QString::fromUtf8("Hamlog に問い合わせ中…"));
    QCOMPARE(list().cursor().shape(), Qt::BusyCursor);
    // ... and meanwhile a key typed into the main window's call field,
    // which comes through the event loop, lands, and the field repaints.
    const int paintsBefore = callPaints.paints;
    QCoreApplication::postEvent(callEdit, new QKeyEvent(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, "J"));
    QCoreApplication::postEvent(callEdit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_J, Qt::NoModifier, "J"));
    QTRY_COMPARE(ui().callField->currentText(), QStringLiteral("J"));
    QTRY_VERIFY(callPaints.paints > paintsBefore);
    // All of that before Hamlog answered.
    QCOMPARE(ended.count(), 0);
    QCOMPARE(list().RowCount(), 1);

    // Esc abandons the query: the list hides at once ...
    QTest::keyClick(QsoList(), Qt::Key_Escape);
    QVERIFY(!list().isVisible());
    QVERIFY(!list().queryRunning());
    QCOMPARE(list().cursor().shape(), Qt::ArrowCursor);
    // ... and the answer, when it comes, changes nothing.
    QVERIFY(ended.wait(kQueryWaitMs));
    QCOMPARE(ended.first().first().toBool(), false);
    QCOMPARE(transport_->sent().size(), std::size_t{13});  // Hamlog did answer, late
    QCOMPARE(list().RowCount(), 1);
    QCOMPARE(list().rowCaption(0), "1-old");
    QVERIFY(ui().hamlogAnswerMemo->toPlainText().isEmpty());
    QVERIFY(!list().isVisible());
    QVERIFY(!StatusLine()->isVisible());

    // The next query fills the list when its answer comes.
    ClickHamlogButton();
    QVERIFY(ended.wait(kQueryWaitMs));
    QCOMPARE(ended.last().first().toBool(), true);
    QCOMPARE(list().RowCount(), 1);
    QCOMPARE(korvex::text::ToQString(list().rowCaption(0)), QString::fromUtf8("1-選択"));
    QCOMPARE(list().rowFields(0)[0], "JA1NEW");
    QCOMPARE(list().selectedIndex(), 0);
    QVERIFY(!StatusLine()->isVisible());
    QCOMPARE(list().cursor().shape(), Qt::ArrowCursor);
}

void TestReferenceListWindow::closeBoxAbandonsTheQuery() {
    AddSlowHamlog("JA1NEW");
    QSignalSpy ended(&list(), &korvex::hamlog::ReferenceListWindow::queryEnded);
    ClickHamlogButton();
    QVERIFY(list().queryRunning());
    QVERIFY(list().close());
    QVERIFY(!list().queryRunning());
    QVERIFY(ended.wait(kQueryWaitMs));
    QCOMPARE(ended.first().first().toBool(), false);
    QCOMPARE(list().RowCount(), 0);
    QVERIFY(ui().hamlogAnswerMemo->toPlainText().isEmpty());
}

void TestReferenceListWindow::secondClickWhileAskingStartsNoQuery() {
    AddSlowHamlog("JA1AAA");
    QSignalSpy ended(&list(), &korvex::hamlog::ReferenceListWindow::queryEnded);
    ClickHamlogButton();
    ClickHamlogButton();
    QVERIFY(ended.wait(kQueryWaitMs));
    // A third, once the first has ended: queries run in order, so a second
    // one would have ended before it.
    ClickHamlogButton();
    QVERIFY(ended.wait(kQueryWaitMs));
    QCOMPARE(ended.count(), 2);
    QCOMPARE(transport_->sent().size(), std::size_t{2 * 13});
    QCOMPARE(list().RowCount(), 1);
}

void TestReferenceListWindow::unreachableHamlogIsExplainedInTheStatusLine() {
    const QString why = QString::fromUtf8("Wine が入っていません。");
    transport_->SetWhyUnreachable(korvex::text::ToCp932(why));
    list().AddRow("1-old", {"JA9OLD"});
    QSignalSpy ended(&list(), &korvex::hamlog::ReferenceListWindow::queryEnded);
    ClickHamlogButton();
    QVERIFY(ended.wait(kQueryWaitMs));
    QVERIFY(StatusLine()->isVisible());
    QCOMPARE(StatusLine()->text(), why);
    QCOMPARE(list().RowCount(), 1);  // the rows stay, as with no Hamlog
    QCOMPARE(list().cursor().shape(), Qt::ArrowCursor);
    // Once the link works, the line goes.
    transport_->SetWhyUnreachable("");
    ClickHamlogButton();
    QVERIFY(ended.wait(kQueryWaitMs));
    QVERIFY(!StatusLine()->isVisible());
}

// The window goes while Hamlog hangs (a responder that waits for nothing but
// the transport's interruption): the window's end interrupts the query and
// joins its thread; were it not interrupted, this would never end.
void TestReferenceListWindow::closingWhileHamlogHangsEndsTheQuery() {
    FakeHamlogTransport* transport = transport_.get();
    std::atomic<bool> asked = false;
    transport_->AddWindow("TThwin", [transport, &asked](std::uint32_t, std::string_view) {
        asked = true;
        transport->WaitForInterrupt(std::chrono::hours(1));
        return FakeReply{0, {}, true};
    });
    ClickHamlogButton();
    QTRY_VERIFY(asked.load());
    form_.reset();
    // Interrupted, the transport takes nothing more.
    QCOMPARE(transport_->sent().size(), std::size_t{1});
}

void TestReferenceListWindow::enterAndDoubleClickApplyWithoutSelection_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Enter") << false;
    QTest::newRow("double click") << true;
}

void TestReferenceListWindow::enterAndDoubleClickApplyWithoutSelection() {
    QFETCH(bool, doubleClick);
    // No row: the fields keep their values, and the confirmation runs on them.
    panel().setFieldText(ui().callField, "JA1ZZZ");
    panel().setFieldState(ui().callField, korvex::entry::FieldState::NotConfirmed);
    SetHamlogApplied(false);
    list().show();
    QVERIFY(QTest::qWaitForWindowExposed(&list()));
    QCOMPARE(list().selectedIndex(), -1);
    if (doubleClick) {
        QTest::mouseDClick(QsoList()->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
    } else {
        QTest::keyClick(QsoList(), Qt::Key_Return);
    }
    QVERIFY(!list().isVisible());
    QCOMPARE(panel().fieldText(ui().callField), "JA1ZZZ");
    QCOMPARE(panel().fieldStateOf(ui().callField), korvex::entry::FieldState::Confirmed);
    QCOMPARE(panel().hamlogApplied(), false);
    // Without remarks the comment stays empty and not confirmed.
    QCOMPARE(panel().fieldStateOf(ui().commentField), korvex::entry::FieldState::NotConfirmed);
}

QTEST_MAIN(TestReferenceListWindow)
#include "TestReferenceListWindow.moc"
