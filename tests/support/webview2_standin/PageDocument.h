// The document a web view shows, as far as the program's scripts reach it:
// its address and its body's HTML. The body is kept the way a browser
// serialises it where the program relies on that: tag and attribute names in
// lower case, every attribute value in double quotes (name=Call comes back
// as name="Call", a bare attribute as selected="").
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace korvex::standin {

struct PageDocument {
    std::wstring address = L"about:blank";
    std::wstring body;
    UINT codePage = CP_UTF8;  // the page's encoding, which its forms are sent in
    // The page's own inline scripts, in document order (head and body):
    // they run as the document loads.
    std::vector<std::wstring> scripts;
};

// The document of a fetched page: the text between <body ...> and </body>
// (or the whole text without them) and its inline scripts, decoded by the
// charset of the
// Content-Type or of the page's own meta tag (UTF-8 without either).
PageDocument DocumentFromResponse(const std::wstring& address, const std::wstring& contentType,
                                  const std::string& bytes);

// `html` with its start and end tags written as a browser serialises them.
std::wstring SerialisedLikeABrowser(const std::wstring& html);

}  // namespace korvex::standin
