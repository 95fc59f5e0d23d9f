#include "app/KorvexApplication.h"

#include <QIcon>
#include <QStyleFactory>
#include <exception>

#include "app/DefaultServices.h"
#include "text/QtText.h"
#include "app/Unit1.h"

namespace korvex::app {

KorvexApplication::KorvexApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The name, not the display name: Qt would append a display name to every
    // window caption.
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    // The installed menu entry and icon (share/applications, share/icons): the
    // desktop matches the windows to the entry by this name, and the icon
    // theme gives the windows their icon (none in the build tree).
    setDesktopFileName(QStringLiteral(KORVEX_APP_ID));
    setWindowIcon(QIcon::fromTheme(QStringLiteral(KORVEX_APP_ID)));
    // The entry fields show their state as their background colour; native
    // styles (Windows' own among them) paint combo boxes over any palette,
    // Fusion honours it everywhere.
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
    const QString message = text::ToQString(whatCp932);
    if (Form1 != nullptr && Form1->services().showErrorBox) {
        Form1->services().showErrorBox(message);
    } else {
        ShowErrorBox(message);
    }
}

}  // namespace korvex::app
