// Qt pieces that give the entry fields their behaviour: the Enter key reaches
// the field's key handler, and the four history fields hold upper-case text.
#pragma once

#include <QObject>
#include <QValidator>
#include <functional>
#include <map>

class QWidget;

namespace korvex::entry {

// Calls a control's handler when Enter (the main or the keypad key) is
// pressed on it, and lets the key through so that the control still sees it.
class EnterKeyFilter : public QObject {
public:
    explicit EnterKeyFilter(QObject* parent) : QObject(parent) {}
    void Watch(QWidget* control, std::function<void()> onEnter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<QObject*, std::function<void()>> handlers_;
};

// Turns ASCII letters into capitals as they are typed or pasted, by the code
// page 932 rules (a two-byte character's second byte is never touched). A
// character the code page cannot hold shows as "?", as the program holds it.
class UpperAsciiValidator : public QValidator {
public:
    explicit UpperAsciiValidator(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;
};

}  // namespace korvex::entry
