#include "spotlog/SpotListModel.h"

#include "text/QtText.h"

namespace korvex::spotlog {

void SpotListModel::setSource(SpotStore* store, const SpotFilter& filter) {
    beginResetModel();
    store_ = store;
    filter_ = filter;
    rows_.clear();
    allRead_ = store_ == nullptr;
    endResetModel();
    fetchMore({});
}

const SpotRecord& SpotListModel::spotAt(int row) const { return rows_[static_cast<std::size_t>(row)].spot; }

int SpotListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SpotListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

bool SpotListModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !allRead_; }

void SpotListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    std::vector<StoredSpot> more = store_->newest(filter_, rows_.empty() ? 0 : rows_.back().id, kPageRows);
    allRead_ = more.size() < static_cast<std::size_t>(kPageRows);
    if (more.empty()) return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    endInsertRows();
}

QVariant SpotListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const SpotRecord& spot = spotAt(index.row());
    switch (index.column()) {
        case TimeColumn:
            return text::ToQString(spot.localTime);
        case CallColumn:
            return text::ToQString(spot.callSign);
        case KhzColumn:
            return text::ToQString(spot.frequencyKhz);
        case ModeColumn:
            return text::ToQString(spot.mode);
        case QthColumn:
            return text::ToQString(spot.qth);
        case CommentColumn:
            return text::ToQString(spot.comment);
        default:
            return {};
    }
}

QVariant SpotListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    static const char* const kCaptions[ColumnCount] = {"日時",   "コールサイン", "kHz",
                                                       "モード", "運用地",       "コメント"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kCaptions[section]) : QVariant();
}

}  // namespace korvex::spotlog
