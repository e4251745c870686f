// Colour tags and digit grouping of the HUD texts.

#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/text_format.h"

namespace {

using engine::Color;
using engine::TextRun;
using engine::ui::FormatNumber;
using engine::ui::ParseRichText;

// A valid opening tag starts a new colour and its closing tag returns to the one before, so "d" is
// red again after the half-transparent "c". A tag that fails to parse stays in the text, and its
// closing tag then has nothing to close and is shown too. Tags with no text between them give no
// run.
TEST(RichText, SplitsColourTagsIntoRunsAndShowsMalformedTagsLiterally) {
    const Color white = Color::White();
    const Color yellow = Color::FromRGBA8(0xFF, 0xE6, 0x00);
    const Color red = Color::FromRGBA8(255, 0, 0);
    const Color halfBlue = Color::FromRGBA8(0, 0, 255, 0x80);
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"", {}},
        {"plain", {{"plain", white}}},
        {"<color=#FFE600>7. You</color>\n", {{"7. You", yellow}, {"\n", white}}},
        {"a<color=#FF0000>b<color=#0000FF80>c</color>d</color>e",
         {{"a", white}, {"b", red}, {"c", halfBlue}, {"d", red}, {"e", white}}},
        {"<color=red>named</color>", {{"named", red}}},
        {"<color=\"#FFE600\">quoted</color>", {{"quoted", yellow}}},
        {"open <color=#FF0000>to the end", {{"open ", white}, {"to the end", red}}},
        {"<color=#FFE60>short</color>", {{"<color=#FFE60>short</color>", white}}},
        {"<color=#GGGGGG>bad</color>", {{"<color=#GGGGGG>bad</color>", white}}},
        {"<color=#FF0000 no end", {{"<color=#FF0000 no end", white}}},
        {"stray </color> close", {{"stray </color> close", white}}},
        {"<colour=#FF0000>x", {{"<colour=#FF0000>x", white}}},
        {"<color=#FF0000></color>", {}},
        {"<b>not ours</b>", {{"<b>not ours</b>", white}}},
    };
    // The same vector serves all the cases, so ParseRichText must replace its contents. Appending
    // would leave "plain" in front of the next case's two runs.
    std::vector<TextRun> out;
    for (const Case& c : cases) {
        ParseRichText(c.text, white, out);
        EXPECT_EQ(out, c.runs) << c.text;
    }
    // Only the matched pair is removed; the second closing tag has no opening one and stays.
    EXPECT_EQ(engine::ui::StripRichText("a<color=#FF0000>b</color> </color>"), "ab </color>");

    // Deeper nesting than any text needs still closes back to the right colours.
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "<color=#FF0000>";
    deep += "x";
    // A parser that lost count at some depth would have closing tags left over and show them as
    // text.
    for (int i = 0; i < 40; ++i) deep += "</color>";
    deep += "y";
    ParseRichText(deep, white, out);
    EXPECT_EQ(out, (std::vector<TextRun>{{"x", red}, {"y", white}}));
}

// The sign must not count as a digit, or -999 would come out as "-,999". LLONG_MIN is there
// because its magnitude does not fit in a long long, so simply negating the value would overflow.
TEST(FormatNumber, GroupsThousandsWithCommas) {
    struct Case {
        long long value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {-999, "-999"},
        {1234567, "1,234,567"},
        {500000, "500,000"},
        {LLONG_MAX, "9,223,372,036,854,775,807"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

}  // namespace
