#include "posting/HtmlTagReader.h"

#include <algorithm>

#include "posting/HtmlOpenElements.h"
#include "text/Cp932.h"

namespace korvex::posting {

namespace {

using korvex::text::EqualsIgnoreAsciiCase;

// The tokenizer's white space (a CR counts too: the parser turns it into LF).
bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Elements whose contents are text up to their own end tag.
constexpr std::string_view kTextElements[] = {"script",   "style",    "xmp",      "iframe", "noembed",
                                              "noframes", "noscript", "textarea", "title"};

bool IsTextElement(std::string_view name) {
    for (std::string_view element : kTextElements) {
        if (EqualsIgnoreAsciiCase(name, element)) return true;
    }
    return false;
}

class TagTokenizer {
public:
    // `markupOnly` reads every "<" as the tokenizer does in markup: no text
    // element, no CDATA section, no open elements.
    TagTokenizer(std::string_view page, const std::function<void(const HtmlStartTag&)>& visit,
                 bool markupOnly)
        : page_(page), visit_(visit), markupOnly_(markupOnly) {}

    void Run() {
        while (pos_ < page_.size()) {
            const std::size_t open = page_.find('<', pos_);
            if (open == std::string_view::npos) return;
            pos_ = open + 1;
            if (pos_ >= page_.size()) return;
            const char next = page_[pos_];
            if (next == '!') {
                if (!markupOnly_ && openElements_.CurrentIsForeign() &&
                    page_.substr(pos_ + 1, 7) == "[CDATA[") {
                    SkipCdataSection();
                } else {
                    SkipDeclaration();
                }
            } else if (next == '?') {
                SkipPast('>');
            } else if (next == '/') {
                ++pos_;
                if (pos_ < page_.size() && IsAsciiLetter(page_[pos_])) {
                    const HtmlStartTag endTag = ReadTag();  // read to find its end, never visited
                    if (!markupOnly_) openElements_.EndTag(endTag.name);
                } else if (pos_ < page_.size() && page_[pos_] == '>') {
                    ++pos_;  // "</>" is nothing
                } else {
                    SkipPast('>');
                }
            } else if (IsAsciiLetter(next)) {
                const HtmlStartTag tag = ReadTag();
                visit_(tag);
                if (markupOnly_) continue;
                const bool htmlElement = openElements_.StartTag(tag);
                seenForeignContent_ = seenForeignContent_ || openElements_.InForeignContent();
                if (!htmlElement) continue;  // an SVG or MathML element holds markup
                const std::size_t textBegin = pos_;
                if (IsTextElement(tag.name)) SkipToEndTag(tag.name);
                if (EqualsIgnoreAsciiCase(tag.name, "plaintext")) pos_ = page_.size();  // the rest is text
                ReadAsMarkupToo(textBegin, pos_);
            }
            // Any other "<" is text.
        }
    }

private:
    // Once a page has had foreign content, the open elements are a model
    // that may be wrong where the parser has more rules than it follows:
    // text it skipped is then read as markup too, so that a password input
    // the browser may have made there is still visited.
    void ReadAsMarkupToo(std::size_t begin, std::size_t end) {
        if (seenForeignContent_ && end > begin)
            TagTokenizer(page_.substr(begin, end - begin), visit_, true).Run();
    }

    // After "<" at "![CDATA[": text up to "]]>" (or the end of the page).
    void SkipCdataSection() {
        const std::size_t begin = pos_ + 8;
        const std::size_t end = std::min(page_.find("]]>", begin), page_.size());
        ReadAsMarkupToo(begin, end);
        pos_ = std::min(end + 3, page_.size());
    }

    void SkipPast(char c) {
        const std::size_t at = page_.find(c, pos_);
        pos_ = at == std::string_view::npos ? page_.size() : at + 1;
    }

    // After "<!": a comment "<!--...-->" ("<!-->" and "<!--->" are whole
    // ones), or a declaration up to the next ">".
    void SkipDeclaration() {
        ++pos_;
        if (page_.substr(pos_, 2) != "--") {
            SkipPast('>');
            return;
        }
        pos_ += 2;
        if (page_.substr(pos_, 1) == ">" || page_.substr(pos_, 2) == "->") {
            pos_ = page_.find('>', pos_) + 1;
            return;
        }
        for (std::size_t at = pos_; at < page_.size(); ++at) {
            if (page_.substr(at, 3) == "-->" || page_.substr(at, 4) == "--!>") {
                pos_ = page_.find('>', at) + 1;
                return;
            }
        }
        pos_ = page_.size();
    }

    // Moves to the "<" of the first "</name" followed by white space, "/" or
    // ">", or to the end of the page.
    void SkipToEndTag(std::string_view name) {
        for (std::size_t at = page_.find("</", pos_); at != std::string_view::npos;
             at = page_.find("</", at + 2)) {
            const std::size_t after = at + 2 + name.size();
            if (after > page_.size() || !EqualsIgnoreAsciiCase(page_.substr(at + 2, name.size()), name))
                continue;
            if (after == page_.size() || IsHtmlSpace(page_[after]) || page_[after] == '/' ||
                page_[after] == '>') {
                pos_ = at;
                return;
            }
        }
        pos_ = page_.size();
    }

    std::string_view TakeWhile(bool (*keep)(char)) {
        const std::size_t begin = pos_;
        while (pos_ < page_.size() && keep(page_[pos_])) ++pos_;
        return page_.substr(begin, pos_ - begin);
    }

    void SkipSpaces() {
        while (pos_ < page_.size() && IsHtmlSpace(page_[pos_])) ++pos_;
    }

    // From the tag name's first byte to just past the tag's ">" (or the end
    // of the page).
    HtmlStartTag ReadTag() {
        HtmlStartTag tag;
        tag.name = TakeWhile([](char c) { return !IsHtmlSpace(c) && c != '/' && c != '>'; });
        for (;;) {
            // Before an attribute name: white space and "/" go; a "/" right
            // before the ">" makes the tag self-closing.
            bool slash = false;
            while (pos_ < page_.size() && (IsHtmlSpace(page_[pos_]) || page_[pos_] == '/'))
                slash = page_[pos_++] == '/';
            if (pos_ >= page_.size()) return tag;
            if (page_[pos_] == '>') {
                ++pos_;
                tag.selfClosing = slash;
                return tag;
            }
            HtmlAttribute attribute;
            // A name may begin with "=" and may hold quotes and "<".
            const std::size_t nameBegin = pos_++;
            while (pos_ < page_.size() && !IsHtmlSpace(page_[pos_]) && page_[pos_] != '/' &&
                   page_[pos_] != '>' && page_[pos_] != '=') {
                ++pos_;
            }
            attribute.name = page_.substr(nameBegin, pos_ - nameBegin);
            SkipSpaces();
            if (pos_ < page_.size() && page_[pos_] == '=') {
                ++pos_;
                SkipSpaces();
                attribute.value = ReadValue();
            }
            tag.attributes.push_back(attribute);
        }
    }

    // At the first byte of a value: quoted ("..." or '...') or bare.
    std::string_view ReadValue() {
        if (pos_ >= page_.size()) return {};
        const char quote = page_[pos_];
        if (quote == '"' || quote == '\'') {
            const std::size_t begin = ++pos_;
            const std::size_t end = page_.find(quote, begin);
            pos_ = end == std::string_view::npos ? page_.size() : end + 1;
            return page_.substr(begin, (end == std::string_view::npos ? page_.size() : end) - begin);
        }
        // ">" right here means no value at all.
        return TakeWhile([](char c) { return !IsHtmlSpace(c) && c != '>'; });
    }

    std::string_view page_;
    const std::function<void(const HtmlStartTag&)>& visit_;
    const bool markupOnly_;
    std::size_t pos_ = 0;
    HtmlOpenElements openElements_;
    bool seenForeignContent_ = false;
};

}  // namespace

void ForEachStartTag(std::string_view page, const std::function<void(const HtmlStartTag&)>& visit) {
    TagTokenizer(page, visit, false).Run();
}

}  // namespace korvex::posting
