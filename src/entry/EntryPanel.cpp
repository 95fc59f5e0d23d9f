#include "entry/EntryPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <limits>

#include "entry/BandPlan.h"
#include "entry/EnterKeyFilter.h"
#include "entry/FieldChecks.h"
#include "entry/History.h"
#include "entry/OperatingStyle.h"
#include "entry/UpperAsciiValidator.h"
#include "platform/WindowLook.h"
#include "text/Cp932.h"
#include "text/QtText.h"

namespace korvex::entry {

namespace {

using korvex::text::ToCp932;
using korvex::text::ToQString;
using namespace korvex::platform::look;

inline constexpr const char* kPanelHint =
    "順番に入力を行い「Ｅｎｔｅｒキー」で次の入力項目へ進めてください。";
inline constexpr const char* kPostButtonHint =
    "各入力項目を反映したOstrelのＷＥＢ画面を表示します。 （ "
    "レポーターのＣＡＬＬとＱＴＨはクッキーに自動保存されています ）";
inline constexpr const char* kClearButtonHint =
    "パスワードを除くすべてをクリアします。 （ "
    "ＣＴＲＬ＋ＳＨＩＦＴキーを押しながら選択するとドロップダウンリストの記録内容が消去されます ）";
inline constexpr const char* kHamlogButtonHint =
    "Hamlogの入力ウィンドウ/ログ選択/ログ最新１０件の内容を参照 （ "
    "CTRL+SHIFTキーを押しながら選択すると参照リストがデフォルト幅に戻る ）";

// A stored password that does not unprotect for this user (its key is gone,
// or the settings file is another user's): the empty field says so.
inline constexpr const char* kPasswordUnreadablePlaceholder = "再入力を";
inline constexpr const char* kPasswordUnreadableHint =
    "保存されたパスワードをこのユーザーでは読めません。パスワードを入力し直してください。";

// The CW advice of the frequency field ("in CW mode a frequency written to
// 0.1 kHz is recommended"), ending in two line feeds.
constexpr const char* kCwAdviceText = "ＣＷモードのときは０.１ＫＨｚ単位の記述を推奨します。\n\n";

// The entry fields take texts of any length (a line edit stops at 32767
// characters unless told otherwise).
constexpr int kNoLengthLimit = std::numeric_limits<int>::max();

QLabel* MakeLabel(QWidget* parent, const char* objectName, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->move(left, top);
    label->adjustSize();  // auto-sized
    return label;
}

template <typename Control>
Control* Place(Control* control, const char* objectName, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(objectName));
    control->setGeometry(left, top, width, height);
    return control;
}

QComboBox* MakeHistoryField(QWidget* parent, const char* objectName, int left, int top, int width) {
    auto* combo = Place(new QComboBox(parent), objectName, left, top, width, 20);
    // The face first: the edit part then lays its text out once, in it.
    combo->setFont(EntryFont());
    combo->setEditable(true);
    // The history is kept by the entry logic, never by the combo box itself.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(kNoLengthLimit);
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

template <typename Button>
void SetHint(Button* button, const char* hint) {
    button->setToolTip(QString::fromUtf8(hint));
    button->setToolTipDuration(kHintMilliseconds);
}

// Changes a history field's list without touching its edit part: a combo box
// puts an item into its edit part when its list goes from empty to one item
// or loses its current item, and the field's text must not change here.
template <typename Change>
void ChangeListKeepingText(QComboBox* field, Change change) {
    const QSignalBlocker blockField(field);
    QLineEdit* edit = field->lineEdit();
    const QSignalBlocker blockEdit(edit);
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    change();
    if (field->currentIndex() != -1) field->setCurrentIndex(-1);
    if (edit->text() != text) {
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
}

FieldState StateOfChoice(int itemIndex) {
    return ListChoiceAccepted(itemIndex) ? FieldState::Confirmed : FieldState::NotConfirmed;
}

}  // namespace

EntryPanel::EntryPanel(platform::WindowServices services, QWidget* parent)
    : QFrame(parent), services_(platform::WithPlatformDefaults(std::move(services))) {
    buildControls();
    wireControls();
}

void EntryPanel::buildControls() {
    setObjectName(QStringLiteral("entryPanel"));
    setFixedHeight(75);
    SetBackground(this, kCl3DLight);
    setToolTip(QString::fromUtf8(kPanelHint));
    setToolTipDuration(kHintMilliseconds);

    callLabel_ = MakeLabel(this, "callLabel", "運用局コールサイン", 10, 9);
    frequencyLabel_ = MakeLabel(this, "frequencyLabel", "運用周波数 [ kHz ]", 10, 31);
    styleLabel_ = MakeLabel(this, "styleLabel", "運用スタイル", 10, 54);
    modeLabel_ = MakeLabel(this, "modeLabel", "運用モード", 253, 9);
    qthLabel_ = MakeLabel(this, "qthLabel", "運用地", 254, 31);
    commentLabel_ = MakeLabel(this, "commentLabel", "コメント", 450, 9);
    passwordLabel_ = MakeLabel(this, "passwordLabel", "パスワード", 449, 31);
    remarksLabel_ = MakeLabel(this, "remarksLabel", "Rmks", 611, 32);

    // Created in tab order: Qt's default focus chain follows creation order.
    callField_ = MakeHistoryField(this, "callField", 119, 4, 123);
    frequencyField_ = MakeHistoryField(this, "frequencyField", 119, 27, 123);
    styleField_ =
        MakeFixedList(this, "styleField", 119, 50, 318,
                      {"選択なし", "QRP", "モービル (/M)", "Satellite", "EME", "移動運用",
                       "設・常置場所 (固定局)", "設置場所 - ５０Ｗを超える局の設備の場所より",
                       "常置場所 - ５０Ｗ以下の移動する局の設備の場所より", "海上移動", "上空移動"});
    modeField_ = MakeFixedList(this, "modeField", 317, 5, 122,
                               {"選択してください", "SSB", "CW", "FM", "AM", "RTTY", "PSK", "SSTV", "WS",
                                "WiRES", "ATV", "BEACON", "TV Stn"});
    qthField_ = MakeHistoryField(this, "qthField", 316, 27, 123);
    commentField_ = MakeHistoryField(this, "commentField", 513, 5, 300);
    passwordField_ = Place(new QLineEdit(this), "passwordField", 513, 27, 90, 20);
    passwordField_->setEchoMode(QLineEdit::Password);
    passwordField_->setMaxLength(kNoLengthLimit);
    passwordField_->setFont(EntryFont());

    postButton_ = Place(new QPushButton(QStringLiteral("Ostrel"), this), "postButton", 513, 51, 224, 20);
    postButton_->setFont(ButtonFont());
    SetHint(postButton_, kPostButtonHint);
    clearButton_ = Place(new QPushButton(QString::fromUtf8("クリア"), this), "clearButton", 739, 51, 72, 20);
    SetHint(clearButton_, kClearButtonHint);

    // Holds the last Hamlog answer; never shown.
    hamlogAnswerMemo_ = Place(new QPlainTextEdit(this), "hamlogAnswerMemo", 441, 49, 49, 20);
    hamlogAnswerMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    hamlogAnswerMemo_->hide();

    remarks1Choice_ = Place(new QRadioButton(QStringLiteral("1"), this), "remarks1Choice", 643, 30, 27, 17);
    remarks2Choice_ = Place(new QRadioButton(QStringLiteral("2"), this), "remarks2Choice", 673, 30, 27, 17);
    noRemarksChoice_ =
        Place(new QRadioButton(QString::fromUtf8("無"), this), "noRemarksChoice", 704, 30, 33, 17);
    remarks1Choice_->setChecked(true);

    hamlogButton_ =
        Place(new QPushButton(QString::fromUtf8("Hamlog参照"), this), "hamlogButton", 739, 27, 72, 21);
    SetHint(hamlogButton_, kHamlogButtonHint);

    for (QWidget* field : entryFields()) setFieldState(field, FieldState::NotConfirmed);

    const std::vector<QWidget*> order = tabOrder();
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

std::vector<QWidget*> EntryPanel::tabOrder() const {
    // Hidden controls are passed over.
    std::vector<QWidget*> order{callField_,       frequencyField_,   styleField_,     modeField_,
                                qthField_,        commentField_,     passwordField_,  postButton_,
                                clearButton_,     hamlogAnswerMemo_, remarks1Choice_, remarks2Choice_,
                                noRemarksChoice_, hamlogButton_};
    order.insert(order.begin() + 4, sideButtons_.begin(), sideButtons_.end());
    return order;
}

void EntryPanel::placeSideButtons(const std::vector<QWidget*>& buttons) {
    // The free place: from the style list's right edge to the post button.
    constexpr int kLeft = 441, kTop = 50, kWidth = 68, kHeight = 20, kGap = 2;
    sideButtons_ = buttons;
    if (buttons.empty()) return;
    const int count = static_cast<int>(buttons.size());
    const int width = (kWidth - kGap * (count - 1)) / count;
    QWidget* previous = modeField_;
    for (int i = 0; i < count; ++i) {
        QWidget* button = buttons[static_cast<std::size_t>(i)];
        button->setParent(this);
        button->setGeometry(kLeft + i * (width + kGap), kTop, width, kHeight);
        button->show();
        setTabOrder(previous, button);
        previous = button;
    }
    setTabOrder(previous, qthField_);
}

void EntryPanel::wireControls() {
    auto* enterKeys = new EnterKeyFilter(this);
    auto watch = [this, enterKeys](QWidget* control, void (EntryPanel::*confirm)()) {
        enterKeys->watch(control, [this, confirm] { guarded([&] { (this->*confirm)(); }); });
    };
    watch(callField_, &EntryPanel::confirmCallSign);
    watch(frequencyField_, &EntryPanel::confirmFrequency);
    watch(styleField_, &EntryPanel::confirmStyle);
    watch(modeField_, &EntryPanel::confirmMode);
    watch(qthField_, &EntryPanel::confirmQth);
    watch(commentField_, &EntryPanel::confirmComment);
    watch(passwordField_, &EntryPanel::confirmPassword);
    // Outside a dialog a push button ignores Enter; the entry's last step is
    // an Enter on the focused button, which works like a click.
    enterKeys->watch(postButton_, [this] {
        if (postButton_->isEnabled()) postButton_->click();
    });
    connect(postButton_, &QPushButton::clicked, this, &EntryPanel::postRequested);
    connect(hamlogButton_, &QPushButton::clicked, this, &EntryPanel::hamlogRequested);
    connect(clearButton_, &QPushButton::clicked, this, [this] {
        guarded([this] {
            clear(services_.shiftAndCtrlDown() ? ClearScope::EntryAndHistories : ClearScope::Entry);
        });
    });

    // Upper case in the four history fields, whether typed or pasted.
    for (QComboBox* field : historyFields()) field->setValidator(new UpperAsciiValidator(field));

    // The frequency's change: the operator edits the text or picks a history
    // item that changes it. The program sets the text with the signals
    // blocked. Not `activated`: the combo box raises that by itself when its
    // edit part loses the focus (the window deactivated included) while
    // showing a history item's text, and that is no change of the frequency.
    connect(frequencyField_, &QComboBox::editTextChanged, this,
            [this] { guarded([this] { frequencyEdited(); }); });
    // The lists' change: the program sets their index through
    // setItemIndexQuietly, with the signals blocked.
    connect(styleField_, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { styleChosen(); }); });
    connect(modeField_, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { modeChosen(); }); });
    // The password's change runs on every change, the program's included.
    connect(passwordField_, &QLineEdit::textChanged, this, [this] { guarded([this] { passwordEdited(); }); });
}

// ---- Enter in each field ----

void EntryPanel::confirmCallSign() {
    const std::string call = fieldText(callField_);
    if (!CallSignAccepted(call)) {
        setFieldState(callField_, FieldState::NotConfirmed);
        return;
    }
    setItemIndexQuietly(styleField_, OperatingStyleFromCallSign(call));
    addToHistory(callField_);
    frequencyField_->setFocus(Qt::TabFocusReason);
    setFieldState(callField_, FieldState::Confirmed);
}

void EntryPanel::confirmFrequency() {
    if (FrequencyInBand(fieldText(frequencyField_))) {
        setFieldState(frequencyField_, FieldState::Confirmed);
        addToHistory(frequencyField_);
        styleField_->setFocus(Qt::TabFocusReason);
    } else {
        setFieldState(frequencyField_, FieldState::NotConfirmed);
    }
    if (!holdsFocus(frequencyField_)) return;
    hamlogOrigin_.applied = false;
    if (modeField_->currentIndex() == kModeCw && !HasCwDecimal(fieldText(frequencyField_))) {
        setFieldState(frequencyField_, FieldState::NotConfirmed);
        services_.showConfirmBox(QString::fromUtf8(kCwAdviceText), window()->pos() + QPoint(200, 200));
    }
}

void EntryPanel::confirmStyle() {
    if (ListChoiceAccepted(styleField_->currentIndex())) {
        setFieldState(styleField_, FieldState::Confirmed);
        modeField_->setFocus(Qt::TabFocusReason);
    } else {
        setFieldState(styleField_, FieldState::NotConfirmed);
    }
}

void EntryPanel::confirmMode() {
    if (ListChoiceAccepted(modeField_->currentIndex())) {
        setFieldState(modeField_, FieldState::Confirmed);
        qthField_->setFocus(Qt::TabFocusReason);
    } else {
        setFieldState(modeField_, FieldState::NotConfirmed);
    }
    if (holdsFocus(modeField_)) hamlogOrigin_.applied = false;
}

void EntryPanel::confirmQth() {
    if (QthAccepted(fieldText(qthField_))) {
        addToHistory(qthField_);
        setFieldState(qthField_, FieldState::Confirmed);
        commentField_->setFocus(Qt::TabFocusReason);
    } else {
        setFieldState(qthField_, FieldState::NotConfirmed);
    }
}

void EntryPanel::confirmComment() {
    addToHistory(commentField_);
    setFieldState(commentField_, FieldState::Confirmed);
    passwordField_->setFocus(Qt::TabFocusReason);
}

void EntryPanel::confirmPassword() {
    if (PasswordAccepted(fieldText(passwordField_))) {
        setFieldState(passwordField_, FieldState::Confirmed);
        postButton_->setFocus(Qt::TabFocusReason);
        setPostButtonBold(true);
    } else {
        setFieldState(passwordField_, FieldState::NotConfirmed);
    }
}

// ---- The operator's own changes ----

void EntryPanel::frequencyEdited() {
    if (holdsFocus(frequencyField_)) hamlogOrigin_.applied = false;
}

void EntryPanel::styleChosen() { setFieldState(styleField_, StateOfChoice(styleField_->currentIndex())); }

void EntryPanel::modeChosen() {
    setFieldState(modeField_, StateOfChoice(modeField_->currentIndex()));
    if (holdsFocus(modeField_)) hamlogOrigin_.applied = false;
}

void EntryPanel::passwordEdited() {
    if (korvex::text::Trim(fieldText(passwordField_)).empty())
        setFieldState(passwordField_, FieldState::NotConfirmed);
}

// ---- Clear ----

void EntryPanel::clear(ClearScope scope) {
    hamlogOrigin_.applied = false;
    // Changes made by the program: no change handler runs, the states come
    // from the step after.
    setFieldText(callField_, "");
    setFieldText(frequencyField_, "");
    setItemIndexQuietly(styleField_, 0);
    setItemIndexQuietly(modeField_, 0);
    setFieldText(qthField_, "");
    setFieldText(commentField_, "");
    for (QWidget* field : entryFields()) setFieldState(field, FieldState::NotConfirmed);
    setPostButtonBold(false);
    if (scope == ClearScope::EntryAndHistories) {
        for (QComboBox* history : historyFields()) {
            const QSignalBlocker blockField(history);
            const QSignalBlocker blockEdit(history->lineEdit());
            history->clear();
        }
    }
    callField_->setFocus();
}

void EntryPanel::takeRadioReading(const RadioReading& reading) {
    QWidget* const focused = window()->focusWidget();
    // The radio's frequency replaces whatever the log said.
    hamlogOrigin_.applied = false;
    if (!reading.callText.empty()) setFieldText(callField_, reading.callText);
    setFieldText(frequencyField_, reading.frequencyText);
    if (!reading.modeItem.empty())
        setItemIndexQuietly(modeField_, modeField_->findText(ToQString(reading.modeItem)));

    // Confirmed as the operator would, from inside each field; the mode is
    // in place before the frequency's Enter looks at it (CW advice).
    if (!reading.callText.empty()) {
        callField_->setFocus(Qt::OtherFocusReason);
        confirmCallSign();
    }
    frequencyField_->setFocus(Qt::OtherFocusReason);
    confirmFrequency();
    modeField_->setFocus(Qt::OtherFocusReason);
    confirmMode();

    for (QWidget* field : entryFields()) {
        if (fieldStateOf(field) == FieldState::NotConfirmed) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (focused != nullptr) focused->setFocus(Qt::OtherFocusReason);
}

void EntryPanel::keepHamlogAnswer(const QString& answer) { hamlogAnswerMemo_->setPlainText(answer); }

// ---- The entry as a value ----

EntrySnapshot EntryPanel::snapshot() const {
    auto value = [this](const QWidget* field, std::string text) {
        return EntryValue{std::move(text), fieldStateOf(field)};
    };
    auto selectedText = [](const QComboBox* list) {
        return list->currentIndex() >= 0 ? ToCp932(list->currentText()) : std::string();
    };
    EntrySnapshot entry;
    entry.call = value(callField_, fieldText(callField_));
    entry.frequency = value(frequencyField_, fieldText(frequencyField_));
    entry.operationMode = value(styleField_, selectedText(styleField_));
    entry.mode = value(modeField_, selectedText(modeField_));
    entry.qth = value(qthField_, fieldText(qthField_));
    entry.comments = value(commentField_, fieldText(commentField_));
    entry.password = value(passwordField_, fieldText(passwordField_));
    entry.modeIndex = modeField_->currentIndex();
    entry.hamlog = hamlogOrigin_;
    return entry;
}

std::vector<std::string> EntryPanel::modeItems() const { return historyItems(modeField_); }

settings::RemarksChoice EntryPanel::remarksChoice() const {
    if (remarks1Choice_->isChecked()) return settings::RemarksChoice::Rmk1;
    if (remarks2Choice_->isChecked()) return settings::RemarksChoice::Rmk2;
    return settings::RemarksChoice::None;
}

bool EntryPanel::hasPassword() const { return !korvex::text::Trim(fieldText(passwordField_)).empty(); }

// ---- Settings ----

void EntryPanel::storeInto(settings::SettingsValues& values) const {
    values.callHistory = historyItems(callField_);
    values.freqHistory = historyItems(frequencyField_);
    values.qthHistory = historyItems(qthField_);
    values.commentsHistory = historyItems(commentField_);
    values.call = fieldText(callField_);
    values.freq = fieldText(frequencyField_);
    values.style = styleField_->currentIndex();
    values.mode = modeField_->currentIndex();
    values.qth = fieldText(qthField_);
    values.comments = fieldText(commentField_);
    values.password = fieldText(passwordField_);
    values.remarks = remarksChoice();
}

void EntryPanel::restoreFrom(const settings::SettingsValues& values) {
    const std::pair<QComboBox*, const std::vector<std::string>*> histories[] = {
        {callField_, &values.callHistory},
        {frequencyField_, &values.freqHistory},
        {qthField_, &values.qthHistory},
        {commentField_, &values.commentsHistory},
    };
    for (const auto& [field, stored] : histories) {
        // Sorted once and put into the list in one step: a long history
        // (a hand-edited or merged file) loads in milliseconds.
        std::vector<std::string> incoming;
        incoming.reserve(stored->size());
        for (const std::string& item : *stored) incoming.push_back(korvex::text::UpperAscii(item));
        std::vector<std::string> items = historyItems(field);
        AppendAllSorted(items, std::move(incoming));
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(items.size()));
        for (const std::string& item : items) texts.push_back(ToQString(item));
        ChangeListKeepingText(field, [&] {
            field->clear();
            field->addItems(texts);
        });
    }
    setFieldText(callField_, values.call);
    setFieldText(frequencyField_, values.freq);
    setItemIndexQuietly(styleField_, values.style);
    setItemIndexQuietly(modeField_, values.mode);
    setFieldText(qthField_, values.qth);
    setFieldText(commentField_, values.comments);
    setFieldText(passwordField_, values.password);
    passwordField_->setPlaceholderText(
        values.passwordUnreadable ? QString::fromUtf8(kPasswordUnreadablePlaceholder) : QString());
    passwordField_->setToolTip(values.passwordUnreadable ? QString::fromUtf8(kPasswordUnreadableHint)
                                                         : QString());
    switch (values.remarks) {
        case settings::RemarksChoice::Rmk1:
            remarks1Choice_->setChecked(true);
            break;
        case settings::RemarksChoice::Rmk2:
            remarks2Choice_->setChecked(true);
            break;
        case settings::RemarksChoice::None:
            noRemarksChoice_->setChecked(true);
            break;
    }
}

// ---- Taking over a logged QSO ----

void EntryPanel::fillFromLoggedQso(const AppliedQso& qso) {
    // Written as the program's own changes: no change handler runs, so the
    // Hamlog texts below are not cleared by them.
    setFieldText(callField_, qso.callText);
    setFieldText(frequencyField_, qso.freqText);
    setItemIndexQuietly(modeField_, qso.modeIndex);
    hamlogOrigin_ = {true, qso.hamlogFreqText, qso.hamlogModeText};
    // The operating style is left to the call sign's Enter handler.
    setFieldText(qthField_, qso.qthText);
    setFieldText(commentField_, qso.commentText);
}

void EntryPanel::confirmTakenOverEntry() {
    confirmCallSign();
    confirmFrequency();
    confirmStyle();
    confirmMode();
    confirmQth();
    confirmComment();
    if (fieldText(commentField_).empty()) setFieldState(commentField_, FieldState::NotConfirmed);
}

void EntryPanel::leaveFrequencyForReview() { setFieldState(frequencyField_, FieldState::NotConfirmed); }

void EntryPanel::leaveQthAndCommentForReview() {
    setFieldState(commentField_, FieldState::NotConfirmed);
    setFieldState(qthField_, FieldState::NotConfirmed);
}

void EntryPanel::leaveCommentForReview() { setFieldState(commentField_, FieldState::NotConfirmed); }

// ---- Posting ----

void EntryPanel::postStarting() {
    hamlogOrigin_.applied = false;
    postButton_->setEnabled(false);
    setPostButtonBold(false);
}

void EntryPanel::postOpened() { postButton_->setEnabled(true); }

// ---- Histories ----

void EntryPanel::addToHistory(QComboBox* field) {
    const auto text = PlanRecord(historyItems(field), fieldText(field));
    if (!text) return;
    ChangeListKeepingText(field, [&] {
        field->insertItem(0, ToQString(korvex::text::UpperAscii(*text)));
        while (field->count() > static_cast<int>(kHistoryLimit)) field->removeItem(field->count() - 1);
    });
}

void EntryPanel::appendToHistory(QComboBox* field, const std::string& itemCp932) {
    const std::string item = korvex::text::UpperAscii(itemCp932);
    const auto at = SortedPosition(historyItems(field), item);
    ChangeListKeepingText(field, [&] { field->insertItem(static_cast<int>(at), ToQString(item)); });
}

std::vector<std::string> EntryPanel::historyItems(const QComboBox* field) const {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(field->count()));
    for (int i = 0; i < field->count(); ++i) items.push_back(ToCp932(field->itemText(i)));
    return items;
}

std::array<QWidget*, 7> EntryPanel::entryFields() const {
    return {callField_, frequencyField_, styleField_, modeField_, qthField_, commentField_, passwordField_};
}

std::array<QComboBox*, 4> EntryPanel::historyFields() const {
    return {callField_, frequencyField_, qthField_, commentField_};
}

// ---- Field operations ----

void EntryPanel::setFieldState(QWidget* field, FieldState state) {
    // Base colours an edit part and a line edit, Button a drop-down list's
    // face (the Fusion style draws it like a button).
    const QColor colour = QColor::fromRgb(ColorOf(state));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    field->setPalette(palette);
}

FieldState EntryPanel::fieldStateOf(const QWidget* field) const {
    return field->palette().color(QPalette::Base).rgb() == QColor::fromRgb(clLime).rgb()
               ? FieldState::Confirmed
               : FieldState::NotConfirmed;
}

std::string EntryPanel::fieldText(const QWidget* field) const {
    if (const auto* combo = qobject_cast<const QComboBox*>(field)) return ToCp932(combo->currentText());
    if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return ToCp932(edit->text());
    return {};
}

void EntryPanel::setFieldText(QWidget* field, const std::string& textCp932) {
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->isEditable()) {
        // The history fields hold upper-case text, also when the program sets it.
        const QSignalBlocker blockField(combo);
        const QSignalBlocker blockEdit(combo->lineEdit());
        combo->setEditText(ToQString(korvex::text::UpperAscii(textCp932)));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        // The password's change handler runs for the program's changes too
        // (emptying it turns the field not confirmed).
        edit->setText(ToQString(textCp932));
    }
}

void EntryPanel::setItemIndexQuietly(QComboBox* list, int index) {
    const QSignalBlocker block(list);
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void EntryPanel::setPostButtonBold(bool bold) {
    QFont font = postButton_->font();
    font.setBold(bold);
    postButton_->setFont(font);
}

bool EntryPanel::holdsFocus(const QWidget* field) const {
    // The window's own focus widget: the one that has the input focus while
    // the window is active, and gets it back when the window is activated.
    const QWidget* focused = window()->focusWidget();
    if (focused == nullptr) return false;
    if (focused == field || field->isAncestorOf(focused)) return true;
    // An open list of a combo box counts as the combo box's focus.
    if (const auto* combo = qobject_cast<const QComboBox*>(field)) {
        const QWidget* popup = combo->view()->window();
        const QWidget* active = QApplication::focusWidget();
        return popup->isVisible() && active != nullptr && (active == popup || popup->isAncestorOf(active));
    }
    return false;
}

}  // namespace korvex::entry
