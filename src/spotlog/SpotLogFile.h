// The spot log: spots.csv in the program's data folder, one line per spot
// submitted. UTF-8 with a byte-order mark (so that a spreadsheet set to
// Japanese opens it as UTF-8), a header line, then one RFC 4180 record per
// spot, oldest first. Each line is appended on its own and synced to the
// disk at once. The posting password never comes near it.
//
// The file belongs to the operator, who may open and save it in another
// program: a line that does not read as a spot (another header, a row a
// spreadsheet added) is passed over, a half line at the end is left as it is
// and the next spot starts on a line of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spotlog/SpotRecord.h"

namespace korvex::spotlog {

inline constexpr const char* kSpotLogName = "spots.csv";

// The byte-order mark and the header line the file starts with.
std::string SpotLogHeader();
// One spot as its line in the file, line end included.
std::string SpotLine(const SpotRecord& spot);
// The spots of a whole file's bytes (or of its end, cut at a line start), in
// file order.
std::vector<SpotRecord> ParseSpotLog(std::string_view bytes);

class SpotLogFile {
public:
    explicit SpotLogFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // Appends the spot's line (the header first into a new or empty file).
    // False when the line could not be written whole and synced; the file
    // then holds what it held before.
    bool append(const SpotRecord& spot) const;

    // Every spot in the file, in file order; none when there is no file.
    std::vector<SpotRecord> readAll() const;
    // The spots at or after `sinceUtcSeconds` (a spot logged later than
    // now, after the clock was put back, among them), in file order. Reads
    // the file from its end only as far back as those spots go. With a call
    // sign, only the spots that may be of it (letter case and spaces around
    // it aside): what the guard asks for on every press.
    std::vector<SpotRecord> readSince(std::int64_t sinceUtcSeconds, std::string_view callSign = {}) const;

private:
    std::string path_;
};

}  // namespace korvex::spotlog
