/*
 * Builds the main window's controls in code at fixed pixel positions and carries the window from
 * construction to closing. The constructor fills in missing services, creates the controls,
 * connects them and only then loads the settings, which are copied into those controls. On
 * closing, the settings are saved first, and the window goes away only if the save succeeded. An
 * exception on the closing path ends in an error box instead of reaching Qt's event loop.
 */
#include "app/Unit1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <limits>

#include "app/DefaultServices.h"
#include "app/MainWindowLook.h"
#include "text/QtText.h"

// TForm1's constructor and destructor leave Form1 alone, so it stays null until other code assigns
// it and is not reset when the window is destroyed.
TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;

namespace {

using namespace korvex::app::look;

// The entry fields take texts of any length (a line edit stops at 32767
// characters unless told otherwise).
constexpr int kNoLengthLimit = std::numeric_limits<int>::max();

QLabel* MakeLabel(QWidget* parent, const char* objectName, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->move(left, top);
    // The size is measured once, in the font inherited from the parent, so the window's font has
    // to be set before any label is made.
    label->adjustSize();  // auto-sized
    return label;
}

template <typename Control>
Control* Place(Control* control, const char* objectName, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(objectName));
    control->setGeometry(left, top, width, height);
    return control;
}

QComboBox* MakeHistoryCombo(QWidget* parent, const char* objectName, int left, int top, int width) {
    auto* combo = Place(new QComboBox(parent), objectName, left, top, width, 20);
    // This has to come before the next calls: a combo box that is not editable has no line edit,
    // and lineEdit() would return null.
    combo->setEditable(true);
    // The history is kept by the entry logic, never by the combo box itself.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(kNoLengthLimit);
    combo->setFont(EntryFont());
    return combo;
}

QComboBox* MakeFixedList(QWidget* parent, const char* objectName, int left, int top, int width,
                         std::initializer_list<const char*> items) {
    auto* combo = Place(new QComboBox(parent), objectName, left, top, width, 20);
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    combo->setCurrentIndex(0);
    combo->setFont(EntryFont());
    return combo;
}

}  // namespace

// The order matters: LoadSettings, reached through FormCreate, asks services_.keyState about Shift
// and Ctrl and writes into the controls, so both must exist by then.
TForm1::TForm1(korvex::platform::AppContext context, Services services, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), services_(std::move(services)) {
    korvex::app::FillDefaultServices(services_);
    BuildControls();
    WireEntry();
    WirePosting();
    WireHamlog();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    setObjectName(QStringLiteral("Form1"));
    setFont(WindowFont());
    SetBackground(this, kClBtnFace);
    // Laid out at 833 x 939 outer size. The frame is unknown until the window
    // is shown; LoadSettings applies this placement (or the stored one) as
    // the outer edges and size.
    move(173, 65);
    // No frame is known yet, so this sets the client size. LoadSettings reads the geometry back as
    // its starting values and later takes the frame off: with a frame of 16 x 39 in total, the
    // client area becomes 817 x 900.
    resize(833, 939);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The layout stretches the panel's width only. Its controls sit at fixed coordinates inside
    // it, so they must fit the 75 pixels: the lowest button row ends at 51 + 20 = 71.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(75);
    SetBackground(Panel1, kCl3DLight);
    // Qt passes a tooltip request on to the parent when a child has no hint of its own, so this
    // one also serves the entry fields, while the buttons set theirs.
    Panel1->setToolTip(QString::fromUtf8(kPanel1Hint));
    Panel1->setToolTipDuration(kHintMilliseconds);
    layout->addWidget(Panel1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(31);
    SetBackground(Panel2, kCl3DLight);
    Panel2->hide();
    layout->addWidget(Panel2);

    CppWebBrowser1 = new QWebEngineView(this);
    CppWebBrowser1->setObjectName(QStringLiteral("CppWebBrowser1"));
    // The stretch factor gives the browser all the height the panels leave. A hidden Panel2 takes
    // no room, so a client height of 939 leaves 939 - 75 = 864.
    layout->addWidget(CppWebBrowser1, 1);

    Label1 = MakeLabel(Panel1, "Label1", "運用局コールサイン", 10, 9);
    Label3 = MakeLabel(Panel1, "Label3", "運用周波数 [ kHz ]", 10, 31);
    Label4 = MakeLabel(Panel1, "Label4", "運用スタイル", 10, 54);
    Label5 = MakeLabel(Panel1, "Label5", "運用モード", 253, 9);
    Label6 = MakeLabel(Panel1, "Label6", "運用地", 254, 31);
    Label7 = MakeLabel(Panel1, "Label7", "コメント", 450, 9);
    Label8 = MakeLabel(Panel1, "Label8", "パスワード", 449, 31);
    Label9 = MakeLabel(Panel1, "Label9", "Rmks", 611, 32);

    // Created in tab order: Qt's default focus chain follows creation order.
    combo_CALL = MakeHistoryCombo(Panel1, "combo_CALL", 119, 4, 123);
    combo_Freq = MakeHistoryCombo(Panel1, "combo_Freq", 119, 27, 123);
    // The settings store the chosen index, not the text, for this list and for combo_MODE.
    // Inserting or reordering items would change what a saved number means: in combo_MODE, 2 is
    // "CW" only while two items stand before it.
    combo_OperationMode =
        MakeFixedList(Panel1, "combo_OperationMode", 119, 50, 318,
                      {"選択なし", "QRP", "モービル (/M)", "Satellite", "EME", "移動運用",
                       "設・常置場所 (固定局)", "設置場所 - ５０Ｗを超える局の設備の場所より",
                       "常置場所 - ５０Ｗ以下の移動する局の設備の場所より", "海上移動", "上空移動"});
    combo_MODE = MakeFixedList(Panel1, "combo_MODE", 317, 5, 122,
                               {"選択してください", "SSB", "CW", "FM", "AM", "RTTY", "PSK", "SSTV", "WS",
                                "WiRES", "ATV", "BEACON", "TV Stn"});
    combo_QTH = MakeHistoryCombo(Panel1, "combo_QTH", 316, 27, 123);
    combo_Comments = MakeHistoryCombo(Panel1, "combo_Comments", 513, 5, 300);
    edt_Password = Place(new QLineEdit(Panel1), "edt_Password", 513, 27, 90, 20);
    edt_Password->setEchoMode(QLineEdit::Password);
    edt_Password->setMaxLength(kNoLengthLimit);
    edt_Password->setFont(EntryFont());

    Button1 = Place(new QPushButton(QStringLiteral("Ostrel"), Panel1), "Button1", 513, 51, 224, 20);
    Button1->setFont(Button1Font());
    Button1->setToolTip(QString::fromUtf8(kButton1Hint));
    Button1->setToolTipDuration(kHintMilliseconds);
    Button3 = Place(new QPushButton(QString::fromUtf8("クリア"), Panel1), "Button3", 739, 51, 72, 20);
    Button3->setToolTip(QString::fromUtf8(kButton3Hint));
    Button3->setToolTipDuration(kHintMilliseconds);

    Memo1 = Place(new QPlainTextEdit(QStringLiteral("Memo1"), Panel1), "Memo1", 441, 49, 49, 20);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->hide();

    // Radio buttons with the same parent exclude one another, so the three must all stay children
    // of Panel1. The settings code relies on this: when neither of the first two is checked, it
    // stores the choice as none.
    radio_Rmk1 = Place(new QRadioButton(QStringLiteral("1"), Panel1), "radio_Rmk1", 643, 30, 27, 17);
    radio_Rmk2 = Place(new QRadioButton(QStringLiteral("2"), Panel1), "radio_Rmk2", 673, 30, 27, 17);
    radio_RmkNone =
        Place(new QRadioButton(QString::fromUtf8("無"), Panel1), "radio_RmkNone", 704, 30, 33, 17);
    radio_Rmk1->setChecked(true);

    Button4 = Place(new QPushButton(QString::fromUtf8("Hamlog参照"), Panel1), "Button4", 739, 27, 72, 21);
    Button4->setToolTip(QString::fromUtf8(kButton4Hint));
    Button4->setToolTipDuration(kHintMilliseconds);

    Label10 = MakeLabel(Panel2, "Label10", "URL", 456, 9);
    edt_URL = Place(new QLineEdit(QString::fromLatin1(kSubmitPageUrl), Panel2), "edt_URL", 485, 5, 212, 20);

    // Runs only after the last entry field has been created, since the field pointers are null
    // before that.
    for (QWidget* field : EntryFields()) {
        SetFieldState(field, korvex::entry::FieldState::NotConfirmed);
    }

    // Tab order: the panel's controls in their order, then the hidden URL
    // field, then the browser (hidden controls are passed over).
    QWidget* const tabOrder[] = {combo_CALL,    combo_Freq, combo_OperationMode,
                                 combo_MODE,    combo_QTH,  combo_Comments,
                                 edt_Password,  Button1,    Button3,
                                 Memo1,         radio_Rmk1, radio_Rmk2,
                                 radio_RmkNone, Button4,    edt_URL,
                                 CppWebBrowser1};
    // Each call places one control right after its predecessor, so the pairs must be linked from
    // front to back. Sixteen controls need fifteen calls, hence the start at 1.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
}

void TForm1::FormCreate() {
    setWindowTitle(QString::fromUtf8(kMainCaption));
    // Not run through Guarded: an error while loading leaves the constructor, and the window is
    // then not created.
    LoadSettings();
}

bool TForm1::FormClose() {
    SaveSettings();  // throws when the file system refuses the write
    return true;
}

// Whatever the handler did before it threw stays done; only the rest of it is skipped. Something
// thrown that is not a std::exception carries no readable message, so the box gets an empty text.
void TForm1::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        services_.showErrorBox(korvex::text::ToQString(error.what()));
    } catch (...) {
        services_.showErrorBox(QString());
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A failed save is shown in the error box and keeps the window open; the
    // next close saves again.
    bool closed = false;
    // When FormClose throws, the assignment is skipped and closed keeps its false, which is how
    // the failure reaches the test below.
    Guarded([&] { closed = FormClose(); });
    if (closed) {
        event->accept();
    } else {
        event->ignore();
    }
}
