#include "hamlog/QueryAnswer.h"

namespace korvex::hamlog {

namespace {

// The query asks for the row count only after it has removed every row, so
// counting the rows collected since then answers as the real list would.
class CollectingList final : public ReferenceRowSink {
public:
    explicit CollectingList(QueryAnswer& answer) : answer_(answer) {}

    void RemoveAllRows() override {
        answer_.rows.clear();
        answer_.selectedRow = -1;
    }
    void AddRow(const std::string& caption, const QsoRow& fields) override {
        answer_.rows.push_back(ReferenceRow{caption, fields});
    }
    int RowCount() const override { return static_cast<int>(answer_.rows.size()); }
    void SelectRow(int index) override { answer_.selectedRow = index; }

private:
    QueryAnswer& answer_;
};

}  // namespace

QueryAnswer CollectQuery(HamlogLink& link, HamlogTransport& transport) {
    QueryAnswer answer;
    CollectingList list(answer);
    link.Query(transport, list);
    answer.hamlogFound = link.hamlogWindowCount() > 0;
    answer.hamlogAnswered = link.hamlogAnswered();
    answer.lastCutAnswer = link.lastCutAnswer();
    answer.whyUnreachable = transport.WhyUnreachable();
    return answer;
}

void ApplyQueryAnswer(const QueryAnswer& answer, ReferenceRowSink& list) {
    if (!answer.hamlogFound) return;
    list.RemoveAllRows();
    for (const ReferenceRow& row : answer.rows) list.AddRow(row.caption, row.fields);
    if (answer.selectedRow >= 0) list.SelectRow(answer.selectedRow);
}

}  // namespace korvex::hamlog
