#include <gtest/gtest.h>

#include <string>

#include "posting/PasswordMask.h"
#include "text/Cp932Codec.h"

using korvex::posting::MaskPasswordValues;
using korvex::text::Cp932ToUtf8;
using korvex::text::Utf8ToCp932;

namespace {

struct MaskCase {
    const char* name;
    std::string page;  // UTF-8
    std::string expected;
};

class PasswordMaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PasswordMaskTable, HidesOnlyThePasswordValue) {
    EXPECT_EQ(Cp932ToUtf8(MaskPasswordValues(Utf8ToCp932(GetParam().page))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordMaskTable,
    ::testing::Values(
        MaskCase{"NoPasswordInput", R"(<p>value="secret" 運用地</p><input name="QTH" value="東京">)",
                 R"(<p>value="secret" 運用地</p><input name="QTH" value="東京">)"},
        MaskCase{
            "ValueAfterTheName",
            R"(<input type="password" style="background:#3fff3f" name="Password" value="s3cr&amp;t" size="10">)",
            R"(<input type="password" style="background:#3fff3f" name="Password" value="********" size="10">)"},
        MaskCase{"StyleWithoutSpaceAsThePrefillWritesIt",
                 R"(<input  style="background:yellow"name="Password" value="pw">)",
                 R"(<input  style="background:yellow"name="Password" value="********">)"},
        MaskCase{"ValueBeforeTheName", R"(<input value="pw" type="password" name="Password">)",
                 R"(<input value="********" type="password" name="Password">)"},
        MaskCase{"EmptyValueStaysEmpty", R"(<input name="Password" value="">)",
                 R"(<input name="Password" value="">)"},
        MaskCase{
            "AngleBracketInsideAnEarlierAttribute",
            R"(<input title="a>b<c" name="Password" value="pw"><input name="Comments" value="pw">)",
            R"(<input title="a>b<c" name="Password" value="********"><input name="Comments" value="pw">)"},
        MaskCase{"DataValueIsNotTheValue", R"(<input data-value="x" name="Password" value="pw">)",
                 R"(<input data-value="x" name="Password" value="********">)"},
        MaskCase{
            "EveryPasswordInput",
            R"(<input name="Password" value="a"><b>東</b><input name="Password" value="b">)",
            R"(<input name="Password" value="********"><b>東</b><input name="Password" value="********">)"},
        MaskCase{"CommentNamingTheMarkerKeepsItsValue",
                 R"(<input name="Comments" value="name=&quot;Password&quot;">)",
                 R"(<input name="Comments" value="name=&quot;Password&quot;">)"},
        // The engine writes '"' as it is in text and in attribute names: a
        // quote counts only where an attribute value starts.
        MaskCase{"QuoteInAnEarlierAttributeName", R"(<input a"b="" name="Password" value="hunter22">)",
                 R"(<input a"b="" name="Password" value="********">)"},
        MaskCase{
            "QuotesInTheTextAround",
            R"(<td>name="Password" "</td><input type="password" name="Password" value="hunter22"><td>"</td>)",
            R"(<td>name="Password" "</td><input type="password" name="Password" value="********"><td>"</td>)"},
        MaskCase{"LoneQuoteInTextBefore", R"(<p>5" 運用地</p><input name="Password" value="pw">)",
                 R"(<p>5" 運用地</p><input name="Password" value="********">)"},
        MaskCase{"QuoteInALaterAttributeName", R"(<input name="Password" x"y="1" value="pw">)",
                 R"(<input name="Password" x"y="1" value="********">)"},
        MaskCase{"SingleQuotedAndBareValues", R"(<input title='">' name=Password value=pw size=8>)",
                 R"(<input title='">' name=Password value=******** size=8>)"},
        MaskCase{"NameInAnyLetterCase", R"(<INPUT NAME="password" VALUE="pw">)",
                 R"(<INPUT NAME="password" VALUE="********">)"},
        MaskCase{"PasswordTypeWithAnotherName", R"(<input type="PASSWORD" name="pw2" value="pw">)",
                 R"(<input type="PASSWORD" name="pw2" value="********">)"},
        MaskCase{
            "TagInsideAScriptIsText",
            R"(<script>if (a<b) s = "x";</script><input name="Password" value="pw"><script>"</script>)",
            R"(<script>if (a<b) s = "x";</script><input name="Password" value="********"><script>"</script>)"},
        MaskCase{"TagInsideACommentIsText",
                 R"(<!-- <a title=" --><input name="Password" value="pw"><!-- " -->)",
                 R"(<!-- <a title=" --><input name="Password" value="********"><!-- " -->)"},
        MaskCase{"EveryValueAttributeOfTheTag", R"(<input value="a" name="Password" value="b">)",
                 R"(<input value="********" name="Password" value="********">)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
