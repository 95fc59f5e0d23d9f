// One Hamlog query's outcome as a value. The query runs on Korvex's Hamlog
// thread against a list that only collects; the window's thread then applies
// the value to the real list, with the same result as a query run on that
// list directly.
#pragma once

#include <string>
#include <vector>

#include "hamlog/HamlogLink.h"
#include "hamlog/HamlogTransport.h"
#include "hamlog/QsoRowMapping.h"

namespace korvex::hamlog {

struct ReferenceRow {
    std::string caption;  // code page 932
    QsoRow fields;
};

struct QueryAnswer {
    // At least one Hamlog window was found: `rows` replace the list's rows.
    // Otherwise the list keeps its rows.
    bool hamlogFound = false;
    // One of them handled a request (HamlogLink::hamlogAnswered).
    bool hamlogAnswered = false;
    std::vector<ReferenceRow> rows;
    int selectedRow = -1;        // selected once the rows are in; -1: none
    std::string lastCutAnswer;   // the last answer cut into lines (code page 932)
    std::string whyUnreachable;  // the transport's WhyUnreachable() after the query
};

// Runs link.Query over `transport` and keeps what it did to the list.
QueryAnswer CollectQuery(HamlogLink& link, HamlogTransport& transport);

// Does to `list` what the query did to the collecting list.
void ApplyQueryAnswer(const QueryAnswer& answer, ReferenceRowSink& list);

}  // namespace korvex::hamlog
