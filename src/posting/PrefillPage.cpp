#include "posting/PrefillPage.h"

#include <algorithm>
#include <vector>

#include "posting/PageMarkers.h"
#include "text/Cp932.h"

namespace korvex::posting {

namespace {

using korvex::entry::FieldState;
using korvex::text::npos;

std::string_view StyleAttribute(FieldState state) {
    return state == FieldState::Confirmed ? " style=\"background:#3fff3f\"" : " style=\"background:yellow\"";
}

// An option's marker is ">" + value + "<"; the fixed markers are at least two
// bytes long too, which the search below relies on.
constexpr bool FixedMarkersHaveTwoBytes() {
    for (const FieldMarker& step : kFieldMarkers) {
        if (step.placement != ValuePlacement::SelectOption && step.marker.size() < 2) return false;
    }
    return true;
}
static_assert(FixedMarkersHaveTwoBytes());

// What one field step puts into the page. The page is never edited while the
// fields are worked in: the matches are offsets of the original page and the
// result is put together once at the end, so markers are only ever searched
// in the page's own text and nothing a field puts in can be matched by a later
// field.
struct FieldPlan {
    std::string marker;
    // Goes directly before each match: the value attribute or " selected",
    // then the style attribute (the order the two replacements leave them in).
    std::string before;
    // Goes directly after each match: a name marker's value attribute, or
    // nothing.
    std::string after;
    // Begin offsets in page order: first every place the marker stands at a
    // character start, then only the matches the field keeps.
    std::vector<std::size_t> matches;
};

// The fields in the order of kFieldMarkers; an option list with no selected
// item takes no part.
std::vector<FieldPlan> PlanFields(const EntrySnapshot& entry) {
    std::vector<FieldPlan> plans;
    for (const FieldMarker& step : kFieldMarkers) {
        const EntryValue& field = entry.*step.field;
        const std::string value = korvex::text::Trim(field.text);
        const std::string_view style = StyleAttribute(field.state);
        FieldPlan plan;
        if (step.placement == ValuePlacement::SelectOption) {
            if (value.empty()) continue;
            plan.marker = ">" + value + "<";
            plan.before = " selected";
        } else {
            plan.marker = step.marker;
            if (!value.empty()) {
                const std::string attribute = " value=\"" + EscapeAttributeValue(value) + "\"";
                (step.placement == ValuePlacement::ValueBeforeMarker ? plan.before : plan.after) = attribute;
            }
        }
        plan.before += style;
        plans.push_back(std::move(plan));
    }
    return plans;
}

// One pass over the page that records, for every field, each offset where its
// marker stands at a character start. Every marker begins with one of very
// few bytes (">" or "n"); the library's byte search finds the next of each,
// and only there are the markers of that first byte compared.
void FindCandidates(std::string_view page, std::vector<FieldPlan>& plans) {
    struct FirstByte {
        char byte;
        std::size_t next;
        std::vector<FieldPlan*> plans;
    };
    std::vector<FirstByte> firstBytes;
    for (FieldPlan& plan : plans) {
        const char byte = plan.marker.front();
        auto known = std::find_if(firstBytes.begin(), firstBytes.end(),
                                  [byte](const FirstByte& first) { return first.byte == byte; });
        if (known == firstBytes.end()) known = firstBytes.insert(known, {byte, page.find(byte), {}});
        known->plans.push_back(&plan);
    }
    for (;;) {
        FirstByte* nearest = nullptr;
        for (FirstByte& first : firstBytes) {
            if (first.next != npos && (nearest == nullptr || first.next < nearest->next)) nearest = &first;
        }
        if (nearest == nullptr) return;
        const std::size_t at = nearest->next;
        const std::string_view rest = page.substr(at);
        enum { Unknown, Yes, No } characterStart = Unknown;
        for (FieldPlan* plan : nearest->plans) {
            // Every marker has at least two bytes; most places differ in the
            // second, so that is compared before the rest.
            if (rest.size() < plan->marker.size() || rest[1] != plan->marker[1] ||
                rest.compare(0, plan->marker.size(), plan->marker) != 0)
                continue;
            if (characterStart == Unknown)
                characterStart = korvex::text::IsCharacterStart(page, at) ? Yes : No;
            if (characterStart == Yes) plan->matches.push_back(at);
        }
        nearest->next = page.find(nearest->byte, at + 1);
    }
}

// The offsets where one field inserts text, walked forward together with the
// matches of a later field.
class InsertionPoints {
public:
    explicit InsertionPoints(const FieldPlan& plan)
        : matches_(plan.matches), length_(plan.marker.size()), after_(!plan.after.empty()) {}

    // True when the field inserts text strictly between begin and end. The
    // begins of successive calls must not decrease. (Of today's markers, a
    // value put after a name marker can never fall inside a later one; the
    // rule is kept whole so that other markers keep it too.)
    bool AnyInside(std::size_t begin, std::size_t end) {
        while (nextBefore_ < matches_.size() && matches_[nextBefore_] <= begin) ++nextBefore_;
        if (nextBefore_ < matches_.size() && matches_[nextBefore_] < end) return true;
        if (!after_) return false;
        while (nextAfter_ < matches_.size() && matches_[nextAfter_] + length_ <= begin) ++nextAfter_;
        return nextAfter_ < matches_.size() && matches_[nextAfter_] + length_ < end;
    }

private:
    const std::vector<std::size_t>& matches_;
    std::size_t length_;
    bool after_;
    std::size_t nextBefore_ = 0;
    std::size_t nextAfter_ = 0;
};

// Keeps, field by field in order, the matches that successive replacements
// over the text being built would make: left to right without overlap, and
// none with a place where an earlier field inserts text strictly inside it
// (there the text being built holds inserted text within the marker). A
// field's own two replacements find the same matches, since the first one
// inserts only at the ends of its matches.
void KeepMatches(std::vector<FieldPlan>& plans) {
    for (std::size_t field = 0; field < plans.size(); ++field) {
        std::vector<InsertionPoints> earlier(plans.begin(),
                                             plans.begin() + static_cast<std::ptrdiff_t>(field));
        FieldPlan& plan = plans[field];
        std::size_t kept = 0;
        std::size_t clearFrom = 0;  // where the last kept match ends
        for (const std::size_t begin : plan.matches) {
            const std::size_t end = begin + plan.marker.size();
            if (begin < clearFrom) continue;
            bool cut = false;
            for (InsertionPoints& points : earlier) cut = points.AnyInside(begin, end) || cut;
            if (cut) continue;
            plan.matches[kept++] = begin;
            clearFrom = end;
        }
        plan.matches.resize(kept);
    }
}

// The page with every field's texts at its matches, put together once. Where
// texts of several fields meet at one offset they stand as successive
// replacements leave them: text put after a marker goes in front of what
// earlier fields put there, text put before a marker behind it.
std::string Assemble(std::string_view page, const std::vector<FieldPlan>& plans) {
    struct Insertions {
        const std::vector<std::size_t>* matches;
        std::size_t shift;  // from a match's begin to the insertion
        std::string_view text;
        std::size_t next = 0;

        bool Done() const { return next == matches->size(); }
        std::size_t Offset() const { return (*matches)[next] + shift; }
    };
    // In the order their texts take at a shared offset.
    std::vector<Insertions> all;
    for (auto plan = plans.rbegin(); plan != plans.rend(); ++plan) {
        if (!plan->after.empty()) all.push_back({&plan->matches, plan->marker.size(), plan->after});
    }
    for (const FieldPlan& plan : plans) all.push_back({&plan.matches, 0, plan.before});

    std::size_t size = page.size();
    for (const Insertions& insertions : all) size += insertions.matches->size() * insertions.text.size();
    std::string out;
    out.reserve(size);
    std::size_t done = 0;
    for (;;) {
        Insertions* first = nullptr;
        for (Insertions& insertions : all) {
            if (!insertions.Done() && (first == nullptr || insertions.Offset() < first->Offset()))
                first = &insertions;
        }
        if (first == nullptr) break;
        const std::size_t offset = first->Offset();
        out.append(page.substr(done, offset - done));
        out.append(first->text);
        done = offset;
        ++first->next;
    }
    out.append(page.substr(done));
    return out;
}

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
    std::vector<FieldPlan> plans = PlanFields(entry);
    FindCandidates(page, plans);
    KeepMatches(plans);
    return Assemble(page, plans);
}

}  // namespace korvex::posting
