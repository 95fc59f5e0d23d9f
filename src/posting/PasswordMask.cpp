#include "posting/PasswordMask.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "posting/HtmlTagReader.h"
#include "text/Cp932.h"

namespace korvex::posting {

namespace {

using korvex::text::EqualsIgnoreAsciiCase;
using korvex::text::npos;

bool HasAttribute(const HtmlStartTag& tag, std::string_view name, std::string_view value) {
    return std::any_of(tag.attributes.begin(), tag.attributes.end(), [&](const HtmlAttribute& attribute) {
        return EqualsIgnoreAsciiCase(attribute.name, name) && EqualsIgnoreAsciiCase(attribute.value, value);
    });
}

bool IsPasswordInput(const HtmlStartTag& tag) {
    return HasAttribute(tag, "name", "password") || HasAttribute(tag, "type", "password");
}

// The password's spellings worth hiding, longest first, so that a longer
// one is replaced whole before a shorter one inside it.
std::vector<std::string> PasswordForms(std::string_view password) {
    std::vector<std::string> forms;
    auto add = [&forms](std::string form) {
        // A form made of mask characters alone cannot be hidden by the mask.
        if (form.find_first_not_of('*') == std::string::npos) return;
        if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(std::move(form));
    };
    for (const std::string& typed : {std::string(password), korvex::text::Trim(password)}) {
        add(typed);
        const std::string ampersands = korvex::text::ReplaceAll(typed, "&", "&amp;");
        // Each of the three characters escaped or not: every combination.
        for (int escaped = 0; escaped < 8; ++escaped) {
            std::string form = ampersands;
            if (escaped & 1) form = korvex::text::ReplaceAll(form, "\"", "&quot;");
            if (escaped & 2) form = korvex::text::ReplaceAll(form, "<", "&lt;");
            if (escaped & 4) form = korvex::text::ReplaceAll(form, ">", "&gt;");
            add(std::move(form));
        }
    }
    std::stable_sort(forms.begin(), forms.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return forms;
}

}  // namespace

std::string MaskPasswordValues(std::string_view page) {
    std::vector<std::string_view> values;  // views into `page`, in page order
    ForEachStartTag(page, [&values](const HtmlStartTag& tag) {
        if (!IsPasswordInput(tag)) return;
        for (const HtmlAttribute& attribute : tag.attributes) {
            if (EqualsIgnoreAsciiCase(attribute.name, "value") && !attribute.value.empty())
                values.push_back(attribute.value);
        }
    });
    if (values.empty()) return std::string(page);

    std::string out;
    out.reserve(page.size());
    std::size_t done = 0;
    for (std::string_view value : values) {
        const auto begin = static_cast<std::size_t>(value.data() - page.data());
        out.append(page.substr(done, begin - done));
        out.append(kMaskedPassword);
        done = begin + value.size();
    }
    out.append(page.substr(done));
    return out;
}

std::string MaskPasswordText(std::string_view text, std::string_view password) {
    std::string out(text);
    const std::vector<std::string> forms = PasswordForms(password);
    // Every replacement takes away at least one byte that is not "*" and adds
    // only "*", so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (const std::string& form : forms) {
            if (korvex::text::Find(out, form) == npos) continue;
            out = korvex::text::ReplaceAll(out, form, kMaskedPassword);
            changed = true;
        }
    }
    return out;
}

std::string MaskPassword(std::string_view page, std::string_view password) {
    return MaskPasswordText(MaskPasswordValues(page), password);
}

}  // namespace korvex::posting
