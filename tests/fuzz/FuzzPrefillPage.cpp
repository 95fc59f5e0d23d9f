// The pre-fill of the submission page over any page body and entry.
//
// Input: "states\0call\0frequency\0style\0mode\0qth\0comments\0password\0page"
// (the first byte of "states" gives the seven fields' states, one bit each).
//
// Promises checked: entry bytes reach the page only inside the value
// attributes the pre-fill writes, escaped; the pre-fill adds no markup (no
// "<" or ">"); a page without any marker comes back unchanged.
#include <algorithm>
#include <array>

#include "FuzzSupport.h"
#include "posting/PageMarkers.h"
#include "posting/PrefillPage.h"

using korvex::fuzz::SplitParts;
using korvex::posting::EntrySnapshot;
using korvex::posting::EntryValue;

namespace {

// A byte no marker holds and no page here holds: every one in the result
// comes from an entry value. (0x7F can never be the second byte of a
// character, so it is a character of its own wherever it stands.)
constexpr char kEntryByte = '\x7F';

std::size_t Count(std::string_view s, char c) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), c));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = SplitParts(korvex::fuzz::AsText(data, size), 9);
    std::string page = parts[8];
    page.erase(std::remove(page.begin(), page.end(), kEntryByte), page.end());
    const unsigned states = parts[0].empty() ? 0 : static_cast<unsigned char>(parts[0][0]);

    EntrySnapshot entry;
    EntryValue EntrySnapshot::*const fields[] = {
        &EntrySnapshot::call, &EntrySnapshot::frequency, &EntrySnapshot::operationMode, &EntrySnapshot::mode,
        &EntrySnapshot::qth,  &EntrySnapshot::comments,  &EntrySnapshot::password};
    std::vector<std::string> expectedValues;  // the value attributes' contents
    for (std::size_t i = 0; i < 7; ++i) {
        EntryValue& value = entry.*fields[i];
        value.state = (states >> i) & 1 ? korvex::entry::FieldState::Confirmed
                                        : korvex::entry::FieldState::NotConfirmed;
        const bool option = fields[i] == &EntrySnapshot::operationMode || fields[i] == &EntrySnapshot::mode;
        if (option) {
            // Option texts must be able to match the page: no marker byte.
            value.text = parts[1 + i];
            value.text.erase(std::remove(value.text.begin(), value.text.end(), kEntryByte), value.text.end());
        } else {
            // The marker byte in the middle survives the trimming.
            const std::string& piece = parts[1 + i];
            value.text = piece.substr(0, piece.size() / 2) + kEntryByte + piece.substr(piece.size() / 2);
            expectedValues.push_back(korvex::posting::EscapeAttributeValue(korvex::text::Trim(value.text)));
        }
    }

    const std::string filled = korvex::posting::PrefillPage(page, entry);

    // No markup added.
    KORVEX_FUZZ_CHECK(Count(filled, '<') == Count(page, '<'));
    KORVEX_FUZZ_CHECK(Count(filled, '>') == Count(page, '>'));

    // Every entry byte stands inside a whole value attribute the pre-fill
    // wrote: take those out, longest first, and none is left.
    std::sort(expectedValues.begin(), expectedValues.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::string rest = filled;
    for (const std::string& value : expectedValues) {
        const std::string attribute = " value=\"" + value + "\"";
        for (std::size_t at = rest.find(attribute); at != std::string::npos; at = rest.find(attribute, at))
            rest.erase(at, attribute.size());
    }
    KORVEX_FUZZ_CHECK(rest.find(kEntryByte) == std::string::npos);

    // A page that holds no marker is left alone.
    bool anyMarker = false;
    for (const korvex::posting::FieldMarker& marker : korvex::posting::kFieldMarkers) {
        if (!marker.marker.empty() && korvex::text::Contains(page, marker.marker)) anyMarker = true;
    }
    for (const std::string& option : {entry.operationMode.text, entry.mode.text}) {
        const std::string trimmed = korvex::text::Trim(option);
        if (!trimmed.empty() && korvex::text::Contains(page, ">" + trimmed + "<")) anyMarker = true;
    }
    if (!anyMarker) KORVEX_FUZZ_CHECK(filled == page);
    return 0;
}
