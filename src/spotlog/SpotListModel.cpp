#include "spotlog/SpotListModel.h"

#include "text/QtText.h"

namespace korvex::spotlog {

void SpotListModel::setSpots(std::vector<SpotRecord> spots) {
    beginResetModel();
    spots_ = std::move(spots);
    endResetModel();
}

const SpotRecord& SpotListModel::spotAt(int row) const { return spots_[spots_.size() - 1 - row]; }

int SpotListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(spots_.size());
}

int SpotListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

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
