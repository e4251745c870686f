#pragma once
// Text helpers: colour tags and digit grouping.
//
// ParseRichText splits "Top <color=#FFE600>7. You</color>" into runs of one colour each.
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (red, yellow, ...), closed by </color>;
// they nest. A tag that is not well formed (no '>', a bad colour, a </color> with nothing open)
// is shown literally; a tag left open colours the rest of the text.
//
// FormatNumber groups digits by thousands with commas: 1234567 -> "1,234,567", -1000 ->
// "-1,000", 0 -> "0".

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text.h"

namespace engine::ui {

void ParseRichText(std::string_view text, const Color& baseColor, std::vector<TextRun>& out);
// The text without its well-formed colour tags.
std::string StripRichText(std::string_view text);

std::string FormatNumber(long long value);

}  // namespace engine::ui
