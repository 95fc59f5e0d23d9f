// The logged spots as rows for a view, newest first: local time, call sign,
// kHz, mode, QTH, comment. Each cell is converted when the view asks for it,
// so that a log of a hundred thousand spots opens at once.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "spotlog/SpotRecord.h"

namespace korvex::spotlog {

class SpotListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { TimeColumn, CallColumn, KhzColumn, ModeColumn, QthColumn, CommentColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The spots in file order (oldest first).
    void setSpots(std::vector<SpotRecord> spots);
    // The spot shown in `row`.
    const SpotRecord& spotAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<SpotRecord> spots_;
};

}  // namespace korvex::spotlog
