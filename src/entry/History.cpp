#include "entry/History.h"

#include <algorithm>
#include <iterator>

#include "text/Cp932.h"

namespace korvex::entry {

std::optional<std::string> PlanRecord(const std::vector<std::string>& items, std::string_view fieldText) {
    std::string text = korvex::text::Trim(fieldText);
    if (text.empty()) return std::nullopt;
    if (std::find(items.begin(), items.end(), text) != items.end()) return std::nullopt;
    return text;
}

bool RecordInHistory(std::vector<std::string>& items, std::string_view fieldText) {
    auto text = PlanRecord(items, fieldText);
    if (!text) return false;
    items.insert(items.begin(), std::move(*text));
    if (items.size() > kHistoryLimit) items.resize(kHistoryLimit);
    return true;
}

std::size_t SortedPosition(const std::vector<std::string>& items, std::string_view item) {
    // The list may hold unsorted texts on top (recorded during the run), so
    // this is a linear walk rather than a binary search: the item goes before
    // the first item greater than it, as in a sorted list control.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (std::string_view(items[i]) > item) return i;
    }
    return items.size();
}

void AppendSorted(std::vector<std::string>& items, std::string item) {
    const std::size_t at = SortedPosition(items, item);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

void AppendAllSorted(std::vector<std::string>& items, std::vector<std::string> incoming) {
    if (!std::is_sorted(items.begin(), items.end())) {
        for (std::string& item : incoming) AppendSorted(items, std::move(item));
        return;
    }
    // On a sorted list each text goes behind every text not greater than it:
    // a stable sort of the incoming texts, merged behind their equals.
    std::stable_sort(incoming.begin(), incoming.end());
    std::vector<std::string> merged;
    merged.reserve(items.size() + incoming.size());
    std::merge(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()),
               std::make_move_iterator(incoming.begin()), std::make_move_iterator(incoming.end()),
               std::back_inserter(merged));
    items = std::move(merged);
}

}  // namespace korvex::entry
