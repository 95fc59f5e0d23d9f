// A reference list that only counts its rows, for timing queries.
#pragma once

#include <string>

#include "hamlog/HamlogLink.h"

namespace korvex::tools {

class CountingRowSink : public korvex::hamlog::ReferenceRowSink {
public:
    int rows = 0;
    void RemoveAllRows() override { rows = 0; }
    void AddRow(const std::string&, const korvex::hamlog::QsoRow&) override { ++rows; }
    int RowCount() const override { return rows; }
    void SelectRow(int) override {}
};

}  // namespace korvex::tools
