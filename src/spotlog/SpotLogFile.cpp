#include "spotlog/SpotLogFile.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/Files.h"
#include "platform/ReadOnlyFile.h"
#include "spotlog/CsvRecords.h"
#include "spotlog/FormulaShield.h"
#include "spotlog/SpotTime.h"
#include "text/Cp932.h"
#include "text/Cp932Codec.h"

namespace korvex::spotlog {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kColumns = 10;
// The most read at once, some ten million spots: a bigger file reads as no
// log rather than taking that much memory.
constexpr std::int64_t kLargestLog = std::int64_t{1} << 30;
// How much of the file's end readSince takes first (some thirty spots);
// doubled until it reaches back past the moment asked for.
constexpr std::int64_t kFirstTail = 4 * 1024;

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ASCII reads the same in both encodings; most fields (times, call signs,
// frequencies, bands, modes, the address) are ASCII and skip the codec. The
// formula shield is ASCII too, and the same in both.
std::string Decoded(std::string&& utf8) { return IsAscii(utf8) ? std::move(utf8) : text::Utf8ToCp932(utf8); }
std::string FromField(std::string&& utf8) {
    TakeOffFormulaShield(utf8);
    return Decoded(std::move(utf8));
}
std::string ToField(const std::string& cp932) {
    const std::string shielded = ShieldedFromFormulas(cp932);
    return IsAscii(shielded) ? shielded : text::Cp932ToUtf8(shielded);
}

// Whether a call sign field (as the file holds it) may be `callSign`: an
// ASCII field is compared (letter case and spaces around it aside), any
// other is kept for the caller's own check.
bool MayBeCall(std::string_view field, std::string_view callSign) {
    return callSign.empty() || !IsAscii(field) || text::EqualsIgnoreAsciiCase(text::Trim(field), callSign);
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
    return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark ? bytes.substr(kByteOrderMark.size())
                                                                    : bytes;
}

// Adds the record to `spots` when it is a spot logged at or after `since`,
// of `callSign` when that is not empty. Rows passed over are never
// converted.
void TakeSpot(CsvRecord& record, std::int64_t since, std::string_view callSign,
              std::vector<SpotRecord>& spots) {
    // The header, and any row that is not a spot, read as no time.
    if (record.size() < kColumns) return;
    const std::optional<std::int64_t> utc = ParseUtc(record[0]);
    if (!utc || *utc < since) return;
    TakeOffFormulaShield(record[2]);
    if (!MayBeCall(record[2], callSign)) return;
    SpotRecord& spot = spots.emplace_back();
    spot.utcSeconds = *utc;
    spot.localTime = FromField(std::move(record[1]));
    spot.callSign = Decoded(std::move(record[2]));  // its shield is off already
    spot.frequencyKhz = FromField(std::move(record[3]));
    spot.band = FromField(std::move(record[4]));
    spot.mode = FromField(std::move(record[5]));
    spot.style = FromField(std::move(record[6]));
    spot.qth = FromField(std::move(record[7]));
    spot.comment = FromField(std::move(record[8]));
    spot.pageAddress = FromField(std::move(record[9]));
}

// Where the field that starts at `from` ends, at the comma after it, when
// no quote comes first: its bytes are then the field as it reads. npos
// otherwise (a quote, or no comma before the line's end).
std::size_t PlainFieldEnd(std::string_view line, std::size_t from) {
    const auto end = std::find_if(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(),
                                  [](char c) { return c == ',' || c == '"'; });
    return end != line.end() && *end == ',' ? static_cast<std::size_t>(end - line.begin())
                                            : std::string_view::npos;
}

// Whether a record's line (its line end included) is surely no spot that
// TakeSpot would take, told from its first three fields without taking the
// line apart. Only plain fields tell it; a line whose time or call sign
// field is quoted is not passed over here but read whole.
bool PassedOverUnread(std::string_view line, std::int64_t since, std::string_view callSign) {
    const std::size_t timeEnd = PlainFieldEnd(line, 0);
    if (timeEnd == std::string_view::npos) return false;
    const std::optional<std::int64_t> utc = ParseUtc(line.substr(0, timeEnd));
    if (!utc || *utc < since) return true;
    if (callSign.empty()) return false;
    const std::size_t localEnd = PlainFieldEnd(line, timeEnd + 1);
    if (localEnd == std::string_view::npos) return false;
    const std::size_t callEnd = PlainFieldEnd(line, localEnd + 1);
    if (callEnd == std::string_view::npos) return false;
    return !MayBeCall(WithoutFormulaShield(line.substr(localEnd + 1, callEnd - localEnd - 1)), callSign);
}

// The spots of `bytes` logged at or after `since`, of `callSign` only when
// it is not empty: what TakeSpot takes of every record, the lines that are
// surely none of them passed over before their fields are read.
std::vector<SpotRecord> ParseRecentSpots(std::string_view bytes, std::int64_t since,
                                         std::string_view callSign) {
    bytes = WithoutByteOrderMark(bytes);
    std::vector<SpotRecord> spots;
    CsvRecord record;
    for (std::size_t start = 0, end; (end = CsvRecordEnd(bytes, start)) != std::string_view::npos;
         start = end) {
        if (PassedOverUnread(bytes.substr(start, end - start), since, callSign)) continue;
        ReadCsvRecord(bytes, start, record);
        TakeSpot(record, since, callSign, spots);
    }
    return spots;
}

// The file's size and its last bytes (up to `tailSize`); size -1 when it
// is not open.
class FileEnd {
public:
    std::int64_t size = -1;

    std::string_view tail() const { return {bytes_.get(), length_}; }
    // Room for `length` bytes, not filled first: the read writes over them.
    char* makeRoom(std::size_t length) {
        bytes_ = std::make_unique_for_overwrite<char[]>(length);
        length_ = length;
        return bytes_.get();
    }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t length_ = 0;
};

FileEnd ReadEnd(const platform::ReadOnlyFile& file, std::int64_t tailSize) {
    if (!file.isOpen()) return {};
    const std::int64_t take = std::min(tailSize, file.size());
    if (take > kLargestLog) return {};
    FileEnd end;
    end.size = file.size();
    char* const into = end.makeRoom(static_cast<std::size_t>(take));
    // A short read (the file cut meanwhile) reads as no file rather than as
    // a piece of one.
    if (!file.readAt(end.size - take, into, static_cast<std::size_t>(take))) return {};
    return end;
}

// Whether a spot's line starts at `at`: a UTC time and a comma (a spot's
// first field is never quoted, so a line inside a quoted field hardly ever
// looks so). Its time, or nothing.
std::optional<std::int64_t> SpotLineTimeAt(std::string_view piece, std::size_t at) {
    const std::string_view rest = piece.substr(at);
    if (rest.size() <= 20 || rest[20] != ',') return std::nullopt;
    return ParseUtc(rest.substr(0, 20));
}

// In a piece cut from the middle of the file: where its first whole spot
// line starts, and where the first one logged at or after `since` starts
// (npos for none).
struct PieceStart {
    std::size_t firstLine = std::string_view::npos;  // the first spot line of the piece
    std::size_t firstRecent = std::string_view::npos;
};

PieceStart FindPieceStart(std::string_view piece, std::int64_t since) {
    PieceStart start;
    for (std::size_t at = piece.find('\n'); at != std::string_view::npos; at = piece.find('\n', at + 1)) {
        const std::optional<std::int64_t> time = SpotLineTimeAt(piece, at + 1);
        if (!time) continue;
        if (start.firstLine == std::string_view::npos) start.firstLine = at + 1;
        if (*time >= since) {
            start.firstRecent = at + 1;
            break;
        }
    }
    return start;
}

}  // namespace

std::string SpotLogHeader() {
    std::string header(kByteOrderMark);
    AppendCsvRecord(header,
                    {"UTC", "Local time", "Call", "kHz", "Band", "Mode", "Style", "QTH", "Comment", "Page"});
    return header;
}

std::string SpotLine(const SpotRecord& spot) {
    const std::string fields[] = {ToField(spot.localTime), ToField(spot.callSign), ToField(spot.frequencyKhz),
                                  ToField(spot.band),      ToField(spot.mode),     ToField(spot.style),
                                  ToField(spot.qth),       ToField(spot.comment),  ToField(spot.pageAddress)};
    const std::string utc = FormatUtc(spot.utcSeconds);
    std::string line;
    AppendCsvRecord(line, {utc, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6],
                           fields[7], fields[8]});
    return line;
}

std::vector<SpotRecord> ParseSpotLog(std::string_view bytes) {
    // Every record is read, in one pass.
    bytes = WithoutByteOrderMark(bytes);
    std::vector<SpotRecord> spots;
    spots.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    ForEachCsvRecord(bytes, [&](CsvRecord& record) {
        TakeSpot(record, std::numeric_limits<std::int64_t>::min(), {}, spots);
    });
    return spots;
}

bool SpotLogFile::append(const SpotRecord& spot) const {
    // Only the end is read: enough to see a half line there.
    const FileEnd end = ReadEnd(platform::ReadOnlyFile(path_), 4096);
    std::string bytes;
    if (end.size <= 0) {
        bytes = SpotLogHeader();
    } else if (end.tail().back() != '\n') {
        // A half line left by another program: closed, so that the new line
        // is one of its own. An open quote is closed first, or it would take
        // the new line into its field.
        const std::size_t lineStart = end.tail().rfind('\n');
        const std::string_view half =
            end.tail().substr(lineStart == std::string_view::npos ? 0 : lineStart + 1);
        if (std::count(half.begin(), half.end(), '"') % 2 != 0) bytes += '"';
        bytes += "\r\n";
    }
    bytes += SpotLine(spot);
    return platform::AppendDurably(path_, bytes);
}

std::vector<SpotRecord> SpotLogFile::readAll() const {
    return ParseSpotLog(
        ReadEnd(platform::ReadOnlyFile(path_), std::numeric_limits<std::int64_t>::max()).tail());
}

std::vector<SpotRecord> SpotLogFile::readSince(std::int64_t sinceUtcSeconds,
                                               std::string_view callSign) const {
    // One opening for every piece: each is read at its offset.
    const platform::ReadOnlyFile file(path_);
    for (std::int64_t tailSize = kFirstTail;; tailSize *= 2) {
        const FileEnd end = ReadEnd(file, tailSize);
        if (end.size < 0) return {};
        if (static_cast<std::int64_t>(end.tail().size()) >= end.size)
            return ParseRecentSpots(end.tail(), sinceUtcSeconds, callSign);
        // Enough once the piece's first spot is older than the moment: the
        // lines before the first recent one are then passed over unread.
        const PieceStart start = FindPieceStart(end.tail(), sinceUtcSeconds);
        if (start.firstLine == std::string_view::npos || start.firstLine == start.firstRecent) continue;
        if (start.firstRecent == std::string_view::npos) return {};
        return ParseRecentSpots(end.tail().substr(start.firstRecent), sinceUtcSeconds, callSign);
    }
}

}  // namespace korvex::spotlog
