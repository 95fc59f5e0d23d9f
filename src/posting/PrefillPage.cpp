#include "posting/PrefillPage.h"

#include <deque>
#include <vector>

#include "posting/PageMarkers.h"
#include "text/Cp932.h"

namespace korvex::posting {

namespace {

using korvex::entry::FieldState;
using korvex::text::Find;
using korvex::text::npos;

std::string_view StyleAttribute(FieldState state) {
    return state == FieldState::Confirmed ? " style=\"background:#3fff3f\"" : " style=\"background:yellow\"";
}

// The page is never edited while the fields are worked in: each replacement
// records what it inserts, at an offset of the original page, and the result
// is put together once at the end. The text that the markers are searched in
// is therefore only ever the page's own, so nothing a field puts in can be
// matched by a later field, and every pass stays linear in the page size.
class PendingPage {
public:
    explicit PendingPage(std::string_view page) : page_(page) {}

    // Every occurrence of `marker` becomes `text` + marker.
    void InsertBefore(std::string_view marker, std::string_view text) { Insert(marker, text, false); }
    // Every occurrence of `marker` becomes marker + `text`.
    void InsertAfter(std::string_view marker, std::string_view text) { Insert(marker, text, true); }

    std::string Assemble() const {
        std::size_t size = page_.size();
        for (const Insertion& insertion : insertions_) size += insertion.text.size();
        std::string out;
        out.reserve(size);
        std::size_t done = 0;
        for (const Insertion& insertion : insertions_) {
            out.append(page_.substr(done, insertion.offset - done));
            out.append(insertion.text);
            done = insertion.offset;
        }
        out.append(page_.substr(done));
        return out;
    }

private:
    // Text that stands between the page's bytes offset-1 and offset.
    struct Insertion {
        std::size_t offset;
        std::string_view text;
    };

    void Insert(std::string_view marker, std::string_view text, bool afterMarker) {
        if (marker.empty() || text.empty()) return;
        std::vector<Insertion> added;
        ForEachMatch(marker, [&](std::size_t begin, std::size_t end) {
            added.push_back({afterMarker ? end : begin, text});
        });
        if (added.empty()) return;
        Merge(added, afterMarker);
    }

    // Matches left to right, without overlap, at character starts, and never
    // across a place where text has been inserted (such a match would take in
    // inserted text).
    template <typename OnMatch>
    void ForEachMatch(std::string_view marker, OnMatch onMatch) const {
        std::size_t runStart = 0;
        std::size_t next = 0;
        for (;;) {
            while (next < insertions_.size() && insertions_[next].offset <= runStart) ++next;
            const std::size_t runEnd = next < insertions_.size() ? insertions_[next].offset : page_.size();
            const std::string_view run = page_.substr(0, runEnd);
            for (std::size_t hit = Find(run, marker, runStart); hit != npos;
                 hit = Find(run, marker, hit + marker.size())) {
                onMatch(hit, hit + marker.size());
            }
            if (runEnd == page_.size()) return;
            runStart = runEnd;
        }
    }

    // Text inserted directly after a marker goes in front of what already
    // stands at that offset; text inserted directly before a marker goes
    // behind it. One replacement adds at most one insertion per offset.
    void Merge(const std::vector<Insertion>& added, bool afterMarker) {
        std::vector<Insertion> merged;
        merged.reserve(insertions_.size() + added.size());
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < insertions_.size() || j < added.size()) {
            bool takeAdded;
            if (j == added.size()) {
                takeAdded = false;
            } else if (i == insertions_.size()) {
                takeAdded = true;
            } else if (added[j].offset != insertions_[i].offset) {
                takeAdded = added[j].offset < insertions_[i].offset;
            } else {
                takeAdded = afterMarker;
            }
            merged.push_back(takeAdded ? added[j++] : insertions_[i++]);
        }
        insertions_ = std::move(merged);
    }

    std::string_view page_;
    std::vector<Insertion> insertions_;  // by offset
};

struct EntityRule {
    std::string_view character;
    std::string_view entity;
};

// "&" first, so that the other entities are not escaped again.
constexpr EntityRule kAttributeEntities[] = {
    {"&", "&amp;"},
    {"\"", "&quot;"},
    {"<", "&lt;"},
    {">", "&gt;"},
};

}  // namespace

std::string EscapeAttributeValue(std::string_view value) {
    std::string out(value);
    for (const EntityRule& rule : kAttributeEntities)
        out = korvex::text::ReplaceAll(out, rule.character, rule.entity);
    return out;
}

std::string PrefillPage(std::string_view page, const EntrySnapshot& entry) {
    PendingPage pending(page);
    std::deque<std::string> texts;  // option markers and value attributes, alive until the end

    for (const FieldMarker& step : kFieldMarkers) {
        const EntryValue& field = entry.*step.field;
        const std::string value = korvex::text::Trim(field.text);
        const std::string_view style = StyleAttribute(field.state);

        if (step.placement == ValuePlacement::SelectOption) {
            if (value.empty()) continue;  // no item selected: the list is left alone
            const std::string& marker = texts.emplace_back(">" + value + "<");
            pending.InsertBefore(marker, " selected");
            pending.InsertBefore(marker, style);
            continue;
        }

        if (!value.empty()) {
            const std::string& attribute =
                texts.emplace_back(" value=\"" + EscapeAttributeValue(value) + "\"");
            if (step.placement == ValuePlacement::ValueBeforeMarker) {
                pending.InsertBefore(step.marker, attribute);
            } else {
                pending.InsertAfter(step.marker, attribute);
            }
        }
        pending.InsertBefore(step.marker, style);
    }
    return pending.Assemble();
}

}  // namespace korvex::posting
