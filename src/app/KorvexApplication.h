// The application object: every event passes through notify(), so an error
// escaping any handler ends up in the error box and the program goes on.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

namespace korvex::app {

class KorvexApplication : public QApplication {
public:
    using ErrorBox = std::function<void(const QString& message)>;

    // Sets the title "Korvex". argc must outlive the application.
    KorvexApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The box that shows errors from now on (the main window's, once it
    // exists); empty for the platform's own.
    void setErrorBox(ErrorBox errorBox) { errorBox_ = std::move(errorBox); }
    // Shows an error's message (code page 932) in that box.
    void reportError(const char* whatCp932) const;

private:
    ErrorBox errorBox_;
};

}  // namespace korvex::app
