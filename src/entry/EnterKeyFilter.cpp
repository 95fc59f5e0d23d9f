#include "entry/EnterKeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

namespace korvex::entry {

void EnterKeyFilter::watch(QWidget* control, std::function<void()> onEnter) {
    handlers_[control] = std::move(onEnter);
    control->installEventFilter(this);
}

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto found = handlers_.find(watched);
            if (found != handlers_.end()) found->second();
        }
    }
    return false;  // the control handles the key as usual
}

}  // namespace korvex::entry
