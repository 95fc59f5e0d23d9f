// A row of the Hamlog reference list turned into the spot entry's values.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "entry/AppliedQso.h"
#include "hamlog/QthDerivation.h"

namespace korvex::hamlog {

// The fourteen texts of a reference-list row after its caption, in column
// order: Call, Date, Time, His, My, Freq, Mode, Code, GL, QSL, Name, QTH,
// Remarks1, Remarks2 (code page 932).
inline constexpr int kQsoFieldCount = 14;
using QsoRow = std::array<std::string, kQsoFieldCount>;

enum QsoField {
    kFieldCall = 0,
    kFieldFreq = 5,
    kFieldMode = 6,
    kFieldCode = 7,
    kFieldRemarks1 = 12,
    kFieldRemarks2 = 13,
};

enum class RemarksChoice { Remarks1, Remarks2, None };

// The row as the entry panel takes it over.
using QsoEntryValues = korvex::entry::AppliedQso;

// modeItems: the mode list's item texts in order (code page 932).
QsoEntryValues MapQsoRowToEntry(const QsoRow& row, RemarksChoice remarksChoice,
                                const std::vector<std::string>& modeItems);

// A comment taken over that still names an RS reference or a roadside
// station wants the operator's look before it is posted.
bool CommentWantsReview(std::string_view comment);

}  // namespace korvex::hamlog
