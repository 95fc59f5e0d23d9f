#include "PageDocument.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "CodePageText.h"

namespace korvex::standin {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// The charset named after "charset=" in `text`, in lower case.
std::string CharsetIn(const std::string& text) {
    const std::size_t at = Lower(text).find("charset=");
    if (at == std::string::npos) return {};
    std::size_t begin = at + 8;
    while (begin < text.size() && (text[begin] == '"' || text[begin] == '\'')) ++begin;
    std::size_t end = begin;
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-' || text[end] == '_'))
        ++end;
    return Lower(text.substr(begin, end - begin));
}

UINT CodePageOf(const std::string& charset) {
    if (charset == "shift_jis" || charset == "shift-jis" || charset == "sjis" || charset == "windows-31j" ||
        charset == "cp932" || charset == "x-sjis")
        return 932;
    if (charset == "euc-jp") return 20932;
    if (charset == "iso-8859-1" || charset == "windows-1252" || charset == "us-ascii") return 1252;
    return CP_UTF8;
}

std::size_t FindNoCase(const std::wstring& text, const std::wstring& lowerNeedle, std::size_t from = 0) {
    auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())),
                             text.end(), lowerNeedle.begin(), lowerNeedle.end(),
                             [](wchar_t a, wchar_t b) { return std::towlower(a) == b; });
    return found == text.end() ? std::wstring::npos : static_cast<std::size_t>(found - text.begin());
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f'; }

std::wstring LowerWide(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    }
    return text;
}

// The text of each <script> without a src, in order.
std::vector<std::wstring> InlineScripts(const std::wstring& text) {
    std::vector<std::wstring> scripts;
    for (std::size_t open = FindNoCase(text, L"<script"); open != std::wstring::npos;
         open = FindNoCase(text, L"<script", open + 1)) {
        const std::size_t tagEnd = text.find(L'>', open);
        if (tagEnd == std::wstring::npos) break;
        const std::size_t close = FindNoCase(text, L"</script", tagEnd);
        const std::wstring tag = LowerWide(text.substr(open, tagEnd - open));
        if (tag.find(L" src") == std::wstring::npos)
            scripts.push_back(
                text.substr(tagEnd + 1, close == std::wstring::npos ? close : close - tagEnd - 1));
        if (close == std::wstring::npos) break;
        open = close;
    }
    return scripts;
}

}  // namespace

PageDocument DocumentFromResponse(const std::wstring& address, const std::wstring& contentType,
                                  const std::string& bytes) {
    std::string charset = CharsetIn(std::string(contentType.begin(), contentType.end()));
    if (charset.empty()) {
        const std::size_t body = Lower(bytes).find("<body");
        charset = CharsetIn(bytes.substr(0, body));
    }
    PageDocument document;
    document.address = address;
    document.codePage = CodePageOf(charset);
    const std::wstring text = Decoded(bytes, document.codePage);
    document.scripts = InlineScripts(text);
    const std::size_t bodyTag = FindNoCase(text, L"<body");
    const std::size_t bodyStart = bodyTag == std::wstring::npos ? bodyTag : text.find(L'>', bodyTag);
    if (bodyStart == std::wstring::npos) {
        document.body = SerialisedLikeABrowser(text);
        return document;
    }
    const std::size_t bodyEnd = FindNoCase(text, L"</body>", bodyStart);
    document.body = SerialisedLikeABrowser(text.substr(
        bodyStart + 1, bodyEnd == std::wstring::npos ? std::wstring::npos : bodyEnd - bodyStart - 1));
    return document;
}

std::wstring SerialisedLikeABrowser(const std::wstring& html) {
    std::wstring out;
    out.reserve(html.size() + html.size() / 8);
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t open = html.find(L'<', at);
        if (open == std::wstring::npos || open + 1 >= html.size()) break;
        const bool endTag = html[open + 1] == L'/';
        const std::size_t nameStart = open + (endTag ? 2 : 1);
        if (nameStart >= html.size() || !IsAsciiLetter(html[nameStart])) {
            // Text, a comment or a declaration: as it is.
            out.append(html, at, nameStart - at);
            at = nameStart;
            continue;
        }
        out.append(html, at, open - at);
        std::size_t cursor = nameStart;
        while (cursor < html.size() && !IsSpace(html[cursor]) && html[cursor] != L'/' && html[cursor] != L'>')
            ++cursor;
        out += endTag ? L"</" : L"<";
        out += LowerWide(html.substr(nameStart, cursor - nameStart));
        // The attributes, until the tag's ">".
        for (;;) {
            while (cursor < html.size() && (IsSpace(html[cursor]) || html[cursor] == L'/')) ++cursor;
            if (cursor >= html.size() || html[cursor] == L'>') break;
            const std::size_t attributeStart = cursor;
            while (cursor < html.size() && !IsSpace(html[cursor]) && html[cursor] != L'/' &&
                   html[cursor] != L'>' && html[cursor] != L'=')
                ++cursor;
            if (cursor == attributeStart) ++cursor;  // a stray "=" stands as a name of its own
            const std::wstring name = LowerWide(html.substr(attributeStart, cursor - attributeStart));
            std::wstring value;
            std::size_t look = cursor;
            while (look < html.size() && IsSpace(html[look])) ++look;
            if (look < html.size() && html[look] == L'=') {
                cursor = look + 1;
                while (cursor < html.size() && IsSpace(html[cursor])) ++cursor;
                if (cursor < html.size() && (html[cursor] == L'"' || html[cursor] == L'\'')) {
                    const wchar_t quote = html[cursor];
                    const std::size_t close = html.find(quote, cursor + 1);
                    const std::size_t valueEnd = close == std::wstring::npos ? html.size() : close;
                    value = html.substr(cursor + 1, valueEnd - cursor - 1);
                    cursor = close == std::wstring::npos ? html.size() : close + 1;
                } else {
                    const std::size_t valueStart = cursor;
                    while (cursor < html.size() && !IsSpace(html[cursor]) && html[cursor] != L'>') ++cursor;
                    value = html.substr(valueStart, cursor - valueStart);
                }
            }
            if (endTag) continue;  // an end tag's attributes are dropped
            std::wstring quoted;
            for (const wchar_t c : value) quoted += c == L'"' ? std::wstring(L"&quot;") : std::wstring(1, c);
            out += L' ' + name + L"=\"" + quoted + L'"';
        }
        out += L'>';
        at = cursor < html.size() ? cursor + 1 : cursor;
    }
    if (at < html.size()) out.append(html, at, std::wstring::npos);
    return out;
}

}  // namespace korvex::standin
