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

#include "app/MainWindowLook.h"
#include "text/QtText.h"
#include "app/Unit1.h"
#include "support/ComboItems.h"
#include "support/HeldKeys.h"
#include "text/Cp932Codec.h"

using korvex::entry::FieldState;

namespace {

using korvex::testing::HeldKeys;
using korvex::testing::ItemsOf;

// One confirmation box as the form asked for it. The test only records the request, so no modal
// box ever waits for an answer; the frequency test compares topLeft with the form's own position
// plus 200 in both directions.
struct ShownBox {
    QString text;
    QPoint topLeft;
};

// For comparing text as the widgets show it. The form's own text functions take byte strings
// instead, so Japanese text passed to SetFieldText goes through Utf8ToCp932.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// Qt Test runs init before and cleanup after every test slot, and again for every data row, so
// each row starts with a new form. A slot ending in _data only supplies rows to the slot of the
// same name. Of the members, only folder_ carries over from one test to the next.
class TestEntryWindow : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so every form gets the same executable path inside it. The
    // directory is deleted with the object.
    QTemporaryDir folder_;
    // Owns the form; the global Form1 is only a second pointer to it. The form's callbacks write
    // to the members declared below, which are destroyed before this one, so cleanup has to
    // release the form first.
    std::unique_ptr<TForm1> form_;
    QList<ShownBox> confirmBoxes_;
    QStringList errorBoxes_;
    // Makes the confirmation callback throw instead of recording, which raises an error from
    // inside a key handler.
    bool confirmBoxThrows_ = false;

    // Valid only between init and cleanup; outside them form_ is null.
    TForm1& form() { return *form_; }

    // The press and release go straight to the given control, whether or not it has the focus.
    // Tests whose result depends on the focus therefore set it first.
    void Enter(QWidget* control) { QTest::keyClick(control, Qt::Key_Return); }
    // Types text key by key; a character without a key of its own (kanji)
    // arrives as a key event carrying only its text, as an input method sends it.
    void Type(QWidget* control, const QString& text) {
        // Steps through UTF-16 units, so a character outside the basic plane would arrive as two
        // separate halves. The texts used here have none.
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(control, c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }
    bool Confirmed(QWidget* field) { return form().FieldStateOf(field) == FieldState::Confirmed; }
    // Asks the form rather than QWidget::hasFocus, because a field also counts as focused while
    // its drop-down list is open or while another window is active.
    bool Focused(QWidget* field) { return form().HoldsFocus(field); }

private slots:
    void init() {
        QVERIFY(folder_.isValid());
        korvex::platform::AppContext context;
        context.executablePath = (folder_.path() + QStringLiteral("/korvex")).toStdString();
        context.arguments = {context.executablePath};
        TForm1::Services services;
        services.keyState = std::make_shared<HeldKeys>();
        // The callbacks take the place of the modal boxes and run inside the key handler that asks
        // for them. A recorded box is therefore already in its list when QTest::keyClick returns.
        services.showConfirmBox = [this](const QString& text, QPoint topLeft) {
            if (confirmBoxThrows_) throw std::runtime_error("box failed");
            confirmBoxes_.append({text, topLeft});
        };
        services.showErrorBox = [this](const QString& message) { errorBoxes_ << message; };
        // Emptied before the form is built, so a box requested during construction would still
        // count for the test that follows.
        confirmBoxes_.clear();
        errorBoxes_.clear();
        confirmBoxThrows_ = false;
        form_ = std::make_unique<TForm1>(context, services);
        // Set before show(), so code that runs while the window appears can already reach the form
        // through the global.
        Form1 = form_.get();
        form_->show();
        QApplication::setActiveWindow(form_.get());
        // Only a widget in the active window can have the keyboard focus. Without this wait the
        // focus checks would depend on how fast the window system answers.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // The common starting point: tests that begin with the call sign rely on it and set no
        // focus themselves.
        form().combo_CALL->setFocus();
    }

    void cleanup() {
        // Cleared before the form is destroyed, so nothing that runs during destruction finds a
        // dying form through the global.
        Form1 = nullptr;
        form_.reset();
    }

    // What a new form looks like before any key: nothing confirmed, and yellow as the visible sign
    // of that. The state and the colour are checked separately because one could change without
    // the other.
    void startState() {
        for (QWidget* field :
             {static_cast<QWidget*>(form().combo_CALL), static_cast<QWidget*>(form().combo_Freq),
              static_cast<QWidget*>(form().combo_OperationMode), static_cast<QWidget*>(form().combo_MODE),
              static_cast<QWidget*>(form().combo_QTH), static_cast<QWidget*>(form().combo_Comments),
              static_cast<QWidget*>(form().edt_Password)}) {
            QCOMPARE(form().FieldStateOf(field), FieldState::NotConfirmed);
            QCOMPARE(field->palette().color(QPalette::Base), QColor(255, 255, 0));
        }
        QCOMPARE(form().combo_OperationMode->currentText(), U("選択なし"));
        QCOMPARE(form().combo_MODE->currentText(), U("選択してください"));
        // Other tests choose items by number, such as 2 for CW, so a change in these counts is a
        // warning that those numbers may have moved too.
        QCOMPARE(form().combo_OperationMode->count(), 11);
        QCOMPARE(form().combo_MODE->count(), 13);
        QVERIFY(form().radio_Rmk1->isChecked());
        // isVisible is also false for every child of a hidden window, so these two checks mean
        // something only because init has shown the form.
        QVERIFY(!form().Panel2->isVisible());
        QVERIFY(!form().edt_URL->isVisible());
        QVERIFY(form().edt_URL->text().endsWith(QStringLiteral("/ostrel/submit.asp")));
        QVERIFY(!form().Button1->font().bold());
        QVERIFY(!form().hamlogApplied);
    }

    // The whole road of a typed spot, field by field, with real keys.
    void walkTypedSpot() {
        // Connected before the first key, so the zero checked further down covers every Enter
        // pressed on the way to the button.
        QSignalSpy clicks(form().Button1, &QPushButton::clicked);

        Type(form().combo_CALL, QStringLiteral("ja1abc/1"));
        // Checked before Enter: the text is raised to upper case while it is typed, not when it is
        // confirmed.
        QCOMPARE(form().combo_CALL->currentText(), QStringLiteral("JA1ABC/1"));
        Enter(form().combo_CALL);
        QVERIFY(Confirmed(form().combo_CALL));
        // The ending "/1" makes the form select style 5 by itself. The operator still has to
        // confirm that choice with an Enter of their own.
        QCOMPARE(form().combo_OperationMode->currentIndex(), 5);
        QVERIFY(!Confirmed(form().combo_OperationMode));  // the program's choice confirms nothing
        QCOMPARE(ItemsOf(form().combo_CALL), QStringList{QStringLiteral("JA1ABC/1")});
        QCOMPARE(form().combo_CALL->currentText(), QStringLiteral("JA1ABC/1"));
        QVERIFY(Focused(form().combo_Freq));

        Type(form().combo_Freq, QStringLiteral("7024.5"));
        Enter(form().combo_Freq);
        QVERIFY(Confirmed(form().combo_Freq));
        QCOMPARE(ItemsOf(form().combo_Freq), QStringList{QStringLiteral("7024.5")});
        QVERIFY(Focused(form().combo_OperationMode));

        // Enter is accepted here only because the call sign has already moved this list off item
        // 0; on item 0 it would be refused, as listsOnEnter shows.
        Enter(form().combo_OperationMode);
        QVERIFY(Confirmed(form().combo_OperationMode));
        QVERIFY(Focused(form().combo_MODE));

        // Two steps down the mode list: CW. Each step is the operator's pick.
        QTest::keyClick(form().combo_MODE, Qt::Key_Down);
        // The list goes from item 0 to 1 to 2. The pick alone confirms the field, so the Enter
        // that follows only has to move the focus on.
        QTest::keyClick(form().combo_MODE, Qt::Key_Down);
        QCOMPARE(form().combo_MODE->currentText(), QStringLiteral("CW"));
        QVERIFY(Confirmed(form().combo_MODE));
        Enter(form().combo_MODE);
        QVERIFY(Focused(form().combo_QTH));

        // Mixes both kinds of key event from Type. Only the Latin letters change case; the kanji
        // and the space inside the text stay as they are, in the field and in the history.
        Type(form().combo_QTH, U("東京都 tokyo"));
        QCOMPARE(form().combo_QTH->currentText(), U("東京都 TOKYO"));
        Enter(form().combo_QTH);
        QVERIFY(Confirmed(form().combo_QTH));
        QCOMPARE(ItemsOf(form().combo_QTH), QStringList{U("東京都 TOKYO")});
        QVERIFY(Focused(form().combo_Comments));

        Type(form().combo_Comments, QStringLiteral("cq de"));
        Enter(form().combo_Comments);
        QVERIFY(Confirmed(form().combo_Comments));
        QCOMPARE(ItemsOf(form().combo_Comments), QStringList{QStringLiteral("CQ DE")});
        QVERIFY(Focused(form().edt_Password));

        // Six fields are confirmed by now and the caption is still plain: it turns bold only when
        // the password is accepted.
        QVERIFY(!form().Button1->font().bold());
        Type(form().edt_Password, QStringLiteral("pw"));
        QCOMPARE(form().edt_Password->text(), QStringLiteral("pw"));  // as typed, never upper-cased
        Enter(form().edt_Password);
        QVERIFY(Confirmed(form().edt_Password));
        QVERIFY(form().Button1->font().bold());
        QVERIFY(form().Button1->hasFocus());
        QCOMPARE(clicks.count(), 0);  // the Enter that focused the button does not press it

        // A second, separate Enter presses the button. With all seven fields confirmed, neither
        // kind of box has been requested by the time the key returns.
        Enter(form().Button1);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(confirmBoxes_.isEmpty());
        QVERIFY(errorBoxes_.isEmpty());
    }

    // The style column is the index expected in combo_OperationMode. It is not used in rejected
    // rows, where the test expects the style set beforehand. The length is measured before
    // trimming: "AB " has three bytes and passes, although only "AB" goes into the history.
    void callSign_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("2 bytes") << "AB" << false << 0 << QStringList{};
        QTest::newRow("3 bytes with space") << "AB " << true << 6 << QStringList{"AB"};
        QTest::newRow("empty") << "" << false << 0 << QStringList{};
        QTest::newRow("portable") << "JA1ABC/1" << true << 5 << QStringList{"JA1ABC/1"};
        QTest::newRow("maritime") << "JA1ABC/MM" << true << 9 << QStringList{"JA1ABC/MM"};
        QTest::newRow("mobile") << "JA1ABC/M" << true << 2 << QStringList{"JA1ABC/M"};
        QTest::newRow("qrp") << "JA1ABC/QRP" << true << 1 << QStringList{"JA1ABC/QRP"};
        // An unknown suffix still gives a valid call sign but leaves the style on item 0, while a
        // call sign with no suffix at all gets style 6.
        QTest::newRow("other suffix") << "JA1ABC/P" << true << 0 << QStringList{"JA1ABC/P"};
        QTest::newRow("fixed") << "JA1ABC" << true << 6 << QStringList{"JA1ABC"};
        // Two rules fit this text, "/M" for style 2 and "/1" for style 5; the area digit wins.
        QTest::newRow("area before mobile") << "JA1ABC/M/1" << true << 5 << QStringList{"JA1ABC/M/1"};
        QTest::newRow("JD1") << "7J1ABC/JD1" << true << 5 << QStringList{"7J1ABC/JD1"};
        QTest::newRow("lower case typed") << "ja1abc" << true << 6 << QStringList{"JA1ABC"};
    }

    void callSign() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(int, style);
        QFETCH(QStringList, history);
        // A rejected call sign must leave a style chosen before untouched.
        if (!accepted) form().SetItemIndexQuietly(form().combo_OperationMode, 3);
        // Starts from Confirmed so that a refusal has to take the state back. From NotConfirmed, a
        // handler that did nothing would pass the rejected rows.
        form().SetFieldState(form().combo_CALL, FieldState::Confirmed);
        Type(form().combo_CALL, typed);
        Enter(form().combo_CALL);
        QCOMPARE(Confirmed(form().combo_CALL), accepted);
        // Accepted rows must show the style derived from the suffix; rejected rows must still show
        // the 3 set above.
        QCOMPARE(form().combo_OperationMode->currentIndex(), accepted ? style : 3);
        QCOMPARE(Focused(form().combo_Freq), accepted);
        QCOMPARE(Focused(form().combo_CALL), !accepted);
        QCOMPARE(ItemsOf(form().combo_CALL), history);
        QCOMPARE(form().combo_CALL->currentText(), typed.toUpper());  // the field keeps its own text
    }

    // Frequencies are in kHz, so 24000000 is 24 GHz, and mode is an index into combo_MODE, where 2
    // is CW. Band edges belong to the band: 1875 passes and 1875.001 does not. Gaps between bands
    // are refused: 3600 and 3662 pass, 3620 does not.
    void frequency_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("cwBox");
        QTest::newRow("1810") << "1810" << 1 << true << false;
        QTest::newRow("1875 edge") << "1875" << 1 << true << false;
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
        // The number is read from the start of the text, so 7000 decides the result. The history
        // still receives the whole text, in upper case.
        QTest::newRow("trailing letters") << "7000abc" << 1 << true << false;
        QTest::newRow("empty") << "" << 1 << false << false;
        // In the CW rows the box appears for refused texts with no digit after a decimal point:
        // the empty text, "999" and "6999.". The refused "999.5" and the accepted "7024" bring up
        // no box, and neither does "999" in mode 3.
        QTest::newRow("empty in CW") << "" << 2 << false << true;
        QTest::newRow("CW 999") << "999" << 2 << false << true;
        QTest::newRow("CW 999.5") << "999.5" << 2 << false << false;
        QTest::newRow("CW 7024") << "7024" << 2 << true << false;
        QTest::newRow("CW point last") << "6999." << 2 << false << true;
        QTest::newRow("FM 999") << "999" << 3 << false << false;
    }

    void frequency() {
        QFETCH(QString, typed);
        QFETCH(int, mode);
        QFETCH(bool, accepted);
        QFETCH(bool, cwBox);
        // Set quietly so that choosing the mode counts as the program's action and does not
        // confirm the mode field.
        form().SetItemIndexQuietly(form().combo_MODE, mode);
        form().SetFieldState(form().combo_Freq, FieldState::Confirmed);
        form().combo_Freq->setFocus();
        Type(form().combo_Freq, typed);
        // Raised only after typing, because each typed key already clears the flag. Set earlier,
        // it would be false before Enter and the check below would say nothing about Enter.
        form().hamlogApplied = true;
        Enter(form().combo_Freq);
        QCOMPARE(Confirmed(form().combo_Freq), accepted);
        QCOMPARE(Focused(form().combo_OperationMode), accepted);
        QCOMPARE(Focused(form().combo_Freq), !accepted);
        // The flag falls only when the focus stays in the field.
        QCOMPARE(form().hamlogApplied, accepted);
        QCOMPARE(ItemsOf(form().combo_Freq), accepted ? QStringList{typed.toUpper()} : QStringList{});
        // The count is compared before the first element is read, so a missing box ends the test
        // here instead of indexing an empty list.
        QCOMPARE(confirmBoxes_.size(), cwBox ? 1 : 0);
        if (cwBox) {
            QCOMPARE(confirmBoxes_[0].text, U("ＣＷモードのときは０.１ＫＨｚ単位の記述を推奨します。\n\n"));
            QCOMPARE(confirmBoxes_[0].topLeft, QPoint(form().x() + 200, form().y() + 200));
        }
    }

    // Enter on a drop-down list confirms only a real choice. Item 0 is refused in both lists and
    // the focus stays where it is.
    void listsOnEnter() {
        form().combo_OperationMode->setFocus();
        Enter(form().combo_OperationMode);
        QVERIFY(!Confirmed(form().combo_OperationMode));
        QVERIFY(Focused(form().combo_OperationMode));

        form().combo_MODE->setFocus();
        form().hamlogApplied = true;
        Enter(form().combo_MODE);
        QVERIFY(!Confirmed(form().combo_MODE));
        QVERIFY(!form().hamlogApplied);  // rejected: focus stays, flag falls

        // A list with no selection counts like item 0.
        form().SetItemIndexQuietly(form().combo_MODE, 99);
        // The list has 13 items, so index 99 matches none and leaves the combo box without a
        // selection.
        QCOMPARE(form().combo_MODE->currentIndex(), -1);
        Enter(form().combo_MODE);
        QVERIFY(!Confirmed(form().combo_MODE));

        // Choosing item 4 from the program confirms nothing by itself; the Enter below does. The
        // flag is raised again because the refusal above cleared it.
        form().SetItemIndexQuietly(form().combo_MODE, 4);
        form().hamlogApplied = true;
        Enter(form().combo_MODE);
        QVERIFY(Confirmed(form().combo_MODE));
        QVERIFY(Focused(form().combo_QTH));
        QVERIFY(form().hamlogApplied);  // accepted: focus moved on, flag kept
    }

    // Both routes must end in the same result, although the mouse route goes through a separate
    // popup window.
    void modePick_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("keyboard") << false;
        QTest::newRow("mouse") << true;
    }

    // The operator's pick confirms and clears the Hamlog flag; the program's
    // own setting does neither.
    void modePick() {
        QFETCH(bool, byMouse);
        form().hamlogApplied = true;
        form().SetItemIndexQuietly(form().combo_MODE, 2);
        QVERIFY(!Confirmed(form().combo_MODE));
        QVERIFY(form().hamlogApplied);
        // Puts the list back on item 0 so that the operator's pick is a real change to item 2 by
        // either route.
        form().SetItemIndexQuietly(form().combo_MODE, 0);

        form().combo_MODE->setFocus();
        if (byMouse) {
            form().combo_MODE->showPopup();
            QAbstractItemView* view = form().combo_MODE->view();
            // The list opens in a window of its own, which has to be on screen before its items
            // can be clicked.
            QVERIFY(QTest::qWaitForWindowExposed(view->window()));
            QVERIFY(form().HoldsFocus(form().combo_MODE));  // the open list counts as the field
            // visualRect gives coordinates within the viewport, so the click must be sent to the
            // viewport and not to the view or the combo box.
            const QRect item = view->visualRect(view->model()->index(2, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        } else {
            QTest::keyClick(form().combo_MODE, Qt::Key_Down);
            QTest::keyClick(form().combo_MODE, Qt::Key_Down);
        }
        QCOMPARE(form().combo_MODE->currentIndex(), 2);
        QVERIFY(Confirmed(form().combo_MODE));
        QVERIFY(!form().hamlogApplied);

        // Back to item 0 by the operator: not confirmed again.
        form().combo_MODE->setFocus();
        // Home jumps to item 0. The state follows the item picked, so returning there withdraws
        // the confirmation given above.
        QTest::keyClick(form().combo_MODE, Qt::Key_Home);
        QCOMPARE(form().combo_MODE->currentIndex(), 0);
        QVERIFY(!Confirmed(form().combo_MODE));

        // The style list confirms on a pick too.
        form().combo_OperationMode->setFocus();
        QTest::keyClick(form().combo_OperationMode, Qt::Key_Down);
        QVERIFY(Confirmed(form().combo_OperationMode));
    }

    // The flag must fall on every way an operator can change the frequency: typing, a key pick
    // from the history and a mouse pick. It is raised again before each one, since the previous
    // step has cleared it.
    void frequencyEditClearsFlag() {
        form().combo_Freq->setFocus();
        form().hamlogApplied = true;
        form().SetFieldText(form().combo_Freq, "7024");  // the program's change
        QVERIFY(form().hamlogApplied);
        form().SetFieldState(form().combo_Freq, FieldState::Confirmed);
        Type(form().combo_Freq, QStringLiteral("5"));
        QVERIFY(!form().hamlogApplied);
        QVERIFY(Confirmed(form().combo_Freq));  // editing keeps the state
        // A pick from the history is the operator's change too.
        form().AppendToHistory(form().combo_Freq, "14025");
        form().hamlogApplied = true;
        // The history holds a single item at this point, so one Down reaches it whatever was typed
        // in the field.
        QTest::keyClick(form().combo_Freq, Qt::Key_Down);
        QCOMPARE(form().combo_Freq->currentText(), QStringLiteral("14025"));
        QVERIFY(!form().hamlogApplied);
        // So is a pick from the open list with the mouse.
        form().AppendToHistory(form().combo_Freq, "21025");
        form().hamlogApplied = true;
        form().combo_Freq->showPopup();
        QAbstractItemView* view = form().combo_Freq->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // The row is looked up by text because the history is kept in text order, so an item's
        // position depends on what else is in the list.
        const QRect item = view->visualRect(view->model()->index(form().combo_Freq->findText("21025"), 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(form().combo_Freq->currentText(), QStringLiteral("21025"));
        QVERIFY(!form().hamlogApplied);
    }

    // Leaving the window is no change of the frequency, even when the field's
    // text is one of its history items (as after a load or an applied QSO).
    void frequencyLeftUnchangedKeepsFlag() {
        form().AppendToHistory(form().combo_Freq, "7024.5");
        form().SetFieldText(form().combo_Freq, "7024.5");
        form().combo_Freq->setFocus();
        form().hamlogApplied = true;
        // A second window takes the activation away, so the frequency field gets a real focus-out
        // event while its text matches a history item.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The window is inactive but the field still counts as focused in the form, so coming back
        // continues where the operator left off.
        QVERIFY(form().HoldsFocus(form().combo_Freq));
        QVERIFY(form().hamlogApplied);
        QCOMPARE(form().combo_Freq->currentText(), QStringLiteral("7024.5"));
    }

    // The limit is four bytes in CP932 after trimming. Two kanji make four and pass; one kanji
    // makes two and fails. "  ABC  " shrinks to three and fails, unlike the call sign, whose
    // spaces count.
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
        form().combo_QTH->setFocus();
        Type(form().combo_QTH, typed);
        Enter(form().combo_QTH);
        QCOMPARE(Confirmed(form().combo_QTH), accepted);
        QCOMPARE(Focused(form().combo_Comments), accepted);
        QCOMPARE(ItemsOf(form().combo_QTH), accepted ? QStringList{typed.trimmed()} : QStringList{});
    }

    // Unlike the call sign, the frequency and the password, a comment may be empty. It is
    // confirmed and the focus moves on, but there is nothing to record.
    void emptyCommentConfirmedNotRecorded() {
        form().combo_Comments->setFocus();
        Enter(form().combo_Comments);
        QVERIFY(Confirmed(form().combo_Comments));
        QCOMPARE(form().combo_Comments->count(), 0);
        QVERIFY(Focused(form().edt_Password));
    }

    // The limit is two bytes in CP932 after trimming: " a " leaves one and fails, while a single
    // kanji already takes two and passes.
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
        form().edt_Password->setFocus();
        Type(form().edt_Password, typed);
        Enter(form().edt_Password);
        QCOMPARE(Confirmed(form().edt_Password), accepted);
        QCOMPARE(form().Button1->hasFocus(), accepted);
        QCOMPARE(form().Button1->font().bold(), accepted);
        // The rest needs a confirmed password and a bold caption, which only accepted rows have.
        if (!accepted) return;
        // Emptying it turns the field not confirmed; the caption stays bold.
        form().edt_Password->setFocus();
        form().edt_Password->selectAll();
        // Emptying the password withdraws its confirmation, whereas the call sign and the
        // frequency keep theirs while they are edited.
        QTest::keyClick(form().edt_Password, Qt::Key_Delete);
        QVERIFY(!Confirmed(form().edt_Password));
        QVERIFY(form().Button1->font().bold());
    }

    // Fills the list to its limit of 100 with JA1000 to JA1099. All have four digits, so text
    // order equals number order and item i is JA1000 plus i.
    void historyAtLimit() {
        for (int i = 0; i < 100; ++i) {
            form().AppendToHistory(form().combo_CALL,
                                   "JA" + korvex::text::Utf8ToCp932(std::to_string(1000 + i)));
        }
        QCOMPARE(form().combo_CALL->count(), 100);
        QCOMPARE(form().combo_CALL->currentText(), QString());  // appending leaves the text alone
        // A text already far down the list: nothing moves.
        Type(form().combo_CALL, QStringLiteral("JA1098"));
        Enter(form().combo_CALL);
        QCOMPARE(form().combo_CALL->itemText(0), QStringLiteral("JA1000"));
        QCOMPARE(form().combo_CALL->itemText(98), QStringLiteral("JA1098"));
        // A new text goes to the top and the last item drops out.
        form().combo_CALL->setFocus();
        // The earlier text is still in the field; selecting it makes the new keys replace it
        // instead of adding to it.
        form().combo_CALL->lineEdit()->selectAll();
        Type(form().combo_CALL, QStringLiteral("7K1XYZ "));
        Enter(form().combo_CALL);
        QCOMPARE(form().combo_CALL->count(), 100);
        QCOMPARE(form().combo_CALL->itemText(0), QStringLiteral("7K1XYZ"));
        // The new item at the top pushes JA1098 from position 98 to 99 and drops JA1099, which was
        // last.
        QCOMPARE(form().combo_CALL->itemText(99), QStringLiteral("JA1098"));
        QCOMPARE(form().combo_CALL->currentText(), QStringLiteral("7K1XYZ "));  // field keeps its space
    }

    // Order is by text, not by value: "14025.5" comes before "1810" because 4 sorts before 8, and
    // "7024.5" comes last although it is not the largest number.
    void sortedAppend() {
        for (const char* item : {"7024.5", "14025.5", "7024.5", "1810"}) {
            form().AppendToHistory(form().combo_Freq, item);
        }
        QCOMPARE(ItemsOf(form().combo_Freq),
                 (QStringList{"14025.5", "1810", "7024.5", "7024.5"}));  // text order, duplicates kept
        // The upper-case rule also applies to items added by the program, not only to what is
        // typed.
        form().AppendToHistory(form().combo_QTH, korvex::text::Utf8ToCp932("tokyo"));
        QCOMPARE(ItemsOf(form().combo_QTH), QStringList{"TOKYO"});
    }

    void upperCase() {
        // Typed.
        Type(form().combo_CALL, QStringLiteral("ja1abc"));
        QCOMPARE(form().combo_CALL->currentText(), QStringLiteral("JA1ABC"));
        QCOMPARE(form().FieldText(form().combo_CALL), std::string("JA1ABC"));
        // Pasted.
        form().combo_QTH->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("kanagawa"));
        QTest::keyClick(form().combo_QTH, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form().combo_QTH->currentText(), QStringLiteral("KANAGAWA"));
        // Set by the program. "ソ" ends in the byte of a backslash and "ａ"
        // is a full-width letter: neither may change.
        form().SetFieldText(form().combo_Comments, korvex::text::Utf8ToCp932("soソａb"));
        QCOMPARE(form().combo_Comments->currentText(), U("SOソａB"));
        // The password and the drop-down lists are left alone.
        form().SetFieldText(form().edt_Password, "secret");
        QCOMPARE(form().edt_Password->text(), QStringLiteral("secret"));
    }

    // No field limits its text's length (a full history item or a long
    // comment must come through whole).
    void longTextsKeptWhole() {
        // Longer than the 32767 characters a QLineEdit accepts by default, so a field left at that
        // default would cut the text. Capital letters keep upper-casing out of the comparison.
        const std::string longText(40000, 'A');
        for (QWidget* field :
             {static_cast<QWidget*>(form().combo_CALL), static_cast<QWidget*>(form().combo_Freq),
              static_cast<QWidget*>(form().combo_QTH), static_cast<QWidget*>(form().combo_Comments),
              static_cast<QWidget*>(form().edt_Password)}) {
            form().SetFieldText(field, longText);
            QCOMPARE(form().FieldText(field).size(), longText.size());
        }
    }

    void confirmedFieldStaysConfirmedWhileEdited() {
        Type(form().combo_CALL, QStringLiteral("JA1ABC"));
        Enter(form().combo_CALL);
        form().combo_CALL->setFocus();
        Type(form().combo_CALL, QStringLiteral("X"));
        QVERIFY(Confirmed(form().combo_CALL));
    }

    // An error in a handler reaches the error box and the window goes on.
    void handlerErrorShownInErrorBox() {
        confirmBoxThrows_ = true;
        // CW together with "999" is a combination that asks for the confirmation box, and so
        // reaches the callback that throws.
        form().SetItemIndexQuietly(form().combo_MODE, 2);
        form().combo_Freq->setFocus();
        Type(form().combo_Freq, QStringLiteral("999"));
        Enter(form().combo_Freq);
        QCOMPARE(errorBoxes_, QStringList{QStringLiteral("box failed")});
        confirmBoxThrows_ = false;
        // Replaces the refused text and presses Enter again, which shows that the key handling
        // still works after the error. "7024.5" is accepted in CW without a box.
        form().combo_Freq->lineEdit()->selectAll();
        Type(form().combo_Freq, QStringLiteral("7024.5"));
        Enter(form().combo_Freq);
        QVERIFY(Confirmed(form().combo_Freq));
    }

    // The list starts with the second control because the focus begins on the call sign.
    void tabOrder() {
        const QList<QWidget*> expected{form().combo_Freq,     form().combo_OperationMode,
                                       form().combo_MODE,     form().combo_QTH,
                                       form().combo_Comments, form().edt_Password,
                                       form().Button1,        form().Button3,
                                       form().radio_Rmk1,     form().Button4};
        form().combo_CALL->setFocus();
        for (QWidget* next : expected) {
            // Each Tab goes to whatever has the focus now, so every step starts from the control
            // just checked, and the first wrong stop ends the test.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void panelHintOverFieldsWithoutHint() {
        using namespace korvex::app::look;
        for (QWidget* control :
             {static_cast<QWidget*>(form().combo_CALL), static_cast<QWidget*>(form().Label1),
              static_cast<QWidget*>(form().edt_Password)}) {
            QToolTip::hideText();
            // The event is sent directly, so the test does not have to wait for the mouse to rest.
            // These controls have no hint of their own; Qt passes an unhandled tooltip event up to
            // the parent, where the panel's hint is found.
            QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(control, &event);
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), U(kPanel1Hint));
        }
        QCOMPARE(form().Button1->toolTip(), U(kButton1Hint));
        // In milliseconds. Left unset, Qt would work out the time from the length of the text.
        QCOMPARE(form().Panel1->toolTipDuration(), 5000);
        QToolTip::hideText();
    }
};

// Written out instead of using QTEST_MAIN because the attribute has to be set before the
// QApplication exists.
int main(int argc, char** argv) {
    // The browser control needs shared GL contexts before the application starts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Declared after the application and so destroyed before it, which matters because Qt widgets
    // must not outlive the QApplication.
    TestEntryWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestEntryWindow.moc"
