/*
 * Converts between bytes and padded Base64 text, three bytes to four characters by way of a 24-bit
 * group. Both directions rest on kAlphabet: the encoder indexes it, and the decoder looks
 * characters up in an inverse table built from it at compile time.
 */
#include "settings/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace korvex::settings {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    // Zero is the value of 'A', so characters outside the alphabet are marked with -1.
    for (int& entry : table) entry = -1;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return table;
}
constexpr std::array<int, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            group <<= 8;
            if (j < count) group |= static_cast<unsigned char>(bytes[i + j]);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            // A group of count bytes yields count + 1 digits, then '='. The single byte 0x4D gives
            // "TQ==".
            text += j <= count ? kAlphabet[(group >> (18 - 6 * j)) & 0x3F] : '=';
        }
    }
    return text;
}

bool DecodeBase64(std::string_view text, std::string& bytes) {
    if (text.size() % 4 != 0) return false;
    std::string result;
    result.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::size_t padding = 0;
        // Padding is recognised in the last group alone; elsewhere '=' has no digit value and
        // fails the decoding.
        if (last && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const int digit = j < 4 - padding ? kDecode[static_cast<unsigned char>(text[i + j])] : 0;
            if (digit < 0) return false;
            group = (group << 6) | static_cast<std::uint32_t>(digit);
        }
        // Canonical form only: the bits that padding drops must be zero.
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) return false;
        for (std::size_t j = 0; j < 3 - padding; ++j)
            result += static_cast<char>((group >> (16 - 8 * j)) & 0xFF);
    }
    // Assigned only after the whole text has decoded, so a failure leaves the caller's bytes
    // untouched.
    bytes = std::move(result);
    return true;
}

}  // namespace korvex::settings
