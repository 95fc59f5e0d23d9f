// The QTH and comment derivation over any remarks and location code.
//
// Input: "remarks\0code".
//
// Promises checked: without a notation the QTH is the code and the comment
// the remarks in half-width form (the half-width "ｰ" as "-"); no character
// of well-formed remarks and code is cut.
#include "FuzzSupport.h"
#include "hamlog/HalfWidth.h"
#include "hamlog/QthDerivation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = korvex::fuzz::SplitParts(korvex::fuzz::AsText(data, size), 2);
    const std::string remarks = korvex::text::Trim(parts[0]);
    const std::string code = korvex::text::Trim(parts[1]);

    const korvex::hamlog::QthAndComment result = korvex::hamlog::DeriveQthAndComment(remarks, code);
    if (!result.derived) {
        KORVEX_FUZZ_CHECK(result.qthText == code);
        KORVEX_FUZZ_CHECK(result.commentText ==
                          korvex::text::ReplaceAll(korvex::hamlog::ToHalfWidth(remarks), "\xB0", "-"));
    }
    if (korvex::fuzz::WellFormedCp932(remarks) && korvex::fuzz::WellFormedCp932(code)) {
        KORVEX_FUZZ_CHECK(korvex::fuzz::WellFormedCp932(result.qthText));
        KORVEX_FUZZ_CHECK(korvex::fuzz::WellFormedCp932(result.commentText));
    }
    return 0;
}
