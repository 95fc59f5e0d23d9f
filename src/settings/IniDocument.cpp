/*
 * Splits a file into lines, each with its own line end, and serves every lookup and write by
 * scanning those lines; no index of sections or keys is kept. FindSection gives a range of line
 * indices and FindKey searches inside it, a path shared by the readers and WriteString. A range
 * holds only until a line is inserted, so WriteString inserts after its last use of the range.
 * Serialize joins texts and ends again, which returns untouched lines byte for byte.
 */
#include "settings/IniDocument.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "text/Cp932.h"

namespace korvex::settings {

namespace {

using korvex::text::EqualsIgnoreAsciiCase;
using korvex::text::Find;
using korvex::text::npos;
using korvex::text::Trim;

// The section name of a "[Name]" line; false for any other line.
bool SectionNameOf(std::string_view line, std::string& name) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() != '[') return false;
    const std::size_t close = Find(trimmed, "]", 1);
    if (close == npos) return false;
    // Text after the bracket is ignored and blanks inside it are dropped: "[ Rig ] x" names the
    // section "Rig".
    name = Trim(std::string_view(trimmed).substr(1, close - 1));
    return true;
}

// Key and value of a "Key=Value" line; false for comments and other lines.
bool KeyValueOf(std::string_view line, std::string& key, std::string& value) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';') return false;
    const std::size_t equals = Find(line, "=");
    if (equals == npos) return false;
    key = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    return true;
}

// Each break character becomes one space, so the length stays the same and a CR LF pair leaves two
// spaces.
std::string WithoutLineBreaks(std::string_view value) {
    std::string result(value);
    for (char& c : result) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return result;
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
    IniDocument document;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t feed = bytes.find('\n', start);
        if (feed == std::string_view::npos) {
            // The empty end marks an unfinished last line, which InsertLine must complete before
            // adding another after it.
            document.lines_.push_back({std::string(bytes.substr(start)), ""});
            break;
        }
        // A CR belongs to the line end only directly before the LF; a lone CR stays in the text.
        // The test against start also prevents a read before the first byte when the file begins
        // with LF.
        const bool crlf = feed > start && bytes[feed - 1] == '\r';
        const std::size_t textEnd = crlf ? feed - 1 : feed;
        document.lines_.push_back({std::string(bytes.substr(start, textEnd - start)), crlf ? "\r\n" : "\n"});
        start = feed + 1;
    }
    return document;
}

std::string IniDocument::Serialize() const {
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

bool IniDocument::FindSection(std::string_view section, SectionRange& range) const {
    std::string name;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!SectionNameOf(lines_[i].text, name) || !EqualsIgnoreAsciiCase(name, section)) continue;
        range.header = i;
        // The range runs up to the next header line or the end of the file. From here on name is
        // only scratch space, since the match is already decided.
        range.end = i + 1;
        while (range.end < lines_.size() && !SectionNameOf(lines_[range.end].text, name)) ++range.end;
        return true;
    }
    return false;
}

bool IniDocument::FindKey(const SectionRange& range, std::string_view key, std::size_t& line,
                          std::string& value) const {
    std::string name;
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        // KeyValueOf overwrites value for every key line it passes, so after a false result value
        // may hold another key's text and must not be used.
        if (KeyValueOf(lines_[i].text, name, value) && EqualsIgnoreAsciiCase(name, key)) {
            line = i;
            return true;
        }
    }
    return false;
}

bool IniDocument::HasKey(std::string_view section, std::string_view key) const {
    SectionRange range{};
    std::size_t line = 0;
    std::string value;
    return FindSection(section, range) && FindKey(range, key, line, value);
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    SectionRange range{};
    std::size_t line = 0;
    std::string value;
    // A key present with an empty value gives "", not the default.
    if (FindSection(section, range) && FindKey(range, key, line, value)) return value;
    return std::string(defaultValue);
}

bool IniDocument::ParseInteger(std::string_view text, int& value) {
    // A bare "0x" fails this size test and is then refused as decimal. With the prefix, ten
    // characters leave room for eight digits, so "0x000000001" is refused despite its small value.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Hexadecimal is read as 32 bits, so that a value written as the
        // unsigned form of a negative number reads back negative.
        std::uint32_t bits = 0;
        const char* first = text.data() + 2;
        const char* last = text.data() + text.size();
        if (text.size() > 10) return false;
        const auto [end, error] = std::from_chars(first, last, bits, 16);
        if (error != std::errc() || end != last) return false;
        value = static_cast<int>(bits);
        return true;
    }
    // from_chars takes a leading minus but no plus, so one plus is removed first.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty() || text[0] == '+') return false;
    long long number = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, number, 10);
    // from_chars stops at the first character it cannot use; comparing end with last refuses
    // "12abc" instead of reading 12.
    if (error != std::errc() || end != last) return false;
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(number);
    return true;
}

int IniDocument::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    int value = 0;
    // A missing key reads as empty text, which does not parse, so missing, empty and malformed
    // values all give the default.
    return ParseInteger(ReadString(section, key, ""), value) ? value : defaultValue;
}

std::string IniDocument::NewLineEnd() const {
    // In a file with mixed line ends the first one found decides for new lines; a document with
    // none gets CR LF.
    for (const Line& line : lines_) {
        if (!line.end.empty()) return line.end;
    }
    return "\r\n";
}

// The new line takes index at, and the lines from there on move down by one, which makes ranges
// found earlier stale.
void IniDocument::InsertLine(std::size_t at, std::string text) {
    // The line before may be the file's last one, written without a line end.
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = NewLineEnd();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), NewLineEnd()});
}

void IniDocument::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string cleanValue = WithoutLineBreaks(value);
    SectionRange range{};
    if (!FindSection(section, range)) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
        // a literal + std::string here.
        std::string header(1, '[');
        header.append(section).append("]");
        InsertLine(lines_.size(), std::move(header));
        // The size is read again after the header went in, so the key lands below it.
        InsertLine(lines_.size(), std::string(key) + "=" + cleanValue);
        return;
    }
    std::size_t line = 0;
    std::string oldValue;
    if (FindKey(range, key, line, oldValue)) {
        // The key keeps the spelling the file gave it.
        const std::string& text = lines_[line].text;
        // The right side is a complete new string before it is assigned, so text may refer to the
        // line being replaced. Indentation and blanks around the equals sign are lost: "  Port =
        // 1" set to 2 becomes "Port=2". The line's end is kept.
        lines_[line].text = Trim(std::string_view(text).substr(0, Find(text, "="))) + "=" + cleanValue;
        return;
    }
    // After the section's last non-blank line, so that a blank line that
    // separates it from the next section stays where it is.
    std::size_t at = range.end;
    while (at > range.header + 1 && Trim(lines_[at - 1].text).empty()) --at;
    // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, at goes from 3
    // to 2. In a section without keys it stops just below the header.
    InsertLine(at, std::string(key) + "=" + cleanValue);
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, korvex::text::FormatInt(value));
}

}  // namespace korvex::settings
