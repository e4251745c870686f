/*
 * Splits tagged text into coloured runs, strips the tags, and groups the digits of numbers. Walk
 * is the single tag scanner: it decides what counts as a tag and reports characters, opens and
 * closes to callbacks. ParseRichText and StripRichText differ only in those callbacks, so they
 * agree on which tags are shown literally. FormatNumber stands apart from the tag code.
 */
#include "engine/ui/text_format.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine::ui {
namespace {

struct NamedColor {
    const char* name;
    std::uint8_t r, g, b;
};
// Names are compared exactly, so "Red" is not found and its tag is shown as text.
constexpr std::array<NamedColor, 22> kNamed{{
    {"aqua", 0, 255, 255},    {"black", 0, 0, 0},           {"blue", 0, 0, 255},       {"brown", 165, 42, 42},
    {"cyan", 0, 255, 255},    {"darkblue", 0, 0, 160},      {"fuchsia", 255, 0, 255},  {"green", 0, 128, 0},
    {"grey", 128, 128, 128},  {"lightblue", 173, 216, 230}, {"lime", 0, 255, 0},       {"magenta", 255, 0, 255},
    {"maroon", 128, 0, 0},    {"navy", 0, 0, 128},          {"olive", 128, 128, 0},    {"orange", 255, 165, 0},
    {"purple", 128, 0, 128},  {"red", 255, 0, 0},           {"silver", 192, 192, 192}, {"teal", 0, 128, 128},
    {"white", 255, 255, 255}, {"yellow", 255, 255, 0},
}};

bool ParseColorValue(std::string_view v, Color& out) {
    // Accepts a value in matching single or double quotes. The length test keeps a lone quote from
    // counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.empty()) return false;
    if (v.front() == '#') {
        // Seven characters are '#' and six digits; nine add two digits of alpha.
        if (v.size() != 7 && v.size() != 9) return false;
        for (char ch : v.substr(1))
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        // Color::Parse is given a C string, and a string_view need not end in a zero, hence the
        // copy.
        std::string s(v);
        return Color::Parse(s.c_str(), out);
    }
    for (const NamedColor& n : kNamed)
        if (v == n.name) {
            out = Color::FromRGBA8(n.r, n.g, n.b);
            return true;
        }
    return false;
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Walks the text, calling emit(char) for shown characters and open(Color)/close() at tags.
template <class Emit, class Open, class Close>
void Walk(std::string_view text, Emit emit, Open open, Close close) {
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (text.compare(i, kOpen.size(), kOpen) == 0) {
                std::size_t end = text.find('>', i + kOpen.size());
                Color c;
                // The value lies between '=' and '>'. For "<color=red>x" at i = 0, the prefix is 7
                // long and end is 10, so the value is 3 characters and the walk resumes at 11.
                if (end != std::string_view::npos &&
                    ParseColorValue(text.substr(i + kOpen.size(), end - i - kOpen.size()), c)) {
                    open(c);
                    ++depth;
                    i = end + 1;
                    continue;
                }
            } else if (depth > 0 && text.compare(i, kClose.size(), kClose) == 0) {
                close();
                --depth;
                i += kClose.size();
                continue;
            }
        }
        // A '<' that starts no accepted tag is emitted alone; the rest of the broken tag then
        // follows as ordinary characters.
        emit(text[i]);
        ++i;
    }
}

}  // namespace

void ParseRichText(std::string_view text, const Color& baseColor, std::vector<TextRun>& out) {
    // The runs are written over the ones `out` already holds, so a label whose text changes
    // every frame (a score, a countdown) reuses their storage instead of building new strings.
    std::size_t used = 0;
    Color stack[32];
    int depth = 0;  // colours beyond the stack's room reuse its top
    int extra = 0;
    Color current = baseColor;
    auto emit = [&](char ch) {
        // Neighbouring stretches of one colour make one run.
        if (used == 0 || !(out[used - 1].color == current)) {
            if (used < out.size()) {
                out[used].text.clear();
                out[used].color = current;
            } else {
                out.push_back({std::string(), current});
            }
            ++used;
        }
        out[used - 1].text.push_back(ch);
    };
    Walk(
        text, emit,
        [&](const Color& c) {
            // Saves the colour to return to. Past 32 levels only a count is kept, and closes use
            // up that count first, so the saved entries stay paired with their own tags.
            if (depth < 32)
                stack[depth++] = current;
            else
                ++extra;
            current = c;
        },
        [&] {
            if (extra > 0)
                --extra;
            else if (depth > 0)
                current = stack[--depth];
        });
    // Drops runs left from a longer earlier text; until here they still sit behind the used ones.
    out.resize(used);
}

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Walk(
        text, [&](char ch) { out.push_back(ch); }, [](const Color&) {}, [] {});
    return out;
}

std::string FormatNumber(long long value) {
    // Work on the magnitude as unsigned so the most negative number has a magnitude too.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    // Room to spare: a 64-bit value needs at most 19 digits, 6 commas and a sign, 26 characters.
    char buffer[40];
    int n = 0;
    int digits = 0;
    // Runs at least once, so 0 yields "0".
    do {
        // Digits come out lowest first: 1234567 is written as "765,432,1" and reversed below. The
        // comma goes in only when another digit follows, so 100 gets none.
        if (digits > 0 && digits % 3 == 0) buffer[n++] = ',';
        buffer[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    // Appended last so that the reversal puts it in front.
    if (value < 0) buffer[n++] = '-';
    std::string out(buffer, static_cast<std::size_t>(n));
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace engine::ui
