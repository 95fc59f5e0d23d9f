// A web view (ICoreWebView2 up to ICoreWebView2_4): navigation through the
// test's local web server, each document with a script world of its own (in
// which the scripts added on document creation run first, then the page's
// own as it loads), the form of the document sent as a click on its button
// sends it, web messages from its scripts, and the events the program
// handles, WebResourceRequested among them for the requests its filters
// name. A script asked for once a navigation has started runs in the new
// document, as it loads (after ContentLoading), as WebView2 documents it.
// Made by its controller, closed with it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ComObject.h"
#include "EventHandlers.h"
#include "PageContext.h"
#include "PageDocument.h"
#include "Settings.h"
#include "StandInState.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

struct FetchResult;
struct HttpRequest;

class WebView final : public ComObject<ICoreWebView2_4Stubs> {
public:
    WebView();

    const PageDocument& document() const { return page_->document(); }

    // Its controller closed: every call fails from now on and no event
    // comes any more.
    void close();
    // Raises the events the tests ask for; `event` receives the outcome.
    void raiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
    void raiseNewWindowRequested(const std::wstring& uri, int event);
    void raiseDownloadStarting(const std::wstring& uri, int event);
    // A click on the submit button of the shown document's form: a trusted
    // submit event through its phases, then (unless a listener prevented
    // it) the form sent with its elements' current values and its answer
    // shown. Outcome 1 when the form went out.
    void submitForm(int event);
    // A script of the page's own in the shown document. Outcome 1 when it
    // ran without throwing.
    void runPageScript(const std::wstring& script, int event);

    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override;
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override;
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script,
                                            ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override;
    HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                     EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                     EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                                      EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                                     EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                                EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* handler,
                                                   EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_DownloadStarting(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler,
                                                 EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE
    AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
    HRESULT STDMETHODCALLTYPE
    RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
    HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                       EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken token) override;

private:
    void startNavigation(UINT64 id, const HttpRequest& request,
                         const std::optional<NavigationOutcome>& scripted);
    void finishNavigation(UINT64 id, const FetchResult& result,
                          const std::optional<NavigationOutcome>& scripted);
    void completeNavigation(UINT64 id, const NavigationOutcome& outcome);
    // A new document shown: a new script world; for a navigation's
    // document, ContentLoading, the document-creation scripts, the scripts
    // asked for during the navigation, then the page's own.
    void show(PageDocument document, UINT64 navigationId = 0);
    // postMessage in the shown document: WebMessageReceived, later.
    void messagePosted(const WebMessage& message);
    // The shown document's form sent: a navigation of the page's own.
    void formSent(const PageForm& form);
    // WebResourceRequested for a request of a document, when a filter
    // names it.
    void raiseWebResourceRequested(const HttpRequest& request);
    // ExecuteScript's script run in the shown document, its handler told.
    void runScript(const std::wstring& script,
                   const ComPtr<ICoreWebView2ExecuteScriptCompletedHandler>& done);
    // The scripts asked for during a navigation that brought no document:
    // run in the one still shown.
    void runDeferredScripts();

    bool closed_ = false;
    ComPtr<Settings> settings_;
    std::unique_ptr<PageContext> page_;
    std::vector<std::pair<std::wstring, std::wstring>> documentScripts_;  // id, script
    int lastDocumentScript_ = 0;
    // The navigation under way; an earlier one that ends meanwhile is
    // reported as cancelled and shows nothing.
    UINT64 currentNavigation_ = 0;
    // The navigation past its NavigationStarting, until its document is
    // shown or it ends without one; and the scripts asked for meanwhile.
    UINT64 startedNavigation_ = 0;
    std::vector<std::pair<std::wstring, ComPtr<ICoreWebView2ExecuteScriptCompletedHandler>>> deferredScripts_;
    std::vector<std::pair<std::wstring, COREWEBVIEW2_WEB_RESOURCE_CONTEXT>> resourceFilters_;
    EventHandlers<ICoreWebView2NavigationStartingEventHandler> navigationStarting_;
    EventHandlers<ICoreWebView2NavigationCompletedEventHandler> navigationCompleted_;
    EventHandlers<ICoreWebView2NewWindowRequestedEventHandler> newWindowRequested_;
    EventHandlers<ICoreWebView2ProcessFailedEventHandler> processFailed_;
    EventHandlers<ICoreWebView2DownloadStartingEventHandler> downloadStarting_;
    EventHandlers<ICoreWebView2WebMessageReceivedEventHandler> webMessageReceived_;
    EventHandlers<ICoreWebView2ContentLoadingEventHandler> contentLoading_;
    EventHandlers<ICoreWebView2WebResourceRequestedEventHandler> webResourceRequested_;
};

}  // namespace korvex::standin
