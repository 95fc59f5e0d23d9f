// The pre-fill of the Ostrel submission form: a pure text transformation of
// the page body, so that the form already carries every entry value and every
// form field is tinted with its entry field's state.
#pragma once

#include <string>
#include <string_view>

#include "entry/EntrySnapshot.h"

namespace korvex::posting {

// The pre-fill reads the entry panel's value of the entry.
using korvex::entry::EntrySnapshot;
using korvex::entry::EntryValue;

// Rewrites the body HTML `page` (code page 932) with the entry's values and
// states, field by field in the order of kFieldMarkers (PageMarkers.h):
//  - the value, trimmed, when it is not empty: value="V" (written for an
//    attribute value) before or after the marker, or " selected" before an
//    option's marker;
//  - always the style attribute of the field's state before the marker
//    (yellow when not confirmed, #3fff3f when confirmed);
//  - an option list with no selected item is left alone.
// Every occurrence of a marker is served, left to right. Text put in by one
// field is never searched by any later field: a comment that holds
// name="Password" does not receive the password.
std::string PrefillPage(std::string_view page, const EntrySnapshot& entry);

// V written for a double-quoted HTML attribute value (& " < > as entities).
std::string EscapeAttributeValue(std::string_view value);

}  // namespace korvex::posting
