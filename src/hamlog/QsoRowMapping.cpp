#include "hamlog/QsoRowMapping.h"

#include "text/Cp932.h"

namespace korvex::hamlog {

namespace {

std::string FieldOf(const QsoRow& row, QsoField field) { return text::Trim(row[field]); }

// Hamlog logs MHz; the entry takes kHz with one decimal. The small addend
// rounds a logged 7.00015 up to 7000.2 although its binary value lies just
// below 7000.15.
std::string KilohertzText(std::string_view megahertzText) {
    return text::FormatFixed(text::ReadDouble(megahertzText) * 1000.0 + 0.00001, 1);
}

int ModeIndexOf(std::string_view modeText, const std::vector<std::string>& modeItems) {
    if (modeText.empty()) return 0;
    for (std::size_t i = 0; i < modeItems.size(); ++i) {
        if (text::EqualsIgnoreAsciiCase(modeItems[i], modeText)) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace

QsoEntryValues MapQsoRowToEntry(const QsoRow& row, RemarksChoice remarksChoice,
                                const std::vector<std::string>& modeItems) {
    QsoEntryValues values;
    values.callText = FieldOf(row, kFieldCall);
    values.hamlogFreqText = FieldOf(row, kFieldFreq);
    values.hamlogModeText = FieldOf(row, kFieldMode);
    values.freqText = KilohertzText(values.hamlogFreqText);
    values.modeIndex = ModeIndexOf(values.hamlogModeText, modeItems);

    std::string remarks;
    if (remarksChoice == RemarksChoice::Remarks1) remarks = FieldOf(row, kFieldRemarks1);
    if (remarksChoice == RemarksChoice::Remarks2) remarks = FieldOf(row, kFieldRemarks2);
    QthAndComment derivation = DeriveQthAndComment(remarks, FieldOf(row, kFieldCode));
    values.qthText = std::move(derivation.qthText);
    values.commentText = std::move(derivation.commentText);
    values.derived = derivation.derived;
    return values;
}

bool CommentWantsReview(std::string_view comment) {
    return text::Contains(comment, "RS") || text::Contains(comment, "rs") ||
           text::Contains(comment, kRoadsideStation);
}

}  // namespace korvex::hamlog
