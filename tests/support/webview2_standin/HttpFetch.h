// One request to an http address with WinHTTP (a GET, or a form's POST), on
// a thread of its own (the test's web server answers from the GUI thread's
// event loop, which must not wait for it).
#pragma once

#include <functional>
#include <string>

#include "WebView2.h"

namespace korvex::standin {

struct FetchResult {
    int httpStatusCode = 0;  // 0 when no answer came
    COREWEBVIEW2_WEB_ERROR_STATUS error = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
    std::wstring finalAddress;  // after redirects
    std::wstring contentType;
    std::string body;
};

struct HttpRequest {
    std::wstring address;
    bool post = false;
    std::string body;  // a POST's, application/x-www-form-urlencoded
};

// Sends `request`, then runs `done` with the result on the message loop's
// thread (MessageLoopQueue.h).
void FetchLater(const HttpRequest& request, std::function<void(const FetchResult&)> done);

}  // namespace korvex::standin
