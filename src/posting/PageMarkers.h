// The texts of the Ostrel submission page that the pre-fill relies on, in the
// form in which the browser engine serialises the page body (attribute values
// in double quotes). One row per entry field, in the order the pre-fill runs.
#pragma once

#include <string_view>

#include "entry/EntrySnapshot.h"

namespace korvex::posting {

// The pre-fill reads the entry panel's value of the entry.
using korvex::entry::EntrySnapshot;
using korvex::entry::EntryValue;

// Where a field's value goes relative to its marker.
enum class ValuePlacement {
    ValueBeforeMarker,  // the marker starts with the input's closing ">": value=".." goes before it
    SelectOption,       // the marker is ">" + value + "<", an option's text: " selected" goes before it
    ValueAfterMarker,   // the marker is the input's name attribute: value=".." follows it
};

struct FieldMarker {
    EntryValue EntrySnapshot::*field;
    // Code page 932 bytes; empty for an option list, whose marker is built
    // from the value itself.
    std::string_view marker;
    ValuePlacement placement;
};

inline constexpr FieldMarker kFieldMarkers[] = {
    // ">　ＪＡ局限定<" (after ">" the ideographic space U+3000)
    {&EntrySnapshot::call, "\x3E\x81\x40\x82\x69\x82\x60\x8B\xC7\x8C\xC0\x92\xE8\x3C",
     ValuePlacement::ValueBeforeMarker},
    // ">　kHz<"
    {&EntrySnapshot::frequency,
     "\x3E\x81\x40"
     "kHz<",
     ValuePlacement::ValueBeforeMarker},
    {&EntrySnapshot::operationMode, "", ValuePlacement::SelectOption},
    {&EntrySnapshot::mode, "", ValuePlacement::SelectOption},
    // Matched as the whole attribute, so that name="QTHFrom" (the site's
    // other place field) is never taken for the QTH input.
    {&EntrySnapshot::qth, "name=\"QTH\"", ValuePlacement::ValueAfterMarker},
    {&EntrySnapshot::comments, "name=\"Comments\"", ValuePlacement::ValueAfterMarker},
    {&EntrySnapshot::password, "name=\"Password\"", ValuePlacement::ValueAfterMarker},
};

// The password input's marker, for the code that must keep the password out
// of anything written to disk.
inline constexpr std::string_view kPasswordMarker = kFieldMarkers[6].marker;
static_assert(kFieldMarkers[6].field == &EntrySnapshot::password);

}  // namespace korvex::posting
