// The base of the window tests that drive the real main window: it makes the
// window and finds its parts' controls by their object names.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTest>
#include <memory>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "support/HeldKeys.h"
#include "support/WindowControls.h"

namespace korvex::testing {

// The program as started from `folder` without arguments: its settings file
// is folder/korvex.ini.
inline platform::AppContext ProgramIn(const QString& folder) {
    platform::AppContext context;
    context.executablePath = (folder + QStringLiteral("/korvex")).toStdString();
    context.arguments = {context.executablePath};
    return context;
}

// Services for a window test: no key held, the confirm boxes' texts kept in
// `confirmBoxes`, and an error box fails the test.
inline platform::WindowServices RecordingServices(QStringList& confirmBoxes) {
    platform::WindowServices services;
    services.keyState = std::make_shared<HeldKeys>();
    services.showConfirmBox = [&confirmBoxes](const QString& text, QPoint) { confirmBoxes << text; };
    services.showErrorBox = [](const QString& message) { QFAIL(qPrintable(message)); };
    return services;
}

class MainWindowFixture : public QObject {
protected:
    void CreateMainWindow(platform::AppContext context, platform::WindowServices services,
                          std::shared_ptr<hamlog::HamlogTransport> transport = {}) {
        form_ =
            std::make_unique<app::MainWindow>(std::move(context), std::move(services), std::move(transport));
        ui_ = std::make_unique<WindowControls>(*form_);
        view_ = std::make_unique<SubmissionControls>(*form_);
    }

    app::MainWindow& form() const { return *form_; }
    WindowControls& ui() const { return *ui_; }
    SubmissionControls& view() const { return *view_; }
    entry::EntryPanel& panel() const { return form_->entryPanel(); }
    void SetHamlogApplied(bool applied) const {
        auto origin = panel().hamlogOrigin();
        origin.applied = applied;
        panel().setHamlogOrigin(origin);
    }

    std::unique_ptr<app::MainWindow> form_;

private:
    std::unique_ptr<WindowControls> ui_;
    std::unique_ptr<SubmissionControls> view_;
};

}  // namespace korvex::testing
