// Text helpers over code page 932 (Shift-JIS) byte strings.
//
// Every text inside Korvex's logic is a std::string holding code page 932
// bytes. Lengths and positions count bytes. A two-byte character starts with
// a lead byte (0x81-0x9F or 0xE0-0xFC); its second byte may look like ASCII
// ("ソ" is 0x83 0x5C, a backslash), so every search here matches only where a
// character starts. A lead byte followed by a byte that cannot end a
// character (or by nothing) is a character of its own, as the conversion to
// UTF-16 reads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::text {

inline constexpr std::size_t npos = std::string_view::npos;

// True for the first byte of a two-byte code page 932 character.
bool IsLeadByte(unsigned char c);
// True for a byte that can end a two-byte character (0x40-0x7E, 0x80-0xFC).
bool IsTrailByte(unsigned char c);

// True when byte position pos of s begins a character, as a walk from the
// start of s character by character finds it; the end of s counts as one.
// Looks back only over the lead bytes directly before pos, so a search that
// finds a byte match can test it without walking the text from the start.
bool IsCharacterStart(std::string_view s, std::size_t pos);

// Removes bytes 0 to 32 at both ends (the ideographic space 0x81 0x40 stays).
std::string Trim(std::string_view s);
// Removes bytes 0 to 32 at the end only.
std::string TrimRight(std::string_view s);

// 0-based byte position of the first occurrence of needle at or after `from`
// that begins at a character start, or npos. `from` must itself be a
// character start. An empty needle is found at `from`.
std::size_t Find(std::string_view s, std::string_view needle, std::size_t from = 0);
inline bool Contains(std::string_view s, std::string_view needle) { return Find(s, needle) != npos; }

// One left-to-right, case-sensitive pass replacing every occurrence of `from`
// by `to`; the inserted text is not searched again. An empty `from` changes
// nothing.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// Cuts a text into lines at each CR LF pair only (a lone CR or LF does not
// cut). The piece after the last pair counts as a line only when it is not
// empty, as a multi-line text control reads it back: "a\r\nb" gives {"a", "b"},
// "a\r\n" gives {"a"}, "\r\n" gives {""}, "" gives {}.
std::vector<std::string> SplitLines(std::string_view s);
// Line i of `lines`, or the empty text when there is no such line.
const std::string& LineAt(const std::vector<std::string>& lines, std::size_t i);

// Reads the number at the start of s with the C library's strtod in the "C"
// locale, so "." is the decimal point whatever the process's locale: leading
// white space, optional sign, digits with an optional point, optional
// exponent; a value too large gives +-HUGE_VAL and one too small 0 (the
// digits decide, not the exponent's sign); 0 when s does not begin with a
// number. A NUL byte ends the text, as for strtod. Other spellings strtod
// may know (hexadecimal, "inf", "nan") are read as the platform's C library
// reads them.
double ReadDouble(std::string_view s);
// Reads a leading base-10 integer by the rules of C's strtol; 0 without digits.
long ReadLong(std::string_view s);

// printf "%d", with at least minDigits digits (zero-padded, as "%02d").
std::string FormatInt(long value, int minDigits = 0);
// printf "%.Nf" with "." as the decimal point whatever the locale.
std::string FormatFixed(double value, int decimals);

// ASCII letters only, at character starts only (second bytes are left alone).
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace korvex::text
