#include "HttpFetch.h"

#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <thread>
#include <utility>

#include "MessageLoopQueue.h"

namespace korvex::standin {

namespace {

struct HandleCloser {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

COREWEBVIEW2_WEB_ERROR_STATUS ErrorStatus(DWORD error) {
    switch (error) {
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT;
        case ERROR_WINHTTP_TIMEOUT:
            return COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT;
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED;
        case ERROR_WINHTTP_CONNECTION_ERROR:
            return COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET;
        default:
            return COREWEBVIEW2_WEB_ERROR_STATUS_UNEXPECTED_ERROR;
    }
}

std::wstring QueryText(HINTERNET request, DWORD what) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
        return {};
    text.resize(size / sizeof(wchar_t));
    return text;
}

FetchResult Fetch(const HttpRequest& sent) {
    const std::wstring& address = sent.address;
    FetchResult result;
    result.finalAddress = address;
    auto fail = [&result] {
        result.error = ErrorStatus(GetLastError());
        return result;
    };
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(address.c_str(), 0, 0, &parts)) return fail();
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    // Only the test's own server is ever asked: no proxy.
    const Handle session(WinHttpOpen(L"Korvex-WebView2-StandIn", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return fail();
    WinHttpSetTimeouts(session.get(), 10000, 10000, 10000, 10000);
    const Handle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
    if (!connection) return fail();
    const Handle request(WinHttpOpenRequest(
        connection.get(), sent.post ? L"POST" : L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
        WINHTTP_DEFAULT_ACCEPT_TYPES, parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (!request) return fail();
    const wchar_t* headers = sent.post ? L"Content-Type: application/x-www-form-urlencoded\r\n" : nullptr;
    const auto bodySize = static_cast<DWORD>(sent.body.size());
    if (!WinHttpSendRequest(request.get(), headers, headers ? static_cast<DWORD>(-1L) : 0,
                            bodySize > 0 ? const_cast<char*>(sent.body.data()) : WINHTTP_NO_REQUEST_DATA,
                            bodySize, bodySize, 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr))
        return fail();

    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return fail();
    result.contentType = QueryText(request.get(), WINHTTP_QUERY_CONTENT_TYPE);
    for (;;) {
        char buffer[8192];
        DWORD read = 0;
        if (!WinHttpReadData(request.get(), buffer, sizeof(buffer), &read)) return fail();
        if (read == 0) break;
        result.body.append(buffer, read);
    }
    DWORD urlSize = 0;
    WinHttpQueryOption(request.get(), WINHTTP_OPTION_URL, nullptr, &urlSize);
    if (urlSize > 0) {
        std::wstring finalAddress(urlSize / sizeof(wchar_t), L'\0');
        if (WinHttpQueryOption(request.get(), WINHTTP_OPTION_URL, finalAddress.data(), &urlSize)) {
            finalAddress.resize(wcsnlen(finalAddress.c_str(), finalAddress.size()));
            result.finalAddress = finalAddress;
        }
    }
    result.httpStatusCode = static_cast<int>(status);
    return result;
}

}  // namespace

void FetchLater(const HttpRequest& request, std::function<void(const FetchResult&)> done) {
    std::thread([request, done = std::move(done)]() mutable {
        FetchResult result = Fetch(request);
        // `done` holds the program's objects: it moves to the GUI thread,
        // where their last reference may be released.
        Later([done = std::move(done), result = std::move(result)] { done(result); });
    }).detach();
}

}  // namespace korvex::standin
