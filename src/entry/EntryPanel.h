// The entry panel: the seven fields of a spot (call sign, frequency,
// operating style, mode, QTH, comment, posting password), their Enter flow,
// checks, colour states and histories, the remarks choice, the Clear command
// and the post and Hamlog buttons. The rules live in the plain files beside
// this one (BandPlan, OperatingStyle, FieldChecks, History); the panel only
// wires its controls to them. It offers the entry as a value and takes a
// logged QSO as a value; what the buttons start is the main window's.
#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "entry/AppliedQso.h"
#include "entry/EntrySnapshot.h"
#include "entry/FieldState.h"
#include "entry/RadioReading.h"
#include "platform/WindowServices.h"
#include "settings/SettingsValues.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace korvex::entry {

// What the Clear command empties besides the fields.
enum class ClearScope { Entry, EntryAndHistories };

class EntryPanel : public QFrame {
    Q_OBJECT

public:
    explicit EntryPanel(platform::WindowServices services, QWidget* parent = nullptr);

    // ---- The entry as a value ----
    EntrySnapshot snapshot() const;
    // The mode list's item texts in order (code page 932).
    std::vector<std::string> modeItems() const;
    settings::RemarksChoice remarksChoice() const;
    bool hasPassword() const;

    // ---- Settings ----
    // Copies the entry's part of the settings (fields, histories, remarks
    // choice) into `values`, or from them into the fields.
    void storeInto(settings::SettingsValues& values) const;
    void restoreFrom(const settings::SettingsValues& values);

    // ---- Taking over a logged QSO ----
    // Writes the QSO's texts into the fields as the program's own change (no
    // change handler runs) and remembers what the log said.
    void fillFromLoggedQso(const AppliedQso& qso);
    // Confirms the six fields before the password as Enter in each would; an
    // empty comment stays not confirmed.
    void confirmTakenOverEntry();
    // Turn fields not confirmed, for the operator to look at.
    void leaveFrequencyForReview();
    void leaveQthAndCommentForReview();
    void leaveCommentForReview();

    // ---- Other parts' buttons ----
    // Places the buttons of other parts (the one that reads the radio, the
    // one that opens the spot list) side by side in the panel's free place
    // right of the operating-style list, after the mode field in tab order.
    void placeSideButtons(const std::vector<QWidget*>& buttons);

    // ---- Posting ----
    // The page is about to open: the Hamlog origin is spent, the post button
    // loses its emphasis and is disabled until postOpened().
    void postStarting();
    void postOpened();

    // ---- Field operations (also the tests' way in) ----
    // A field's state is its background colour.
    void setFieldState(QWidget* field, FieldState state);
    FieldState fieldStateOf(const QWidget* field) const;
    // Texts in code page 932; setting one is a change made by the program
    // (no change handler runs, except the password's).
    std::string fieldText(const QWidget* field) const;
    void setFieldText(QWidget* field, const std::string& textCp932);
    void setItemIndexQuietly(QComboBox* list, int index);
    void setPostButtonBold(bool bold);
    bool holdsFocus(const QWidget* field) const;
    bool hamlogApplied() const { return hamlogOrigin_.applied; }
    const HamlogOrigin& hamlogOrigin() const { return hamlogOrigin_; }
    void setHamlogOrigin(HamlogOrigin origin) { hamlogOrigin_ = std::move(origin); }
    // Sorted appending of one stored text to a history, as the settings load
    // takes them (duplicates kept).
    void appendToHistory(QComboBox* field, const std::string& itemCp932);
    // The seven entry fields in tab order, the four that keep a history, and
    // the controls after them in tab order.
    std::array<QWidget*, 7> entryFields() const;
    std::array<QComboBox*, 4> historyFields() const;
    std::vector<QWidget*> tabOrder() const;

public slots:
    // Enter in each field: check, colour, history, next field.
    void confirmCallSign();
    void confirmFrequency();
    void confirmStyle();
    void confirmMode();
    void confirmQth();
    void confirmComment();
    void confirmPassword();
    // Readies the entry for the next spot; the password and the remarks
    // choice stay.
    void clear(ClearScope scope);
    // Call sign, frequency and mode item read from the radio or from WSJT-X
    // / JTDX: each goes into its field and is confirmed as Enter in it would
    // (the call sign first, which sets the operating style from it); an empty
    // call sign leaves the call field as it is, an empty mode item the mode
    // (which is confirmed all the same, as the radio's reading always was).
    // The focus goes to the first entry field that is not confirmed, else
    // stays where it was.
    void takeRadioReading(const korvex::entry::RadioReading& reading);
    // The last answer a Hamlog query cut into lines, kept in a hidden memo.
    void keepHamlogAnswer(const QString& answer);

signals:
    void postRequested();
    void hamlogRequested();

private:
    void buildControls();
    void wireControls();
    // Runs a handler; an error goes to the error box.
    void guarded(const std::function<void()>& handler) const { services_.runGuarded(handler); }

    // Change handlers of the operator's own changes.
    void frequencyEdited();
    void styleChosen();
    void modeChosen();
    void passwordEdited();

    void addToHistory(QComboBox* field);
    std::vector<std::string> historyItems(const QComboBox* field) const;

    platform::WindowServices services_;
    HamlogOrigin hamlogOrigin_;

    QLabel* callLabel_ = nullptr;
    QLabel* frequencyLabel_ = nullptr;
    QLabel* styleLabel_ = nullptr;
    QLabel* modeLabel_ = nullptr;
    QLabel* qthLabel_ = nullptr;
    QLabel* commentLabel_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QLabel* remarksLabel_ = nullptr;
    QComboBox* callField_ = nullptr;
    QComboBox* frequencyField_ = nullptr;
    QComboBox* styleField_ = nullptr;
    QComboBox* modeField_ = nullptr;
    QComboBox* qthField_ = nullptr;
    QComboBox* commentField_ = nullptr;
    QLineEdit* passwordField_ = nullptr;
    QPushButton* postButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QPlainTextEdit* hamlogAnswerMemo_ = nullptr;
    QRadioButton* remarks1Choice_ = nullptr;
    QRadioButton* remarks2Choice_ = nullptr;
    QRadioButton* noRemarksChoice_ = nullptr;
    QPushButton* hamlogButton_ = nullptr;
    std::vector<QWidget*> sideButtons_;
};

}  // namespace korvex::entry
