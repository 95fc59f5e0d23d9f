// The masking of the page dump over any page body and password.
//
// Input: "password\0page".
//
// Promises checked: the masked dump never holds the password, as typed,
// trimmed or escaped as the serialiser and the pre-fill write it, nor
// percent-encoded (every byte, upper or lower case hexadecimal, of its code
// page 932 or of its UTF-8 form) or as a JavaScript string ("\uXXXX" for
// every character, "\xXX" where every character allows it) (a password of
// "*" alone is the mask's own look and is not counted; a spelling of a
// password holding "*" may be made again by a mask and the text beside it,
// and counts only where it touches no mask); masking the password inputs
// changes no tag, only their values, which all become the mask; a page
// without password inputs and an empty password come back unchanged; the
// text outside the password's places is never changed: where the only
// spellings are the password's own bytes (no "%", "\", "&" or "+" in the
// page), the dump is exactly the page with each place, places that overlap
// joined, as one mask. Its time is bounded by the run's -timeout
// (masked_dump.options): a password holding "*" once made every mask spell
// it again with the text before, one pass per letter.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "FuzzSupport.h"
#include "posting/HtmlTagReader.h"
#include "posting/PasswordMask.h"
#include "posting/PrefillPage.h"
#include "text/Cp932Codec.h"

using korvex::posting::HtmlStartTag;
using korvex::posting::kMaskedPassword;

namespace {

bool IsPasswordInput(const HtmlStartTag& tag) {
    for (const auto& attribute : tag.attributes) {
        if ((korvex::text::EqualsIgnoreAsciiCase(attribute.name, "name") ||
             korvex::text::EqualsIgnoreAsciiCase(attribute.name, "type")) &&
            korvex::text::EqualsIgnoreAsciiCase(attribute.value, "password"))
            return true;
    }
    return false;
}

std::vector<HtmlStartTag> TagsOf(std::string_view page) {
    std::vector<HtmlStartTag> tags;
    korvex::posting::ForEachStartTag(page, [&tags](const HtmlStartTag& tag) { tags.push_back(tag); });
    return tags;
}

// Every byte as "%XX" (or "%xx").
std::string PercentEncoded(std::string_view bytes, bool upper) {
    std::string out;
    for (const unsigned char c : bytes) {
        char escape[4];
        std::snprintf(escape, sizeof escape, upper ? "%%%02X" : "%%%02x", c);
        out += escape;
    }
    return out;
}

// The spellings a link or a script may give the password.
std::vector<std::string> EncodedForms(const std::string& password) {
    std::vector<std::string> forms{PercentEncoded(password, true), PercentEncoded(password, false)};
    // The Unicode forms, for a password that is code page 932 text.
    const std::u16string units = korvex::text::Cp932ToUtf16(password);
    if (korvex::text::Utf16ToCp932(units) != password) return forms;
    const std::string utf8 = korvex::text::Cp932ToUtf8(password);
    forms.push_back(PercentEncoded(utf8, true));
    forms.push_back(PercentEncoded(utf8, false));
    std::string upper, lower, hex;
    bool byteSized = true;
    for (const char16_t unit : units) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
        upper += escape;
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
        lower += escape;
        byteSized = byteSized && unit < 0x100;
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(unit & 0xFF));
        hex += escape;
    }
    forms.push_back(upper);
    forms.push_back(lower);
    if (byteSized) forms.push_back(hex);
    return forms;
}

// True when `dump` holds `form` at a character start where it touches no
// mask.
bool HoldsOutsideMasks(std::string_view dump, std::string_view form) {
    for (std::size_t at = korvex::text::Find(dump, form); at != korvex::text::npos;
         at = korvex::text::Find(dump, form, at + korvex::fuzz::CharacterLength(dump, at))) {
        bool touchesMask = false;
        for (std::size_t mask = at >= kMaskedPassword.size() ? at - kMaskedPassword.size() + 1 : 0;
             mask < at + form.size() && !touchesMask; ++mask)
            touchesMask = dump.substr(mask, kMaskedPassword.size()) == kMaskedPassword;
        if (!touchesMask) return true;
    }
    return false;
}

// The reference for a page that spells the password only by its bytes: the
// places where one of `spellings` starts at a character start, joined where
// they overlap, each made one mask.
std::string MaskedByBytes(std::string_view page, const std::vector<std::string>& spellings) {
    std::vector<std::pair<std::size_t, std::size_t>> places;
    for (std::size_t at = 0; at < page.size(); at += korvex::fuzz::CharacterLength(page, at)) {
        for (const std::string& spelling : spellings) {
            if (page.substr(at, spelling.size()) != spelling) continue;
            if (!places.empty() && at < places.back().second)
                places.back().second = std::max(places.back().second, at + spelling.size());
            else
                places.emplace_back(at, at + spelling.size());
        }
    }
    std::string out;
    std::size_t done = 0;
    for (const auto& [begin, end] : places) {
        out.append(page.substr(done, begin - done));
        out.append(kMaskedPassword);
        done = end;
    }
    out.append(page.substr(done));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = korvex::fuzz::SplitParts(korvex::fuzz::AsText(data, size), 2);
    const std::string& password = parts[0];
    const std::string& page = parts[1];

    // The password inputs: same tags, same attributes, values masked.
    const std::string inputsMasked = korvex::posting::MaskPasswordValues(page);
    const std::vector<HtmlStartTag> before = TagsOf(page);
    const std::vector<HtmlStartTag> after = TagsOf(inputsMasked);
    KORVEX_FUZZ_CHECK(before.size() == after.size());
    bool anyPasswordInput = false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        KORVEX_FUZZ_CHECK(before[i].name == after[i].name);
        KORVEX_FUZZ_CHECK(before[i].attributes.size() == after[i].attributes.size());
        KORVEX_FUZZ_CHECK(before[i].selfClosing == after[i].selfClosing);
        const bool passwordInput = IsPasswordInput(before[i]);
        anyPasswordInput = anyPasswordInput || passwordInput;
        KORVEX_FUZZ_CHECK(passwordInput == IsPasswordInput(after[i]));
        for (std::size_t j = 0; j < before[i].attributes.size(); ++j) {
            const auto& was = before[i].attributes[j];
            const auto& is = after[i].attributes[j];
            KORVEX_FUZZ_CHECK(was.name == is.name);
            const bool masked =
                passwordInput && korvex::text::EqualsIgnoreAsciiCase(was.name, "value") && !was.value.empty();
            KORVEX_FUZZ_CHECK(is.value == (masked ? kMaskedPassword : was.value));
        }
    }
    if (!anyPasswordInput) KORVEX_FUZZ_CHECK(inputsMasked == page);

    // The dump: no spelling of the password is left.
    const std::string dump = korvex::posting::MaskPassword(page, password);
    if (password.empty() && !anyPasswordInput) KORVEX_FUZZ_CHECK(dump == page);
    const std::string trimmed = korvex::text::Trim(password);
    std::string serialised = korvex::text::ReplaceAll(trimmed, "&", "&amp;");
    serialised = korvex::text::ReplaceAll(serialised, "\"", "&quot;");
    for (const std::string& form :
         {password, trimmed, korvex::posting::EscapeAttributeValue(trimmed), serialised}) {
        if (form.find_first_not_of('*') == std::string::npos) continue;
        KORVEX_FUZZ_CHECK(!HoldsOutsideMasks(dump, form));
    }
    if (trimmed.find_first_not_of('*') != std::string::npos) {
        for (const std::string& form : EncodedForms(trimmed))
            KORVEX_FUZZ_CHECK(!HoldsOutsideMasks(dump, form));
    }

    // The text outside the password's places stays as it was. (A password
    // with a lead byte left alone can end inside a character of the page,
    // which this reference does not follow.)
    std::vector<std::string> spellings;
    for (const std::string& typed : {password, trimmed}) {
        if (typed.find_first_not_of('*') != std::string::npos) spellings.push_back(typed);
    }
    if (inputsMasked.find_first_of("%\\&+") == std::string::npos && korvex::fuzz::WellFormedCp932(password))
        KORVEX_FUZZ_CHECK(dump == MaskedByBytes(inputsMasked, spellings));
    return 0;
}
