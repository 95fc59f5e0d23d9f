// An INI file held as its lines, so that writing one key touches that key's
// line alone: sections, keys, comments, blank lines and line ends that the
// program does not know come back out exactly as they went in.
//
// The layout is Windows' own: "[Section]" lines, "Key=Value" lines, names
// matched without regard to ASCII letter case, the first matching section and
// the first matching key in it win. Texts are code page 932 bytes; a value has
// no length limit. A value is read with the blanks around it removed, as
// Windows' reader does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvex::settings {

class IniDocument {
public:
    IniDocument() = default;
    // Takes the file's bytes as they are (CR LF, LF or a mix).
    static IniDocument Parse(std::string_view bytes);
    // The file's bytes; Parse(x).Serialize() == x.
    std::string Serialize() const;

    bool HasKey(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal with an optional sign, or "0x"/"0X" followed by hexadecimal
    // digits (32 bits, as "0xFFFFFFFF" gives -1); anything else, a value out
    // of range included, gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;

    // Replaces the key's value in place, or adds the key at the end of its
    // section, or adds the section at the end of the file. A CR or LF inside
    // the value would break the line apart and is written as a space.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);

    // Reads an integer by the rules of ReadInteger.
    static bool ParseInteger(std::string_view text, int& value);

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", or "" for a last line without one
    };
    struct SectionRange {
        std::size_t header;  // index of the "[...]" line
        std::size_t end;     // one past the section's last line
    };

    bool FindSection(std::string_view section, SectionRange& range) const;
    bool FindKey(const SectionRange& range, std::string_view key, std::size_t& line,
                 std::string& value) const;
    std::string NewLineEnd() const;
    void InsertLine(std::size_t at, std::string text);

    std::vector<Line> lines_;
};

}  // namespace korvex::settings
