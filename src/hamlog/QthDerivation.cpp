#include "hamlog/QthDerivation.h"

#include <array>
#include <cstdlib>
#include <optional>

#include "hamlog/HalfWidth.h"
#include "hamlog/PrefectureMarkers.h"
#include "text/Cp932.h"

namespace korvex::hamlog {

namespace {

// The half-width prolonged sound mark "ｰ", which users type for a hyphen.
constexpr std::string_view kHalfWidthProlongedMark = "\xB0";

// Byte tests at 0-based positions; a position past the end holds nothing.
bool DigitAt(std::string_view s, std::size_t pos) { return pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; }
bool ByteAt(std::string_view s, std::size_t pos, char c) { return pos < s.size() && s[pos] == c; }
std::string_view From(std::string_view s, std::size_t pos) { return pos < s.size() ? s.substr(pos) : ""; }

// The sixty RS tokens in the order they are tried: every hyphenated one
// before every plain one, then by digit, then "RS", "rs", "Rs".
const std::array<std::string, 60>& RsTokens() {
    static const std::array<std::string, 60> tokens = [] {
        std::array<std::string, 60> list;
        std::size_t i = 0;
        for (std::string_view separator : {"-", ""}) {
            for (char digit = '0'; digit <= '9'; ++digit) {
                for (std::string_view letters : {"RS", "rs", "Rs"}) {
                    list[i++] = std::string(letters) + std::string(separator) + digit;
                }
            }
        }
        return list;
    }();
    return tokens;
}

// The marker pass; nothing when the text holds no prefecture marker.
std::optional<QthAndComment> FromPrefectureMarker(std::string s) {
    for (int number = 1; number <= kPrefectureCount; ++number) {
        const std::size_t p = text::Find(s, PrefectureMarker(number));
        if (p == text::npos) continue;

        QthAndComment result;
        result.derived = true;
        // Text before the marker is kept as it stands.
        if (p > 0) {
            result.commentText = s.substr(0, p);
            s.erase(0, p);
        }
        // The reference: two or three digits right behind the marker, then a comma.
        constexpr std::size_t at = kMarkerBytes;
        std::size_t digits = 0;
        if (DigitAt(s, at) && DigitAt(s, at + 1) && ByteAt(s, at + 2, ',')) {
            digits = 2;
        } else if (DigitAt(s, at) && DigitAt(s, at + 1) && DigitAt(s, at + 2) && ByteAt(s, at + 3, ',')) {
            digits = 3;
        } else {
            // A marker without a reference: it stays in the comment, and
            // whatever stood before it is dropped.
            result.commentText = s;
            return result;
        }
        result.qthText = s.substr(kMarkerNumberBytes, kMarkerBytes - kMarkerNumberBytes + digits);
        s.erase(0, kMarkerBytes + digits);  // s now begins with the comma

        // The text from the comma to the first space belongs to the notation
        // and goes; what follows that space is kept.
        const std::size_t space = text::Find(s, " ");
        if (space != text::npos) {
            std::string rest = text::Trim(From(s, space + 1));
            if (result.commentText.empty()) {
                result.commentText = std::move(rest);
            } else {
                result.commentText = text::TrimRight(result.commentText) + " " + rest;
            }
        }
        result.commentText = text::ReplaceAll(result.commentText, "  ", " ");
        return result;
    }
    return std::nullopt;
}

// The RS pass, over the remarks in half-width form.
QthAndComment FromRsToken(std::string_view halfWidthRemarks, std::string_view codeText) {
    const std::string s = text::ReplaceAll(halfWidthRemarks, kHalfWidthProlongedMark, "-");
    const QthAndComment plain{std::string(codeText), s, false};

    std::size_t at = text::npos;
    for (const std::string& token : RsTokens()) {
        at = text::Find(s, token);
        if (at != text::npos) break;
    }
    if (at == text::npos) return plain;

    // The hyphen and three digits, or four digits, behind the letters.
    long number = std::labs(text::ReadLong(s.substr(at + 2, 4)));
    if (number < 1 || number > 999) return plain;

    if (codeText.size() <= 3) return plain;
    const long prefecture = text::ReadLong(codeText.substr(0, 2));
    if (prefecture < 1 || prefecture > kPrefectureCount) return plain;

    // Only Hokkaido's references run past 99.
    number = prefecture == 1 ? number % 1000 : number % 100;

    QthAndComment result;
    result.derived = true;
    result.qthText = std::string(PrefectureNamePart(static_cast<int>(prefecture))) +
                     text::FormatInt(number, number < 100 ? 2 : 0);

    // The text before the token stays; behind it, the text from the first
    // non-digit among the four bytes after the token's third byte is kept.
    std::string comment = s.substr(0, at);
    for (std::size_t pos = at + 3; pos <= at + 6; ++pos) {
        if (!DigitAt(s, pos)) {
            comment.append(From(s, pos));
            break;
        }
    }
    // A roadside station is named by the RS reference already.
    comment = text::ReplaceAll(comment, kRoadsideStation, "");
    comment = text::ReplaceAll(comment, "  ", " ");
    comment = text::ReplaceAll(comment, "  ", " ");
    result.commentText = std::move(comment);
    return result;
}

}  // namespace

QthAndComment DeriveQthAndComment(std::string_view remarksText, std::string_view codeText) {
    const std::string s = ToHalfWidth(remarksText);
    if (!s.empty()) {
        if (auto fromMarker = FromPrefectureMarker(s)) return *fromMarker;
    }
    return FromRsToken(s, codeText);
}

}  // namespace korvex::hamlog
