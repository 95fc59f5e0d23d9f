#include "hamlog/PrefectureMarkers.h"

#include <array>
#include <stdexcept>

#include "text/Cp932Codec.h"

namespace korvex::hamlog {

namespace {

// UTF-8 here; converted to code page 932 once.
constexpr std::array<const char*, kPrefectureCount> kMarkersUtf8 = {
    "□01北海道-", "□02青森県-", "□03岩手県-", "□04秋田県-", "□05山形県-", "□06宮城県-", "□07福島県-",
    "□08新潟県-", "□09長野県-", "□10東京都-", "□11神奈川-", "□12千葉県-", "□13埼玉県-", "□14茨城県-",
    "□15栃木県-", "□16群馬県-", "□17山梨県-", "□18静岡県-", "□19岐阜県-", "□20愛知県-", "□21三重県-",
    "□22京都府-", "□23滋賀県-", "□24奈良県-", "□25大阪府-", "□26和歌山-", "□27兵庫県-", "□28富山県-",
    "□29福井県-", "□30石川県-", "□31岡山県-", "□32島根県-", "□33山口県-", "□34鳥取県-", "□35広島県-",
    "□36香川県-", "□37徳島県-", "□38愛媛県-", "□39高知県-", "□40福岡県-", "□41佐賀県-", "□42長崎県-",
    "□43熊本県-", "□44大分県-", "□45宮崎県-", "□46鹿児島-", "□47沖縄県-",
};

const std::array<std::string, kPrefectureCount>& Markers() {
    static const std::array<std::string, kPrefectureCount> markers = [] {
        std::array<std::string, kPrefectureCount> converted;
        for (std::size_t i = 0; i < converted.size(); ++i) {
            converted[i] = text::Utf8ToCp932(kMarkersUtf8[i]);
            if (converted[i].size() != kMarkerBytes) throw std::logic_error("prefecture marker table");
        }
        return converted;
    }();
    return markers;
}

}  // namespace

const std::string& PrefectureMarker(int number) { return Markers().at(static_cast<std::size_t>(number - 1)); }

std::string_view PrefectureNamePart(int number) {
    return std::string_view(PrefectureMarker(number)).substr(kMarkerNumberBytes);
}

}  // namespace korvex::hamlog
