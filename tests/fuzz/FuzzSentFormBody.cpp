// The reader of a sent form's body over any bytes.
//
// Promises checked: every pair of the body is read, in order (as many as
// its non-empty "&"-separated pieces); a body written back from the fields
// read, with every byte escaped, reads as the same fields; a piece without
// "%" or "+" comes back as it is; the spot's fields are those of the first
// "Call" and its fellows.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "posting/SentFormBody.h"

using korvex::posting::ReadSentFormBody;
using korvex::posting::SentField;

namespace {

std::string Escaped(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body = korvex::fuzz::AsText(data, size);
    const std::vector<SentField> fields = ReadSentFormBody(body);

    std::vector<std::string_view> pieces;
    for (std::string_view rest = body; !rest.empty();) {
        const std::size_t amp = rest.find('&');
        if (amp != 0) pieces.push_back(rest.substr(0, amp));
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    }
    KORVEX_FUZZ_CHECK(fields.size() == pieces.size());
    for (std::size_t i = 0; i < pieces.size() && i < fields.size(); ++i) {
        const std::string_view piece = pieces[i];
        if (piece.find_first_of("%+") != std::string_view::npos) continue;
        const std::size_t equals = piece.find('=');
        KORVEX_FUZZ_CHECK(fields[i].name == piece.substr(0, equals));
        KORVEX_FUZZ_CHECK(fields[i].value ==
                          (equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1)));
    }

    std::string written;
    for (const SentField& field : fields) {
        if (!written.empty()) written += '&';
        written += Escaped(field.name) + '=' + Escaped(field.value);
    }
    const std::vector<SentField> again = ReadSentFormBody(written);
    KORVEX_FUZZ_CHECK(again.size() == fields.size());
    for (std::size_t i = 0; i < again.size() && i < fields.size(); ++i) {
        KORVEX_FUZZ_CHECK(again[i].name == fields[i].name);
        KORVEX_FUZZ_CHECK(again[i].value == fields[i].value);
    }

    const auto spot = korvex::posting::SpotFieldsOf(fields);
    const auto call =
        std::find_if(fields.begin(), fields.end(), [](const SentField& f) { return f.name == "Call"; });
    KORVEX_FUZZ_CHECK(spot.has_value() == (call != fields.end()));
    if (spot) KORVEX_FUZZ_CHECK(spot->callSign == call->value);
    return 0;
}
