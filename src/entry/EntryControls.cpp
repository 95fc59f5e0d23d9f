#include "entry/EntryControls.h"

#include <QKeyEvent>
#include <QWidget>

#include "text/QtText.h"
#include "text/Cp932.h"

namespace korvex::entry {

void EnterKeyFilter::Watch(QWidget* control, std::function<void()> onEnter) {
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

QValidator::State UpperAsciiValidator::validate(QString& input, int& pos) const {
    // The text as this program holds it: code page 932, ASCII letters upper-cased.
    const QString upper = korvex::text::ToQString(korvex::text::UpperAscii(korvex::text::ToCp932(input)));
    if (upper != input) {
        input = upper;
        if (pos > input.size()) pos = static_cast<int>(input.size());
    }
    return Acceptable;
}

}  // namespace korvex::entry
