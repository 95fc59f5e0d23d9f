// A web view (ICoreWebView2 up to ICoreWebView2_4): navigation through the
// test's local web server, scripts run against the document it shows, and
// the events the program handles. Made by its controller, closed with it.
#pragma once

#include <string>

#include "ComObject.h"
#include "EventHandlers.h"
#include "PageDocument.h"
#include "Settings.h"
#include "StandInState.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

struct FetchResult;

class WebView final : public ComObject<ICoreWebView2_4Stubs> {
public:
    WebView();

    const PageDocument& document() const { return document_; }

    // Its controller closed: every call fails from now on and no event
    // comes any more.
    void close();
    // Raises the events the tests ask for; `event` receives the outcome.
    void raiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
    void raiseNewWindowRequested(const std::wstring& uri, int event);
    void raiseDownloadStarting(const std::wstring& uri, int event);

    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override;
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override;
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script,
                                            ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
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

private:
    void startNavigation(UINT64 id, const std::wstring& uri,
                         const std::optional<NavigationOutcome>& scripted);
    void finishNavigation(UINT64 id, const FetchResult& result,
                          const std::optional<NavigationOutcome>& scripted);
    void completeNavigation(UINT64 id, const NavigationOutcome& outcome);

    bool closed_ = false;
    ComPtr<Settings> settings_;
    PageDocument document_;
    // The navigation under way; an earlier one that ends meanwhile is
    // reported as cancelled and shows nothing.
    UINT64 currentNavigation_ = 0;
    EventHandlers<ICoreWebView2NavigationStartingEventHandler> navigationStarting_;
    EventHandlers<ICoreWebView2NavigationCompletedEventHandler> navigationCompleted_;
    EventHandlers<ICoreWebView2NewWindowRequestedEventHandler> newWindowRequested_;
    EventHandlers<ICoreWebView2ProcessFailedEventHandler> processFailed_;
    EventHandlers<ICoreWebView2DownloadStartingEventHandler> downloadStarting_;
};

}  // namespace korvex::standin
