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
#include <optional>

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
    void watchFormSubmission(const QString& address) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Browser;

    void CreateBrowser();
    void BrowserReady();
    void ListenToTheView();
    void ListenToTheController();
    // The forms the main frame sends, read from the requests themselves.
    void ListenForSentForms();
    void NavigationStarted(const QString& uri, const QString& source);
    void DocumentRequested(const QString& uri, const QString& method, const QString& contentType,
                           const QByteArray& body);
    // Loads the address asked for before the browser was ready.
    void LoadPending();
    // Whether the last body read was of `address` and no navigation has
    // started since.
    bool StillShowsTheRead(const QString& address) const;
    bool NavigationUnderWay() const { return navigationsCompleted_ < navigationsStarted_; }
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
    // The main frame's navigations started and the documents that came
    // (ContentLoading), counted: a read, a fill and a watch belong to the
    // document they were asked for. A script asked for once a navigation
    // has started runs in the new document.
    quint64 navigationsStarted_ = 0;
    quint64 navigationsCompleted_ = 0;
    quint64 documentsLoaded_ = 0;
    struct ReadDocument {
        QString address;
        quint64 navigations;
        quint64 document;
    };
    std::optional<ReadDocument> lastRead_;
    // The document whose sent forms are reported, and its encoding.
    std::optional<quint64> watchedDocument_;
    bool watchedPageIsUtf8_ = false;
    // The main frame's navigation whose request is still to come: its
    // address, the address of the document it leaves (which follows the
    // fragment and history.pushState) and whether that one is watched.
    struct StartedNavigation {
        QString uri;
        QString source;
        bool fromWatched;
    };
    std::optional<StartedNavigation> navigation_;
    bool handingFocusBack_ = false;
};

}  // namespace korvex::posting
