// The start tags of an HTML text, found by the HTML tokenizer's own rules,
// so that a '"' or a '>' in text, in a comment, in a script or in an
// attribute name never decides where a tag or a value begins or ends.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace korvex::posting {

struct HtmlAttribute {
    std::string_view name;   // as written
    std::string_view value;  // between its quotes, or the bare value; empty when none is given
};

struct HtmlStartTag {
    std::string_view name;  // as written
    std::vector<HtmlAttribute> attributes;
    bool selfClosing = false;  // ends in "/>"
};

// Calls `visit` for every start tag of `page`, in document order. The views
// point into `page`. What the tokenizer reads as text is skipped: comments,
// "<!...>" and "<?...>" declarations, end tags (their attributes included),
// and the contents of the HTML elements whose text the HTML serialiser writes
// unescaped (script, style, xmp, iframe, noembed, noframes, noscript, and
// the escaped textarea and title) up to their end tag. Inside <svg> and
// <math> those names make SVG and MathML elements, which hold markup
// (HtmlOpenElements.h), and "<![CDATA[" is text up to "]]>". Once the page
// has had an <svg> or <math>, skipped text is read as markup too, after the
// tags around it: the model of the parser is not the parser, and a reader
// that cannot be sure visits rather than skips. A tag cut off by the
// end of the page is visited too, so that nothing in it escapes a caller
// that looks for values. Bytes at 0x80 and above are name and value bytes:
// every byte that ends a name or a value is below 0x40, so code page 932
// texts are read correctly byte by byte.
void ForEachStartTag(std::string_view page, const std::function<void(const HtmlStartTag&)>& visit);

}  // namespace korvex::posting
