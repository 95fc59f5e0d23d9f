#include "posting/WebView2PageEngine.h"

#include <windows.h>
#include <wrl/client.h>

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>

#include "WebView2.h"
#include "platform/UserFolders.h"
#include "posting/WebView2Loader.h"
#include "text/Cp932Codec.h"

namespace korvex::posting {

using Microsoft::WRL::ComPtr;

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

// An interface ID from its registry form, "4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d".
constexpr GUID GuidFromText(const char (&text)[37]) {
    auto hex = [&](int from, int digits) {
        unsigned long long value = 0;
        for (int i = from; i < from + digits; ++i) {
            const char c = text[i];
            value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        return value;
    };
    GUID guid{};
    guid.Data1 = static_cast<unsigned long>(hex(0, 8));
    guid.Data2 = static_cast<unsigned short>(hex(9, 4));
    guid.Data3 = static_cast<unsigned short>(hex(14, 4));
    const int bytes[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<unsigned char>(hex(bytes[i], 2));
    return guid;
}

// The interfaces this file implements or asks for (WebView2.h declares their
// IIDs for MSVC's __uuidof only).
constexpr GUID kEnvironmentCompletedId = GuidFromText("4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d");
constexpr GUID kControllerCompletedId = GuidFromText("6c4819f3-c9b7-4260-8127-c9f5bde7f68c");
constexpr GUID kNavigationCompletedId = GuidFromText("d33a35bf-1c49-4f98-93ab-006e0533fe1c");
constexpr GUID kNewWindowRequestedId = GuidFromText("d4c185fe-c81c-4989-97af-2d3fa7ab5651");
constexpr GUID kScriptCompletedId = GuidFromText("49511172-cc67-4bca-9923-137112f4c4cc");
constexpr GUID kProcessFailedId = GuidFromText("79e0aea4-990b-42d9-aa1d-0fcc2e5bc7f1");
constexpr GUID kNavigationCompletedArgs2Id = GuidFromText("fdf8b738-ee1e-4db2-a329-8d7d7b74d792");

// One of WebView2's callback objects: IUnknown and an Invoke that calls a
// function. WebView2 calls them on the window's thread, from its messages.
template <class Interface, class... Args>
class Callback final : public Interface {
public:
    Callback(const GUID& id, std::function<HRESULT(Args...)> invoke) : id_(id), invoke_(std::move(invoke)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID asked, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(asked, IID_IUnknown) || IsEqualIID(asked, id_)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return invoke_(args...); }

private:
    GUID id_;
    std::function<HRESULT(Args...)> invoke_;
    LONG references_ = 1;
};

template <class Interface, class... Args>
ComPtr<Interface> MakeCallback(const GUID& id, std::function<HRESULT(Args...)> invoke) {
    ComPtr<Interface> callback;
    callback.Attach(new Callback<Interface, Args...>(id, std::move(invoke)));
    return callback;
}

std::wstring Wide(const QString& text) { return text.toStdWString(); }
QString FromWide(LPCWSTR text) { return text ? QString::fromWCharArray(text) : QString(); }

// <LOCALAPPDATA>\Korvex\WebView2: cookies and cache survive a restart.
// Empty when that folder cannot be had: WebView2 would then pick a folder of
// its own beside the program, which may be shared or not writable.
std::wstring UserDataFolder() {
    const std::string base = korvex::platform::UserDataFolder();
    if (base.empty() || !korvex::platform::EnsureFolder(base)) return {};
    const std::u16string wide = korvex::text::Cp932ToUtf16(base + "\\WebView2");
    return std::wstring(wide.begin(), wide.end());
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
    // Closed while every member is still whole: a handler that fires during
    // the close may still reach this engine.
    browser_.reset();
}

QWidget* WebView2PageEngine::pageWidget() const { return pageWidget_; }

void WebView2PageEngine::CreateBrowser() {
    if (browser_ || !unavailableNotice_.isEmpty()) return;
    const std::wstring dataFolder = UserDataFolder();
    if (dataFolder.empty()) {
        unavailableNotice_ = QString::fromUtf8(kNoDataFolderNotice);
        return;
    }
    browser_ = std::make_unique<Browser>();
    QPointer<WebView2PageEngine> engine(this);
    Browser* browser = browser_.get();
    const auto controllerMade = MakeCallback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        kControllerCompletedId,
        std::function<HRESULT(HRESULT, ICoreWebView2Controller*)>(
            [engine, browser](HRESULT result, ICoreWebView2Controller* controller) {
                if (!engine || engine->browser_.get() != browser) return S_OK;
                if (FAILED(result) || controller == nullptr) {
                    engine->BrowserGone(QStringLiteral("WebView2 made no controller"));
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
                    engine->BrowserGone(QStringLiteral("WebView2 made no environment"));
                    return S_OK;
                }
                browser->environment = environment;
                const auto window = reinterpret_cast<HWND>(engine->pageWidget_->winId());
                if (FAILED(environment->CreateCoreWebView2Controller(window, controllerMade.Get())))
                    engine->BrowserGone(QStringLiteral("WebView2 made no controller"));
                return S_OK;
            }));
    if (FAILED(WebView2Loader::Instance().CreateEnvironment(dataFolder, environmentMade.Get())))
        BrowserGone(QStringLiteral("WebView2 made no environment"));
}

void WebView2PageEngine::BrowserReady() {
    Browser& browser = *browser_;
    if (FAILED(browser.controller->get_CoreWebView2(&browser.view)) || !browser.view) {
        BrowserGone(QStringLiteral("WebView2 gave no web view"));
        return;
    }
    ComPtr<ICoreWebView2Settings> settings;
    if (SUCCEEDED(browser.view->get_Settings(&settings))) {
        // A failed load shows nothing of the engine's own.
        settings->put_IsBuiltInErrorPageEnabled(FALSE);
        settings->put_AreDevToolsEnabled(FALSE);
    }
    QPointer<WebView2PageEngine> engine(this);
    EventRegistrationToken token{};
    browser.view->add_NavigationCompleted(
        MakeCallback<ICoreWebView2NavigationCompletedEventHandler>(
            kNavigationCompletedId,
            std::function<HRESULT(ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*)>(
                [engine](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* arguments) {
                    if (!engine || arguments == nullptr) return S_OK;
                    BOOL success = FALSE;
                    arguments->get_IsSuccess(&success);
                    // An error status from the server is a document too.
                    int status = 0;
                    ComPtr<ICoreWebView2NavigationCompletedEventArgs2> withStatus;
                    if (SUCCEEDED(arguments->QueryInterface(kNavigationCompletedArgs2Id, &withStatus)) &&
                        withStatus)
                        withStatus->get_HttpStatusCode(&status);
                    if (success || status > 0) engine->Later([engine] { emit engine->documentArrived(); });
                    return S_OK;
                }))
            .Get(),
        &token);
    browser.view->add_NewWindowRequested(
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
                    const QUrl url(FromWide(target));
                    CoTaskMemFree(target);
                    if (engine) emit engine->newWindowRefused(url);
                    return S_OK;
                }))
            .Get(),
        &token);
    browser.view->add_ProcessFailed(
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
    FitToPageArea();
    if (pendingLoad_.isValid()) {
        const QUrl address = std::exchange(pendingLoad_, QUrl());
        load(address);
    }
}

void WebView2PageEngine::BrowserGone(const QString& detail) {
    // The next load makes a new browser; until then the view shows why the
    // page is gone.
    browser_.reset();
    pendingLoad_ = QUrl();
    // Also when the browser could not even be made in the constructor: the
    // view hears it once it is connected.
    Later([this, detail] { emit pageStopped(detail); });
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
    const qreal scale = pageWidget_->devicePixelRatioF();
    const RECT bounds{0, 0, static_cast<LONG>(pageWidget_->width() * scale),
                      static_cast<LONG>(pageWidget_->height() * scale)};
    browser_->controller->put_Bounds(bounds);
    browser_->controller->put_IsVisible(pageWidget_->isVisible() ? TRUE : FALSE);
}

bool WebView2PageEngine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pageWidget_) {
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                FitToPageArea();
                break;
            case QEvent::FocusIn:
                if (browser_ && browser_->controller)
                    browser_->controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
                break;
            default:
                break;
        }
    }
    return PageEngine::eventFilter(watched, event);
}

void WebView2PageEngine::load(const QUrl& address) {
    if (!unavailableNotice_.isEmpty()) return;
    if (!browser_ || !browser_->view) {
        // Loaded as soon as the browser is made.
        pendingLoad_ = address;
        CreateBrowser();
        return;
    }
    browser_->view->Navigate(Wide(address.toString()).c_str());
    pageWidget_->setFocus();
    browser_->controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void WebView2PageEngine::readBody(BodyCallback done) {
    if (!browser_ || !browser_->view) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    // The script's value comes back as JSON text.
    auto finished = MakeCallback<ICoreWebView2ExecuteScriptCompletedHandler>(
        kScriptCompletedId,
        std::function<HRESULT(HRESULT, LPCWSTR)>(
            [engine = QPointer<WebView2PageEngine>(this), done](HRESULT result, LPCWSTR json) {
                std::optional<PageBody> body =
                    SUCCEEDED(result) ? PageBodyFromJson(FromWide(json).toUtf8()) : std::nullopt;
                if (engine) engine->Later([done, body = std::move(body)] { done(body); });
                return S_OK;
            }));
    if (FAILED(browser_->view->ExecuteScript(Wide(ReadBodyScript()).c_str(), finished.Get())))
        QMetaObject::invokeMethod(
            this, [done] { done(std::nullopt); }, Qt::QueuedConnection);
}

void WebView2PageEngine::writeBody(const PageBody& body) {
    if (browser_ && browser_->view)
        browser_->view->ExecuteScript(Wide(WriteBodyScript(body)).c_str(), nullptr);
}

PageEngine* CreatePageEngine(QWidget* parent) { return new WebView2PageEngine(parent); }

}  // namespace korvex::posting
