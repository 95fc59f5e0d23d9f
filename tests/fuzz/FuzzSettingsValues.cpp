// The settings values over any settings file.
//
// Input: the file's bytes.
//
// Promises checked: values read from any file, written into a new document
// and read again come back the same (the window holds well-formed text, so
// history items are compared when they are; a line break inside a value is
// written as a space); the password is never written in the clear.
#include <algorithm>

#include "FuzzSupport.h"
#include "settings/HistoryValue.h"
#include "settings/SettingsValues.h"

using korvex::settings::IniDocument;
using korvex::settings::SettingsValues;

namespace {

// Reversible and plainly different from its input; refuses what it did not
// make, as a real protector refuses another user's bytes.
class FakeProtector : public korvex::settings::SecretProtector {
public:
    std::string Protect(std::string_view plain) override {
        std::string out = "P1";
        for (char c : plain) out += static_cast<char>(c ^ 0x5A);
        return out;
    }
    bool Unprotect(std::string_view protectedBytes, std::string& plain) override {
        if (protectedBytes.substr(0, 2) != "P1") return false;
        plain.clear();
        for (char c : protectedBytes.substr(2)) plain += static_cast<char>(c ^ 0x5A);
        return true;
    }
    bool LooksProtected(std::string_view bytes) const override { return bytes.starts_with("P"); }
};

// A value is written on one line: its line breaks become spaces.
std::string BreaksAsSpaces(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

bool AllWellFormed(const std::vector<std::string>& items) {
    return std::all_of(items.begin(), items.end(),
                       [](const std::string& item) { return korvex::fuzz::WellFormedCp932(item); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const IniDocument file = IniDocument::Parse(korvex::fuzz::AsText(data, size));
    FakeProtector protector;
    SettingsValues current;
    current.style = 3;
    current.mode = -1;
    current.listWidths = {{"Call", 80}, {"Freq", 60}, {"Remarks1", 120}};
    const SettingsValues read = korvex::settings::ReadSettingsValues(file, current, true, protector);

    IniDocument written;
    korvex::settings::WriteSettingsValues(written, read, protector);
    const SettingsValues again = korvex::settings::ReadSettingsValues(written, current, true, protector);

    KORVEX_FUZZ_CHECK(again.placement.top == read.placement.top);
    KORVEX_FUZZ_CHECK(again.placement.left == read.placement.left);
    KORVEX_FUZZ_CHECK(again.placement.height == read.placement.height);
    KORVEX_FUZZ_CHECK(again.placement.width == read.placement.width);
    KORVEX_FUZZ_CHECK(again.style == read.style);
    KORVEX_FUZZ_CHECK(again.mode == read.mode);
    KORVEX_FUZZ_CHECK(again.remarks == read.remarks);
    KORVEX_FUZZ_CHECK(again.call == BreaksAsSpaces(read.call));
    KORVEX_FUZZ_CHECK(again.freq == BreaksAsSpaces(read.freq));
    KORVEX_FUZZ_CHECK(again.qth == BreaksAsSpaces(read.qth));
    KORVEX_FUZZ_CHECK(again.comments == BreaksAsSpaces(read.comments));
    KORVEX_FUZZ_CHECK(again.password == read.password);
    KORVEX_FUZZ_CHECK(again.listWidths.size() == read.listWidths.size());
    for (std::size_t i = 0; i < read.listWidths.size(); ++i)
        KORVEX_FUZZ_CHECK(again.listWidths[i].width == read.listWidths[i].width);
    for (const auto history : {&SettingsValues::callHistory, &SettingsValues::freqHistory,
                               &SettingsValues::qthHistory, &SettingsValues::commentsHistory}) {
        if (AllWellFormed(read.*history)) {
            std::vector<std::string> expected = read.*history;
            for (std::string& item : expected) item = BreaksAsSpaces(item);
            KORVEX_FUZZ_CHECK(again.*history == expected);
        }
    }

    // The password is stored protected, never as it is.
    const std::string stored = written.ReadString("Main", "Pass", "");
    KORVEX_FUZZ_CHECK(read.password.empty() == stored.empty());
    if (read.password.size() >= 8) KORVEX_FUZZ_CHECK(stored.find(read.password) == std::string::npos);
    return 0;
}
