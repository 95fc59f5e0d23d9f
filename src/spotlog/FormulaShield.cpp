#include "spotlog/FormulaShield.h"

namespace korvex::spotlog {

namespace {

constexpr char kShield = '\'';
// The first characters that make a spreadsheet read a cell as a formula,
// and the shield itself.
constexpr std::string_view kShielded = "=+-@\t\r'";

}  // namespace

std::string ShieldedFromFormulas(const std::string& text) {
    if (text.empty() || kShielded.find(text.front()) == std::string_view::npos) return text;
    return kShield + text;
}

std::string_view WithoutFormulaShield(std::string_view field) {
    if (!field.empty() && field.front() == kShield) field.remove_prefix(1);
    return field;
}

void TakeOffFormulaShield(std::string& field) {
    if (WithoutFormulaShield(field).size() < field.size()) field.erase(0, 1);
}

}  // namespace korvex::spotlog
