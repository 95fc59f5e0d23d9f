// Keeps the posting password out of page texts that leave the program's
// memory (the diagnosis dump).
#pragma once

#include <string>
#include <string_view>

namespace korvex::posting {

inline constexpr std::string_view kMaskedPassword = "********";

// The page text (code page 932, serialised by the browser engine) with every
// value of every password input replaced by kMaskedPassword: every value
// attribute of a tag whose name attribute is "Password" or whose type
// attribute is "password" (any letter case). Tags are found by the HTML
// tokenizer's rules (HtmlTagReader.h), not by counting quotes. An empty
// value stays empty; everything else is left byte for byte.
std::string MaskPasswordValues(std::string_view page);

// `text` with every spelling of `password` replaced by kMaskedPassword: as
// typed and trimmed, and character by character in any mix of the forms a
// page may echo it in:
// - as the HTML serialiser or the pre-fill writes it ("&" as "&amp;"; '"',
//   "<" and ">" as "&quot;", "&lt;" and "&gt;" or as they are);
// - percent-encoded in a link ("%xx", either case, a space also as "+"):
//   from the code page 932 bytes, each byte encoded or not, or from the
//   UTF-8 bytes;
// - in a JavaScript string: "\uXXXX", "\u{X}", "\xXX" (either case), and
//   '"', "'", "\" and "/" after a backslash.
// Spellings count where they start at a character start. The spellings are
// found in one pass over `text` as it came; spellings that overlap are masked
// as one, up to the end of the character the last one ends in. The text
// outside them stays byte for byte, even where a mask joined with it spells
// a password holding "*" again. A password made of "*" alone looks like the
// mask already and is left alone.
std::string MaskPasswordText(std::string_view text, std::string_view password);

// Both of the above: what the dump writes.
std::string MaskPassword(std::string_view page, std::string_view password);

}  // namespace korvex::posting
