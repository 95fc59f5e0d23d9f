#include "settings/HistoryValue.h"

#include "text/Cp932.h"

namespace korvex::settings {

namespace {
constexpr std::string_view kVisibleLineBreak = "\\r\\n";
}

std::string WriteHistoryValue(const std::vector<std::string>& items) {
    std::string value;
    for (const std::string& item : items) {
        value += korvex::text::Trim(item);
        value += kVisibleLineBreak;
    }
    return value;
}

std::vector<std::string> ReadHistoryValue(std::string_view value) {
    using korvex::text::ReplaceAll;
    // The two replacements run one after the other, as the stored form was
    // always read: "\r" first, then "\n".
    const std::string withBreaks = ReplaceAll(ReplaceAll(value, "\\r", "\r"), "\\n", "\n");
    std::vector<std::string> items = korvex::text::SplitLines(withBreaks);
    for (std::string& item : items) item = korvex::text::Trim(item);
    return items;
}

}  // namespace korvex::settings
