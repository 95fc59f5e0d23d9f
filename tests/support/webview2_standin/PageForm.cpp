#include "PageForm.h"

#include <shlwapi.h>

#include <cwctype>
#include <map>

#include "CodePageText.h"

namespace korvex::standin {

namespace {

// A start or end tag of the serialised body: lower-case names, every value
// in double quotes.
struct Tag {
    std::wstring name;
    bool end = false;
    std::map<std::wstring, std::wstring> attributes;
    std::size_t after = 0;  // where the text after the tag starts
};

std::wstring DecodeEntities(const std::wstring& text) {
    static const std::map<std::wstring, wchar_t> kNamed = {
        {L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''}, {L"nbsp", L'\xA0'}};
    std::wstring out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t semicolon = text[at] == L'&' ? text.find(L';', at) : std::wstring::npos;
        if (semicolon == std::wstring::npos || semicolon - at > 10) {
            out += text[at];
            continue;
        }
        const std::wstring name = text.substr(at + 1, semicolon - at - 1);
        if (name.size() > 1 && name[0] == L'#') {
            const bool hex = name[1] == L'x' || name[1] == L'X';
            out += static_cast<wchar_t>(std::wcstoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
        } else if (const auto named = kNamed.find(name); named != kNamed.end()) {
            out += named->second;
        } else {
            out.append(text, at, semicolon - at + 1);
        }
        at = semicolon;
    }
    return out;
}

// The tag that starts at `open` (a "<").
std::optional<Tag> TagAt(const std::wstring& body, std::size_t open) {
    Tag tag;
    std::size_t at = open + 1;
    if (at < body.size() && body[at] == L'/') {
        tag.end = true;
        ++at;
    }
    const std::size_t nameEnd = body.find_first_of(L" >", at);
    if (nameEnd == std::wstring::npos || nameEnd == at) return std::nullopt;
    tag.name = body.substr(at, nameEnd - at);
    at = nameEnd;
    while (at < body.size() && body[at] != L'>') {
        if (body[at] == L' ') {
            ++at;
            continue;
        }
        const std::size_t equals = body.find(L"=\"", at);
        if (equals == std::wstring::npos) return std::nullopt;
        const std::size_t close = body.find(L'"', equals + 2);
        if (close == std::wstring::npos) return std::nullopt;
        tag.attributes[body.substr(at, equals - at)] =
            DecodeEntities(body.substr(equals + 2, close - equals - 2));
        at = close + 1;
    }
    tag.after = at + 1;
    return tag;
}

std::wstring TextAfter(const std::wstring& body, const Tag& tag) {
    const std::size_t next = body.find(L'<', tag.after);
    return DecodeEntities(body.substr(tag.after, next == std::wstring::npos ? next : next - tag.after));
}

// An option's text as its value: white space collapsed and trimmed.
std::wstring OptionText(const std::wstring& text) {
    std::wstring out;
    for (const wchar_t c : text) {
        if (std::iswspace(c)) {
            if (!out.empty() && out.back() != L' ') out += L' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == L' ') out.pop_back();
    return out;
}

std::wstring Attribute(const Tag& tag, const wchar_t* name) {
    const auto found = tag.attributes.find(name);
    return found == tag.attributes.end() ? std::wstring() : found->second;
}
bool Has(const Tag& tag, const wchar_t* name) { return tag.attributes.count(name) != 0; }

std::wstring Resolved(const std::wstring& base, const std::wstring& relative) {
    if (relative.empty()) return base;
    wchar_t combined[4096];
    DWORD size = 4096;
    if (FAILED(UrlCombineW(base.c_str(), relative.c_str(), combined, &size, 0))) return relative;
    return std::wstring(combined, size);
}

// A list being read: its name and the option chosen so far.
struct OpenList {
    std::wstring name;
    std::optional<std::wstring> first;
    std::optional<std::wstring> selected;
};

}  // namespace

std::optional<PageForm> FirstFormOf(const PageDocument& document) {
    const std::wstring& body = document.body;
    std::optional<PageForm> form;
    std::optional<OpenList> list;
    bool submitterTaken = false;
    for (std::size_t open = body.find(L'<'); open != std::wstring::npos; open = body.find(L'<', open + 1)) {
        const std::optional<Tag> tag = TagAt(body, open);
        if (!tag) continue;
        if (!form) {
            if (tag->name == L"form" && !tag->end) {
                form.emplace();
                form->action = Resolved(document.address, Attribute(*tag, L"action"));
                std::wstring method = Attribute(*tag, L"method");
                for (wchar_t& c : method) c = static_cast<wchar_t>(std::towlower(c));
                form->post = method == L"post";
            }
            continue;
        }
        if (tag->name == L"form" && tag->end) break;
        if (tag->end) {
            if (tag->name == L"select" && list) {
                if (const auto chosen = list->selected ? list->selected : list->first)
                    form->fields.push_back({list->name, *chosen});
                list.reset();
            }
            continue;
        }
        const std::wstring name = Attribute(*tag, L"name");
        if (Has(*tag, L"disabled")) continue;
        if (tag->name == L"input" && !name.empty()) {
            std::wstring type = Attribute(*tag, L"type");
            for (wchar_t& c : type) c = static_cast<wchar_t>(std::towlower(c));
            if (type == L"submit") {
                // The button clicked is the form's first.
                if (!submitterTaken) form->fields.push_back({name, Attribute(*tag, L"value")});
                submitterTaken = true;
            } else if (type == L"checkbox" || type == L"radio") {
                if (Has(*tag, L"checked"))
                    form->fields.push_back({name, Has(*tag, L"value") ? Attribute(*tag, L"value") : L"on"});
            } else if (type != L"button" && type != L"reset" && type != L"image" && type != L"file") {
                form->fields.push_back({name, Attribute(*tag, L"value")});
            }
        } else if (tag->name == L"input" && Attribute(*tag, L"type") == L"submit") {
            submitterTaken = true;
        } else if (tag->name == L"select") {
            list = OpenList{name, std::nullopt, std::nullopt};
        } else if (tag->name == L"option" && list) {
            const std::wstring value =
                Has(*tag, L"value") ? Attribute(*tag, L"value") : OptionText(TextAfter(body, *tag));
            if (!list->first) list->first = value;
            if (Has(*tag, L"selected")) list->selected = value;
        } else if (tag->name == L"textarea" && !name.empty()) {
            form->fields.push_back({name, TextAfter(body, *tag)});
        }
    }
    return form;
}

std::string FormUrlEncoded(const std::vector<FormField>& fields, UINT codePage) {
    auto encode = [codePage](const std::wstring& text, std::string& out) {
        const std::string bytes = Encoded(text, codePage);
        static const char kHex[] = "0123456789ABCDEF";
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                (byte >= 'a' && byte <= 'z') || byte == '*' || byte == '-' || byte == '.' || byte == '_') {
                out += c;
            } else if (byte == ' ') {
                out += '+';
            } else {
                out += '%';
                out += kHex[byte >> 4];
                out += kHex[byte & 15];
            }
        }
    };
    std::string out;
    for (const FormField& field : fields) {
        if (!out.empty()) out += '&';
        encode(field.name, out);
        out += '=';
        encode(field.value, out);
    }
    return out;
}

}  // namespace korvex::standin
