// Korvex's entry: one running copy per settings file, the main window, the
// event loop. Exit code 1 when another copy with the same settings file
// runs, else 0.
#include <exception>
#include <string>
#include <vector>

#include "app/KorvexApplication.h"
#include "app/MainWindow.h"
#include "app/StartEnvironment.h"
#include "hamlog/PlatformHamlogTransport.h"
#include "platform/AppContext.h"
#include "platform/ExecutablePath.h"
#include "platform/InstanceLock.h"
#include "platform/Notice.h"
#include "platform/UserFolders.h"
#include "settings/SettingsFile.h"

int main(int argc, char** argv) {
    korvex::platform::AppContext context;
    context.executablePath = korvex::platform::RunningExecutablePath();
    // Copied before the application object takes out the arguments it knows.
    context.arguments.assign(argv, argv + argc);

    // Taken before anything else, and held until the loop has ended; a second
    // copy ends here without any window or message. Copies that keep their
    // settings in the same file (every installed copy of a user) are one
    // program. Without a settings file (no home) nothing is shared, and the
    // executable's path keys the lock.
    const std::string settingsPath = korvex::settings::SettingsPathFor(context.executablePath);
    const auto lock =
        korvex::platform::AcquireInstanceLock(settingsPath.empty() ? context.executablePath : settingsPath);
    if (!lock) return 1;
    // Notices (the lock's above among them) are kept in the data folder too:
    // a Windows program has no console to say them on.
    if (const std::string data = korvex::platform::UserDataFolder();
        !data.empty() && korvex::platform::EnsureFolder(data))
        korvex::platform::KeepNoticesIn(data);

    // Quiet logging and, for root only, no browser sandbox: Qt reads both as it starts.
    korvex::app::PrepareStartEnvironment();
    // The browser control shares its GL contexts with the window system's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int qtArgc = argc;
    korvex::app::KorvexApplication app(qtArgc, argv);
    try {
        // Hamlog through the Win32 messages, or through the bridge under wine.
        korvex::app::MainWindow window(context, korvex::platform::WindowServices{},
                                       korvex::hamlog::CreatePlatformHamlogTransport(context.executablePath));
        // Errors from any handler show in the main window's error box (a copy:
        // it does not refer to the window).
        app.setErrorBox(window.services().showErrorBox);
        window.show();
        app.exec();
    } catch (const std::exception& error) {
        app.reportError(error.what());
    } catch (...) {
        app.reportError("");
    }
    return 0;
}
