#include "posting/PasswordMask.h"

#include <utility>
#include <vector>

#include "posting/PageMarkers.h"
#include "text/Cp932.h"

namespace korvex::posting {

namespace {

using korvex::text::npos;

// Quotes, "<" and ">" are below 0x40, so they are never the second byte of a
// two-byte character: a byte-wise walk cannot be fooled by Japanese text.
// Attribute values may hold "<" and ">" unescaped; they never hold '"'.

// The "<" that opens the tag around `pos`, not before `floor`, or npos.
std::size_t TagStart(std::string_view page, std::size_t pos, std::size_t floor) {
    bool inQuotes = false;
    for (std::size_t i = pos; i-- > floor;) {
        if (page[i] == '"') inQuotes = !inQuotes;
        if (page[i] == '<' && !inQuotes) return i;
    }
    return npos;
}

// The ">" that closes the tag around `pos`, or npos.
std::size_t TagEnd(std::string_view page, std::size_t pos) {
    bool inQuotes = false;
    for (std::size_t i = pos; i < page.size(); ++i) {
        if (page[i] == '"') inQuotes = !inQuotes;
        if (page[i] == '>' && !inQuotes) return i;
    }
    return npos;
}

bool IsAttributeSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '"';
}

// The non-empty value="..." contents within the tag [begin, end).
void CollectValues(std::string_view page, std::size_t begin, std::size_t end,
                   std::vector<std::pair<std::size_t, std::size_t>>& spans) {
    constexpr std::string_view kValue = "value=\"";
    bool inQuotes = false;
    for (std::size_t i = begin; i < end; ++i) {
        if (!inQuotes && page.compare(i, kValue.size(), kValue) == 0 && i > begin &&
            IsAttributeSeparator(page[i - 1])) {
            const std::size_t valueBegin = i + kValue.size();
            const std::size_t valueEnd = page.find('"', valueBegin);
            if (valueEnd == npos || valueEnd > end) return;
            if (valueEnd > valueBegin) spans.emplace_back(valueBegin, valueEnd);
            i = valueEnd;  // the closing quote
            continue;
        }
        if (page[i] == '"') inQuotes = !inQuotes;
    }
}

}  // namespace

std::string MaskPasswordValues(std::string_view page) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t searchFrom = 0;
    for (std::size_t hit = korvex::text::Find(page, kPasswordMarker, searchFrom); hit != npos;
         hit = korvex::text::Find(page, kPasswordMarker, searchFrom)) {
        const std::size_t begin = TagStart(page, hit, searchFrom);
        const std::size_t end = TagEnd(page, hit + kPasswordMarker.size());
        if (begin == npos || end == npos) {
            searchFrom = hit + kPasswordMarker.size();
            continue;
        }
        CollectValues(page, begin, end, spans);
        searchFrom = end + 1;
    }
    if (spans.empty()) return std::string(page);

    std::string out;
    out.reserve(page.size());
    std::size_t done = 0;
    for (const auto& [begin, end] : spans) {
        out.append(page.substr(done, begin - done));
        out.append(kMaskedPassword);
        done = end;
    }
    out.append(page.substr(done));
    return out;
}

}  // namespace korvex::posting
