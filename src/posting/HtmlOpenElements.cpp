#include "posting/HtmlOpenElements.h"

#include <algorithm>
#include <initializer_list>

#include "text/Cp932.h"

namespace korvex::posting {

namespace {

using korvex::text::EqualsIgnoreAsciiCase;

// The browser's parser nests no deeper than this (it adds deeper elements
// beside the last one); past it nothing more is kept, which also keeps an
// end tag's search through the open elements short on any page.
constexpr std::size_t kMaxOpenElements = 512;

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(),
                       [name](std::string_view other) { return EqualsIgnoreAsciiCase(name, other); });
}

bool HasAttribute(const HtmlStartTag& tag, std::string_view name) {
    return std::any_of(tag.attributes.begin(), tag.attributes.end(), [name](const HtmlAttribute& attribute) {
        return EqualsIgnoreAsciiCase(attribute.name, name);
    });
}

std::string_view AttributeValue(const HtmlStartTag& tag, std::string_view name) {
    for (const HtmlAttribute& attribute : tag.attributes) {
        if (EqualsIgnoreAsciiCase(attribute.name, name)) return attribute.value;
    }
    return {};
}

// HTML start tags that end foreign content wherever they come: the parser
// closes the SVG and MathML elements and makes an HTML element.
bool BreaksOutOfForeignContent(const HtmlStartTag& tag) {
    if (EqualsIgnoreAsciiCase(tag.name, "font"))
        return HasAttribute(tag, "color") || HasAttribute(tag, "face") || HasAttribute(tag, "size");
    return IsOneOf(
        tag.name,
        {"b",     "big",   "blockquote", "body",   "br",   "center", "code",  "dd", "div",  "dl",   "dt",
         "em",    "embed", "h1",         "h2",     "h3",   "h4",     "h5",    "h6", "head", "hr",   "i",
         "img",   "li",    "listing",    "menu",   "meta", "nobr",   "ol",    "p",  "pre",  "ruby", "s",
         "small", "span",  "strong",     "strike", "sub",  "sup",    "table", "tt", "u",    "ul",   "var"});
}

// HTML elements that never hold others, so never stay open.
bool IsVoidElement(std::string_view name) {
    return IsOneOf(name, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img",
                          "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

}  // namespace

bool HtmlOpenElements::CurrentIsForeign() const {
    return !open_.empty() && open_.back().space != Space::Html;
}

bool HtmlOpenElements::StartTag(const HtmlStartTag& tag) {
    if (!open_.empty() && !StartTagMakesHtml(tag)) {
        if (!BreaksOutOfForeignContent(tag)) {
            // A self-closing tag is a whole element in foreign content.
            if (!tag.selfClosing) PushForeign(tag, open_.back().space);
            return false;
        }
        PopToHtmlOrIntegrationPoint();
    }
    if (EqualsIgnoreAsciiCase(tag.name, "svg") || EqualsIgnoreAsciiCase(tag.name, "math")) {
        if (!tag.selfClosing)
            PushForeign(tag, EqualsIgnoreAsciiCase(tag.name, "svg") ? Space::Svg : Space::MathMl);
        return false;
    }
    // HTML ignores "/>" on other elements: they stay open.
    if (!open_.empty() && !IsVoidElement(tag.name) && open_.size() < kMaxOpenElements)
        open_.push_back({tag.name, Space::Html, false, false});
    return true;
}

bool HtmlOpenElements::StartTagMakesHtml(const HtmlStartTag& tag) const {
    const Element& current = open_.back();
    if (current.space == Space::Html || current.htmlIntegrationPoint) return true;
    if (current.mathTextPoint) return !IsOneOf(tag.name, {"mglyph", "malignmark"});
    // An svg inside annotation-xml is made by the HTML rules (as an svg).
    return current.space == Space::MathMl && EqualsIgnoreAsciiCase(current.name, "annotation-xml") &&
           EqualsIgnoreAsciiCase(tag.name, "svg");
}

void HtmlOpenElements::PushForeign(const HtmlStartTag& tag, Space space) {
    if (open_.size() >= kMaxOpenElements) return;
    Element element{tag.name, space, false, false};
    if (space == Space::Svg) {
        element.htmlIntegrationPoint = IsOneOf(tag.name, {"foreignObject", "desc", "title"});
    } else {
        element.mathTextPoint = IsOneOf(tag.name, {"mi", "mo", "mn", "ms", "mtext"});
        element.htmlIntegrationPoint =
            EqualsIgnoreAsciiCase(tag.name, "annotation-xml") &&
            IsOneOf(AttributeValue(tag, "encoding"), {"text/html", "application/xhtml+xml"});
    }
    open_.push_back(element);
}

void HtmlOpenElements::PopToHtmlOrIntegrationPoint() {
    while (!open_.empty() && open_.back().space != Space::Html && !open_.back().htmlIntegrationPoint &&
           !open_.back().mathTextPoint)
        open_.pop_back();
}

void HtmlOpenElements::EndTag(std::string_view name) {
    if (!CurrentIsForeign()) {
        HtmlEndTag(name);
        return;
    }
    if (IsOneOf(name, {"p", "br"})) {
        PopToHtmlOrIntegrationPoint();
        HtmlEndTag(name);
        return;
    }
    // From the current element down, the first foreign element of that name
    // closes with all above it; an HTML element on the way hands the tag to
    // the HTML rules.
    bool passedIntegrationPoint = false;
    for (std::size_t i = open_.size(); i-- > 0;) {
        if (open_[i].space == Space::Html) {
            HtmlEndTag(name);
            return;
        }
        if (EqualsIgnoreAsciiCase(open_[i].name, name)) {
            PopThrough(i);
            return;
        }
        passedIntegrationPoint =
            passedIntegrationPoint || open_[i].htmlIntegrationPoint || open_[i].mathTextPoint;
    }
    // None of ours: the HTML rules never reach past an integration point;
    // otherwise it is the end tag of an HTML element around the svg or math,
    // which closes it with everything inside (or one the parser ignores,
    // where leaving foreign content is the side this model leans to).
    if (!passedIntegrationPoint && !IsOneOf(name, {"body", "html"})) open_.clear();
}

// The HTML rules for an end tag: the nearest open HTML element of that name
// closes with all above it. An integration point stops the search: HTML end
// tags never close the foreign elements around it.
void HtmlOpenElements::HtmlEndTag(std::string_view name) {
    for (std::size_t i = open_.size(); i-- > 0;) {
        const Element& element = open_[i];
        if (element.space == Space::Html) {
            if (EqualsIgnoreAsciiCase(element.name, name)) {
                PopThrough(i);
                return;
            }
        } else if (element.htmlIntegrationPoint || element.mathTextPoint) {
            return;
        }
    }
}

}  // namespace korvex::posting
