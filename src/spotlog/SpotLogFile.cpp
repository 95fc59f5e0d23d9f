#include "spotlog/SpotLogFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/Files.h"
#include "spotlog/CsvRecords.h"
#include "spotlog/SpotTime.h"
#include "text/Cp932Codec.h"

namespace korvex::spotlog {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kColumns = 10;
// How much of the file's end readSince takes first (some fifty spots);
// doubled until it reaches back past the moment asked for.
constexpr std::int64_t kFirstTail = 8 * 1024;

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ASCII reads the same in both encodings; most fields (times, call signs,
// frequencies, bands, modes, the address) are ASCII and skip the codec.
std::string FromField(std::string&& utf8) {
    return IsAscii(utf8) ? std::move(utf8) : text::Utf8ToCp932(utf8);
}
std::string ToField(const std::string& cp932) { return IsAscii(cp932) ? cp932 : text::Cp932ToUtf8(cp932); }

// The spots of `bytes` logged at or after `since`.
std::vector<SpotRecord> ParseSpots(std::string_view bytes, std::int64_t since) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    CsvRecords parsed = ParseCsvRecords(bytes);
    std::vector<SpotRecord> spots;
    spots.reserve(parsed.records.size());
    for (CsvRecord& record : parsed.records) {
        // The header, and any row that is not a spot, read as no time.
        if (record.size() < kColumns) continue;
        const std::optional<std::int64_t> utc = ParseUtc(record[0]);
        if (!utc || *utc < since) continue;
        SpotRecord spot;
        spot.utcSeconds = *utc;
        spot.localTime = FromField(std::move(record[1]));
        spot.callSign = FromField(std::move(record[2]));
        spot.frequencyKhz = FromField(std::move(record[3]));
        spot.band = FromField(std::move(record[4]));
        spot.mode = FromField(std::move(record[5]));
        spot.style = FromField(std::move(record[6]));
        spot.qth = FromField(std::move(record[7]));
        spot.comment = FromField(std::move(record[8]));
        spot.pageAddress = FromField(std::move(record[9]));
        spots.push_back(std::move(spot));
    }
    return spots;
}

// The file's size and its last bytes (up to `tailSize`); size -1 when it
// cannot be opened.
struct FileEnd {
    std::int64_t size = -1;
    std::string tail;
};

FileEnd ReadEnd(const std::string& path, std::int64_t tailSize) {
    FileEnd end;
    // Only a file: a folder at the name opens on some systems and tells a
    // size of its own.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return end;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return end;
    end.size = static_cast<std::int64_t>(in.tellg());
    if (end.size < 0) return end;
    const std::int64_t take = std::min(tailSize, end.size);
    end.tail.resize(static_cast<std::size_t>(take));
    in.seekg(end.size - take);
    // A short read (a folder at the name, a file cut meanwhile) reads as no
    // file rather than as a piece of one.
    if (!in.read(end.tail.data(), take)) return FileEnd{};
    return end;
}

// Where a spot's line starts in a piece cut from the middle of the file: the
// first line that opens with a UTC time and a comma (a spot's first field is
// never quoted, so a line inside a quoted field hardly ever looks so).
std::size_t FirstSpotLineStart(std::string_view piece) {
    for (std::size_t at = piece.find('\n'); at != std::string_view::npos; at = piece.find('\n', at + 1)) {
        const std::string_view rest = piece.substr(at + 1);
        if (rest.size() > 20 && rest[20] == ',' && ParseUtc(rest.substr(0, 20))) return at + 1;
    }
    return piece.size();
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
    return ParseSpots(bytes, std::numeric_limits<std::int64_t>::min());
}

bool SpotLogFile::append(const SpotRecord& spot) const {
    // Only the end is read: enough to see a half line there.
    const FileEnd end = ReadEnd(path_, 4096);
    std::string bytes;
    if (end.size <= 0) {
        bytes = SpotLogHeader();
    } else if (end.tail.back() != '\n') {
        // A half line left by another program: closed, so that the new line
        // is one of its own. An open quote is closed first, or it would take
        // the new line into its field.
        const std::size_t lineStart = end.tail.rfind('\n');
        const std::string_view half =
            std::string_view(end.tail).substr(lineStart == std::string::npos ? 0 : lineStart + 1);
        if (std::count(half.begin(), half.end(), '"') % 2 != 0) bytes += '"';
        bytes += "\r\n";
    }
    bytes += SpotLine(spot);
    return platform::AppendDurably(path_, bytes);
}

std::vector<SpotRecord> SpotLogFile::readAll() const {
    return ParseSpotLog(ReadEnd(path_, std::numeric_limits<std::int64_t>::max()).tail);
}

std::vector<SpotRecord> SpotLogFile::readSince(std::int64_t sinceUtcSeconds) const {
    for (std::int64_t tailSize = kFirstTail;; tailSize *= 2) {
        const FileEnd end = ReadEnd(path_, tailSize);
        if (end.size < 0) return {};
        const bool wholeFile = static_cast<std::int64_t>(end.tail.size()) >= end.size;
        std::string_view piece = end.tail;
        if (!wholeFile) {
            piece.remove_prefix(FirstSpotLineStart(piece));
            // Enough once the first spot in the piece is older than the
            // moment; else a piece twice as long.
            const std::optional<std::int64_t> first = ParseUtc(piece.substr(0, 20));
            if (!first || *first >= sinceUtcSeconds) continue;
        }
        return ParseSpots(piece, sinceUtcSeconds);
    }
}

}  // namespace korvex::spotlog
