/*
 * Checks how marked-up text is cut into runs of one colour, size and weight, and how the tags are
 * removed for plain text. Parse starts from a base style, and each recognised tag changes it until
 * its closing tag or the end of the text. Whatever is not a valid tag stays visible as typed, in
 * Parse and Strip alike.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {
const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

struct RichCase {
    const char* name;
    const char* text;
    std::vector<RichTextRun> runs;  ///< base style: white, size 40, not bold
};

// A rejected tag does not split the text: "a</b>c" stays one run. Percent sizes are relative to
// the base, so 50% of 40 is 20, and the last two hex digits are alpha, 0x80 = 128 of 255. Closing
// an outer tag also ends the ones opened inside it, so "z" is neither bold nor red.
const RichCase kCases[] = {
    {"Plain", "Win 50 coins", {{"Win 50 coins", kWhite, 40, false}}},
    {"Colour", "Get <color=#FF0000>50</color> coins",
     {{"Get ", kWhite, 40, false}, {"50", kRed, 40, false}, {" coins", kWhite, 40, false}}},
    {"ColourWithAlphaAndQuotes", "<color=\"#00FF0080\">x</color>", {{"x", {0, 1, 0, 128.0f / 255}, 40, false}}},
    {"NamedColour", "<color=red>!</color>", {{"!", kRed, 40, false}}},
    {"SizeAndPercent", "<size=60>A</size><size=50%>b</size>", {{"A", kWhite, 60, false}, {"b", kWhite, 20, false}}},
    {"BoldNestedInColour", "<color=#00FF00>a<b>b</b>c</color>",
     {{"a", kGreen, 40, false}, {"b", kGreen, 40, true}, {"c", kGreen, 40, false}}},
    {"OpenTagRunsToTheEnd", "a<b>bold", {{"a", kWhite, 40, false}, {"bold", kWhite, 40, true}}},
    {"ClosingOuterClosesInner", "<b>x<color=#FF0000>y</b>z",
     {{"x", kWhite, 40, true}, {"y", kRed, 40, true}, {"z", kWhite, 40, false}}},
    {"UnknownTagShownAsTyped", "<i>hi</i>", {{"<i>hi</i>", kWhite, 40, false}}},
    {"BadColourShownAsTyped", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kWhite, 40, false}}},
    {"BadSizeShownAsTyped", "<size=-3>x", {{"<size=-3>x", kWhite, 40, false}}},
    {"StrayCloseShownAsTyped", "a</b>c", {{"a</b>c", kWhite, 40, false}}},
    {"LessThanInText", "1 < 2 > 0", {{"1 < 2 > 0", kWhite, 40, false}}},
    {"UnterminatedTag", "x <color=#FF0000", {{"x <color=#FF0000", kWhite, 40, false}}},
    {"EmptyRunsDropped", "<b></b>a", {{"a", kWhite, 40, false}}},
};

class RichTextParse : public ::testing::TestWithParam<RichCase> {};
}  // namespace

TEST_P(RichTextParse, SplitsIntoStyledRuns) {
    const RichCase& c = GetParam();
    const auto runs = RichText::Parse(c.text, kWhite, 40, false);
    // Stops the test on a mismatch, since the loop indexes the expected runs by the parsed count.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text << " run " << i;
        // One step of a two-digit hex channel is about 0.004, so this tolerance still tells
        // neighbouring values apart.
        EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-3f) << c.text << " run " << i;
        EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-3f) << c.text << " run " << i;
        EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-3f) << c.text << " run " << i;
        EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size) << c.text << " run " << i;
        EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.text << " run " << i;
    }
}

// A new row in kCases is picked up here without further changes and can be run alone by its name.
INSTANTIATE_TEST_SUITE_P(Ui, RichTextParse, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RichCase>& i) { return std::string(i.param.name); });

TEST(UiRichText, StripKeepsOnlyWhatIsShown) {
    // Nested tags go, while the space between the two tagged parts stays.
    EXPECT_EQ(RichText::Strip("<b>1st</b> <color=#FFD700>+<size=80>50</size></color>"), "1st +50");
    // `<u>` is not a known tag, so it is kept.
    EXPECT_EQ(RichText::Strip("<u>x</u>"), "<u>x</u>");
}
