#include "app/KorvexApplication.h"

#include <QIcon>
#include <QStyleFactory>
#include <exception>

#include "platform/WindowServices.h"
#include "text/QtText.h"

namespace korvex::app {

KorvexApplication::KorvexApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The name, not the display name: Qt would append a display name to every
    // window caption.
    setApplicationName(QString::fromUtf8(platform::kApplicationTitle));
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
        reportError(error.what());
    } catch (...) {
        reportError("");
    }
    return false;
}

void KorvexApplication::reportError(const char* whatCp932) const {
    const QString message = text::ToQString(whatCp932);
    if (errorBox_) {
        errorBox_(message);
    } else {
        platform::ShowErrorBox(message);
    }
}

}  // namespace korvex::app
