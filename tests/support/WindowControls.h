// The controls of the main window's parts, found by their object names, as
// the window tests reach them.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <stdexcept>

namespace korvex::testing {

template <typename Control>
Control* FindControl(const QObject& root, const char* objectName) {
    auto* control = root.findChild<Control*>(QString::fromLatin1(objectName));
    if (control == nullptr) throw std::runtime_error(std::string("no control ") + objectName);
    return control;
}

struct WindowControls {
    explicit WindowControls(const QObject& root)
        : callLabel(FindControl<QLabel>(root, "callLabel")),
          callField(FindControl<QComboBox>(root, "callField")),
          frequencyField(FindControl<QComboBox>(root, "frequencyField")),
          styleField(FindControl<QComboBox>(root, "styleField")),
          modeField(FindControl<QComboBox>(root, "modeField")),
          qthField(FindControl<QComboBox>(root, "qthField")),
          commentField(FindControl<QComboBox>(root, "commentField")),
          passwordField(FindControl<QLineEdit>(root, "passwordField")),
          postButton(FindControl<QPushButton>(root, "postButton")),
          clearButton(FindControl<QPushButton>(root, "clearButton")),
          hamlogButton(FindControl<QPushButton>(root, "hamlogButton")),
          hamlogAnswerMemo(FindControl<QPlainTextEdit>(root, "hamlogAnswerMemo")),
          remarks1Choice(FindControl<QRadioButton>(root, "remarks1Choice")),
          remarks2Choice(FindControl<QRadioButton>(root, "remarks2Choice")),
          noRemarksChoice(FindControl<QRadioButton>(root, "noRemarksChoice")),
          entryPanel(FindControl<QFrame>(root, "entryPanel")) {}

    QLabel* callLabel;
    QComboBox* callField;
    QComboBox* frequencyField;
    QComboBox* styleField;
    QComboBox* modeField;
    QComboBox* qthField;
    QComboBox* commentField;
    QLineEdit* passwordField;
    QPushButton* postButton;
    QPushButton* clearButton;
    QPushButton* hamlogButton;
    QPlainTextEdit* hamlogAnswerMemo;
    QRadioButton* remarks1Choice;
    QRadioButton* remarks2Choice;
    QRadioButton* noRemarksChoice;
    QFrame* entryPanel;
};

// The submission view's controls. The browser is the platform engine's own
// widget (support/PageScript.h reaches Qt WebEngine's).
struct SubmissionControls {
    explicit SubmissionControls(const QObject& root)
        : addressBar(FindControl<QFrame>(root, "addressBar")),
          addressField(FindControl<QLineEdit>(root, "addressField")),
          browser(FindControl<QWidget>(root, "browser")),
          pageNotice(FindControl<QLabel>(root, "pageNotice")) {}

    QFrame* addressBar;
    QLineEdit* addressField;
    QWidget* browser;
    QLabel* pageNotice;
};

}  // namespace korvex::testing
