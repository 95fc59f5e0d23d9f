// TForm1, Korvex's main window: the entry panel on top, the embedded browser
// below. The window only wires its controls to the plain logic of each
// subsystem; its handlers live in the subsystem folders:
//   app/Unit1.cpp            layout, FormCreate, FormClose
//   app/Unit1Settings.cpp    LoadSettings, SaveSettings
//   entry/Unit1Entry.cpp     the entry fields' key and change handlers, AddToHistory
//   entry/Unit1Clear.cpp     Button3Click
//   posting/Unit1Posting.cpp Button1Click and the browser's events
//   hamlog/Unit1Hamlog.cpp   Button4Click, QueryHamlog
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AppContext.h"
#include "entry/FieldState.h"
#include "hamlog/RefListColumns.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWebEngineView;
class TForm2;

namespace korvex::platform {
class KeyState;
}
namespace korvex::hamlog {
class HamlogTransport;
class HamlogLink;
}  // namespace korvex::hamlog

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The window's services; tests replace them so that nothing waits on a
    // real keyboard, a modal box or a running Hamlog.
    struct Services {
        std::shared_ptr<korvex::platform::KeyState> keyState;
        // Shows a modal confirmation box (question icon, caption "確認", one
        // button "OK") with its top-left corner at `topLeft` (screen pixels).
        std::function<void(const QString& text, QPoint topLeft)> showConfirmBox;
        std::shared_ptr<korvex::hamlog::HamlogTransport> hamlogTransport;
        // Shows the error box (stop icon, caption "Korvex", the message).
        std::function<void(const QString& message)> showErrorBox;
    };

    // Runs a handler. An error escaping it (its what() is code page 932 text)
    // is shown in the error box and the program goes on.
    void Guarded(const std::function<void()>& handler);

    // Runs FormCreate. Services left empty get the platform's own.
    explicit TForm1(korvex::platform::AppContext context, Services services = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    const korvex::platform::AppContext& context() const { return context_; }
    Services& services() { return services_; }

    // ---- Controls (built by app/Unit1.cpp) ----
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* combo_CALL = nullptr;
    QComboBox* combo_Freq = nullptr;
    QComboBox* combo_OperationMode = nullptr;
    QComboBox* combo_MODE = nullptr;
    QComboBox* combo_QTH = nullptr;
    QComboBox* combo_Comments = nullptr;
    QLineEdit* edt_Password = nullptr;
    QLineEdit* edt_URL = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QRadioButton* radio_Rmk1 = nullptr;
    QRadioButton* radio_Rmk2 = nullptr;
    QRadioButton* radio_RmkNone = nullptr;
    QWebEngineView* CppWebBrowser1 = nullptr;

    // ---- Shared state ----
    bool hamlogApplied = false;
    std::string hamlogFreqText;  // code page 932
    std::string hamlogModeText;  // code page 932
    korvex::hamlog::RefListColumns refListColumns;

    // ---- app/Unit1.cpp ----
    void FormCreate();
    // Saves the settings; an error from the save propagates (the window
    // then stays open). Returns true when the window may close.
    bool FormClose();

    // ---- app/Unit1Settings.cpp ----
    void LoadSettings();
    void SaveSettings();

    // ---- entry/Unit1Entry.cpp ----
    // Key handlers act on Enter (13) only and never change Key.
    void combo_CALLKeyPress(QObject* Sender, char& Key);
    void combo_FreqKeyPress(QObject* Sender, char& Key);
    void combo_OperationModeKeyPress(QObject* Sender, char& Key);
    void combo_MODEKeyPress(QObject* Sender, char& Key);
    void combo_QTHKeyPress(QObject* Sender, char& Key);
    void combo_CommentsKeyPress(QObject* Sender, char& Key);
    void edt_PasswordKeyPress(QObject* Sender, char& Key);
    void combo_FreqChange(QObject* Sender);
    void combo_OperationModeChange(QObject* Sender);
    void combo_MODEChange(QObject* Sender);
    void edt_PasswordChange(QObject* Sender);
    void AddToHistory(QComboBox* field);
    // The seven entry fields in tab order, and the four that keep a history.
    std::array<QWidget*, 7> EntryFields() const;
    std::array<QComboBox*, 4> HistoryFields() const;
    // A history field's list in code page 932, in list order.
    std::vector<std::string> HistoryItems(const QComboBox* field) const;
    // Sorted appending, used by the settings load (duplicates kept).
    void AppendToHistory(QComboBox* field, const std::string& itemCp932);
    // A field's state is its background colour.
    void SetFieldState(QWidget* field, korvex::entry::FieldState state);
    korvex::entry::FieldState FieldStateOf(const QWidget* field) const;
    // Texts of the fields in code page 932, and setting them without running
    // any change handler (a change made by the program).
    std::string FieldText(const QWidget* field) const;
    void SetFieldText(QWidget* field, const std::string& textCp932);
    void SetItemIndexQuietly(QComboBox* list, int index);
    void SetButton1Bold(bool bold);
    bool HoldsFocus(const QWidget* field) const;

    // ---- entry/Unit1Clear.cpp ----
    void Button3Click(QObject* Sender);

    // ---- posting/Unit1Posting.cpp ----
    void Button1Click(QObject* Sender);
    void CppWebBrowser1DocumentComplete();

    // ---- hamlog/Unit1Hamlog.cpp ----
    void Button4Click(QObject* Sender);
    void QueryHamlog();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();  // app/Unit1.cpp
    void WireEntry();      // entry/Unit1Entry.cpp
    void WirePosting();    // posting/Unit1Posting.cpp
    void WireHamlog();     // hamlog/Unit1Hamlog.cpp

    korvex::platform::AppContext context_;
    Services services_;

    // ---- entry section: private members of entry/Unit1Entry.cpp go here ----
    // ---- posting section ----
    // ---- hamlog section ----
    // The Hamlog window table and answer buffer of the last query.
    std::shared_ptr<korvex::hamlog::HamlogLink> hamlogLink_;
    // ---- settings section ----
};

// The program-wide windows (created by main(); tests may set them).
extern TForm1* Form1;
extern TForm2* Form2;
