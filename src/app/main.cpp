// Korvex's entry: one running copy per executable path, the two windows, the
// event loop. Exit code 1 when another copy from the same path runs, else 0.
#include <exception>
#include <string>
#include <vector>

#include "platform/AppContext.h"
#include "platform/ExecutablePath.h"
#include "platform/InstanceLock.h"
#include "app/KorvexApplication.h"
#include "app/StartEnvironment.h"
#include "app/Unit1.h"
#include "hamlog/PlatformHamlogTransport.h"
#include "hamlog/Unit2.h"

int main(int argc, char** argv) {
    korvex::platform::AppContext context;
    context.executablePath = korvex::platform::RunningExecutablePath();
    // Copied before the application object takes out the arguments it knows.
    context.arguments.assign(argv, argv + argc);

    // Taken before anything else, and held until the loop has ended; a second
    // copy ends here without any window or message.
    const auto lock = korvex::platform::AcquireInstanceLock(context.executablePath);
    if (!lock) return 1;

    // Quiet logging and, for root only, no browser sandbox: Qt reads both as it starts.
    korvex::app::PrepareStartEnvironment();
    // The browser control shares its GL contexts with the window system's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int qtArgc = argc;
    korvex::app::KorvexApplication app(qtArgc, argv);
    // The windows live in the block below; no one may reach them after it.
    const auto forgetWindows = [] {
        Form2 = nullptr;
        Form1 = nullptr;
    };
    try {
        // Hamlog through the Win32 messages, or through the bridge under wine.
        TForm1::Services services;
        services.hamlogTransport = korvex::hamlog::CreatePlatformHamlogTransport(context.executablePath);
        TForm1 form1(context, services);
        Form1 = &form1;
        TForm2 form2;
        Form2 = &form2;
        // Closing the main window ends the program even while the reference
        // list is open.
        form2.setAttribute(Qt::WA_QuitOnClose, false);
        form1.show();
        app.exec();
        forgetWindows();
    } catch (const std::exception& error) {
        forgetWindows();
        korvex::app::KorvexApplication::ReportError(error.what());
    } catch (...) {
        forgetWindows();
        korvex::app::KorvexApplication::ReportError("");
    }
    return 0;
}
