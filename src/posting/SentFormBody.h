// The body of a form the browser sent (application/x-www-form-urlencoded),
// read back into its fields: what went out, as the site received it. The
// values stay the bytes of the page's encoding (code page 932 for the
// submission page); only the browser's escapes are undone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::posting {

struct SentField {
    std::string name;
    std::string value;
};

// Every "name=value" pair in order, "+" read as a space and "%XX" as its
// byte; a "%" without two hex digits stays as it is (as browsers and servers
// read it), a pair without "=" has an empty value, empty pairs are skipped.
std::vector<SentField> ReadSentFormBody(std::string_view body);

// The submission form's fields as sent, each empty when absent; nothing
// when the body carries no call sign field (it is no spot's form). The first
// of repeated names counts, as the site reads it.
struct SentSpotFields {
    std::string callSign;
    std::string frequency;
    std::string style;
    std::string mode;
    std::string qth;
    std::string comment;
};
std::optional<SentSpotFields> SpotFieldsOf(const std::vector<SentField>& fields);

}  // namespace korvex::posting
