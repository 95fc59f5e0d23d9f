// The masking of the page dump over any page body and password.
//
// Input: "password\0page".
//
// Promises checked: the masked dump never holds the password, as typed,
// trimmed or escaped as the serialiser and the pre-fill write it, nor
// percent-encoded (every byte, upper or lower case hexadecimal, of its code
// page 932 or of its UTF-8 form) or as a JavaScript string ("\uXXXX" for
// every character, "\xXX" where every character allows it) (a password of
// "*" alone is the mask's own look and is not counted); masking the password
// inputs changes no tag, only their values, which all become the mask; a
// page without password inputs and an empty password come back unchanged.
#include <cstdio>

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
        KORVEX_FUZZ_CHECK(korvex::text::Find(dump, form) == korvex::text::npos);
    }
    if (trimmed.find_first_not_of('*') != std::string::npos) {
        for (const std::string& form : EncodedForms(trimmed))
            KORVEX_FUZZ_CHECK(korvex::text::Find(dump, form) == korvex::text::npos);
    }
    return 0;
}
