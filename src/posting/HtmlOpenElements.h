// The part of the HTML parser's stack of open elements that decides whether
// a start tag makes an HTML element or an SVG / MathML one. Inside <svg> and
// <math> every element is foreign whatever its name, so a title, style or
// script there holds markup, not text, until the foreign element closes, an
// HTML element breaks out of it, or an HTML integration point (an svg
// foreignObject, desc or title; a MathML mi, mo, mn, ms or mtext; an
// annotation-xml of HTML) brings HTML back.
//
// Only the elements from the outermost <svg> or <math> on are kept. Where the
// parser's rules are more than this model follows (implied end tags, special
// elements that stop an end tag), it leans towards HTML: the reader then skips
// text elements, and reads what it skipped as markup too (HtmlTagReader.h).
#pragma once

#include <string_view>
#include <vector>

#include "posting/HtmlTagReader.h"

namespace korvex::posting {

class HtmlOpenElements {
public:
    // Takes a start tag the tokenizer has read; true when the parser makes
    // an HTML element of it (so that a text element's contents are text),
    // false when it makes an SVG or MathML element.
    bool StartTag(const HtmlStartTag& tag);

    // Takes an end tag the tokenizer has read.
    void EndTag(std::string_view name);

    // True from an <svg> or <math> start tag until that element closes.
    bool InForeignContent() const { return !open_.empty(); }

    // True when the current element is SVG or MathML, where "<![CDATA[" opens
    // a CDATA section instead of a bogus comment.
    bool CurrentIsForeign() const;

private:
    enum class Space { Html, Svg, MathMl };

    struct Element {
        std::string_view name;  // as written; compared in any letter case
        Space space;
        bool htmlIntegrationPoint;  // start tags inside make HTML elements
        bool mathTextPoint;         // the same, except for mglyph and malignmark
    };

    bool StartTagMakesHtml(const HtmlStartTag& tag) const;
    void PushForeign(const HtmlStartTag& tag, Space space);
    void PopToHtmlOrIntegrationPoint();
    void PopThrough(std::size_t index) { open_.resize(index); }
    void HtmlEndTag(std::string_view name);

    std::vector<Element> open_;  // the outermost svg or math first
};

}  // namespace korvex::posting
