// What both Hamlog query benchmarks of Korvex's transports share: a reference
// list that only counts its rows and the timed queries.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "QueryTimes.h"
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

// Times `queries` full queries of one peer that holds enough records for
// twelve rows; false, after saying so, when a query gives another count.
inline bool TimeQueries(korvex::hamlog::HamlogTransport& transport, int queries, std::vector<double>& times) {
    for (int i = 0; i < queries; ++i) {
        korvex::hamlog::HamlogLink link;
        CountingRowSink list;
        const auto start = std::chrono::steady_clock::now();
        link.Query(transport, list);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (list.rows != 12) {
            std::fprintf(stderr, "unexpected row count %d\n", list.rows);
            return false;
        }
    }
    return true;
}

}  // namespace korvex::tools
