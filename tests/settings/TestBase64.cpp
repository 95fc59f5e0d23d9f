/*
 * Checks Base64 in both directions: each pair of bytes and text is encoded and decoded back, and a
 * second table holds texts that the decoder must refuse.
 */
#include "settings/Base64.h"

#include <gtest/gtest.h>

namespace korvex::settings {
namespace {

struct Vector {
    std::string bytes;
    std::string text;
};

class Base64Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Base64Vectors, EncodesAndDecodes) {
    EXPECT_EQ(EncodeBase64(GetParam().bytes), GetParam().text);
    // Starts non-empty to show that decoding replaces the output instead of appending, even for
    // the empty text.
    std::string decoded = "left over";
    ASSERT_TRUE(DecodeBase64(GetParam().text, decoded));
    EXPECT_EQ(decoded, GetParam().bytes);
}

// RFC 4648, section 10, and bytes of every value.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(Vector{"", ""}, Vector{"f", "Zg=="}, Vector{"fo", "Zm8="},
                                           Vector{"foo", "Zm9v"}, Vector{"foob", "Zm9vYg=="},
                                           Vector{"fooba", "Zm9vYmE="}, Vector{"foobar", "Zm9vYmFy"},
                                           Vector{std::string("\x00\xff\xfe\x3e\x3f", 5), "AP/+Pj8="}));

class Base64Invalid : public ::testing::TestWithParam<const char*> {};

TEST_P(Base64Invalid, IsRefused) {
    std::string decoded;
    EXPECT_FALSE(DecodeBase64(GetParam(), decoded)) << GetParam();
}

// Padding, length and alphabet are all strict, line breaks included. "Zh==" differs from the valid
// "Zg==" only in the unused low bits: h is 33, so a bit that must be zero is set.
INSTANTIATE_TEST_SUITE_P(Texts, Base64Invalid,
                         ::testing::Values("Zg", "Zg=", "Zm9v\n", "Zm 9", "Z===", "=Zg=", "Zg=a",
                                           "Zh==", "Zm9=Zm9v", "secret", "p@ss"));

}  // namespace
}  // namespace korvex::settings
