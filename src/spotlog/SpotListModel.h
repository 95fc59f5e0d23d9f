// The logged spots as rows for a view, newest first: local time, call sign,
// kHz, mode, QTH, comment. Rows are read from the database as the view
// scrolls to them (fetchMore, a page at a time below the last row read), so
// the list opens at once however long the log is; each cell is converted
// when the view asks for it.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "spotlog/SpotStore.h"

namespace korvex::spotlog {

class SpotListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { TimeColumn, CallColumn, KhzColumn, ModeColumn, QthColumn, CommentColumn, ColumnCount };
    // Rows read at a time: a few screens.
    static constexpr int kPageRows = 256;

    using QAbstractTableModel::QAbstractTableModel;

    // Shows the spots of `store` (none when null) that pass `filter`, from
    // the newest on.
    void setSource(SpotStore* store, const SpotFilter& filter);
    const SpotFilter& filter() const { return filter_; }
    // The spot shown in `row`.
    const SpotRecord& spotAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    SpotStore* store_ = nullptr;
    SpotFilter filter_;
    std::vector<StoredSpot> rows_;
    bool allRead_ = true;
};

}  // namespace korvex::spotlog
