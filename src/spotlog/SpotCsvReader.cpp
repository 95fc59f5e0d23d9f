#include "spotlog/SpotCsvReader.h"

#include <algorithm>
#include <string>

#include "spotlog/FormulaShield.h"
#include "spotlog/SpotText.h"
#include "spotlog/SpotTime.h"
#include "text/Cp932.h"

namespace korvex::spotlog {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kColumns = 10;
// A spot's fields hold a few line breaks at most (a comment typed over
// lines): a quoted field that runs on over more is a quote left open.
constexpr std::size_t kMostLinesInARecord = 32;

struct Record {
    std::vector<std::string> fields;
    std::size_t end = 0;         // just past its line end (or the end of the bytes)
    std::size_t lineBreaks = 0;  // line feeds inside it, its own end aside
    bool whole = false;          // false: a quote open to the end or past the limit
};

// The RFC 4180 record at `from`; a lone CR is kept, CR LF and LF end it.
Record ReadRecord(std::string_view bytes, std::size_t from) {
    Record record;
    std::string field;
    bool quoted = false;
    std::size_t i = from;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                quoted = false;
            } else {
                // A line inside a field that starts as a spot's line does
                // (its UTC time, never quoted, and a comma) is a spot: the
                // quote before it was left open.
                if (c == '\n' &&
                    (++record.lineBreaks > kMostLinesInARecord || StartsAsASpotLine(bytes.substr(i + 1))))
                    return record;
                field += c;
            }
            ++i;
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            if (!field.empty() && field.back() == '\r') field.pop_back();
            record.fields.push_back(std::move(field));
            record.end = i + 1;
            record.whole = true;
            return record;
        } else {
            // Plain text up to the next character that means something.
            const std::size_t next = std::min(bytes.find_first_of(",\"\n", i), bytes.size());
            field.append(bytes, i, next - i);
            i = next;
            continue;
        }
        ++i;
    }
    if (quoted) return record;
    // A last line without its line end is whole all the same.
    if (!field.empty() && field.back() == '\r') field.pop_back();
    record.fields.push_back(std::move(field));
    record.end = bytes.size();
    record.whole = true;
    return record;
}

bool IsBlank(const Record& record) {
    return record.fields.size() == 1 && text::Trim(record.fields[0]).empty();
}

bool IsHeader(const Record& record) {
    return text::EqualsIgnoreAsciiCase(text::Trim(WithoutFormulaShield(record.fields[0])), "UTC");
}

// The record as a spot: ten fields (a spreadsheet may add empty ones after
// them) and a UTC time first. Its texts are UTF-8 when the whole record
// reads as UTF-8, else code page 932.
bool TakeSpot(std::string_view recordBytes, Record& record, SpotRecord& spot) {
    if (record.fields.size() < kColumns) return false;
    for (std::size_t extra = kColumns; extra < record.fields.size(); ++extra) {
        if (!text::Trim(record.fields[extra]).empty()) return false;
    }
    const std::optional<std::int64_t> utc = ParseUtc(text::Trim(WithoutFormulaShield(record.fields[0])));
    if (!utc) return false;
    const bool utf8 = IsUtf8(recordBytes);
    auto text = [&](std::size_t column) {
        std::string& field = record.fields[column];
        TakeOffFormulaShield(field);
        return utf8 ? SpotTextFromUtf8(field) : std::move(field);
    };
    spot.utcSeconds = *utc;
    std::size_t column = 1;
    for (std::string* field : SpotTexts(spot)) *field = text(column++);
    return true;
}

}  // namespace

bool StartsAsASpotLine(std::string_view bytes) {
    return bytes.size() > 20 && bytes[20] == ',' && ParseUtc(bytes.substr(0, 20)).has_value();
}

SpotCsvReading ReadSpotCsv(std::string_view bytes) {
    SpotCsvReading reading;
    std::size_t at = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    std::size_t line = 1;
    while (at < bytes.size()) {
        Record record = ReadRecord(bytes, at);
        SpotRecord spot;
        if (record.whole && (IsBlank(record) || IsHeader(record))) {
            // Passed over, not counted.
        } else if (record.whole && TakeSpot(bytes.substr(at, record.end - at), record, spot)) {
            reading.spots.push_back(std::move(spot));
        } else {
            reading.skippedLines.push_back(line);
            if (record.lineBreaks > 0 || !record.whole) {
                // On at the next line: the record may have run on over the
                // spots after it.
                const std::size_t lineEnd = bytes.find('\n', at);
                at = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
                ++line;
                continue;
            }
        }
        line += record.lineBreaks + 1;
        at = record.end;
    }
    return reading;
}

}  // namespace korvex::spotlog
