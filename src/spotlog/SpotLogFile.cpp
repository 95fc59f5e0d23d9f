#include "spotlog/SpotLogFile.h"

#include <algorithm>
#include <fstream>

#include "platform/Files.h"
#include "spotlog/CsvRecords.h"
#include "spotlog/SpotTime.h"
#include "text/Cp932Codec.h"

namespace korvex::spotlog {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kColumns = 10;
// How much of the file's end readSince takes first; doubled until it reaches
// back past the moment asked for.
constexpr std::int64_t kFirstTail = 64 * 1024;

std::string FromField(const std::string& utf8) { return text::Utf8ToCp932(utf8); }

// The file's size and its last bytes (up to `tailSize`); size -1 when it
// cannot be opened.
struct FileEnd {
    std::int64_t size = -1;
    std::string tail;
};

FileEnd ReadEnd(const std::string& path, std::int64_t tailSize) {
    FileEnd end;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return end;
    end.size = static_cast<std::int64_t>(in.tellg());
    if (end.size < 0) return end;
    const std::int64_t take = std::min(tailSize, end.size);
    end.tail.resize(static_cast<std::size_t>(take));
    in.seekg(end.size - take);
    if (!in.read(end.tail.data(), take)) end.tail.resize(static_cast<std::size_t>(in.gcount()));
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
    const std::string fields[] = {text::Cp932ToUtf8(spot.localTime),    text::Cp932ToUtf8(spot.callSign),
                                  text::Cp932ToUtf8(spot.frequencyKhz), text::Cp932ToUtf8(spot.band),
                                  text::Cp932ToUtf8(spot.mode),         text::Cp932ToUtf8(spot.style),
                                  text::Cp932ToUtf8(spot.qth),          text::Cp932ToUtf8(spot.comment),
                                  text::Cp932ToUtf8(spot.pageAddress)};
    const std::string utc = FormatUtc(spot.utcSeconds);
    std::string line;
    AppendCsvRecord(line, {utc, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6],
                           fields[7], fields[8]});
    return line;
}

std::vector<SpotRecord> ParseSpotLog(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    CsvRecords parsed = ParseCsvRecords(bytes);
    std::vector<SpotRecord> spots;
    spots.reserve(parsed.records.size());
    for (CsvRecord& record : parsed.records) {
        // The header, and any row that is not a spot, read as no time.
        if (record.size() < kColumns) continue;
        const std::optional<std::int64_t> utc = ParseUtc(record[0]);
        if (!utc) continue;
        SpotRecord spot;
        spot.utcSeconds = *utc;
        spot.localTime = FromField(record[1]);
        spot.callSign = FromField(record[2]);
        spot.frequencyKhz = FromField(record[3]);
        spot.band = FromField(record[4]);
        spot.mode = FromField(record[5]);
        spot.style = FromField(record[6]);
        spot.qth = FromField(record[7]);
        spot.comment = FromField(record[8]);
        spot.pageAddress = FromField(record[9]);
        spots.push_back(std::move(spot));
    }
    return spots;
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
    std::ifstream in(path_, std::ios::binary);
    if (!in) return {};
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    return ParseSpotLog(bytes);
}

std::vector<SpotRecord> SpotLogFile::readSince(std::int64_t sinceUtcSeconds) const {
    for (std::int64_t tailSize = kFirstTail;; tailSize *= 2) {
        const FileEnd end = ReadEnd(path_, tailSize);
        if (end.size < 0) return {};
        const bool wholeFile = static_cast<std::int64_t>(end.tail.size()) >= end.size;
        std::string_view piece = end.tail;
        if (!wholeFile) piece.remove_prefix(FirstSpotLineStart(piece));
        std::vector<SpotRecord> spots = ParseSpotLog(piece);
        // Enough once the oldest spot read is older than the moment, or the
        // whole file was read.
        if (wholeFile || (!spots.empty() && spots.front().utcSeconds < sinceUtcSeconds)) {
            std::erase_if(spots, [&](const SpotRecord& spot) { return spot.utcSeconds < sinceUtcSeconds; });
            return spots;
        }
    }
}

}  // namespace korvex::spotlog
