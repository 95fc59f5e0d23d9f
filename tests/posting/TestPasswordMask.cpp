#include <gtest/gtest.h>

#include <string>

#include "posting/PasswordMask.h"
#include "text/Cp932Codec.h"

using korvex::posting::MaskPassword;
using korvex::posting::MaskPasswordText;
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

// Inside <svg> and <math> the parser makes SVG and MathML elements: their
// title, style and script hold markup, not text, until the foreign element
// closes or an HTML integration point (an svg foreignObject, desc or title, a
// MathML mi, mo, mn, ms, mtext, an annotation-xml of HTML) brings HTML back.
// The script cases put a quote that opens no value in the script, so a reader
// that took the script for markup would hide the input after it in a value.
INSTANTIATE_TEST_SUITE_P(
    ForeignContent, PasswordMaskTable,
    ::testing::Values(
        MaskCase{"SvgTitleHoldsMarkup", R"(<svg><title><input type="password" value="s3cret"></title></svg>)",
                 R"(<svg><title><input type="password" value="********"></title></svg>)"},
        MaskCase{
            "SvgStyleHoldsMarkup",
            R"(<svg><style><foreignObject><input type="password" value="s3cret"></foreignObject></style></svg>)",
            R"(<svg><style><foreignObject><input type="password" value="********"></foreignObject></style></svg>)"},
        MaskCase{
            "MathTitleAndScriptHoldMarkup",
            R"(<MATH><title><x name=Password value=a></title><script><y name=Password value=b>)",
            R"(<MATH><title><x name=Password value=********></title><script><y name=Password value=********>)"},
        MaskCase{"CdataSectionEndsAtItsOwnEnd",
                 R"(<svg><![CDATA[ x > <a title="]]><input type="password" value="s3cret">"</svg>)",
                 R"(<svg><![CDATA[ x > <a title="]]><input type="password" value="********">"</svg>)"},
        // Text the parser reads as text even there is read as markup too: a
        // reader that cannot be sure masks rather than skips.
        // The parser ignores an end tag of nothing open and stays in the svg;
        // the model, unsure, leaves it, and reads the text as markup too.
        MaskCase{"EndTagOfNothingOpenInsideSvg",
                 R"(<svg><g></div><style><input type="password" value="s3cret"></style></svg>)",
                 R"(<svg><g></div><style><input type="password" value="********"></style></svg>)"},
        MaskCase{"TextInsideForeignContentIsAlsoReadAsMarkup",
                 R"(<math><mi><style><input type="password" value="s3cret"></style></mi></math>)",
                 R"(<math><mi><style><input type="password" value="********"></style></mi></math>)"},
        MaskCase{
            "ScriptAfterTheSvgClosesIsText",
            R"(<svg><g></g></svg><script>s = "<a title='";</script><input type="password" value="s3cret">')",
            R"(<svg><g></g></svg><script>s = "<a title='";</script><input type="password" value="********">')"},
        MaskCase{
            "ForeignObjectBringsHtmlBack",
            R"(<svg><foreignObject><script>s = "<a title='";</script><input name=Password value=pw>')",
            R"(<svg><foreignObject><script>s = "<a title='";</script><input name=Password value=********>')"},
        MaskCase{"AnnotationXmlOfHtmlBringsHtmlBack",
                 R"(<math><annotation-xml encoding="Text/Html"><script>s = "<a title='";</script>)"
                 R"(<input name=Password value=pw>')",
                 R"(<math><annotation-xml encoding="Text/Html"><script>s = "<a title='";</script>)"
                 R"(<input name=Password value=********>')"},
        MaskCase{
            "HtmlElementBreaksOutOfSvg",
            R"(<svg><desc></desc><p><script>s = "<a title='";</script><input name=Password value=pw>')",
            R"(<svg><desc></desc><p><script>s = "<a title='";</script><input name=Password value=********>')"},
        MaskCase{"SelfClosingSvgHoldsNothing",
                 R"(<svg/><script>s = "<a title='";</script><input name=Password value=pw>')",
                 R"(<svg/><script>s = "<a title='";</script><input name=Password value=********>')"},
        MaskCase{
            "EndTagOfAnEnclosingElementClosesTheSvg",
            R"(<div><svg><g></div><script>s = "<a title='";</script><input name=Password value=pw>')",
            R"(<div><svg><g></div><script>s = "<a title='";</script><input name=Password value=********>')"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    std::string text;  // UTF-8
    std::string password;
    std::string expected;
};

class PasswordTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(PasswordTextTable, HidesEveryOccurrence) {
    EXPECT_EQ(Cp932ToUtf8(MaskPasswordText(Utf8ToCp932(GetParam().text), Utf8ToCp932(GetParam().password))),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordTextTable,
    ::testing::Values(
        TextCase{"InText", "<p>hunter22</p><b>hunter22</b>", "hunter22", "<p>********</p><b>********</b>"},
        TextCase{"EmptyPasswordChangesNothing", "<p>a</p>", "", "<p>a</p>"},
        TextCase{
            "EveryEscapedForm",
            R"(<p>a&amp;"&lt;&gt;b</p><i x="a&amp;&quot;<>b"></i><i x="a&amp;&quot;&lt;&gt;b"></i>a&"<>b)",
            R"(a&"<>b)", R"(<p>********</p><i x="********"></i><i x="********"></i>********)"},
        TextCase{"TrimmedAsThePrefillWritesIt", R"(<i value="pw"></i> pw )", " pw ",
                 R"(<i value="********"></i>********)"},
        TextCase{"JapanesePassword", "<p>運用パス</p>", "パス", "<p>運用********</p>"},
        // 0x5C, a backslash, is the second byte of "ソ": that one is no character of its own.
        TextCase{"OnlyAtCharacterStarts", "ソ\\", "\\", "ソ********"},
        // The text around a spelling is the page's own and stays, even where
        // the mask joined with it spells the password again.
        TextCase{"MaskAndTextAround", "Q***x**x*", "***x*", "Q*********x*"},
        TextCase{"StarInThePasswordKeepsTheTextBefore", "<p>aaaa*</p>", "a*", "<p>aaa********</p>"},
        TextCase{"StarInThePasswordAfterALongText", std::string(1000, 'a') + "*", "a*",
                 std::string(999, 'a') + "********"},
        // Spellings that overlap are masked as one, with no part left over.
        TextCase{"OverlappingSpellings", "xababay", "aba", "x********y"},
        TextCase{"StarsAloneLookLikeTheMask", "a**b", "**", "a**b"}),
    [](const auto& info) { return std::string(info.param.name); });

// A page may echo the password in a link (percent-encoded, from the code
// page 932 bytes by a Shift-JIS page or from the UTF-8 bytes by
// encodeURIComponent) or in a script's string.
INSTANTIATE_TEST_SUITE_P(
    Encoded, PasswordTextTable,
    ::testing::Values(
        TextCase{"PercentEveryByte", "<a href=\"?p=%68%75%6E%74%65%72%32%32&amp;x=1\">", "hunter22",
                 "<a href=\"?p=********&amp;x=1\">"},
        TextCase{"PercentSomeBytesLowerCase", "?p=p%40ss%20w%2frd&q", "p@ss w/rd", "?p=********&q"},
        TextCase{"PercentPlusForSpace", "?p=p%40ss+w%2Frd&q", "p@ss w/rd", "?p=********&q"},
        TextCase{"PercentOfAPercent", "?p=50%25off", "50%off", "?p=********"},
        TextCase{"ShiftJisBytesSomeLeftAsTheyAre", "?p=%83p%83X&q=%83%70%83%58", "パス",
                 "?p=********&q=********"},
        TextCase{"Utf8Bytes", "?p=%E3%83%91%E3%82%B9&q=%e3%83%91%e3%82%b9", "パス", "?p=********&q=********"},
        TextCase{"JavaScriptUnicodeEscapes", R"(<script>a="\u30d1\u30B9";b="\u{30D1}ス"</script>)", "パス",
                 R"(<script>a="********";b="********"</script>)"},
        TextCase{"JavaScriptHexEscapes", R"(s='\x68unter\x322';t='\u0068\x75nter22')", "hunter22",
                 R"(s='********';t='********')"},
        TextCase{"JavaScriptEscapedQuotes", R"(s='it\'s';t="a\"b";u=x/y)", "it's",
                 R"(s='********';t="a\"b";u=x/y)"},
        TextCase{"EscapedQuoteInAnAttribute", R"~(<a onclick="f('a\&quot;b')">)~", R"(a"b)",
                 R"~(<a onclick="f('********')">)~"},
        TextCase{"TrimmedAndEncoded", "?p=pw+1&q= pw%201 ", " pw 1 ", "?p=********&q=********"},
        // Near misses stay as they are.
        TextCase{
            "NearMisses", R"(%68unter2 hunter%32%33 %6unter22 \u068unter22 \x068unter22 \u{}hunter \x3042)",
            "hunter22", R"(%68unter2 hunter%32%33 %6unter22 \u068unter22 \x068unter22 \u{}hunter \x3042)"},
        TextCase{"HexEscapeOnlyBelow256", R"(\x3042 \u3042)", "あ", R"(\x3042 ********)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A lead byte with nothing to end it is no character of the code page: it
// has no Unicode spelling, only its own byte and its percent-encoding.
TEST(MaskPasswordTest, APasswordThatIsNoCodePage932TextIsMaskedByItsBytes) {
    EXPECT_EQ(MaskPasswordText("a\x98z %98 %E3%81%82 \\u3042", "\x98"),
              "a********z ******** %E3%81%82 \\u3042");
}

// A page full of "\u{" with no "}" near: each escape is looked at for its
// few digits only, and the spellings after the run are still found. (4 MB:
// the old search for the "}" to the end of the text took some 20 s.)
TEST(MaskPasswordTest, ALongRunOfUnclosedBracedEscapesIsLeftAsItIs) {
    std::string run;
    while (run.size() < 4'000'000) run += "\\u{";
    const std::string text = run + "\\u{68}unter22 \\u{000000068}unter22}";
    EXPECT_EQ(MaskPasswordText(text, "hunter22"), run + "******** \\u{000000068}unter22}");
}

TEST(MaskPasswordTest, MasksTheInputsAndThePassword) {
    const std::string page = R"(<input name="Password" value="old"><p>new1</p>)";
    EXPECT_EQ(MaskPassword(page, "new1"), R"(<input name="Password" value="********"><p>********</p>)");
}

}  // namespace
