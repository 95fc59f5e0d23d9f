// The drop-down histories of the four text fields (call sign, frequency, QTH,
// comment), as plain lists of code page 932 texts.
//
// A history is a sorted list with two ways of adding: the settings load
// appends each stored text at its place in ascending order (duplicates kept),
// while a text accepted with Enter goes to the very top, unless it is already
// there somewhere. So right after start-up the list is sorted, and the texts
// accepted during the run stand above the sorted part, newest first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::entry {

inline constexpr std::size_t kHistoryLimit = 100;

// Recording a field's text inserts its trimmed text at position 0, then drops
// items from the end until kHistoryLimit remain. This gives the text to
// insert: nothing when the trimmed text is empty or already in the list (the
// existing item is not moved).
std::optional<std::string> PlanRecord(const std::vector<std::string>& items, std::string_view fieldText);
// The recording on a plain list; false when it changes nothing.
bool RecordInHistory(std::vector<std::string>& items, std::string_view fieldText);

// Position at which sorted appending puts `item`: after every item that is
// not greater (ascending byte order of the code page 932 text, so 14025.5
// comes before 7024.5; equal items keep their arrival order).
std::size_t SortedPosition(const std::vector<std::string>& items, std::string_view item);
void AppendSorted(std::vector<std::string>& items, std::string item);
// Sorted appending of every text of `incoming`, in its order, in one step:
// the same list as AppendSorted item by item, without its quadratic walk
// when `items` is sorted (as it is while the settings load).
void AppendAllSorted(std::vector<std::string>& items, std::vector<std::string> incoming);

}  // namespace korvex::entry
