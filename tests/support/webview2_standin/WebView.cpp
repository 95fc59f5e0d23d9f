#include "WebView.h"

#include <shlwapi.h>

#include <algorithm>

#include "ContentLoadingArgs.h"
#include "DownloadStartingArgs.h"
#include "HttpFetch.h"
#include "MessageLoopQueue.h"
#include "NavigationCompletedArgs.h"
#include "NavigationStartingArgs.h"
#include "NewWindowRequestedArgs.h"
#include "PageForm.h"
#include "ProcessFailedArgs.h"
#include "TaskMemoryText.h"
#include "WebMessageReceivedArgs.h"
#include "WebResourceRequestedArgs.h"

namespace korvex::standin {

namespace {

// Navigation IDs are unique in the process, as WebView2's are.
UINT64 lastNavigationId = 0;

const NavigationOutcome kCancelled{false, 0, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED};

bool IsHttp(const std::wstring& uri) {
    return uri.rfind(L"http://", 0) == 0 || uri.rfind(L"https://", 0) == 0;
}

// What a browser makes of a server's answer: a success for 2xx and 3xx; an
// error status shows the server's page but is no success.
NavigationOutcome OutcomeOf(const FetchResult& result) {
    if (result.httpStatusCode == 0) return {false, 0, result.error};
    return {result.httpStatusCode < 400, result.httpStatusCode, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN};
}

// A filter's address pattern, "*" standing for any run of characters, as
// WebView2 reads it.
bool MatchesFilter(const std::wstring& pattern, const std::wstring& uri) {
    return PathMatchSpecExW(uri.c_str(), pattern.c_str(), PMSF_NORMAL) == S_OK;
}

}  // namespace

WebView::WebView() : settings_(Make<Settings>()) { show(PageDocument{}); }

void WebView::show(PageDocument document, UINT64 navigationId) {
    // The world holds a plain pointer back: the web view outlives it.
    PageCallbacks callbacks;
    callbacks.posted = [this](const WebMessage& message) { messagePosted(message); };
    callbacks.formSent = [this](const PageForm& form) { formSent(form); };
    page_ = std::make_unique<PageContext>(std::move(document), std::move(callbacks));
    if (navigationId != 0) {
        const auto arguments = Make<ContentLoadingArgs>(navigationId);
        contentLoading_.raise(this, arguments.Get());
        if (closed_) return;
    }
    for (const auto& [id, script] : documentScripts_) page_->run(script);
    // Asked for once the navigation had started: in this document.
    const auto deferred = std::exchange(deferredScripts_, {});
    for (const auto& [script, done] : deferred) runScript(script, done);
    for (const std::wstring& script : page_->document().scripts) page_->run(script);
}

void WebView::runScript(const std::wstring& script,
                        const ComPtr<ICoreWebView2ExecuteScriptCompletedHandler>& done) {
    // A script that throws gives S_OK and "null", as WebView2 documents it.
    const ScriptResult result = page_->run(script);
    ++State().record.scriptsRun;
    if (done) done->Invoke(S_OK, SUCCEEDED(result.result) ? result.json.c_str() : L"null");
}

void WebView::runDeferredScripts() {
    if (deferredScripts_.empty()) return;
    ComPtr<WebView> self(this);
    Later([self] {
        if (self->closed_ || self->startedNavigation_ != 0) return;
        const auto deferred = std::exchange(self->deferredScripts_, {});
        for (const auto& [script, done] : deferred) self->runScript(script, done);
    });
}

void WebView::messagePosted(const WebMessage& message) {
    // The sender's address as it is now: the document may be gone by the
    // time the message arrives.
    ComPtr<WebView> self(this);
    Later([self, source = page_->document().address, message] {
        if (self->closed_) return;
        const auto arguments = Make<WebMessageReceivedArgs>(source, message);
        self->webMessageReceived_.raise(self.Get(), arguments.Get());
        ++State().record.webMessagesDelivered;
    });
}

void WebView::close() {
    if (closed_) return;
    closed_ = true;
    settings_->close();
    navigationStarting_.clear();
    navigationCompleted_.clear();
    newWindowRequested_.clear();
    processFailed_.clear();
    downloadStarting_.clear();
    webMessageReceived_.clear();
    contentLoading_.clear();
    webResourceRequested_.clear();
    deferredScripts_.clear();
}

void WebView::raiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    if (closed_) return;
    // The page went with its renderer; the next navigation makes another.
    if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED) {
        show(PageDocument{});
        currentNavigation_ = 0;
        startedNavigation_ = 0;
    }
    const auto arguments = Make<ProcessFailedArgs>(kind);
    processFailed_.raise(this, arguments.Get());
}

void WebView::raiseNewWindowRequested(const std::wstring& uri, int event) {
    if (closed_) return;
    const auto arguments = Make<NewWindowRequestedArgs>(uri);
    newWindowRequested_.raise(this, arguments.Get());
    State().outcomes[event] = arguments->handled() ? 1 : 0;
}

void WebView::raiseDownloadStarting(const std::wstring& uri, int event) {
    if (closed_) return;
    const std::wstring name = uri.substr(uri.find_last_of(L'/') + 1);
    const auto arguments = Make<DownloadStartingArgs>(L"C:\\users\\Public\\Downloads\\" + name);
    downloadStarting_.raise(this, arguments.Get());
    State().outcomes[event] = arguments->cancelled() ? 1 : 0;
}

HRESULT WebView::get_Settings(ICoreWebView2Settings** settings) {
    if (closed_) return kInvalidState;
    return HandOut<ICoreWebView2Settings>(settings_.Get(), settings);
}

HRESULT WebView::get_Source(LPWSTR* uri) {
    if (closed_) return kInvalidState;
    return CopyToTaskMemory(page_->document().address, uri);
}

HRESULT WebView::Navigate(LPCWSTR uri) {
    if (closed_) return kInvalidState;
    if (uri == nullptr) return E_INVALIDARG;
    const std::wstring address(uri);
    State().navigations.push_back(address);
    if (!IsHttp(address) && address != L"about:blank") return E_INVALIDARG;
    const UINT64 id = ++lastNavigationId;
    currentNavigation_ = id;
    std::optional<NavigationOutcome> scripted = std::exchange(State().nextNavigation, std::nullopt);
    ComPtr<WebView> self(this);
    HttpRequest request;
    request.address = address;
    Later([self, id, request, scripted] { self->startNavigation(id, request, scripted); });
    return S_OK;
}

HRESULT WebView::Stop() {
    if (closed_) return kInvalidState;
    currentNavigation_ = 0;
    startedNavigation_ = 0;
    runDeferredScripts();
    return S_OK;
}

void WebView::submitForm(int event) { State().outcomes[event] = !closed_ && page_->clickSubmit() ? 1 : 0; }

void WebView::formSent(const PageForm& form) {
    if (closed_) return;
    // A form of this document, sent: a navigation of the page's own, which
    // starts once the script that sent it has returned.
    HttpRequest request;
    request.address = form.action;
    const std::string encoded = FormUrlEncoded(form.fields, page_->document().codePage);
    if (form.post) {
        request.post = true;
        request.body = encoded;
    } else {
        request.address = request.address.substr(0, request.address.find(L'?')) + L'?' +
                          std::wstring(encoded.begin(), encoded.end());
    }
    const UINT64 id = ++lastNavigationId;
    currentNavigation_ = id;
    ComPtr<WebView> self(this);
    Later([self, id, request] { self->startNavigation(id, request, std::nullopt); });
}

void WebView::raiseWebResourceRequested(const HttpRequest& request) {
    bool named = false;
    for (const auto& [pattern, context] : resourceFilters_) {
        named = named || ((context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL ||
                           context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT) &&
                          MatchesFilter(pattern, request.address));
    }
    if (!named) return;
    HttpHeaders headers;
    if (request.post) headers.emplace_back(L"Content-Type", L"application/x-www-form-urlencoded");
    const auto resource =
        Make<WebResourceRequest>(request.address, request.post ? L"POST" : L"GET", std::move(headers),
                                 request.post ? &request.body : nullptr);
    const auto arguments =
        Make<WebResourceRequestedArgs>(resource, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT);
    webResourceRequested_.raise(this, arguments.Get());
}

void WebView::runPageScript(const std::wstring& script, int event) {
    State().outcomes[event] = !closed_ && SUCCEEDED(page_->run(script).result) ? 1 : 0;
}

void WebView::startNavigation(UINT64 id, const HttpRequest& request,
                              const std::optional<NavigationOutcome>& scripted) {
    if (closed_) return;
    const std::wstring& uri = request.address;
    const auto arguments = Make<NavigationStartingArgs>(uri, id);
    navigationStarting_.raise(this, arguments.Get());
    if (closed_) return;
    if (arguments->cancelled() || id != currentNavigation_) {
        if (id == currentNavigation_) currentNavigation_ = 0;
        completeNavigation(id, kCancelled);
        return;
    }
    startedNavigation_ = id;
    // The request itself, as the network is asked for it.
    raiseWebResourceRequested(request);
    if (closed_) return;
    if (!IsHttp(uri)) {
        FetchResult blank;
        blank.httpStatusCode = 200;
        blank.finalAddress = uri;
        finishNavigation(id, blank, scripted);
        return;
    }
    ComPtr<WebView> self(this);
    FetchLater(request, [self, id, scripted](const FetchResult& result) {
        self->finishNavigation(id, result, scripted);
    });
}

void WebView::finishNavigation(UINT64 id, const FetchResult& result,
                               const std::optional<NavigationOutcome>& scripted) {
    if (closed_) return;
    if (id != currentNavigation_) {
        if (id == startedNavigation_) startedNavigation_ = 0;
        completeNavigation(id, kCancelled);
        runDeferredScripts();
        return;
    }
    currentNavigation_ = 0;
    startedNavigation_ = 0;
    const NavigationOutcome outcome = scripted.value_or(OutcomeOf(result));
    // A load that brought a document shows it, also one stopped part way.
    if (result.httpStatusCode > 0 && outcome.httpStatusCode > 0)
        show(DocumentFromResponse(result.finalAddress, result.contentType, result.body), id);
    if (closed_) return;
    completeNavigation(id, outcome);
    runDeferredScripts();
}

void WebView::completeNavigation(UINT64 id, const NavigationOutcome& outcome) {
    const auto arguments = Make<NavigationCompletedArgs>(outcome, id);
    ++State().record.navigationsCompleted;
    navigationCompleted_.raise(this, arguments.Get());
}

HRESULT WebView::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) {
    if (closed_) return kInvalidState;
    if (script == nullptr) return E_INVALIDARG;
    ++State().record.scriptCalls;
    KeepHandedHandler(handler);
    ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> done(handler);
    // Once a navigation has started, in its new document as it loads.
    if (startedNavigation_ != 0) {
        deferredScripts_.emplace_back(script, done);
        return S_OK;
    }
    ComPtr<WebView> self(this);
    Later([self, done, script = std::wstring(script)] {
        if (!self->closed_) self->runScript(script, done);
    });
    return S_OK;
}

HRESULT WebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
    if (closed_) return kInvalidState;
    if (script == nullptr) return E_INVALIDARG;
    // From the next document on, as in WebView2.
    const std::wstring id = std::to_wstring(++lastDocumentScript_);
    documentScripts_.emplace_back(id, script);
    KeepHandedHandler(handler);
    ComPtr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler> done(handler);
    if (done) Later([done, id] { done->Invoke(S_OK, id.c_str()); });
    return S_OK;
}

HRESULT WebView::RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) {
    if (closed_) return kInvalidState;
    if (id == nullptr) return E_INVALIDARG;
    std::erase_if(documentScripts_, [id](const auto& entry) { return entry.first == id; });
    return S_OK;
}

HRESULT WebView::add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                        EventRegistrationToken* token) {
    return closed_ ? kInvalidState : webMessageReceived_.add(handler, token);
}
HRESULT WebView::remove_WebMessageReceived(EventRegistrationToken token) {
    return closed_ ? kInvalidState : webMessageReceived_.remove(token);
}

HRESULT WebView::add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                        EventRegistrationToken* token) {
    return closed_ ? kInvalidState : navigationStarting_.add(handler, token);
}
HRESULT WebView::remove_NavigationStarting(EventRegistrationToken token) {
    return closed_ ? kInvalidState : navigationStarting_.remove(token);
}
HRESULT WebView::add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                         EventRegistrationToken* token) {
    return closed_ ? kInvalidState : navigationCompleted_.add(handler, token);
}
HRESULT WebView::remove_NavigationCompleted(EventRegistrationToken token) {
    return closed_ ? kInvalidState : navigationCompleted_.remove(token);
}
HRESULT WebView::add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                        EventRegistrationToken* token) {
    return closed_ ? kInvalidState : newWindowRequested_.add(handler, token);
}
HRESULT WebView::remove_NewWindowRequested(EventRegistrationToken token) {
    return closed_ ? kInvalidState : newWindowRequested_.remove(token);
}
HRESULT WebView::add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                   EventRegistrationToken* token) {
    return closed_ ? kInvalidState : processFailed_.add(handler, token);
}
HRESULT WebView::remove_ProcessFailed(EventRegistrationToken token) {
    return closed_ ? kInvalidState : processFailed_.remove(token);
}
HRESULT WebView::add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* handler,
                                      EventRegistrationToken* token) {
    return closed_ ? kInvalidState : downloadStarting_.add(handler, token);
}
HRESULT WebView::remove_DownloadStarting(EventRegistrationToken token) {
    return closed_ ? kInvalidState : downloadStarting_.remove(token);
}

HRESULT WebView::add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler,
                                    EventRegistrationToken* token) {
    return closed_ ? kInvalidState : contentLoading_.add(handler, token);
}
HRESULT WebView::remove_ContentLoading(EventRegistrationToken token) {
    return closed_ ? kInvalidState : contentLoading_.remove(token);
}

HRESULT WebView::AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    if (closed_) return kInvalidState;
    if (uri == nullptr) return E_INVALIDARG;
    resourceFilters_.emplace_back(uri, context);
    return S_OK;
}
HRESULT WebView::RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    if (closed_) return kInvalidState;
    if (uri == nullptr) return E_INVALIDARG;
    const auto found =
        std::find(resourceFilters_.begin(), resourceFilters_.end(), std::pair(std::wstring(uri), context));
    // As WebView2: a filter that was never added cannot be removed.
    if (found == resourceFilters_.end()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    resourceFilters_.erase(found);
    return S_OK;
}
HRESULT WebView::add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                          EventRegistrationToken* token) {
    return closed_ ? kInvalidState : webResourceRequested_.add(handler, token);
}
HRESULT WebView::remove_WebResourceRequested(EventRegistrationToken token) {
    return closed_ ? kInvalidState : webResourceRequested_.remove(token);
}

}  // namespace korvex::standin
