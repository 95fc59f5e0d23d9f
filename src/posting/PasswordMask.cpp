#include "posting/PasswordMask.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "posting/HexDigits.h"
#include "posting/HtmlTagReader.h"
#include "text/Cp932.h"
#include "text/Cp932Codec.h"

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

// A lead byte makes a character with the byte after it only when that byte
// can end one, as the conversion reads it.
std::size_t CharacterLength(std::string_view s, std::size_t pos) {
    return pos + 1 < s.size() && korvex::text::IsLeadByte(static_cast<unsigned char>(s[pos])) &&
                   korvex::text::IsTrailByte(static_cast<unsigned char>(s[pos + 1]))
               ? 2
               : 1;
}

// One character of the password and what its spellings are made of.
struct PasswordCharacter {
    std::string bytes;    // code page 932, as typed
    std::string utf8;     // the same character in UTF-8; empty when it has none
    long long codePoint;  // its Unicode code point, or -1
    // As the HTML serialiser or the pre-fill writes it: as it is, or for
    // "&", '"', "<" and ">" also as the character reference.
    std::vector<std::string> htmlForms;
};

std::vector<PasswordCharacter> CharactersOf(std::string_view password) {
    std::vector<PasswordCharacter> characters;
    for (std::size_t pos = 0; pos < password.size();) {
        PasswordCharacter character;
        character.bytes = password.substr(pos, CharacterLength(password, pos));
        pos += character.bytes.size();
        // Code page 932 has no character beyond the 16-bit plane; a byte
        // sequence that is no character converts to "?".
        const std::u16string unit = korvex::text::Cp932ToUtf16(character.bytes);
        const bool known = unit.size() == 1 && (unit[0] != u'?' || character.bytes == "?");
        character.codePoint = known ? static_cast<long long>(unit[0]) : -1;
        if (known) character.utf8 = korvex::text::Cp932ToUtf8(character.bytes);
        character.htmlForms.push_back(character.bytes);
        if (character.bytes == "&") character.htmlForms.emplace_back("&amp;");
        if (character.bytes == "\"") character.htmlForms.emplace_back("&quot;");
        if (character.bytes == "<") character.htmlForms.emplace_back("&lt;");
        if (character.bytes == ">") character.htmlForms.emplace_back("&gt;");
        characters.push_back(std::move(character));
    }
    return characters;
}

// Each byte of `bytes` at `pos` on, as it is (`literal`) or percent-encoded
// ("%xx", either case; a space also as "+"): every place where such a
// spelling of all the bytes ends.
void AddPercentEnds(std::string_view text, std::size_t pos, std::string_view bytes, bool literal,
                    std::vector<std::size_t>& ends) {
    if (bytes.empty()) {
        ends.push_back(pos);
        return;
    }
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (literal && pos < text.size() && text[pos] == bytes[0])
        AddPercentEnds(text, pos + 1, bytes.substr(1), literal, ends);
    if (pos < text.size() && text[pos] == '%' && HexAt(text, pos + 1, 2) == byte)
        AddPercentEnds(text, pos + 3, bytes.substr(1), literal, ends);
    if (byte == ' ' && pos < text.size() && text[pos] == '+')
        AddPercentEnds(text, pos + 1, bytes.substr(1), literal, ends);
}

// Every place where a spelling of the character that starts at `pos` ends:
// - as the page's HTML holds it (HtmlForms);
// - percent-encoded in a link, from the code page 932 bytes (each byte
//   encoded or not, as a page of that code page writes them) or from the
//   UTF-8 bytes (all encoded, as encodeURIComponent writes them);
// - in a JavaScript string: "\uXXXX", "\u{X...}", "\xXX" (either case), or
//   a quote, backslash or slash escaped by a backslash.
void AddCharacterEnds(std::string_view text, std::size_t pos, const PasswordCharacter& character,
                      std::vector<std::size_t>& ends) {
    for (const std::string& form : character.htmlForms) {
        if (text.substr(pos, form.size()) == form) ends.push_back(pos + form.size());
    }
    AddPercentEnds(text, pos, character.bytes, true, ends);
    if (!character.utf8.empty() && character.utf8 != character.bytes)
        AddPercentEnds(text, pos, character.utf8, false, ends);
    if (pos >= text.size() || text[pos] != '\\' || pos + 1 >= text.size()) return;
    const char escape = text[pos + 1];
    if (escape == 'u' && character.codePoint >= 0) {
        if (HexAt(text, pos + 2, 4) == character.codePoint) ends.push_back(pos + 6);
        if (pos + 2 < text.size() && text[pos + 2] == '{') {
            // At most eight digits: the "}" is looked for only that far, so a
            // run of "\u{" without one costs a few bytes each, not the rest
            // of the text.
            const std::size_t digits = text.substr(pos + 3, 9).find('}');
            if (digits != std::string_view::npos && digits > 0 &&
                HexAt(text, pos + 3, digits) == character.codePoint)
                ends.push_back(pos + 3 + digits + 1);
        }
    }
    if (escape == 'x' && character.codePoint >= 0 && character.codePoint < 0x100 &&
        HexAt(text, pos + 2, 2) == character.codePoint)
        ends.push_back(pos + 4);
    if (character.bytes == "\"" || character.bytes == "'" || character.bytes == "\\" ||
        character.bytes == "/") {
        for (const std::string& form : character.htmlForms) {
            if (text.substr(pos + 1, form.size()) == form) ends.push_back(pos + 1 + form.size());
        }
    }
}

// Finds the spellings of one password in a text.
class PasswordSpellings {
public:
    explicit PasswordSpellings(std::string_view password) : characters_(CharactersOf(password)) {
        // The bytes a spelling of the first character can begin with.
        const PasswordCharacter& first = characters_.front();
        for (const std::string& form : first.htmlForms) canStart_[static_cast<unsigned char>(form[0])] = true;
        canStart_['%'] = canStart_['\\'] = true;
        if (first.bytes == " ") canStart_['+'] = true;
    }

    // The end of the longest spelling of the whole password that starts at
    // `pos`, or npos. The characters' spellings may be mixed: a page that
    // escapes only some characters is caught too.
    std::size_t MatchEnd(std::string_view text, std::size_t pos) {
        if (!canStart_[static_cast<unsigned char>(text[pos])]) return npos;
        reached_.assign(1, pos);
        for (const PasswordCharacter& character : characters_) {
            next_.clear();
            for (const std::size_t at : reached_) AddCharacterEnds(text, at, character, next_);
            if (next_.empty()) return npos;
            std::sort(next_.begin(), next_.end());
            next_.erase(std::unique(next_.begin(), next_.end()), next_.end());
            reached_.swap(next_);
        }
        // Every spelling of a character takes at least one byte.
        return reached_.back() > pos ? reached_.back() : npos;
    }

private:
    std::vector<PasswordCharacter> characters_;
    bool canStart_[256] = {};
    std::vector<std::size_t> reached_;
    std::vector<std::size_t> next_;
};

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
    // As typed, then trimmed as the pre-fill writes it. A password made of
    // mask characters alone cannot be hidden by the mask.
    std::vector<PasswordSpellings> variants;
    const std::string trimmed = korvex::text::Trim(password);
    for (const std::string_view typed : {password, std::string_view(trimmed)}) {
        if (typed.find_first_not_of('*') == std::string_view::npos) continue;
        if (!variants.empty() && typed == password) continue;
        variants.emplace_back(typed);
    }
    if (variants.empty()) return std::string(text);

    // One pass over the text as it came, never over a mask already written:
    // spellings that overlap make one stretch, which becomes one mask; the
    // text between the stretches stays byte for byte, even where a mask
    // joined with it spells the password again.
    std::string out;
    std::size_t written = 0;  // the text before it is in `out`
    bool masking = false;
    std::size_t maskEnd = 0;  // while masking: the end of the stretch's spellings so far
    for (std::size_t pos = 0; pos < text.size(); pos += CharacterLength(text, pos)) {
        if (masking && pos >= maskEnd) {
            out.append(kMaskedPassword);
            written = maskEnd;
            masking = false;
            // A stretch may end inside a character (a lead byte matched
            // alone): after the mask, the dump's characters start there.
            pos = maskEnd;
        }
        std::size_t end = npos;
        for (PasswordSpellings& variant : variants) {
            const std::size_t variantEnd = variant.MatchEnd(text, pos);
            if (variantEnd != npos && (end == npos || variantEnd > end)) end = variantEnd;
        }
        if (end == npos) continue;
        if (!masking) {
            out.append(text.substr(written, pos - written));
            masking = true;
            maskEnd = end;
        }
        maskEnd = std::max(maskEnd, end);
    }
    if (masking) {
        out.append(kMaskedPassword);
        written = text.size();
    }
    out.append(text.substr(written));
    return out;
}

std::string MaskPassword(std::string_view page, std::string_view password) {
    return MaskPasswordText(MaskPasswordValues(page), password);
}

}  // namespace korvex::posting
