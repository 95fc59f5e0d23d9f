#include "app/KorvexApplication.h"

#include <exception>

#include "app/DefaultServices.h"
#include "app/QtText.h"
#include "app/Unit1.h"

namespace korvex::app {

KorvexApplication::KorvexApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The name, not the display name: Qt would append a display name to every
    // window caption.
    setApplicationName(QString::fromUtf8(kApplicationTitle));
}

bool KorvexApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportError(error.what());
    } catch (...) {
        ReportError("");
    }
    return false;
}

void KorvexApplication::ReportError(const char* whatCp932) {
    const QString message = ToQString(whatCp932);
    if (Form1 != nullptr && Form1->services().showErrorBox) {
        Form1->services().showErrorBox(message);
    } else {
        ShowErrorBox(message);
    }
}

}  // namespace korvex::app
