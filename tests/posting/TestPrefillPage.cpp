/*
 * Checks PrefillPage against a table of pages with their expected results and against two slower
 * reference versions run on pseudo-random pages. Table texts are UTF-8 and go through Entry and
 * Prefill, which convert to code page 932 and back; the random tests compare code page 932 bytes
 * directly. One reference is plain repeated replace-all and holds only where inserted text cannot
 * form a marker. The other records for each byte whether it came from the page, and so also covers
 * overlapping markers. Both apply the fields in the same order, because an earlier insertion can
 * split a later field's marker.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "posting/PrefillPage.h"
#include "text/Cp932.h"
#include "text/Cp932Codec.h"

using korvex::entry::EntrySnapshot;
using korvex::entry::EntryValue;
using korvex::entry::FieldState;
using korvex::posting::PrefillPage;
using korvex::text::Cp932ToUtf8;
using korvex::text::Utf8ToCp932;

namespace {

// The state only picks the background colour: yellow for this one, #3fff3f for the confirmed one.
// Whether a value is written depends on the text alone.
constexpr FieldState kNo = FieldState::NotConfirmed;
constexpr FieldState kOk = FieldState::Confirmed;

// The page's fields as the browser engine serialises them.
const char* const kCallInput = R"(<input name="Call" size="10">　ＪＡ局限定)";
const char* const kFreqInput = R"(<input name="Freq" size="10">　kHz)";
const char* const kStyleList =
    "<select name=\"Style\"><option>選択なし</option><option>QRP</option>"
    "<option>移動運用</option></select>";
const char* const kModeList =
    "<select name=\"Mode\"><option>選択してください</option><option>SSB</option>"
    "<option>CW</option></select>";
// The closing quote is part of the marker name="QTH", which keeps QTHFrom from matching.
const char* const kQthInputs = R"(<input name="QTH" size="20"><input name="QTHFrom" size="20">)";
const char* const kCommentInput = R"(<input name="Comments" size="40">)";
const char* const kPasswordInput = R"(<input type="password" name="Password" size="10">)";

// Assigns the pairs by position: call, frequency, operation mode, mode, QTH, comments, password. A
// shorter list leaves the remaining fields as a new EntrySnapshot has them, so four pairs are
// enough to reach the mode. The list must not hold more than seven pairs, the size of the pointer
// array. Texts are given in UTF-8 and stored in code page 932.
EntrySnapshot Entry(std::vector<std::pair<const char*, FieldState>> fields) {
    EntrySnapshot entry;
    EntryValue* values[] = {&entry.call, &entry.frequency, &entry.operationMode, &entry.mode,
                            &entry.qth,  &entry.comments,  &entry.password};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        values[i]->text = Utf8ToCp932(fields[i].first);
        values[i]->state = fields[i].second;
    }
    return entry;
}

std::string Prefill(const std::string& pageUtf8, const EntrySnapshot& entry) {
    return Cp932ToUtf8(PrefillPage(Utf8ToCp932(pageUtf8), entry));
}

struct PrefillCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores, as GoogleTest demands.
    const char* name;
    std::string page;  // UTF-8 here; the pre-fill works on code page 932
    EntrySnapshot entry;
    std::string expected;
};

class PrefillTable : public ::testing::TestWithParam<PrefillCase> {};

TEST_P(PrefillTable, RewritesTheMarkers) {
    EXPECT_EQ(Prefill(GetParam().page, GetParam().entry), GetParam().expected);
}

// Both helpers return the style attribute followed by the page text that comes after it. The
// attribute starts with a space and ends without one, so in front of name="QTH" there are two
// spaces before style and none before name. The expected strings depend on this exact spacing.
std::string Y(const char* rest) { return std::string(R"( style="background:yellow")") + rest; }
std::string G(const char* rest) { return std::string(R"( style="background:#3fff3f")") + rest; }

// Gives text to all seven fields, so a false match of any of them would show in the pages that
// must come back unchanged. The spaces around the call must be trimmed away, and the two states
// are mixed to show that each field gets its own colour.
const EntrySnapshot kFullEntry = Entry({{" JA1ABC/1 ", kOk},
                                        {"7024.5", kOk},
                                        {"移動運用", kOk},
                                        {"CW", kNo},
                                        {"東京都", kOk},
                                        {"UP 1", kNo},
                                        {"secret", kOk}});

// The cases fix the exact place of each insertion. Call and frequency are recognised by the text
// behind their tag, so the value and then the style go before its ">". QTH, comments and password
// are recognised by name="...", so the style goes before the name and the value after it. In a
// list, the option whose text equals the value gets " selected" and the style. An empty text field
// still gets its style, but an empty list value changes nothing.
std::vector<PrefillCase> Cases() {
    // The first page is made of near misses: ">CW " lacks the closing "<", name="QTHX" has a
    // letter before the quote, and name=QTH has no quotes. The search knows nothing of tags, which
    // is why a table cell holding just CW is marked like an option.
    return {
        {"PageWithoutMarkersComesBackUnchanged", "<p>CW と SSB の表 name=\"QTHX\" name=QTH　ＪＡ局</p>",
         kFullEntry, "<p>CW と SSB の表 name=\"QTHX\" name=QTH　ＪＡ局</p>"},
        {"EmptyYellowEntryGetsStylesAndSelectsItemZero",
         std::string(kCallInput) + kFreqInput + kStyleList + kModeList + kQthInputs + kCommentInput +
             kPasswordInput,
         Entry({{"", kNo},
                {"", kNo},
                {"選択なし", kNo},
                {"選択してください", kNo},
                {"", kNo},
                {"", kNo},
                {"", kNo}}),
         R"(<input name="Call" size="10")" + Y(R"(>　ＪＡ局限定)") + R"(<input name="Freq" size="10")" +
             Y(">　kHz") + "<select name=\"Style\"><option selected" + Y(">選択なし</option>") +
             "<option>QRP</option><option>移動運用</option></select>" +
             "<select name=\"Mode\"><option selected" + Y(">選択してください</option>") +
             "<option>SSB</option><option>CW</option></select>" + "<input " +
             Y(R"(name="QTH" size="20"><input name="QTHFrom" size="20">)") + "<input " +
             Y(R"(name="Comments" size="40">)") + R"(<input type="password" )" +
             Y(R"(name="Password" size="10">)")},
        {"FullEntryFillsEveryFieldWithItsState",
         std::string(kCallInput) + kFreqInput + kStyleList + kModeList + kQthInputs + kCommentInput +
             kPasswordInput,
         kFullEntry,
         R"(<input name="Call" size="10" value="JA1ABC/1")" + G(R"(>　ＪＡ局限定)") +
             R"(<input name="Freq" size="10" value="7024.5")" + G(">　kHz") +
             "<select name=\"Style\"><option>選択なし</option><option>QRP</option><option selected" +
             G(">移動運用</option></select>") +
             "<select name=\"Mode\"><option>選択してください</option><option>SSB</option><option selected" +
             Y(">CW</option></select>") + "<input " + G(R"(name="QTH" value="東京都" size="20">)") +
             R"(<input name="QTHFrom" size="20">)" + "<input " +
             Y(R"(name="Comments" value="UP 1" size="40">)") + R"(<input type="password" )" +
             G(R"(name="Password" value="secret" size="10">)")},
        {"EveryOccurrenceIsServedAlsoOutsideTheForm",
         "<td>CW</td><option>CW</option><input name=\"QTH\"><input name=\"QTH\">",
         Entry({{"", kNo}, {"", kNo}, {"", kNo}, {"CW", kOk}, {"ABCD", kNo}}),
         "<td selected" + G(">CW</td><option selected") + G(">CW</option><input ") +
             Y(R"(name="QTH" value="ABCD"><input )") + Y(R"(name="QTH" value="ABCD">)")},
        {"QthFromAndLongerNamesAreNotTheMarker",
         R"(<input name="QTHFrom" value="x"><input name="QTH2"><input name="CommentsX"><input name="Password2">)",
         kFullEntry,
         R"(<input name="QTHFrom" value="x"><input name="QTH2"><input name="CommentsX"><input name="Password2">)"},
        {"QuotesAndAngleBracketsAreWrittenAsEntities", kCommentInput,
         Entry({{"", kNo}, {"", kNo}, {"", kNo}, {"", kNo}, {"", kNo}, {R"(A"B<C>&D &amp;)", kOk}}),
         "<input " + G(R"(name="Comments" value="A&quot;B&lt;C&gt;&amp;D &amp;amp;" size="40">)")},
        {"TrimsOrdinarySpacesButKeepsTheIdeographicSpace", std::string(kCallInput) + kCommentInput,
         Entry({{"\t JA1ABC \r\n", kNo}, {"", kNo}, {"", kNo}, {"", kNo}, {"", kNo}, {"　北　", kNo}}),
         R"(<input name="Call" size="10" value="JA1ABC")" + Y(R"(>　ＪＡ局限定)") + "<input " +
             Y(R"(name="Comments" value="　北　" size="40">)")},
        {"ListWithoutSelectedItemIsLeftAlone", std::string(kStyleList) + kModeList,
         Entry({{"", kNo}, {"", kNo}, {"", kNo}, {"  ", kNo}}), std::string(kStyleList) + kModeList},
        {"MarkerInsideATwoByteCharacterIsNoMarker",
         // "ソ" is 0x83 0x5C and "ア" 0x83 0x41: the option text "A" must not
         // match the trail byte of "ア" followed by "<".
         "<option>ア</option><option>A</option>", Entry({{"", kNo}, {"", kNo}, {"", kNo}, {"A", kOk}}),
         "<option>ア</option><option selected" + G(">A</option>")},
        // Mended: what one field puts in is never searched by a later field.
        {"CommentHoldingThePasswordMarkerDoesNotReceiveThePassword",
         std::string(kCommentInput) + kPasswordInput,
         Entry({{"", kNo},
                {"", kNo},
                {"", kNo},
                {"", kNo},
                {"", kNo},
                {R"(name="Password")", kNo},
                {"pw", kOk}}),
         "<input " + Y(R"(name="Comments" value="name=&quot;Password&quot;" size="40">)") +
             R"(<input type="password" )" + G(R"(name="Password" value="pw" size="10">)")},
        {"MarkerFormedByInsertedTextAndPageTextIsNoMarker",
         // The comment's value attribute ends in name=" and the page goes on
         // with Password": together they spell the password marker.
         R"(<input name="Comments"Password" size="40">)",
         Entry({{"", kNo}, {"", kNo}, {"", kNo}, {"", kNo}, {"", kNo}, {"name=", kNo}, {"pw", kOk}}),
         "<input " + Y(R"(name="Comments" value="name="Password" size="40">)")},
        {"OptionNamedLikeAnEarlierValueIsNotFoundInIt",
         // The QTH value holds ">CW<" only as entities; a style attribute is
         // never searched either.
         R"(<input name="QTH"><option>CW</option>)",
         Entry({{"", kNo}, {"", kNo}, {"", kNo}, {"CW", kOk}, {">CW<", kNo}}),
         "<input " + Y(R"(name="QTH" value="&gt;CW&lt;">)") + "<option selected" + G(">CW</option>")},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, PrefillTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Trail bytes of code page 932 start at 0x40, while the quote is 0x22 and "<" is 0x3C. If the lead
// byte swallowed its neighbour, the quote would go out unescaped and end the value attribute
// early.
TEST(PrefillPageTest, EscapesQuotesAndBracketsAfterAStrayLeadByte) {
    // 0x81 before '"' or '<' ends no character: the quote and the bracket
    // are characters of their own, and the page would read them so.
    EXPECT_EQ(korvex::posting::EscapeAttributeValue("\x81\"\x81<&"), "\x81&quot;\x81&lt;&amp;");
}

// The output carries no trace of what was inserted, so a second run takes it for an ordinary page.
// The name="Password" marker is still there: the new style goes directly before it and the new
// value directly after it, next to the first ones. The pre-fill therefore belongs on a page as
// loaded, once.
TEST(PrefillPageTest, RunningTwiceInsertsTheAttributesAgain) {
    const std::string page = kPasswordInput;
    const EntrySnapshot entry =
        Entry({{"", kNo}, {"", kNo}, {"", kNo}, {"", kNo}, {"", kNo}, {"", kNo}, {"pw", kOk}});
    EXPECT_EQ(
        Cp932ToUtf8(PrefillPage(PrefillPage(Utf8ToCp932(page), entry), entry)),
        R"(<input type="password" )" + G("") + G(R"(name="Password" value="pw" value="pw" size="10">)"));
}

// The same replacements as plain successive replace-all passes over the whole
// text. For pages and values where no inserted text can form a marker, the
// pre-fill must give exactly this.
std::string ReplaceAllReference(std::string page, const EntrySnapshot& entry) {
    using korvex::text::ReplaceAll;
    using korvex::text::Trim;
    auto style = [](FieldState s) {
        return std::string(s == kOk ? R"( style="background:#3fff3f")" : R"( style="background:yellow")");
    };
    struct Step {
        // Refers into the entry, which outlives the steps.
        const EntryValue& field;
        std::string marker;
        int kind;  // 0 value before, 1 option, 2 value after
    };
    // The order counts, since each pass searches the result of the one before. The first two
    // markers hold two-byte characters and need converting; the name markers are ASCII and have
    // the same bytes in both encodings.
    const Step steps[] = {{entry.call, Utf8ToCp932(">　ＪＡ局限定<"), 0},
                          {entry.frequency, Utf8ToCp932(">　kHz<"), 0},
                          {entry.operationMode, "", 1},
                          {entry.mode, "", 1},
                          {entry.qth, R"(name="QTH")", 2},
                          {entry.comments, R"(name="Comments")", 2},
                          {entry.password, R"(name="Password")", 2}};
    for (const Step& step : steps) {
        const std::string v = Trim(step.field.text);
        std::string marker = step.marker;
        if (step.kind == 1) {
            // With an empty value the marker would be "><", which occurs between any two adjoining
            // tags.
            if (v.empty()) continue;
            marker = ">" + v + "<";
            // The marker is put back behind the insertion, so the style pass below finds it again.
            page = ReplaceAll(page, marker, " selected" + marker);
        } else if (!v.empty()) {
            // The value goes in unescaped here. This equals the pre-fill only for values without
            // quotes, angle brackets and ampersands, and the test below picks its texts
            // accordingly.
            const std::string attribute = " value=\"" + v + "\"";
            page = ReplaceAll(page, marker, step.kind == 0 ? attribute + marker : marker + attribute);
        }
        page = ReplaceAll(page, marker, style(step.field.state) + marker);
    }
    return page;
}

TEST(PrefillPageTest, AgreesWithPlainReplaceAllWhereNothingInsertedCanMatch) {
    // Joined at random, these pieces also produce awkward neighbours. A lone 0x83 takes the
    // following "n" of name= as its trail byte and so hides that marker, but it cannot take "<" or
    // ">". The "><" piece would reveal an empty list value that was searched for after all.
    const std::vector<std::string> pieces = {
        Utf8ToCp932(kCallInput) + "<",
        Utf8ToCp932(kFreqInput) + "<",
        Utf8ToCp932(kStyleList),
        Utf8ToCp932(kModeList),
        Utf8ToCp932(kQthInputs),
        Utf8ToCp932(kCommentInput),
        Utf8ToCp932(kPasswordInput),
        "<td>CW</td>",
        "name=\"QTH\"name=\"QTH\"",
        Utf8ToCp932("本文ソ表"),
        " ",
        "<option>QRP</option>",
        "><",
        "name=\"Comments\"",
        "\x83",
    };
    // The pieces that carry a marker, for pages packed with markers (the
    // last of them large) after the 300 ordinary ones.
    const std::vector<std::string> markerPieces(pieces.begin(), pieces.begin() + 9);
    const std::vector<const char*> styles = {"", "選択なし", "QRP", "移動運用"};
    const std::vector<const char*> modes = {"", "選択してください", "SSB", "CW"};
    // The outer spaces of " A B " are trimmed and the inner one stays. None of these texts holds a
    // character that needs escaping.
    const std::vector<const char*> texts = {"", "JA1ABC", "7024.5", " A B ", "東京"};
    // The fixed seed makes a failing round repeatable, provided the earlier rounds run too, as the
    // generator is not seeded again per round. Using % instead of a standard distribution keeps
    // the choices the same across standard libraries.
    std::mt19937 random(20261215);
    auto pick = [&](const auto& list) { return list[random() % list.size()]; };
    constexpr int kOrdinaryRounds = 300;
    constexpr int kRounds = 600;
    for (int round = 0; round < kRounds; ++round) {
        std::string page;
        if (round < kOrdinaryRounds) {
            // Gives 0 to 11 pieces, so the empty page occurs as well.
            const int count = static_cast<int>(random() % 12);
            for (int i = 0; i < count; ++i) page += pick(pieces);
        } else {
            // Rounds 300 to 598 use 50 to 449 pieces; round 599 uses 20000.
            const int count = round + 1 == kRounds ? 20000 : 50 + static_cast<int>(random() % 400);
            // Seven draws in eight come from the marker pieces, the eighth from the full list.
            for (int i = 0; i < count; ++i) page += pick(random() % 8 ? markerPieces : pieces);
        }
        auto state = [&] { return random() % 2 ? kOk : kNo; };
        const EntrySnapshot entry = Entry({{pick(texts), state()},
                                           {pick(texts), state()},
                                           {pick(styles), state()},
                                           {pick(modes), state()},
                                           {pick(texts), state()},
                                           {pick(texts), state()},
                                           {pick(texts), state()}});
        ASSERT_EQ(PrefillPage(page, entry), ReplaceAllReference(page, entry)) << "round " << round;
    }
}

// The replacement rule taken literally: the field steps as successive
// replace-all passes over the text being built, where a match may consist only
// of the page's own bytes (neither inserted text nor a place where text was
// inserted lies inside it) and begins at one of the page's character starts.
// Slow, but it holds for every page and entry, also where markers overlap.
std::string ReplacementRuleReference(const std::string& page, const EntrySnapshot& entry) {
    using korvex::posting::EscapeAttributeValue;
    using korvex::text::IsLeadByte;
    using korvex::text::IsTrailByte;
    using korvex::text::Trim;
    // One byte of the text being built, with its origin. Inserted bytes have both flags false, so
    // a match can neither start in them nor run across them.
    struct Byte {
        char value;
        bool fromPage;
        bool characterStart;
    };
    std::vector<Byte> text;
    // Marks where the page's characters start before anything is inserted. The trail byte is added
    // with characterStart false, so a marker cannot begin in the middle of a two-byte character.
    for (std::size_t i = 0; i < page.size(); ++i) {
        text.push_back({page[i], true, true});
        // A lead byte takes the byte after it only when that byte can end a
        // character.
        if (IsLeadByte(static_cast<unsigned char>(page[i])) && i + 1 < page.size() &&
            IsTrailByte(static_cast<unsigned char>(page[i + 1])))
            text.push_back({page[++i], true, false});
    }
    // Makes one pass from left to right and builds a new text, so its own insertions are not
    // searched in the same pass. The marker must not be empty, or the position would never
    // advance; the steps below see to that.
    auto replace = [&](const std::string& marker, const std::string& inserted, bool afterMarker) {
        std::vector<Byte> out;
        auto insert = [&] {
            for (char c : inserted) out.push_back({c, false, false});
        };
        std::size_t i = 0;
        while (i < text.size()) {
            // The length test comes first and keeps the comparison inside the text.
            bool match = i + marker.size() <= text.size() && text[i].characterStart;
            // An inserted byte between two page bytes breaks the match, even if the page bytes on
            // both sides would spell the marker.
            for (std::size_t k = 0; match && k < marker.size(); ++k)
                match = text[i + k].fromPage && text[i + k].value == marker[k];
            if (!match) {
                out.push_back(text[i++]);
                continue;
            }
            if (!afterMarker) insert();
            // Copies the marker with its flags, so it remains page text for the later passes.
            out.insert(out.end(), text.begin() + i, text.begin() + i + marker.size());
            if (afterMarker) insert();
            i += marker.size();
        }
        text = std::move(out);
    };
    auto style = [](FieldState s) {
        return std::string(s == kOk ? R"( style="background:#3fff3f")" : R"( style="background:yellow")");
    };
    enum Kind { ValueBefore, Option, ValueAfter };
    struct Step {
        const EntryValue& field;
        std::string marker;
        Kind kind;
    };
    const Step steps[] = {{entry.call, Utf8ToCp932(">　ＪＡ局限定<"), ValueBefore},
                          {entry.frequency, Utf8ToCp932(">　kHz<"), ValueBefore},
                          {entry.operationMode, "", Option},
                          {entry.mode, "", Option},
                          {entry.qth, R"(name="QTH")", ValueAfter},
                          {entry.comments, R"(name="Comments")", ValueAfter},
                          {entry.password, R"(name="Password")", ValueAfter}};
    for (const Step& step : steps) {
        const std::string v = Trim(step.field.text);
        std::string marker = step.marker;
        if (step.kind == Option) {
            if (v.empty()) continue;
            marker = ">" + v + "<";
            replace(marker, " selected", false);
        } else if (!v.empty()) {
            // Escaped as in the pre-fill, so a<b> goes in as a&lt;b&gt;.
            replace(marker, " value=\"" + EscapeAttributeValue(v) + "\"", step.kind == ValueAfter);
        }
        // A separate pass. It finds the same marker again because the first one inserted only
        // before or after it.
        replace(marker, style(step.field.state), false);
    }
    std::string out;
    for (const Byte& b : text) out += b.value;
    return out;
}

// Pages and entries chosen so that markers overlap: option texts that are
// another field's marker or part of one, markers cut by two-byte characters,
// markers next to each other, values that hold marker text.
TEST(PrefillPageTest, FollowsTheReplacementRuleWhereMarkersOverlap) {
    // Some pieces are only parts of markers: name= followed by "QTH" completes one across the
    // joint, and a 0x83 in front can take the first letter away.
    const std::vector<std::string> pieces = {
        Utf8ToCp932(">　ＪＡ局限定<"),
        Utf8ToCp932(">　kHz<"),
        Utf8ToCp932("　kHz<"),
        ">",
        "<",
        "a",
        "CW",
        ">CW<",
        ">a>",
        "name=\"QTH\"",
        "name=\"QTHFrom\"",
        "name=\"Comments\"",
        "name=\"Password\"",
        "name=",
        "\"QTH\"",
        "\x83",
        "\x83\x5C",
        "\x81\x40",
        "\x92\xE8",
        " ",
    };
    // Each entry is wrapped in ">" and "<" by the option steps. "CW<" thus looks for ">CW<<", and
    // name="QTH" gives an option marker that contains the QTH marker. " CW " has to behave like
    // "CW" after trimming.
    const std::vector<std::string> options = {"",
                                              "CW",
                                              "a",
                                              Utf8ToCp932("　kHz"),
                                              Utf8ToCp932("　ＪＡ局限定"),
                                              Utf8ToCp932("a>　kHz"),
                                              Utf8ToCp932("CW<>　kHz"),
                                              "CW<",
                                              ">CW",
                                              "<",
                                              ">",
                                              "\x83",
                                              "name=\"QTH\"",
                                              "a>CW",
                                              " CW "};
    // Texts that need escaping, or that would spell a marker together with page text if insertions
    // were searched.
    const std::vector<std::string> texts = {
        "", "pw", "name=", "\"QTH\"", "a<b>", "\x83", Utf8ToCp932("　kHz<")};
    std::mt19937 random(7130);
    auto pick = [&](const auto& list) { return list[random() % list.size()]; };
    for (int round = 0; round < 3000; ++round) {
        std::string page;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i) page += pick(pieces);
        auto state = [&] { return random() % 2 ? kOk : kNo; };
        EntrySnapshot entry;
        // Set directly and not through Entry, because these texts are already in code page 932 and
        // must not be converted a second time.
        entry.call = {pick(texts), state()};
        entry.frequency = {pick(texts), state()};
        entry.operationMode = {pick(options), state()};
        entry.mode = {pick(options), state()};
        entry.qth = {pick(texts), state()};
        entry.comments = {pick(texts), state()};
        entry.password = {pick(texts), state()};
        // Compares raw bytes, since stray lead bytes need not survive a conversion to UTF-8.
        ASSERT_EQ(PrefillPage(page, entry), ReplacementRuleReference(page, entry)) << "round " << round;
    }
}

}  // namespace
