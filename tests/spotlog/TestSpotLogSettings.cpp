#include <gtest/gtest.h>

#include "spotlog/SpotLogSettings.h"

namespace korvex::spotlog {
namespace {

struct SettingCase {
    std::string file;
    int dupeMinutes;
};

class SpotLogSettingsTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SpotLogSettingsTest, ReadsDupeMinutes) {
    const auto document = settings::IniDocument::Parse(GetParam().file);
    EXPECT_EQ(ReadSpotLogSettings(document).dupeMinutes, GetParam().dupeMinutes);
}

INSTANTIATE_TEST_SUITE_P(Files, SpotLogSettingsTest,
                         ::testing::Values(SettingCase{"", 10},
                                           SettingCase{"[SpotLog]\r\nDupeMinutes=25\r\n", 25},
                                           SettingCase{"[SpotLog]\r\nDupeMinutes=0\r\n", 0},
                                           SettingCase{"[SpotLog]\r\nDupeMinutes=-5\r\n", 0},
                                           SettingCase{"[SpotLog]\r\nDupeMinutes=99999\r\n", 1440},
                                           SettingCase{"[SpotLog]\r\nDupeMinutes=ten\r\n", 10}));

TEST(SpotLogSettingsTest, WritesItsKeyAndLeavesTheRestOfTheFile) {
    auto document = settings::IniDocument::Parse("[Entry]\r\nCall=JA1ABC\r\n");
    WriteSpotLogSettings(document, {0});
    EXPECT_EQ(document.Serialize(), "[Entry]\r\nCall=JA1ABC\r\n[SpotLog]\r\nDupeMinutes=0\r\n");
    EXPECT_EQ(ReadSpotLogSettings(document).dupeMinutes, 0);
    // Back at the default, the key the file holds is kept up to date.
    WriteSpotLogSettings(document, {});
    EXPECT_EQ(document.Serialize(), "[Entry]\r\nCall=JA1ABC\r\n[SpotLog]\r\nDupeMinutes=10\r\n");
}

TEST(SpotLogSettingsTest, AFileWithoutTheSectionKeepsItsBytesAtTheDefault) {
    auto document = settings::IniDocument::Parse("[Entry]\r\nCall=JA1ABC\r\n");
    WriteSpotLogSettings(document, {});
    EXPECT_EQ(document.Serialize(), "[Entry]\r\nCall=JA1ABC\r\n");
}

}  // namespace
}  // namespace korvex::spotlog
