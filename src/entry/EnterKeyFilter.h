// Calls a control's handler when Enter (the main or the keypad key) is
// pressed on it, and lets the key through so that the control still sees it.
#pragma once

#include <QObject>
#include <functional>
#include <map>

class QWidget;

namespace korvex::entry {

class EnterKeyFilter : public QObject {
public:
    explicit EnterKeyFilter(QObject* parent) : QObject(parent) {}
    void watch(QWidget* control, std::function<void()> onEnter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<QObject*, std::function<void()>> handlers_;
};

}  // namespace korvex::entry
