// The entry fields in the real main window, driven by real key events.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <stdexcept>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "platform/WindowLook.h"
#ifdef Q_OS_WIN
#include "posting/WebView2Loader.h"
#endif
#include "support/ComboItems.h"
#include "support/HeldKeys.h"
#include "support/MainWindowFixture.h"
#include "text/Cp932Codec.h"
#include "text/QtText.h"

using korvex::entry::FieldState;

namespace {

using korvex::testing::HeldKeys;
using korvex::testing::ItemsOf;

// One confirm box as the callback installed in init() recorded it. frequency() compares both
// parts, so the wording and the place on screen are each under test.
struct ShownBox {
    QString text;
    QPoint topLeft;
};

// Reads a literal as UTF-8 for comparing with what widgets show. Texts handed to the panel's own
// calls are CP932 bytes instead and go through Utf8ToCp932, so the two helpers are not
// interchangeable.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Whether this machine lacks a browser engine for the page: Qt WebEngine
// comes with the Linux program; on Windows it is the WebView2 runtime that
// its loader finds (none under Wine).
bool NoPageEngineHere() {
#ifdef Q_OS_WIN
    return korvex::posting::WebView2Loader::Instance().runtimeVersion().empty();
#else
    return false;
#endif
}

}  // namespace

class TestEntryPanel : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private:
    // One folder for the whole run, not one per test: the program path given to the window lies in
    // it, and it outlives every window made here.
    QTemporaryDir folder_;
    QList<ShownBox> confirmBoxes_;
    QStringList errorBoxes_;
    // Makes the confirm callback throw before it records anything, so confirmBoxes_ stays as it
    // was. init() lowers it again, since the same test object serves all the tests.
    bool confirmBoxThrows_ = false;

    // Sends the key straight to the given control, whether or not it has the focus. It is the main
    // Return key, not the keypad's Enter.
    void Enter(QWidget* control) { QTest::keyClick(control, Qt::Key_Return); }
    // Types text key by key; a character without a key of its own (kanji)
    // arrives as a key event carrying only its text, as an input method sends it.
    void Type(QWidget* control, const QString& text) {
        // Goes by UTF-16 unit, so a character outside the basic plane would arrive as two halves;
        // the texts used here have none. The focus is not moved: a test that checks focus
        // afterwards has to set it first.
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(control, c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }
    bool Confirmed(QWidget* field) { return panel().fieldStateOf(field) == FieldState::Confirmed; }
    // Asks the panel rather than QWidget::hasFocus(), because the field must also count as focused
    // while its drop-down list is open and while another window is active, where hasFocus() would
    // be false.
    bool Focused(QWidget* field) { return panel().holdsFocus(field); }

private slots:
    // Qt Test runs this before each data row too, so a row starts with empty histories,
    // unconfirmed fields and the focus in the call sign field, whatever the row before it did.
    void init() {
        QVERIFY(folder_.isValid());
        korvex::platform::AppContext context;
        context.executablePath = (folder_.path() + QStringLiteral("/korvex")).toStdString();
        context.arguments = {context.executablePath};
        korvex::platform::WindowServices services;
        services.keyState = std::make_shared<HeldKeys>();
        // The callbacks capture this object, which is sound because cleanup() destroys the window
        // while the test object is still alive.
        services.showConfirmBox = [this](const QString& text, QPoint topLeft) {
            if (confirmBoxThrows_) throw std::runtime_error("box failed");
            confirmBoxes_.append({text, topLeft});
        };
        services.showErrorBox = [this](const QString& message) { errorBoxes_ << message; };
        // The records belong to the test object and not to the window, so boxes from an earlier
        // row would otherwise be counted in this one.
        confirmBoxes_.clear();
        errorBoxes_.clear();
        confirmBoxThrows_ = false;
        CreateMainWindow(context, services);
        form_->show();
        // Focus checks need an active window: hasFocus() and QApplication::focusWidget() say
        // nothing useful until the window has been activated, so the wait comes before the focus
        // is set.
        QApplication::setActiveWindow(form_.get());
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        ui().callField->setFocus();
    }

    // Also runs after a failed test, so the next init() does not meet an old window.
    void cleanup() { form_.reset(); }

    // Pins what an untouched window shows: seven unconfirmed fields, both lists at item 0, and the
    // address bar hidden although its field already holds the target page.
    void startState() {
        for (QWidget* field :
             {static_cast<QWidget*>(ui().callField), static_cast<QWidget*>(ui().frequencyField),
              static_cast<QWidget*>(ui().styleField), static_cast<QWidget*>(ui().modeField),
              static_cast<QWidget*>(ui().qthField), static_cast<QWidget*>(ui().commentField),
              static_cast<QWidget*>(ui().passwordField)}) {
            QCOMPARE(panel().fieldStateOf(field), FieldState::NotConfirmed);
            // Yellow is how the operator sees that a field is not confirmed, so the colour has to
            // agree with the state checked above.
            QCOMPARE(field->palette().color(QPalette::Base), QColor(255, 255, 0));
        }
        QCOMPARE(ui().styleField->currentText(), U("選択なし"));
        QCOMPARE(ui().modeField->currentText(), U("選択してください"));
        QCOMPARE(ui().styleField->count(), 11);
        QCOMPARE(ui().modeField->count(), 13);
        QVERIFY(ui().remarks1Choice->isChecked());
        QVERIFY(!view().addressBar->isVisible());
        QVERIFY(!view().addressField->isVisible());
        // Just the end of the address is compared, which leaves the host free to differ.
        QVERIFY(view().addressField->text().endsWith(QStringLiteral("/ostrel/submit.asp")));
        QVERIFY(!ui().postButton->font().bold());
        QVERIFY(!panel().hamlogApplied());
    }

    // The whole road of a typed spot, field by field, with real keys.
    void walkTypedSpot() {
        // Counts real presses of the button, to tell an Enter that merely brings the focus there
        // from one that presses it.
        QSignalSpy clicks(ui().postButton, &QPushButton::clicked);

        Type(ui().callField, QStringLiteral("ja1abc/1"));
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA1ABC/1"));
        Enter(ui().callField);
        QVERIFY(Confirmed(ui().callField));
        // The suffix "/1" is an area suffix, which selects item 5 of the style list as part of
        // confirming the call sign.
        QCOMPARE(ui().styleField->currentIndex(), 5);
        QVERIFY(!Confirmed(ui().styleField));  // the program's choice confirms nothing
        QCOMPARE(ItemsOf(ui().callField), QStringList{QStringLiteral("JA1ABC/1")});
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA1ABC/1"));
        QVERIFY(Focused(ui().frequencyField));

        Type(ui().frequencyField, QStringLiteral("7024.5"));
        Enter(ui().frequencyField);
        QVERIFY(Confirmed(ui().frequencyField));
        QCOMPARE(ItemsOf(ui().frequencyField), QStringList{QStringLiteral("7024.5")});
        QVERIFY(Focused(ui().styleField));

        // Item 5, set by the program, is still there. Enter accepts it because any index of 1 or
        // more passes, so the operator need not pick it again.
        Enter(ui().styleField);
        QVERIFY(Confirmed(ui().styleField));
        QVERIFY(Focused(ui().modeField));

        // Two steps down the mode list: CW. Each step is the operator's pick.
        QTest::keyClick(ui().modeField, Qt::Key_Down);
        // From item 0 the first Down reaches item 1 and this one item 2, which is the index the
        // other tests use for CW.
        QTest::keyClick(ui().modeField, Qt::Key_Down);
        QCOMPARE(ui().modeField->currentText(), QStringLiteral("CW"));
        QVERIFY(Confirmed(ui().modeField));
        Enter(ui().modeField);
        QVERIFY(Focused(ui().qthField));

        Type(ui().qthField, U("東京都 tokyo"));
        QCOMPARE(ui().qthField->currentText(), U("東京都 TOKYO"));
        Enter(ui().qthField);
        QVERIFY(Confirmed(ui().qthField));
        QCOMPARE(ItemsOf(ui().qthField), QStringList{U("東京都 TOKYO")});
        QVERIFY(Focused(ui().commentField));

        Type(ui().commentField, QStringLiteral("cq de"));
        Enter(ui().commentField);
        QVERIFY(Confirmed(ui().commentField));
        QCOMPARE(ItemsOf(ui().commentField), QStringList{QStringLiteral("CQ DE")});
        QVERIFY(Focused(ui().passwordField));

        // Six fields are confirmed by now and the caption is still plain: it turns bold with the
        // password, as checked after the next Enter.
        QVERIFY(!ui().postButton->font().bold());
        Type(ui().passwordField, QStringLiteral("pw"));
        QCOMPARE(ui().passwordField->text(), QStringLiteral("pw"));  // as typed, never upper-cased
        Enter(ui().passwordField);
        QVERIFY(Confirmed(ui().passwordField));
        QVERIFY(ui().postButton->font().bold());
        QVERIFY(ui().postButton->hasFocus());
        QCOMPARE(clicks.count(), 0);  // the Enter that focused the button does not press it

        Enter(ui().postButton);
        QCOMPARE(clicks.count(), 1);
        // The frequency was entered while the mode list stood at item 0, and 7024.5 lies in a
        // band, so nothing called for the CW box.
        QVERIFY(confirmBoxes_.isEmpty());
        // Where no page can be shown (Windows without WebView2's runtime, as
        // under Wine), the press says why, in the page area's words; nothing
        // else may go wrong.
        const QStringList expected =
            NoPageEngineHere() ? QStringList{view().pageNotice->text()} : QStringList{};
        QCOMPARE(errorBoxes_, expected);
    }

    // The style column is the list index expected after an accepted call sign. In the rejected
    // rows its 0 is a filler, because callSign() expects the preset item 3 there.
    void callSign_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("2 bytes") << "AB" << false << 0 << QStringList{};
        // Three bytes with the space counted, so it passes. The history gets the trimmed "AB", and
        // with no slash in it the style becomes 6.
        QTest::newRow("3 bytes with space") << "AB " << true << 6 << QStringList{"AB"};
        QTest::newRow("empty") << "" << false << 0 << QStringList{};
        QTest::newRow("portable") << "JA1ABC/1" << true << 5 << QStringList{"JA1ABC/1"};
        QTest::newRow("maritime") << "JA1ABC/MM" << true << 9 << QStringList{"JA1ABC/MM"};
        QTest::newRow("mobile") << "JA1ABC/M" << true << 2 << QStringList{"JA1ABC/M"};
        QTest::newRow("qrp") << "JA1ABC/QRP" << true << 1 << QStringList{"JA1ABC/QRP"};
        // A slash followed by a suffix that no rule knows gives item 0, unlike a call sign without
        // a slash, which gives item 6.
        QTest::newRow("other suffix") << "JA1ABC/P" << true << 0 << QStringList{"JA1ABC/P"};
        QTest::newRow("fixed") << "JA1ABC" << true << 6 << QStringList{"JA1ABC"};
        // Both "/M" and "/1" are present. The area suffix is tried first, so the result is 5 and
        // not the 2 that "/M" alone would give.
        QTest::newRow("area before mobile") << "JA1ABC/M/1" << true << 5 << QStringList{"JA1ABC/M/1"};
        QTest::newRow("JD1") << "7J1ABC/JD1" << true << 5 << QStringList{"7J1ABC/JD1"};
        QTest::newRow("lower case typed") << "ja1abc" << true << 6 << QStringList{"JA1ABC"};
    }

    // Item 3 serves as the earlier choice for rejected rows because no row expects it as a result,
    // so an unwanted change of the list would show.
    void callSign() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(int, style);
        QFETCH(QStringList, history);
        // A rejected call sign must leave a style chosen before untouched.
        if (!accepted) panel().setItemIndexQuietly(ui().styleField, 3);
        // Starting from Confirmed makes the rejected rows meaningful: Enter has to take the state
        // back. From the fresh window's NotConfirmed they would pass even if Enter did nothing.
        panel().setFieldState(ui().callField, FieldState::Confirmed);
        Type(ui().callField, typed);
        Enter(ui().callField);
        QCOMPARE(Confirmed(ui().callField), accepted);
        QCOMPARE(ui().styleField->currentIndex(), accepted ? style : 3);
        QCOMPARE(Focused(ui().frequencyField), accepted);
        QCOMPARE(Focused(ui().callField), !accepted);
        // The history holds the trimmed text while the field keeps what was typed: "AB " is
        // recorded as "AB" and stays "AB " in the field.
        QCOMPARE(ItemsOf(ui().callField), history);
        QCOMPARE(ui().callField->currentText(), typed.toUpper());  // the field keeps its own text
    }

    // Frequencies are in kHz. The mode column is an index of the mode list, where 2 is CW, and
    // cwBox says whether the confirm box is expected.
    void frequency_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("cwBox");
        QTest::newRow("1810") << "1810" << 1 << true << false;
        QTest::newRow("1875 edge") << "1875" << 1 << true << false;
        // The band ends at 1875, which is still inside, so 0.001 kHz more is already rejected.
        QTest::newRow("above 1875") << "1875.001" << 1 << false << false;
        QTest::newRow("1799.9999") << "1799.9999" << 1 << false << false;
        QTest::newRow("1907.5") << "1907.5" << 1 << true << false;
        QTest::newRow("135.7") << "135.7" << 1 << true << false;
        QTest::newRow("472") << "472" << 1 << true << false;
        QTest::newRow("3580 edge") << "3580" << 1 << true << false;
        QTest::newRow("3600") << "3600" << 1 << true << false;
        QTest::newRow("3620 gap") << "3620" << 1 << false << false;
        QTest::newRow("3662") << "3662" << 1 << true << false;
        QTest::newRow("24 GHz") << "24000000" << 1 << true << false;
        QTest::newRow("248 GHz") << "250000000" << 1 << true << false;
        // The leading number 7000 decides and the letters after it are ignored, but the history
        // receives the whole text, upper-cased to "7000ABC".
        QTest::newRow("trailing letters") << "7000abc" << 1 << true << false;
        QTest::newRow("empty") << "" << 1 << false << false;
        QTest::newRow("empty in CW") << "" << 2 << false << true;
        // The box goes with a rejection, not with every whole number in CW. 999 lies in no band
        // and has no decimals, so the box appears; 999.5 is rejected without it; 7024 lies in a
        // band and is accepted without it.
        QTest::newRow("CW 999") << "999" << 2 << false << true;
        QTest::newRow("CW 999.5") << "999.5" << 2 << false << false;
        QTest::newRow("CW 7024") << "7024" << 2 << true << false;
        // Reads as 6999, just below the band that starts at 7000. Nothing follows the point, so it
        // counts as having no decimals and the box appears.
        QTest::newRow("CW point last") << "6999." << 2 << false << true;
        QTest::newRow("FM 999") << "999" << 3 << false << false;
    }

    // The mode is set quietly, so the frequency check sees it while the mode field itself stays
    // unconfirmed. The field starts out Confirmed for the same reason as in callSign(): a
    // rejection must visibly undo it.
    void frequency() {
        QFETCH(QString, typed);
        QFETCH(int, mode);
        QFETCH(bool, accepted);
        QFETCH(bool, cwBox);
        panel().setItemIndexQuietly(ui().modeField, mode);
        panel().setFieldState(ui().frequencyField, FieldState::Confirmed);
        ui().frequencyField->setFocus();
        Type(ui().frequencyField, typed);
        // Raised after the typing, because each edit by the operator lowers the flag. Set earlier,
        // it would be down before Enter and the check below could not tell the two outcomes apart.
        SetHamlogApplied(true);
        Enter(ui().frequencyField);
        QCOMPARE(Confirmed(ui().frequencyField), accepted);
        QCOMPARE(Focused(ui().styleField), accepted);
        QCOMPARE(Focused(ui().frequencyField), !accepted);
        // The flag falls only when the focus stays in the field.
        QCOMPARE(panel().hamlogApplied(), accepted);
        QCOMPARE(ItemsOf(ui().frequencyField), accepted ? QStringList{typed.toUpper()} : QStringList{});
        QCOMPARE(confirmBoxes_.size(), cwBox ? 1 : 0);
        if (cwBox) {
            QCOMPARE(confirmBoxes_[0].text, U("ＣＷモードのときは０.１ＫＨｚ単位の記述を推奨します。\n\n"));
            // The box is placed relative to the window's top left corner, frame included, so the
            // expected point follows wherever the window manager put the window.
            QCOMPARE(confirmBoxes_[0].topLeft, QPoint(form().x() + 200, form().y() + 200));
        }
    }

    // For the two lists Enter accepts any item but the first. The rule for the Hamlog flag is the
    // one frequency() checks: it falls when a rejection keeps the focus in the field.
    void listsOnEnter() {
        ui().styleField->setFocus();
        Enter(ui().styleField);
        QVERIFY(!Confirmed(ui().styleField));
        QVERIFY(Focused(ui().styleField));

        ui().modeField->setFocus();
        SetHamlogApplied(true);
        Enter(ui().modeField);
        QVERIFY(!Confirmed(ui().modeField));
        QVERIFY(!panel().hamlogApplied());  // rejected: focus stays, flag falls

        // A list with no selection counts like item 0.
        panel().setItemIndexQuietly(ui().modeField, 99);
        // The list has 13 items, so index 99 is out of range and leaves it without a selection.
        QCOMPARE(ui().modeField->currentIndex(), -1);
        Enter(ui().modeField);
        QVERIFY(!Confirmed(ui().modeField));

        // Item 4 is set by the program and confirms nothing by itself; the Enter below is what
        // confirms it.
        panel().setItemIndexQuietly(ui().modeField, 4);
        SetHamlogApplied(true);
        Enter(ui().modeField);
        QVERIFY(Confirmed(ui().modeField));
        QVERIFY(Focused(ui().qthField));
        QVERIFY(panel().hamlogApplied());  // accepted: focus moved on, flag kept
    }

    // Keys on the closed list and a click in the open one take different roads through QComboBox,
    // yet both have to count as the operator's pick.
    void modePick_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("keyboard") << false;
        QTest::newRow("mouse") << true;
    }

    // The operator's pick confirms and clears the Hamlog flag; the program's
    // own setting does neither.
    void modePick() {
        QFETCH(bool, byMouse);
        SetHamlogApplied(true);
        panel().setItemIndexQuietly(ui().modeField, 2);
        QVERIFY(!Confirmed(ui().modeField));
        QVERIFY(panel().hamlogApplied());
        // Back to item 0, so that the two Down keys below end on item 2, the same item the mouse
        // row clicks.
        panel().setItemIndexQuietly(ui().modeField, 0);

        ui().modeField->setFocus();
        if (byMouse) {
            ui().modeField->showPopup();
            QAbstractItemView* view = ui().modeField->view();
            // The item's rectangle and the click are reliable only once the drop-down window is on
            // screen.
            QVERIFY(QTest::qWaitForWindowExposed(view->window()));
            QVERIFY(panel().holdsFocus(ui().modeField));  // the open list counts as the field
            const QRect item = view->visualRect(view->model()->index(2, 0));
            // Item views take mouse events on their viewport, and visualRect() is in viewport
            // coordinates, so the click goes there and not to the view.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        } else {
            QTest::keyClick(ui().modeField, Qt::Key_Down);
            QTest::keyClick(ui().modeField, Qt::Key_Down);
        }
        QCOMPARE(ui().modeField->currentIndex(), 2);
        QVERIFY(Confirmed(ui().modeField));
        QVERIFY(!panel().hamlogApplied());

        // Back to item 0 by the operator: not confirmed again.
        ui().modeField->setFocus();
        // Home is a pick by the operator as well, but index 0 fails the list check, so the pick
        // withdraws the confirmation that item 2 had earned.
        QTest::keyClick(ui().modeField, Qt::Key_Home);
        QCOMPARE(ui().modeField->currentIndex(), 0);
        QVERIFY(!Confirmed(ui().modeField));

        // The style list confirms on a pick too.
        ui().styleField->setFocus();
        QTest::keyClick(ui().styleField, Qt::Key_Down);
        QVERIFY(Confirmed(ui().styleField));
    }

    // The Hamlog flag has to fall on a typed key, on a history pick by key and on a pick by mouse,
    // but not when the program sets the text.
    void frequencyEditClearsFlag() {
        ui().frequencyField->setFocus();
        SetHamlogApplied(true);
        panel().setFieldText(ui().frequencyField, "7024");  // the program's change
        QVERIFY(panel().hamlogApplied());
        panel().setFieldState(ui().frequencyField, FieldState::Confirmed);
        Type(ui().frequencyField, QStringLiteral("5"));
        QVERIFY(!panel().hamlogApplied());
        QVERIFY(Confirmed(ui().frequencyField));  // editing keeps the state
        // A pick from the history is the operator's change too.
        panel().appendToHistory(ui().frequencyField, "14025");
        // Raised again before each way of changing the text; still down from the step before, it
        // would let the next check pass without proof.
        SetHamlogApplied(true);
        // The history holds a single item here, so one Down on the closed list picks "14025".
        QTest::keyClick(ui().frequencyField, Qt::Key_Down);
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("14025"));
        QVERIFY(!panel().hamlogApplied());
        // So is a pick from the open list with the mouse.
        panel().appendToHistory(ui().frequencyField, "21025");
        SetHamlogApplied(true);
        ui().frequencyField->showPopup();
        QAbstractItemView* view = ui().frequencyField->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // The row is looked up by text, because this history is kept sorted and an item's place
        // depends on the others.
        const QRect item = view->visualRect(view->model()->index(ui().frequencyField->findText("21025"), 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("21025"));
        QVERIFY(!panel().hamlogApplied());
    }

    // Leaving the window is no change of the frequency, even when the field's
    // text is one of its history items (as after a load or an applied QSO).
    void frequencyLeftUnchangedKeepsFlag() {
        // Item and text are made equal on purpose. An editable QComboBox may treat the end of
        // editing as a pick when its text matches an item, and that must not pass for a change by
        // the operator.
        panel().appendToHistory(ui().frequencyField, "7024.5");
        panel().setFieldText(ui().frequencyField, "7024.5");
        ui().frequencyField->setFocus();
        SetHamlogApplied(true);
        // Activating a second window takes the keyboard focus from the field without any key or
        // click in it.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(panel().holdsFocus(ui().frequencyField));
        QVERIFY(panel().hamlogApplied());
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("7024.5"));
    }

    // The limit is 4 bytes of CP932 after trimming. Two kanji make 4 and pass, one makes 2 and
    // fails; "  ABC  " has 7 bytes as typed but 3 once trimmed, so it fails.
    void qth_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("two kanji") << U("東京") << true;
        QTest::newRow("one kanji") << U("東") << false;
        QTest::newRow("ABC") << "ABC" << false;
        QTest::newRow("ABC with spaces") << "  ABC  " << false;
        QTest::newRow("ABCD") << "ABCD" << true;
    }

    void qth() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        ui().qthField->setFocus();
        Type(ui().qthField, typed);
        Enter(ui().qthField);
        QCOMPARE(Confirmed(ui().qthField), accepted);
        QCOMPARE(Focused(ui().commentField), accepted);
        QCOMPARE(ItemsOf(ui().qthField), accepted ? QStringList{typed.trimmed()} : QStringList{});
    }

    // The comment has no minimum length, so Enter on an empty field confirms it and moves on, but
    // no blank item may enter the history.
    void emptyCommentConfirmedNotRecorded() {
        ui().commentField->setFocus();
        Enter(ui().commentField);
        QVERIFY(Confirmed(ui().commentField));
        QCOMPARE(ui().commentField->count(), 0);
        QVERIFY(Focused(ui().passwordField));
    }

    // Needs 2 bytes after trimming: " a " shrinks to 1 and fails, while a single kanji is 2 bytes
    // in CP932 and passes.
    void password_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one between spaces") << " a " << false;
        QTest::newRow("two") << "ab" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one kanji") << U("秘") << true;
    }

    void password() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        ui().passwordField->setFocus();
        Type(ui().passwordField, typed);
        Enter(ui().passwordField);
        QCOMPARE(Confirmed(ui().passwordField), accepted);
        QCOMPARE(ui().postButton->hasFocus(), accepted);
        QCOMPARE(ui().postButton->font().bold(), accepted);
        // The rest needs a confirmed field to start from, which the rejected rows do not have.
        if (!accepted) return;
        // Emptying it turns the field not confirmed; the caption stays bold.
        ui().passwordField->setFocus();
        ui().passwordField->selectAll();
        QTest::keyClick(ui().passwordField, Qt::Key_Delete);
        // The password differs from the call sign field here: emptying it withdraws the
        // confirmation at once, without an Enter.
        QVERIFY(!Confirmed(ui().passwordField));
        QVERIFY(ui().postButton->font().bold());
    }

    // Fills the history to its limit of 100 with JA1000 to JA1099, so that item i is JA1000 + i,
    // then confirms one text that is already listed and one that is new.
    void historyAtLimit() {
        for (int i = 0; i < 100; ++i) {
            panel().appendToHistory(ui().callField,
                                    "JA" + korvex::text::Utf8ToCp932(std::to_string(1000 + i)));
        }
        QCOMPARE(ui().callField->count(), 100);
        QCOMPARE(ui().callField->currentText(), QString());  // appending leaves the text alone
        // A text already far down the list: nothing moves.
        Type(ui().callField, QStringLiteral("JA1098"));
        Enter(ui().callField);
        QCOMPARE(ui().callField->itemText(0), QStringLiteral("JA1000"));
        QCOMPARE(ui().callField->itemText(98), QStringLiteral("JA1098"));
        // A new text goes to the top and the last item drops out.
        ui().callField->setFocus();
        // Selecting the old text makes the typing replace it; otherwise the new call sign would be
        // added to "JA1098".
        ui().callField->lineEdit()->selectAll();
        Type(ui().callField, QStringLiteral("7K1XYZ "));
        Enter(ui().callField);
        QCOMPARE(ui().callField->count(), 100);
        QCOMPARE(ui().callField->itemText(0), QStringLiteral("7K1XYZ"));
        // With the new text at 0, the old items shift down by one: JA1098 goes from 98 to 99 and
        // JA1099, pushed to 100, is dropped.
        QCOMPARE(ui().callField->itemText(99), QStringLiteral("JA1098"));
        QCOMPARE(ui().callField->currentText(), QStringLiteral("7K1XYZ "));  // field keeps its space
    }

    // The frequency history is sorted by characters, not by value: "14025.5" comes before "1810"
    // because 4 is less than 8 in the second place. Appending does not look for an equal item, so
    // "7024.5" stays twice.
    void sortedAppend() {
        for (const char* item : {"7024.5", "14025.5", "7024.5", "1810"}) {
            panel().appendToHistory(ui().frequencyField, item);
        }
        QCOMPARE(ItemsOf(ui().frequencyField),
                 (QStringList{"14025.5", "1810", "7024.5", "7024.5"}));  // text order, duplicates kept
        panel().appendToHistory(ui().qthField, korvex::text::Utf8ToCp932("tokyo"));
        // Items put in by the program are upper-cased as well, not just typed ones.
        QCOMPARE(ItemsOf(ui().qthField), QStringList{"TOKYO"});
    }

    // Text can reach a field by typing, by pasting or from the program, and each road is checked,
    // since upper-casing tied to key events alone would miss the other two.
    void upperCase() {
        // Typed.
        Type(ui().callField, QStringLiteral("ja1abc"));
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA1ABC"));
        QCOMPARE(panel().fieldText(ui().callField), std::string("JA1ABC"));
        // Pasted.
        ui().qthField->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("kanagawa"));
        QTest::keyClick(ui().qthField, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ui().qthField->currentText(), QStringLiteral("KANAGAWA"));
        // Set by the program. "ソ" ends in the byte of a backslash and "ａ"
        // is a full-width letter: neither may change.
        panel().setFieldText(ui().commentField, korvex::text::Utf8ToCp932("soソａb"));
        QCOMPARE(ui().commentField->currentText(), U("SOソａB"));
        // The password and the drop-down lists are left alone.
        panel().setFieldText(ui().passwordField, "secret");
        QCOMPARE(ui().passwordField->text(), QStringLiteral("secret"));
    }

    // No field limits its text's length (a full history item or a long
    // comment must come through whole).
    void longTextsKeptWhole() {
        // Longer than QLineEdit's default limit of 32767 characters, so a field left at that
        // default would cut it. Capital letters keep the upper-casing from playing any part, and
        // at one byte each the sizes compare directly.
        const std::string longText(40000, 'A');
        for (QWidget* field :
             {static_cast<QWidget*>(ui().callField), static_cast<QWidget*>(ui().frequencyField),
              static_cast<QWidget*>(ui().qthField), static_cast<QWidget*>(ui().commentField),
              static_cast<QWidget*>(ui().passwordField)}) {
            panel().setFieldText(field, longText);
            QCOMPARE(panel().fieldText(field).size(), longText.size());
        }
    }

    void confirmedFieldStaysConfirmedWhileEdited() {
        Type(ui().callField, QStringLiteral("JA1ABC"));
        Enter(ui().callField);
        // The accepted Enter moved the focus on to the frequency field, so it has to be brought
        // back.
        ui().callField->setFocus();
        Type(ui().callField, QStringLiteral("X"));
        // The check runs on Enter, not on each key: the state stands until the next Enter judges
        // the new text.
        QVERIFY(Confirmed(ui().callField));
    }

    // An error in a handler reaches the error box and the window goes on.
    void handlerErrorShownInErrorBox() {
        // CW with 999 is a case that opens the confirm box, so the exception starts inside the
        // Enter handler. Qt does not support exceptions that pass through its event handling, so
        // it has to be caught before it gets there.
        confirmBoxThrows_ = true;
        panel().setItemIndexQuietly(ui().modeField, 2);
        ui().frequencyField->setFocus();
        Type(ui().frequencyField, QStringLiteral("999"));
        Enter(ui().frequencyField);
        QCOMPARE(errorBoxes_, QStringList{QStringLiteral("box failed")});
        confirmBoxThrows_ = false;
        ui().frequencyField->lineEdit()->selectAll();
        Type(ui().frequencyField, QStringLiteral("7024.5"));
        Enter(ui().frequencyField);
        // Confirming a valid frequency afterwards shows that the handler still works after the
        // failure.
        QVERIFY(Confirmed(ui().frequencyField));
    }

    void tabOrder() {
        // The rig button and the spot list's follow the mode field.
        QWidget* const rigButton = korvex::testing::FindControl<QWidget>(form(), "rigButton");
        QWidget* const spotListButton = korvex::testing::FindControl<QWidget>(form(), "spotListButton");
        const QList<QWidget*> expected{ui().frequencyField, ui().styleField,     ui().modeField,
                                       rigButton,           spotListButton,      ui().qthField,
                                       ui().commentField,   ui().passwordField,  ui().postButton,
                                       ui().clearButton,    ui().remarks1Choice, ui().hamlogButton};
        ui().callField->setFocus();
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // These controls have no hint of their own, so Qt passes the unhandled tooltip event up to
    // their parents, where the entry panel's hint answers it. The post button has its own text and
    // is compared directly.
    void panelHintOverFieldsWithoutHint() {
        for (QWidget* control : {static_cast<QWidget*>(ui().callField), static_cast<QWidget*>(ui().callLabel),
                                 static_cast<QWidget*>(ui().passwordField)}) {
            QToolTip::hideText();
            // Sending the event directly spares the test the hover delay. It carries the same
            // point twice, in the control's coordinates and in screen coordinates.
            QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(control, &event);
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(),
                     U("順番に入力を行い「Ｅｎｔｅｒキー」で次の入力項目へ進めてください。"));
        }
        QCOMPARE(ui().postButton->toolTip(),
                 U("各入力項目を反映したOstrelのＷＥＢ画面を表示します。 （ "
                   "レポーターのＣＡＬＬとＱＴＨはクッキーに自動保存されています ）"));
        // In milliseconds; set on the panel, whose hint the controls above borrow.
        QCOMPARE(ui().entryPanel->toolTipDuration(), 5000);
        QToolTip::hideText();
    }
};

int main(int argc, char** argv) {
    // The browser control needs shared GL contexts before the application starts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestEntryPanel test;
    // A single test object runs all the tests, and the number of failures becomes the exit code,
    // so 0 means success.
    return QTest::qExec(&test, argc, argv);
}

#include "TestEntryPanel.moc"
