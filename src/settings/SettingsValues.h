// The values the settings file holds, and their mapping onto its sections
// and keys, apart from any window: the main window copies its controls into
// a SettingsValues to save, and out of one after a load.
#pragma once

#include <string>
#include <vector>

#include "settings/IniDocument.h"
#include "settings/SecretProtector.h"

namespace korvex::settings {

// Outer edges and size of the main window, in pixels.
struct WindowPlacement {
    int top = 25;
    int left = 25;
    int height = 939;
    int width = 833;
};

enum class RemarksChoice { Rmk1, Rmk2, None };

struct ListWidth {
    std::string caption;  // also the key's name
    int width = 0;
};

struct SettingsValues {
    WindowPlacement placement;
    // The four drop-down histories: items in list order when written, in
    // stored order (trimmed, not yet sorted) when read.
    std::vector<std::string> callHistory;
    std::vector<std::string> freqHistory;
    std::vector<std::string> qthHistory;
    std::vector<std::string> commentsHistory;
    // The entry, code page 932, as the fields show it.
    std::string call;
    std::string freq;
    int style = 0;  // item index of the operating style, -1 for none
    int mode = 0;   // item index of the mode, -1 for none
    std::string qth;
    std::string comments;
    std::string password;
    // Read only: the file holds a protected password that does not
    // unprotect for this user (it stays in the file; `password` is "").
    bool passwordUnreadable = false;
    RemarksChoice remarks = RemarksChoice::Rmk1;
    // The reference list's columns in their table order.
    std::vector<ListWidth> listWidths;
};

// The values in `document`. `current` is the window's state at the load and
// gives the defaults that the file format takes from it (height, width,
// style, mode, column widths); histories are read without `current`'s items.
// With readPlacement false the placement stays `current`'s.
SettingsValues ReadSettingsValues(const IniDocument& document, const SettingsValues& current,
                                  bool readPlacement, SecretProtector& protector);

// Writes every key, in the file's table order.
void WriteSettingsValues(IniDocument& document, const SettingsValues& values, SecretProtector& protector);

// "RmksSel": 0 is the first option, 1 the second, any other value none.
RemarksChoice RemarksChoiceOf(int stored);
int StoredRemarksChoice(RemarksChoice choice);

}  // namespace korvex::settings
