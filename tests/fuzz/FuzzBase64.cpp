// Base64 over any bytes and any text.
//
// Input: any bytes, encoded as they are and decoded as text.
//
// Promises checked: encoding then decoding gives the bytes back; only
// canonical padded Base64 decodes, and it encodes back to the same text; a
// refused text leaves the output alone.
#include "FuzzSupport.h"
#include "settings/Base64.h"

using namespace korvex::settings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = korvex::fuzz::AsText(data, size);

    const std::string text = EncodeBase64(input);
    KORVEX_FUZZ_CHECK(text.size() == (input.size() + 2) / 3 * 4);
    std::string bytes;
    KORVEX_FUZZ_CHECK(DecodeBase64(text, bytes) && bytes == input);

    std::string decoded = "untouched";
    if (DecodeBase64(input, decoded)) {
        KORVEX_FUZZ_CHECK(EncodeBase64(decoded) == input);
    } else {
        KORVEX_FUZZ_CHECK(decoded == "untouched");
    }
    return 0;
}
