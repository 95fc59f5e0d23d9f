#include "posting/WebView2PageEngine.h"

#include <windows.h>
#include <wrl/client.h>

#include <qpa/qwindowsysteminterface.h>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <string>
#include <string_view>
#include <utility>

#include "WebView2.h"
#include "platform/Notice.h"
#include "posting/SameOrigin.h"
#include "posting/SentFormBody.h"
#include "posting/WebView2Callback.h"
#include "posting/WebView2DataFolder.h"
#include "posting/WebView2Loader.h"
#include "text/QtText.h"

namespace korvex::posting {

using Microsoft::WRL::ComPtr;
using namespace webview2;

namespace {

constexpr const char* kRuntimeMissingNotice =
    "Ostrel のページを表示できません。\n"
    "この Windows には Microsoft Edge WebView2 Runtime（WebView2 ランタイム）が入っていません。\n"
    "Microsoft のサイトから Microsoft Edge WebView2 Runtime をインストールして、Korvex "
    "を起動し直してください。\n"
    "入力、Hamlog参照、リグ、クリア、設定の保存はこのまま使えます。";
constexpr const char* kLoaderMissingNotice =
    "Korvex のフォルダーに WebView2Loader.dll がないため、Ostrel のページを表示できません。"
    "Korvex をインストールし直してください。";
constexpr const char* kNoDataFolderNotice =
    "ページの閲覧データを置くフォルダー（%LOCALAPPDATA%\\Korvex\\WebView2）を作れないため、"
    "Ostrel のページを表示できません。";
// %1: what could not be made; %2: the HRESULT; %3: what to do.
constexpr const char* kCreationFailedNotice =
    "Ostrel のページを表示できません。\n"
    "WebView2 の%1を作れませんでした（エラー 0x%2）。\n"
    "%3\n"
    "入力、Hamlog参照、リグ、クリア、設定の保存はこのまま使えます。";
constexpr const char* kDataFolderDeniedAdvice =
    "閲覧データのフォルダー（%LOCALAPPDATA%\\Korvex\\WebView2）に書き込めません。"
    "フォルダーの権限を確かめて、Korvex を起動し直してください。";
constexpr const char* kDataFolderInUseAdvice =
    "閲覧データのフォルダー（%LOCALAPPDATA%\\Korvex\\WebView2）を別の設定の WebView2 が使っています。"
    "Korvex をすべて終えてから起動し直してください。";
constexpr const char* kRestartAdvice =
    "Korvex を起動し直してください。直らないときは Microsoft Edge WebView2 Runtime を入れ直してください。";

std::wstring Wide(const QString& text) { return text.toStdWString(); }
QString FromWide(LPCWSTR text) { return text ? QString::fromWCharArray(text) : QString(); }
// A text WebView2 handed over, freed once read.
QString TakeText(LPWSTR text) {
    const QString taken = FromWide(text);
    CoTaskMemFree(text);
    return taken;
}

// "80070005"
QString HresultText(HRESULT result) {
    return QString::number(static_cast<quint32>(result), 16).rightJustified(8, QLatin1Char('0')).toUpper();
}

QString ProcessFailureDetail(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    switch (kind) {
        case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
            return QStringLiteral("the WebView2 browser process exited");
        case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
            return QStringLiteral("the page's render process exited");
        // An unresponsive page may recover: it is left as it is.
        default:
            return {};
    }
}

// Qt's key for a virtual key that the window may have an Alt shortcut on (a
// letter or a digit, as Alt+R); 0 for the others.
int QtKeyFor(UINT virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return Qt::Key_A + static_cast<int>(virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return Qt::Key_0 + static_cast<int>(virtualKey - '0');
    return 0;
}

// The page area's window id is a window handle only on the windows platform
// (the offscreen platform's ids are its own).
HWND NativeWindowOf(const QWidget* widget) {
    if (QGuiApplication::platformName() != QLatin1String("windows")) return nullptr;
    return reinterpret_cast<HWND>(widget->internalWinId());
}

}  // namespace

// What exists once the runtime has made the browser: its environment, the
// controller in the page area's window and the web view inside it.
struct WebView2PageEngine::Browser {
    ComPtr<ICoreWebView2Environment> environment;
    ComPtr<ICoreWebView2Controller> controller;
    ComPtr<ICoreWebView2> view;

    ~Browser() {
        if (controller) controller->Close();
    }
};

WebView2PageEngine::WebView2PageEngine(QWidget* parent)
    : PageEngine(parent), pageWidget_(new QWidget(parent)) {
    pageWidget_->setObjectName(QStringLiteral("browser"));
    // The controller draws into a window of its own, a child of this one.
    pageWidget_->setAttribute(Qt::WA_NativeWindow);
    pageWidget_->setFocusPolicy(Qt::StrongFocus);
    pageWidget_->installEventFilter(this);
    // The page area's own window messages: its size in device pixels.
    QCoreApplication::instance()->installNativeEventFilter(this);

    const WebView2Loader& loader = WebView2Loader::Instance();
    if (!loader.loaded()) {
        unavailableNotice_ = QString::fromUtf8(kLoaderMissingNotice);
    } else if (loader.runtimeVersion().empty()) {
        unavailableNotice_ = QString::fromUtf8(kRuntimeMissingNotice);
    } else {
        // Made now, in the background, so that the first page opens at once.
        CreateBrowser();
    }
}

WebView2PageEngine::~WebView2PageEngine() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    // Closed while every member is still whole: a handler that fires during
    // the close may still reach this engine.
    browser_.reset();
}

QWidget* WebView2PageEngine::pageWidget() const { return pageWidget_; }

void WebView2PageEngine::CreateBrowser() {
    if (browser_ || !unavailableNotice_.isEmpty()) return;
    const std::wstring dataFolder = WebView2DataFolder();
    if (dataFolder.empty()) {
        unavailableNotice_ = QString::fromUtf8(kNoDataFolderNotice);
        platform::Notice(
            "no folder for WebView2's data under %LOCALAPPDATA%\\Korvex: the page is unavailable");
        Later([this] { emit becameUnavailable(); });
        return;
    }
    browser_ = std::make_unique<Browser>();
    QPointer<WebView2PageEngine> engine(this);
    Browser* browser = browser_.get();
    const auto controllerMade = MakeCallback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        kControllerCompletedId, std::function<HRESULT(HRESULT, ICoreWebView2Controller*)>(
                                    [engine, browser](HRESULT result, ICoreWebView2Controller* controller) {
                                        if (!engine || engine->browser_.get() != browser) return S_OK;
                                        if (FAILED(result) || controller == nullptr) {
                                            engine->CreationFailed("controller",
                                                                   FAILED(result) ? result : E_POINTER);
                                            return S_OK;
                                        }
                                        browser->controller = controller;
                                        engine->BrowserReady();
                                        return S_OK;
                                    }));
    const auto environmentMade = MakeCallback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        kEnvironmentCompletedId,
        std::function<HRESULT(HRESULT, ICoreWebView2Environment*)>(
            [engine, browser, controllerMade](HRESULT result, ICoreWebView2Environment* environment) {
                if (!engine || engine->browser_.get() != browser) return S_OK;
                if (FAILED(result) || environment == nullptr) {
                    engine->CreationFailed("environment", FAILED(result) ? result : E_POINTER);
                    return S_OK;
                }
                browser->environment = environment;
                const auto window = reinterpret_cast<HWND>(engine->pageWidget_->winId());
                if (const HRESULT made =
                        environment->CreateCoreWebView2Controller(window, controllerMade.Get());
                    FAILED(made))
                    engine->CreationFailed("controller", made);
                return S_OK;
            }));
    if (const HRESULT made = WebView2Loader::Instance().CreateEnvironment(dataFolder, environmentMade.Get());
        FAILED(made))
        CreationFailed("environment", made);
}

void WebView2PageEngine::BrowserReady() {
    Browser& browser = *browser_;
    if (FAILED(browser.controller->get_CoreWebView2(&browser.view)) || !browser.view) {
        CreationFailed("web view", E_POINTER);
        return;
    }
    ComPtr<ICoreWebView2Settings> settings;
    if (SUCCEEDED(browser.view->get_Settings(&settings)) && settings) {
        // A failed load shows nothing of the engine's own.
        settings->put_IsBuiltInErrorPageEnabled(FALSE);
        settings->put_AreDevToolsEnabled(FALSE);
        // No reload (F5, Ctrl+R: it could send the form twice), no Back or
        // Forward, none of the browser's other keys; the window's own come
        // through AcceleratorKeyPressed.
        ComPtr<ICoreWebView2Settings3> withKeys;
        if (SUCCEEDED(settings->QueryInterface(kSettings3Id, &withKeys)) && withKeys)
            withKeys->put_AreBrowserAcceleratorKeysEnabled(FALSE);
    }
    ListenToTheView();
    ListenToTheController();
    WatchTopLevelWindow();
    FitToPageArea();
    ListenForSentForms();
    Later([this] { LoadPending(); });
}

void WebView2PageEngine::LoadPending() {
    if (!browser_ || !pendingLoad_.isValid()) return;
    const QUrl address = std::exchange(pendingLoad_, QUrl());
    load(address);
}

void WebView2PageEngine::ListenToTheView() {
    ICoreWebView2* view = browser_->view.Get();
    QPointer<WebView2PageEngine> engine(this);
    EventRegistrationToken token{};
    view->add_NavigationCompleted(
        MakeCallback<ICoreWebView2NavigationCompletedEventHandler>(
            kNavigationCompletedId,
            std::function<HRESULT(ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*)>(
                [engine](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* arguments) {
                    if (!engine || arguments == nullptr) return S_OK;
                    ++engine->navigationsCompleted_;
                    BOOL success = FALSE;
                    arguments->get_IsSuccess(&success);
                    // An error status from the server is a document too; a load
                    // that was stopped or superseded reports 200 without
                    // success and brought no document of its own: the page
                    // shown (perhaps being typed into) is left alone.
                    int status = 0;
                    ComPtr<ICoreWebView2NavigationCompletedEventArgs2> withStatus;
                    if (SUCCEEDED(arguments->QueryInterface(kNavigationCompletedArgs2Id, &withStatus)) &&
                        withStatus)
                        withStatus->get_HttpStatusCode(&status);
                    if (success || status >= 400) engine->Later([engine] { emit engine->documentArrived(); });
                    return S_OK;
                }))
            .Get(),
        &token);
    view->add_NewWindowRequested(
        MakeCallback<ICoreWebView2NewWindowRequestedEventHandler>(
            kNewWindowRequestedId,
            std::function<HRESULT(ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs*)>(
                [engine](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* arguments) {
                    if (arguments == nullptr) return S_OK;
                    // Handled without a new window: nothing opens, neither
                    // a window nor the target in place.
                    arguments->put_Handled(TRUE);
                    LPWSTR target = nullptr;
                    arguments->get_Uri(&target);
                    const QUrl url(TakeText(target));
                    if (engine) engine->Later([engine, url] { emit engine->newWindowRefused(url); });
                    return S_OK;
                }))
            .Get(),
        &token);
    view->add_ProcessFailed(
        MakeCallback<ICoreWebView2ProcessFailedEventHandler>(
            kProcessFailedId, std::function<HRESULT(ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*)>(
                                  [engine](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* arguments) {
                                      if (!engine || arguments == nullptr) return S_OK;
                                      COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
                                      arguments->get_ProcessFailedKind(&kind);
                                      const QString detail = ProcessFailureDetail(kind);
                                      if (detail.isEmpty()) return S_OK;
                                      // The browser process takes the controller with it.
                                      if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
                                          engine->Later([engine, detail] { engine->BrowserGone(detail); });
                                      } else {
                                          engine->Later(
                                              [engine, detail] { emit engine->pageStopped(detail); });
                                      }
                                      return S_OK;
                                  }))
            .Get(),
        &token);
    // Downloads are refused: the page has nothing to download, and nothing
    // lands in the Downloads folder unasked.
    ComPtr<ICoreWebView2_4> withDownloads;
    if (SUCCEEDED(view->QueryInterface(kWebView4Id, &withDownloads)) && withDownloads) {
        withDownloads->add_DownloadStarting(
            MakeCallback<ICoreWebView2DownloadStartingEventHandler>(
                kDownloadStartingId,
                std::function<HRESULT(ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs*)>(
                    [](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* arguments) {
                        if (arguments == nullptr) return S_OK;
                        arguments->put_Cancel(TRUE);
                        arguments->put_Handled(TRUE);
                        return S_OK;
                    }))
                .Get(),
            &token);
    }
}

void WebView2PageEngine::ListenToTheController() {
    ICoreWebView2Controller* controller = browser_->controller.Get();
    QPointer<WebView2PageEngine> engine(this);
    EventRegistrationToken token{};
    // Tab past the page's last field (Shift+Tab before its first) goes on in
    // the window's focus chain instead of round the page again.
    controller->add_MoveFocusRequested(
        MakeCallback<ICoreWebView2MoveFocusRequestedEventHandler>(
            kMoveFocusRequestedId,
            std::function<HRESULT(ICoreWebView2Controller*, ICoreWebView2MoveFocusRequestedEventArgs*)>(
                [engine](ICoreWebView2Controller*, ICoreWebView2MoveFocusRequestedEventArgs* arguments) {
                    if (!engine || arguments == nullptr) return S_OK;
                    COREWEBVIEW2_MOVE_FOCUS_REASON reason{};
                    arguments->get_Reason(&reason);
                    if (reason != COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT &&
                        reason != COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS)
                        return S_OK;
                    arguments->put_Handled(TRUE);
                    const bool forward = reason == COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT;
                    engine->Later([engine, forward] { engine->HandFocusBack(forward); });
                    return S_OK;
                }))
            .Get(),
        &token);
    // The window's Alt shortcuts (Alt+R reads the rig) while the page has the
    // focus. Keys without Alt stay with the page: its fields need Ctrl+C,
    // Ctrl+V and the rest. The handler only marks the key; the shortcut runs
    // once it has returned (it may open a box).
    controller->add_AcceleratorKeyPressed(
        MakeCallback<ICoreWebView2AcceleratorKeyPressedEventHandler>(
            kAcceleratorKeyPressedId,
            std::function<HRESULT(ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs*)>(
                [engine](ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs* arguments) {
                    if (!engine || arguments == nullptr) return S_OK;
                    COREWEBVIEW2_KEY_EVENT_KIND kind{};
                    UINT virtualKey = 0;
                    arguments->get_KeyEventKind(&kind);
                    arguments->get_VirtualKey(&virtualKey);
                    const int key = QtKeyFor(virtualKey);
                    if (kind != COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN || key == 0) return S_OK;
                    Qt::KeyboardModifiers modifiers = Qt::AltModifier;
                    if (GetKeyState(VK_SHIFT) < 0) modifiers |= Qt::ShiftModifier;
                    if (GetKeyState(VK_CONTROL) < 0) modifiers |= Qt::ControlModifier;
                    arguments->put_Handled(TRUE);
                    engine->Later(
                        [engine, key, modifiers] { engine->PassShortcutToTheWindow(key, modifiers); });
                    return S_OK;
                }))
            .Get(),
        &token);
}

namespace {

// The request's body, read whole (at most 1 MiB: a spot's form is a few
// hundred bytes); nothing when it has none.
QByteArray ReadAll(IStream* stream) {
    QByteArray bytes;
    if (stream == nullptr) return bytes;
    char chunk[4096];
    ULONG read = 0;
    while (bytes.size() < (1 << 20) && SUCCEEDED(stream->Read(chunk, sizeof chunk, &read)) && read > 0)
        bytes.append(chunk, static_cast<qsizetype>(read));
    return bytes;
}

}  // namespace

void WebView2PageEngine::ListenForSentForms() {
    // A spot is what the browser sends: the main frame's navigation request
    // as the network is asked for it, its method and its body. Nothing a
    // page's script posts or sets counts.
    ICoreWebView2* view = browser_->view.Get();
    QPointer<WebView2PageEngine> engine(this);
    EventRegistrationToken token{};
    view->add_NavigationStarting(
        MakeCallback<ICoreWebView2NavigationStartingEventHandler>(
            kNavigationStartingId,
            std::function<HRESULT(ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*)>(
                [engine](ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* arguments) {
                    if (!engine || arguments == nullptr || sender == nullptr) return S_OK;
                    LPWSTR uri = nullptr;
                    LPWSTR source = nullptr;
                    arguments->get_Uri(&uri);
                    sender->get_Source(&source);
                    engine->NavigationStarted(TakeText(uri), TakeText(source));
                    return S_OK;
                }))
            .Get(),
        &token);
    view->add_ContentLoading(
        MakeCallback<ICoreWebView2ContentLoadingEventHandler>(
            kContentLoadingId, std::function<HRESULT(ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*)>(
                                   [engine](ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*) {
                                       if (engine) ++engine->documentsLoaded_;
                                       return S_OK;
                                   }))
            .Get(),
        &token);
    if (const HRESULT result =
            view->AddWebResourceRequestedFilter(L"*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT);
        FAILED(result))
        platform::Notice("WebView2 took no filter for the page's requests (HRESULT 0x" +
                         HresultText(result).toStdString() + "): submitted spots are not logged");
    view->add_WebResourceRequested(
        MakeCallback<ICoreWebView2WebResourceRequestedEventHandler>(
            kWebResourceRequestedId,
            std::function<HRESULT(ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs*)>(
                [engine](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* arguments) {
                    if (!engine || arguments == nullptr) return S_OK;
                    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context{};
                    ComPtr<ICoreWebView2WebResourceRequest> request;
                    if (FAILED(arguments->get_ResourceContext(&context)) ||
                        context != COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT ||
                        FAILED(arguments->get_Request(&request)) || !request)
                        return S_OK;
                    LPWSTR uri = nullptr;
                    LPWSTR method = nullptr;
                    request->get_Uri(&uri);
                    request->get_Method(&method);
                    QString contentType;
                    ComPtr<ICoreWebView2HttpRequestHeaders> headers;
                    BOOL hasType = FALSE;
                    if (SUCCEEDED(request->get_Headers(&headers)) && headers &&
                        SUCCEEDED(headers->Contains(L"Content-Type", &hasType)) && hasType) {
                        LPWSTR type = nullptr;
                        if (SUCCEEDED(headers->GetHeader(L"Content-Type", &type)))
                            contentType = TakeText(type);
                    }
                    ComPtr<IStream> content;
                    const QByteArray body =
                        SUCCEEDED(request->get_Content(&content)) ? ReadAll(content.Get()) : QByteArray();
                    engine->DocumentRequested(TakeText(uri), TakeText(method), contentType, body);
                    return S_OK;
                }))
            .Get(),
        &token);
}

void WebView2PageEngine::NavigationStarted(const QString& uri, const QString& source) {
    ++navigationsStarted_;
    navigation_ = StartedNavigation{uri, source, watchedDocument_ && *watchedDocument_ == documentsLoaded_};
}

void WebView2PageEngine::DocumentRequested(const QString& uri, const QString& method,
                                           const QString& contentType, const QByteArray& body) {
    // The main frame's navigation is the request for the address its
    // NavigationStarting named; a frame's document or any other request is
    // none of it.
    if (!navigation_ || navigation_->uri != uri) return;
    const StartedNavigation navigation = *std::exchange(navigation_, std::nullopt);
    // A form's body is urlencoded; a request whose headers WebView2 handed
    // over without its type is still read, and only a body with the form's
    // fields counts.
    const QString type = contentType.trimmed();
    if (!navigation.fromWatched || method.compare(QLatin1String("POST"), Qt::CaseInsensitive) != 0 ||
        (!type.isEmpty() &&
         !type.startsWith(QLatin1String("application/x-www-form-urlencoded"), Qt::CaseInsensitive)) ||
        !SameOrigin(QUrl(uri), QUrl(navigation.source)))
        return;
    const std::optional<SentSpotFields> sent = SpotFieldsOf(ReadSentFormBody(body.toStdString()));
    if (!sent) return;
    // The bytes as the page encoded them: code page 932 for the submission
    // page.
    const bool utf8 = watchedPageIsUtf8_;
    auto text = [utf8](const std::string& bytes) {
        return utf8 ? QString::fromStdString(bytes) : korvex::text::ToQString(bytes);
    };
    const SubmittedForm form{navigation.source,  text(sent->callSign), text(sent->frequency),
                             text(sent->style),  text(sent->mode),     text(sent->qth),
                             text(sent->comment)};
    Later([this, form] { emit formSubmitted(form); });
}

void WebView2PageEngine::HandFocusBack(bool forward) {
    // From the page area on, as Tab in the window itself would go; the page
    // area taking the focus on the way does not hand it to the page again.
    handingFocusBack_ = true;
    pageWidget_->setFocus(Qt::OtherFocusReason);
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(pageWidget_, &tab);
    handingFocusBack_ = false;
}

void WebView2PageEngine::PassShortcutToTheWindow(int key, Qt::KeyboardModifiers modifiers) {
    QWindow* window = topLevel_ ? topLevel_->windowHandle() : nullptr;
    if (window == nullptr) return;
    // Through the window system's own way in, so the window's shortcut map
    // decides, as for a key typed in the window.
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, QEvent::KeyPress, key, modifiers);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, QEvent::KeyRelease, key, modifiers);
}

void WebView2PageEngine::BrowserGone(const QString& detail) {
    // The next load makes a new browser; until then the view shows why the
    // page is gone.
    browser_.reset();
    pendingLoad_ = QUrl();
    lastRead_.reset();
    watchedDocument_.reset();
    navigation_.reset();
    emit pageStopped(detail);
}

void WebView2PageEngine::CreationFailed(const char* what, long result) {
    // Not a page that stopped: another press would fail the same way. The
    // page is unavailable, and the notice says what failed and what to do.
    browser_.reset();
    pendingLoad_ = QUrl();
    const QString code = HresultText(result);
    const char* whatInJapanese = std::string_view(what) == "environment"  ? "環境"
                                 : std::string_view(what) == "controller" ? "コントローラー"
                                                                          : "ビュー";
    const char* advice = result == E_ACCESSDENIED                            ? kDataFolderDeniedAdvice
                         : result == HRESULT_FROM_WIN32(ERROR_INVALID_STATE) ? kDataFolderInUseAdvice
                                                                             : kRestartAdvice;
    unavailableNotice_ = QString::fromUtf8(kCreationFailedNotice)
                             .arg(QString::fromUtf8(whatInJapanese), code, QString::fromUtf8(advice));
    platform::Notice(std::string("WebView2 made no ") + what + " (HRESULT 0x" + code.toStdString() +
                     "): the page is unavailable until Korvex starts again");
    // Also when the browser could not even be made in the constructor: the
    // view hears it once it is connected.
    Later([this] { emit becameUnavailable(); });
}

void WebView2PageEngine::Later(std::function<void()> step) {
    // WebView2's handlers must return before anything that may open a modal
    // box (the view's error box) runs: a nested message loop inside a
    // handler is not supported and can leave the browser stuck.
    QPointer<WebView2PageEngine> engine(this);
    QMetaObject::invokeMethod(
        this,
        [engine, step = std::move(step)] {
            if (engine) step();
        },
        Qt::QueuedConnection);
}

void WebView2PageEngine::FitToPageArea() {
    if (!browser_ || !browser_->controller) return;
    // The page area's client rectangle in device pixels, exact at any scale
    // (125 % and 175 % leave no strip). (Without a window handle, on a
    // platform other than Windows', WebView2 made no controller.)
    RECT bounds{};
    const HWND window = NativeWindowOf(pageWidget_);
    if (window == nullptr || !GetClientRect(window, &bounds)) return;
    browser_->controller->put_Bounds(bounds);
    // A minimised window's page area is still "visible" to Qt; the browser
    // stops drawing until the window is restored.
    const bool minimised = topLevel_ && topLevel_->isMinimized();
    browser_->controller->put_IsVisible(pageWidget_->isVisible() && !minimised ? TRUE : FALSE);
}

void WebView2PageEngine::WatchTopLevelWindow() {
    QWidget* top = pageWidget_->window();
    if (top == topLevel_) return;
    if (topLevel_) topLevel_->removeEventFilter(this);
    topLevel_ = top;
    topLevel_->installEventFilter(this);
}

bool WebView2PageEngine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pageWidget_) {
        switch (event->type()) {
            case QEvent::Show:
                WatchTopLevelWindow();
                FitToPageArea();
                break;
            case QEvent::Resize:
            case QEvent::Hide:
                FitToPageArea();
                break;
            case QEvent::WinIdChange:
                // A new native window: the controller moves into it.
                if (browser_ && browser_->controller) {
                    browser_->controller->put_ParentWindow(reinterpret_cast<HWND>(pageWidget_->winId()));
                    FitToPageArea();
                }
                break;
            case QEvent::FocusIn:
                if (!handingFocusBack_ && browser_ && browser_->controller) {
                    // Into the page's first field by Tab, its last by
                    // Shift+Tab; else where the page had it.
                    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                    browser_->controller->MoveFocus(
                        reason == Qt::TabFocusReason       ? COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT
                        : reason == Qt::BacktabFocusReason ? COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS
                                                           : COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
                }
                break;
            default:
                break;
        }
    } else if (watched == topLevel_) {
        switch (event->type()) {
            case QEvent::Move:
                // The page's drop-down lists and pop-ups open where the
                // window now is.
                if (browser_ && browser_->controller)
                    browser_->controller->NotifyParentWindowPositionChanged();
                break;
            case QEvent::WindowStateChange:
                FitToPageArea();
                break;
            default:
                break;
        }
    }
    return PageEngine::eventFilter(watched, event);
}

bool WebView2PageEngine::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "windows_generic_MSG" || message == nullptr) return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // A new scale changes the page area's size in device pixels, not always
    // its size in Qt's units: its own WM_SIZE tells.
    if (msg->message == WM_SIZE && msg->hwnd != nullptr && msg->hwnd == NativeWindowOf(pageWidget_))
        FitToPageArea();
    return false;
}

void WebView2PageEngine::load(const QUrl& address) {
    if (!unavailableNotice_.isEmpty()) return;
    if (!browser_ || !browser_->view) {
        // Loaded as soon as the browser is made.
        pendingLoad_ = address;
        CreateBrowser();
        return;
    }
    const QString encoded = QString::fromLatin1(address.toEncoded());
    if (const HRESULT result = browser_->view->Navigate(Wide(encoded).c_str()); FAILED(result)) {
        platform::Notice("WebView2 did not open " + encoded.toStdString() + " (HRESULT 0x" +
                         HresultText(result).toStdString() + ")");
        return;
    }
    pageWidget_->setFocus();
    browser_->controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void WebView2PageEngine::readBody(BodyCallback done) {
    // Asked for once a new page is coming, the script would read that page
    // as it loads: no body of the document it was asked for.
    if (!browser_ || !browser_->view || NavigationUnderWay()) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    // The script's value comes back as JSON text ("null" also when the
    // script threw).
    const quint64 asked = navigationsStarted_;
    auto finished = MakeCallback<ICoreWebView2ExecuteScriptCompletedHandler>(
        kScriptCompletedId,
        std::function<HRESULT(HRESULT, LPCWSTR)>(
            [engine = QPointer<WebView2PageEngine>(this), done, asked](HRESULT result, LPCWSTR json) {
                std::optional<PageBody> body =
                    SUCCEEDED(result) ? PageBodyFromJson(FromWide(json).toUtf8()) : std::nullopt;
                if (!engine) return S_OK;
                if (engine->navigationsStarted_ != asked) body.reset();
                if (body) engine->lastRead_ = ReadDocument{body->address, asked, engine->documentsLoaded_};
                engine->Later([done, body = std::move(body)] { done(body); });
                return S_OK;
            }));
    if (FAILED(browser_->view->ExecuteScript(Wide(ReadBodyScript()).c_str(), finished.Get())))
        QMetaObject::invokeMethod(
            this, [done] { done(std::nullopt); }, Qt::QueuedConnection);
}

bool WebView2PageEngine::StillShowsTheRead(const QString& address) const {
    return lastRead_ && lastRead_->address == address && lastRead_->navigations == navigationsStarted_ &&
           !NavigationUnderWay();
}

void WebView2PageEngine::writeBody(const PageBody& body) {
    // Only into the document read, while no other is coming: a script asked
    // for now would run in the next one.
    if (browser_ && browser_->view && StillShowsTheRead(body.address))
        browser_->view->ExecuteScript(Wide(WriteBodyScript(body)).c_str(), nullptr);
}

void WebView2PageEngine::watchFormSubmission(const QString& address) {
    if (!browser_ || !browser_->view || !StillShowsTheRead(address)) return;
    const quint64 document = lastRead_->document;
    watchedDocument_ = document;
    watchedPageIsUtf8_ = false;
    // The encoding its forms are sent in; code page 932 until it is known.
    auto finished = MakeCallback<ICoreWebView2ExecuteScriptCompletedHandler>(
        kScriptCompletedId,
        std::function<HRESULT(HRESULT, LPCWSTR)>(
            [engine = QPointer<WebView2PageEngine>(this), document](HRESULT result, LPCWSTR json) {
                if (engine && SUCCEEDED(result) && engine->watchedDocument_ == document &&
                    engine->documentsLoaded_ == document)
                    engine->watchedPageIsUtf8_ =
                        FromWide(json).compare(QLatin1String("\"UTF-8\""), Qt::CaseInsensitive) == 0;
                return S_OK;
            }));
    browser_->view->ExecuteScript(L"document.characterSet", finished.Get());
}

PageEngine* CreatePageEngine(QWidget* parent) { return new WebView2PageEngine(parent); }

}  // namespace korvex::posting
