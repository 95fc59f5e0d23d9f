// The entry as a value: every field's text and state, and whether the entry
// was taken over from a QSO logged in Hamlog. The entry panel gives one out;
// the page pre-fill and the CW advice read it.
#pragma once

#include <string>

#include "entry/FieldState.h"

namespace korvex::entry {

struct EntryValue {
    std::string text;  // code page 932, as the field holds it (trimmed by the pre-fill)
    FieldState state = FieldState::NotConfirmed;
};

// What the log said of a QSO taken over from Hamlog; cleared as soon as the
// operator confirms a frequency or mode of their own.
struct HamlogOrigin {
    bool applied = false;
    std::string freqText;  // MHz as Hamlog wrote it, trimmed (code page 932)
    std::string modeText;  // trimmed (code page 932)
};

struct EntrySnapshot {
    EntryValue call;
    EntryValue frequency;
    EntryValue operationMode;  // the selected item's text; empty when none is selected
    EntryValue mode;           // the selected item's text; empty when none is selected
    EntryValue qth;
    EntryValue comments;
    EntryValue password;
    int modeIndex = -1;  // the mode list's selected item, -1 for none
    HamlogOrigin hamlog;
};

}  // namespace korvex::entry
