// The application object: every event passes through notify(), so an error
// escaping any handler ends up in the error box and the program goes on.
#pragma once

#include <QApplication>
#include <functional>

namespace korvex::app {

class KorvexApplication : public QApplication {
public:
    // Sets the title "Korvex". argc must outlive the application.
    KorvexApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an error's message (code page 932) in the main window's error box,
    // or the default one before the main window exists.
    static void ReportError(const char* whatCp932);
};

}  // namespace korvex::app
