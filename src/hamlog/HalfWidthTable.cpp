// Our own half-width mapping over code page 932, for platforms without
// LCMapStringA. It covers what the remarks derivation needs: the full-width
// ASCII forms, the ideographic space, katakana (voiced and semi-voiced ones
// become a base character and a mark) and the prolonged sound mark, plus the
// few kana punctuation marks that have half-width forms. Every two-byte
// character becomes one or two single-byte characters, so the text never
// grows.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "hamlog/HalfWidth.h"
#include "text/Cp932.h"
#include "text/Cp932Codec.h"

namespace korvex::hamlog {

namespace {

struct KanaPair {
    const char* full;  // UTF-8
    const char* half;  // UTF-8
};

// Full-width kana and kana punctuation with their half-width forms.
constexpr KanaPair kKanaPairs[] = {
    {"ァ", "ｧ"},  {"ア", "ｱ"},  {"ィ", "ｨ"},  {"イ", "ｲ"},  {"ゥ", "ｩ"},  {"ウ", "ｳ"},  {"ェ", "ｪ"},
    {"エ", "ｴ"},  {"ォ", "ｫ"},  {"オ", "ｵ"},  {"カ", "ｶ"},  {"ガ", "ｶﾞ"}, {"キ", "ｷ"},  {"ギ", "ｷﾞ"},
    {"ク", "ｸ"},  {"グ", "ｸﾞ"}, {"ケ", "ｹ"},  {"ゲ", "ｹﾞ"}, {"コ", "ｺ"},  {"ゴ", "ｺﾞ"}, {"サ", "ｻ"},
    {"ザ", "ｻﾞ"}, {"シ", "ｼ"},  {"ジ", "ｼﾞ"}, {"ス", "ｽ"},  {"ズ", "ｽﾞ"}, {"セ", "ｾ"},  {"ゼ", "ｾﾞ"},
    {"ソ", "ｿ"},  {"ゾ", "ｿﾞ"}, {"タ", "ﾀ"},  {"ダ", "ﾀﾞ"}, {"チ", "ﾁ"},  {"ヂ", "ﾁﾞ"}, {"ッ", "ｯ"},
    {"ツ", "ﾂ"},  {"ヅ", "ﾂﾞ"}, {"テ", "ﾃ"},  {"デ", "ﾃﾞ"}, {"ト", "ﾄ"},  {"ド", "ﾄﾞ"}, {"ナ", "ﾅ"},
    {"ニ", "ﾆ"},  {"ヌ", "ﾇ"},  {"ネ", "ﾈ"},  {"ノ", "ﾉ"},  {"ハ", "ﾊ"},  {"バ", "ﾊﾞ"}, {"パ", "ﾊﾟ"},
    {"ヒ", "ﾋ"},  {"ビ", "ﾋﾞ"}, {"ピ", "ﾋﾟ"}, {"フ", "ﾌ"},  {"ブ", "ﾌﾞ"}, {"プ", "ﾌﾟ"}, {"ヘ", "ﾍ"},
    {"ベ", "ﾍﾞ"}, {"ペ", "ﾍﾟ"}, {"ホ", "ﾎ"},  {"ボ", "ﾎﾞ"}, {"ポ", "ﾎﾟ"}, {"マ", "ﾏ"},  {"ミ", "ﾐ"},
    {"ム", "ﾑ"},  {"メ", "ﾒ"},  {"モ", "ﾓ"},  {"ャ", "ｬ"},  {"ヤ", "ﾔ"},  {"ュ", "ｭ"},  {"ユ", "ﾕ"},
    {"ョ", "ｮ"},  {"ヨ", "ﾖ"},  {"ラ", "ﾗ"},  {"リ", "ﾘ"},  {"ル", "ﾙ"},  {"レ", "ﾚ"},  {"ロ", "ﾛ"},
    {"ヮ", "ﾜ"},  {"ワ", "ﾜ"},  {"ヲ", "ｦ"},  {"ン", "ﾝ"},  {"ヴ", "ｳﾞ"}, {"ー", "ｰ"},  {"゛", "ﾞ"},
    {"゜", "ﾟ"},  {"。", "｡"},  {"「", "｢"},  {"」", "｣"},  {"、", "､"},  {"・", "･"},
};

// Key of a two-byte character: its lead byte and its second byte.
std::uint16_t KeyOf(unsigned char lead, unsigned char trail) {
    return static_cast<std::uint16_t>((lead << 8) | trail);
}

using HalfWidthMap = std::unordered_map<std::uint16_t, std::string>;

void AddMapping(HalfWidthMap& map, const std::string& fullCp932, std::string halfCp932) {
    // A character the code page cannot hold converts to "?" and is skipped.
    if (fullCp932.size() != 2 || halfCp932.size() > 2) return;
    map.emplace(KeyOf(static_cast<unsigned char>(fullCp932[0]), static_cast<unsigned char>(fullCp932[1])),
                std::move(halfCp932));
}

HalfWidthMap BuildMap() {
    HalfWidthMap map;
    // Every two-byte code whose character is a full-width ASCII form (U+FF01..
    // U+FF5E are U+0021..U+007E moved up by 0xFEE0) or the ideographic space.
    // The codes are decoded rather than the characters encoded, so that a
    // character with two codes ("＂" and "＇" also stand in the NEC-selected
    // rows) is mapped from both.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!text::IsLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string decoded = text::Cp932ToUtf16(code);
            if (decoded.size() != 1) continue;
            if (decoded[0] >= 0xFF01 && decoded[0] <= 0xFF5E) {
                AddMapping(map, code, std::string(1, static_cast<char>(decoded[0] - 0xFEE0)));
            } else if (decoded[0] == 0x3000) {
                AddMapping(map, code, " ");
            }
        }
    }
    for (const KanaPair& pair : kKanaPairs) {
        AddMapping(map, text::Utf8ToCp932(pair.full), text::Utf8ToCp932(pair.half));
    }
    return map;
}

const HalfWidthMap& Map() {
    static const HalfWidthMap map = BuildMap();
    return map;
}

}  // namespace

std::string ToHalfWidthTable(std::string_view text) {
    const HalfWidthMap& map = Map();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (text::IsLeadByte(lead) && i + 1 < text.size()) {
            auto found = map.find(KeyOf(lead, static_cast<unsigned char>(text[i + 1])));
            if (found != map.end()) {
                out.append(found->second);
            } else {
                out.append(text.substr(i, 2));
            }
            i += 2;
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    return out;
}

}  // namespace korvex::hamlog
