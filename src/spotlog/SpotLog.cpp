#include "spotlog/SpotLog.h"

#include "platform/Notice.h"
#include "settings/SettingsFileSystem.h"
#include "spotlog/SpotCsvTakeIn.h"

namespace korvex::spotlog {

SpotLog::SpotLog(std::string databasePath, int busyMilliseconds)
    : store_(std::move(databasePath), busyMilliseconds) {}

void SpotLog::takeInEarlierLog() {
    if (!path().empty()) earlierLogSettled_ = TakeInSpotCsv(store_).done && settings::FileExists(path());
}

bool SpotLog::log(const SpotRecord& spot) {
    if (path().empty()) {
        // Nowhere to keep it, now or later (platform/UserFolders.h has said
        // why): not held back for a write that can never come.
        platform::NoticeOnce("submitted spots are not logged: there is no data folder to keep the log in");
        return false;
    }
    waiting_.push_back(spot);
    return retry();
}

bool SpotLog::retry() {
    if (waiting_.empty()) return true;
    const std::size_t before = waiting_.size();
    std::size_t written = 0;
    while (written < waiting_.size() && store_.add(waiting_[written])) ++written;
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(written));
    // The first spot made the database: the earlier file's note goes in now.
    if (written > 0 && !earlierLogSettled_) takeInEarlierLog();
    if (waiting_.empty()) {
        if (!reason_.empty())
            platform::Notice("the " + std::to_string(before) + " spot(s) that waited are now in " + path());
        reason_.clear();
        return true;
    }
    if (store_.error() != reason_) {
        reason_ = store_.error();
        platform::Notice(std::to_string(waiting_.size()) + " submitted spot(s) wait to be logged: " +
                         reason_ + "; tried again with the next spot and every little while");
    }
    return false;
}

std::optional<DuplicateSpot> SpotLog::findDuplicate(std::string_view callSign, std::string_view band,
                                                    std::int64_t nowUtcSeconds, int windowMinutes) {
    std::optional<DuplicateSpot> found =
        FindDuplicateSpot(waiting_, callSign, band, nowUtcSeconds, windowMinutes);
    if (path().empty()) return found;
    std::optional<DuplicateSpot> stored = store_.findDuplicate(callSign, band, nowUtcSeconds, windowMinutes);
    if (!store_.error().empty())
        platform::NoticeOnce("the guard could not read the spot log: " + store_.error());
    if (!found || (stored && stored->spot.utcSeconds > found->spot.utcSeconds)) return stored;
    return found;
}

}  // namespace korvex::spotlog
