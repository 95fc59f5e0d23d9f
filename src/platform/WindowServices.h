// What the windows ask of the desktop: the key state and the modal boxes.
// Tests hand in their own, so that nothing waits on a real keyboard or a
// modal box; the program fills what is left empty with the platform's own.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

#include "platform/KeyState.h"

namespace korvex::platform {

// The application title, also the caption of the error box.
inline constexpr const char* kApplicationTitle = "Korvex";

struct WindowServices {
    std::shared_ptr<KeyState> keyState;
    // Shows a modal confirmation box (question icon, caption "確認", one
    // button "OK") with its top-left corner at `topLeft` (screen pixels).
    std::function<void(const QString& text, QPoint topLeft)> showConfirmBox;
    // Shows the error box (stop icon, caption "Korvex", the message).
    std::function<void(const QString& message)> showErrorBox;
    // Asks a question in a modal box (question icon, caption "確認", the
    // buttons "はい" and "いいえ", "いいえ" the default); true for "はい".
    std::function<bool(const QString& question)> askYesNo;
    // Asks where to save a file, in a modal save dialog over `parent`
    // starting at `suggestedPath` and offering `filter` ("CSV (*.csv)"); the
    // chosen path, or an empty text when the operator cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggestedPath,
                          const QString& filter)>
        askSaveFileName;

    bool shiftAndCtrlDown() const { return keyState && keyState->ShiftAndCtrlDown(); }

    // Runs a handler. An error escaping it (its what() is code page 932 text)
    // is shown in the error box and the program goes on.
    void runGuarded(const std::function<void()>& handler) const;
};

// The platform's own boxes: the confirmation box with its top-left corner
// at `topLeft`, and the error box (also for errors before any window exists).
void ShowConfirmBox(const QString& text, QPoint topLeft);
void ShowErrorBox(const QString& message);
bool AskYesNo(const QString& question);
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                        const QString& filter);

// The same services with every empty one replaced by the platform's own.
WindowServices WithPlatformDefaults(WindowServices services);

}  // namespace korvex::platform
