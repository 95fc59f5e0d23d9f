// The entry as the page pre-fill sees it: every field's text and state,
// taken from the main window at the moment a page has completed.
#pragma once

#include <string>

#include "entry/FieldState.h"

namespace korvex::posting {

struct EntryValue {
    std::string text;  // code page 932, as the field holds it (trimmed by the pre-fill)
    korvex::entry::FieldState state = korvex::entry::FieldState::NotConfirmed;
};

struct EntrySnapshot {
    EntryValue call;
    EntryValue frequency;
    EntryValue operationMode;  // the selected item's text; empty when none is selected
    EntryValue mode;           // the selected item's text; empty when none is selected
    EntryValue qth;
    EntryValue comments;
    EntryValue password;
};

}  // namespace korvex::posting
