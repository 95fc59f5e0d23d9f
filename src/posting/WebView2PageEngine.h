// The page engine on Windows: a WebView2 controller hosted in the native
// window of the page area, through the WebView2 loader beside the program.
// Where the loader or the Microsoft Edge WebView2 Runtime is missing (an old
// Windows 10, Wine), or the browser cannot be made, the engine says so
// instead of showing pages.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <functional>
#include <memory>

#include "posting/PageEngine.h"

namespace korvex::posting {

class WebView2PageEngine final : public PageEngine, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit WebView2PageEngine(QWidget* parent);
    ~WebView2PageEngine() override;

    QWidget* pageWidget() const override;
    QString unavailableNotice() const override { return unavailableNotice_; }
    void load(const QUrl& address) override;
    void readBody(BodyCallback done) override;
    void writeBody(const PageBody& body) override;
    void watchFormSubmission() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Browser;

    void CreateBrowser();
    void BrowserReady();
    void ListenToTheView();
    void ListenToTheController();
    void ListenForSubmittedForms();
    // Loads the address asked for before the browser was ready.
    void LoadPending();
    void BrowserGone(const QString& detail);
    void CreationFailed(const char* what, long result);
    void FitToPageArea();
    void WatchTopLevelWindow();
    void HandFocusBack(bool forward);
    void PassShortcutToTheWindow(int key, Qt::KeyboardModifiers modifiers);
    // Runs `step` on the event loop once the current WebView2 handler has
    // returned, unless the engine is gone by then.
    void Later(std::function<void()> step);

    QWidget* pageWidget_;
    QPointer<QWidget> topLevel_;  // watched for moves and minimising
    QString unavailableNotice_;
    std::unique_ptr<Browser> browser_;
    QUrl pendingLoad_;
    // Whether the view has asked for a document's submitted forms.
    bool watching_ = false;
    bool handingFocusBack_ = false;
};

}  // namespace korvex::posting
