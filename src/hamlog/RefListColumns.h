// The fifteen columns of the Hamlog reference list: caption, current width
// and default width. The settings file stores the current widths by caption.
#pragma once

#include <array>
#include <string>

namespace korvex::hamlog {

struct RefListColumn {
    const char* caption;  // ASCII, the same in code page 932
    int width;
    int defaultWidth;
};

inline constexpr int kRefListColumnCount = 15;

class RefListColumns {
public:
    RefListColumns()
        : columns_{{{"No", 56, 56},
                    {"Call", 81, 81},
                    {"Date", 63, 63},
                    {"Time", 49, 49},
                    {"His", 34, 34},
                    {"My", 34, 34},
                    {"Freq", 64, 64},
                    {"Mode", 40, 40},
                    {"Code", 52, 52},
                    {"GL", 49, 49},
                    {"QSL", 31, 31},
                    {"Name", 100, 100},
                    {"QTH", 260, 260},
                    {"Remarks1", 340, 340},
                    {"Remarks2", 340, 340}}} {}

    RefListColumn& operator[](int i) { return columns_[static_cast<std::size_t>(i)]; }
    const RefListColumn& operator[](int i) const { return columns_[static_cast<std::size_t>(i)]; }
    auto begin() { return columns_.begin(); }
    auto end() { return columns_.end(); }
    auto begin() const { return columns_.begin(); }
    auto end() const { return columns_.end(); }

    void ResetToDefaults() {
        for (auto& column : columns_) column.width = column.defaultWidth;
    }

private:
    std::array<RefListColumn, kRefListColumnCount> columns_;
};

}  // namespace korvex::hamlog
