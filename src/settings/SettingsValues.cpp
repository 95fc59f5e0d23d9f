#include "settings/SettingsValues.h"

#include "settings/HistoryValue.h"
#include "settings/PasswordValue.h"

namespace korvex::settings {

namespace {

constexpr const char* kWindow = "Window";
constexpr const char* kLog = "Log";
constexpr const char* kMain = "Main";
constexpr const char* kListWidth = "ListWidth";

// The placement keys, in written order.
struct PlacementKey {
    const char* key;
    int WindowPlacement::*field;
};
constexpr PlacementKey kPlacementKeys[] = {
    {"Top", &WindowPlacement::top},
    {"Left", &WindowPlacement::left},
    {"Height", &WindowPlacement::height},
    {"Width", &WindowPlacement::width},
};

// The four histories, in written order.
struct HistoryKey {
    const char* key;
    std::vector<std::string> SettingsValues::*items;
};
constexpr HistoryKey kHistoryKeys[] = {
    {"Call", &SettingsValues::callHistory},
    {"Freq", &SettingsValues::freqHistory},
    {"Qth", &SettingsValues::qthHistory},
    {"Comments", &SettingsValues::commentsHistory},
};

}  // namespace

RemarksChoice RemarksChoiceOf(int stored) {
    switch (stored) {
        case 0:
            return RemarksChoice::Rmk1;
        case 1:
            return RemarksChoice::Rmk2;
        default:
            return RemarksChoice::None;
    }
}

int StoredRemarksChoice(RemarksChoice choice) {
    switch (choice) {
        case RemarksChoice::Rmk1:
            return 0;
        case RemarksChoice::Rmk2:
            return 1;
        case RemarksChoice::None:
            break;
    }
    return 2;
}

SettingsValues ReadSettingsValues(const IniDocument& document, const SettingsValues& current,
                                  bool readPlacement, SecretProtector& protector) {
    SettingsValues values;
    values.placement = current.placement;
    if (readPlacement) {
        // Top and left fall back to 25; height and width to the window's own.
        const WindowPlacement fallback{25, 25, current.placement.height, current.placement.width};
        for (const PlacementKey& entry : kPlacementKeys) {
            values.placement.*entry.field = document.ReadInteger(kWindow, entry.key, fallback.*entry.field);
        }
    }
    for (const HistoryKey& entry : kHistoryKeys) {
        values.*entry.items = ReadHistoryValue(document.ReadString(kLog, entry.key, ""));
    }
    values.call = document.ReadString(kMain, "Call", "");
    values.freq = document.ReadString(kMain, "Freq", "");
    values.style = document.ReadInteger(kMain, "Style", current.style);
    values.mode = document.ReadInteger(kMain, "Mode", current.mode);
    values.qth = document.ReadString(kMain, "Qth", "");
    values.comments = document.ReadString(kMain, "Comments", "");
    const StoredPassword password = ReadPasswordValue(document.ReadString(kMain, "Pass", ""), protector);
    values.password = password.password;
    values.passwordUnreadable = password.unreadable;
    values.remarks = RemarksChoiceOf(document.ReadInteger(kMain, "RmksSel", 0));
    values.listWidths = current.listWidths;
    for (ListWidth& column : values.listWidths) {
        column.width = document.ReadInteger(kListWidth, column.caption, column.width);
    }
    return values;
}

void WriteSettingsValues(IniDocument& document, const SettingsValues& values, SecretProtector& protector) {
    for (const PlacementKey& entry : kPlacementKeys) {
        document.WriteInteger(kWindow, entry.key, values.placement.*entry.field);
    }
    for (const HistoryKey& entry : kHistoryKeys) {
        document.WriteString(kLog, entry.key, WriteHistoryValue(values.*entry.items));
    }
    document.WriteString(kMain, "Call", values.call);
    document.WriteString(kMain, "Freq", values.freq);
    document.WriteInteger(kMain, "Style", values.style);
    document.WriteInteger(kMain, "Mode", values.mode);
    document.WriteString(kMain, "Qth", values.qth);
    document.WriteString(kMain, "Comments", values.comments);
    document.WriteString(
        kMain, "Pass",
        WritePasswordValue(values.password, document.ReadString(kMain, "Pass", ""), protector));
    document.WriteInteger(kMain, "RmksSel", StoredRemarksChoice(values.remarks));
    for (const ListWidth& column : values.listWidths) {
        document.WriteInteger(kListWidth, column.caption, column.width);
    }
}

}  // namespace korvex::settings
