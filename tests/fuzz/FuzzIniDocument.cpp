// The INI document over any file bytes.
//
// Input: "file\0value"; the value's first byte picks the section and key
// written.
//
// Promises checked: a parsed document serialises to the same bytes; a string
// written reads back trimmed and with its line breaks as spaces, an integer
// reads back as written; other keys keep their values; an integer written as
// text by FormatInt parses back.
#include "FuzzSupport.h"
#include "settings/IniDocument.h"

using korvex::settings::IniDocument;

namespace {

// The program's own sections and keys, and a few in other letter cases.
constexpr std::string_view kSections[] = {"Main", "Log", "Window", "ListWidth", "Hamlog", "main", "LOG"};
constexpr std::string_view kKeys[] = {"Call",  "Freq",    "Pass",       "Top",
                                      "Style", "RmksSel", "WinePrefix", "call"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = korvex::fuzz::SplitParts(korvex::fuzz::AsText(data, size), 2);
    const std::string& bytes = parts[0];
    const std::string& value = parts[1];

    IniDocument document = IniDocument::Parse(bytes);
    KORVEX_FUZZ_CHECK(document.Serialize() == bytes);

    const unsigned pick = value.empty() ? 0 : static_cast<unsigned char>(value[0]);
    const std::string_view section = kSections[pick % std::size(kSections)];
    const std::string_view key = kKeys[(pick / std::size(kSections)) % std::size(kKeys)];
    const std::string_view otherSection = kSections[(pick + 1) % std::size(kSections)];
    const std::string_view otherKey = kKeys[(pick + 3) % std::size(kKeys)];

    // What every key read before the write.
    std::vector<std::string> others;
    for (std::string_view s : kSections)
        for (std::string_view k : kKeys) others.push_back(document.ReadString(s, k, "\x01none"));

    document.WriteString(section, key, value);
    std::string expected(value);
    for (char& c : expected) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    KORVEX_FUZZ_CHECK(document.HasKey(section, key));
    KORVEX_FUZZ_CHECK(document.ReadString(section, key, "") == korvex::text::Trim(expected));
    std::size_t index = 0;
    for (std::string_view s : kSections) {
        for (std::string_view k : kKeys) {
            const bool same = korvex::text::EqualsIgnoreAsciiCase(s, section) &&
                              korvex::text::EqualsIgnoreAsciiCase(k, key);
            if (!same) KORVEX_FUZZ_CHECK(document.ReadString(s, k, "\x01none") == others[index]);
            ++index;
        }
    }
    // The written document parses to itself again.
    const std::string written = document.Serialize();
    KORVEX_FUZZ_CHECK(IniDocument::Parse(written).Serialize() == written);

    // Integers.
    int number = 0;
    for (std::size_t i = 0; i < 4 && i < value.size(); ++i)
        number = static_cast<int>(static_cast<unsigned>(number) << 8 | static_cast<unsigned char>(value[i]));
    document.WriteInteger(otherSection, otherKey, number);
    KORVEX_FUZZ_CHECK(document.ReadInteger(otherSection, otherKey, number ^ 1) == number);
    int parsed = 0;
    KORVEX_FUZZ_CHECK(IniDocument::ParseInteger(korvex::text::FormatInt(number), parsed) && parsed == number);
    // Any text either parses or leaves the default.
    IniDocument::ParseInteger(value, parsed);
    return 0;
}
