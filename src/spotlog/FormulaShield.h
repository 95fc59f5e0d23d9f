// The spot log is opened in spreadsheets, and its fields come from a web
// page's form: a field that a spreadsheet would take for a formula (one that
// starts with "=", "+", "-" or "@", a tab or a carriage return, as
// "=HYPERLINK(...)" or "-2+3") is written after an apostrophe, which
// spreadsheets read as "text follows". A field that itself starts with an
// apostrophe gets one more, so that reading takes exactly one off and always
// gives back what was written.
#pragma once

#include <string>
#include <string_view>

namespace korvex::spotlog {

// `text` as the file holds it.
std::string ShieldedFromFormulas(const std::string& text);
// A field read from the file back to its text.
void TakeOffFormulaShield(std::string& field);
std::string_view WithoutFormulaShield(std::string_view field);

}  // namespace korvex::spotlog
