// The platform's own services of the main window: the modal boxes and the
// key state. Tests put their own in TForm1::Services instead.
#pragma once

#include <QPoint>
#include <QString>

#include "app/Unit1.h"

namespace korvex::app {

// The application title, also the caption of the error box.
inline constexpr const char* kApplicationTitle = "Korvex";

// A modal confirmation box: question icon, caption "確認", one button "OK",
// its top-left corner at `topLeft` in screen pixels.
void ShowConfirmBox(const QString& text, QPoint topLeft);
// The error box: stop icon, caption "Korvex", the error's message.
void ShowErrorBox(const QString& message);

// Fills every service left empty with the platform's own. The Hamlog
// transport stays empty when none was given (no Hamlog to talk to).
void FillDefaultServices(TForm1::Services& services);

}  // namespace korvex::app
