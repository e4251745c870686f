// The palettes: the colours a player tells apart stay apart for colour-blind eyes, every colour
// stands out against the arena floors and the minimap, and the stored choice is read safely.
//
// Colour blindness is simulated with the matrices of Machado, Oliveira and Fernandes (2009) at
// severity 1.0 (full protanopia, deuteranopia, tritanopia), applied to linear RGB. Distances are
// CIEDE2000 in CIELAB (D65). A distance of 20 is the bar: about ten times a just noticeable
// difference, the distance of two clearly different named colours (a sky blue and a mid blue are
// about 15 apart), so a dot or a rim read at a glance in the corner of the eye still differs.
// Against the backgrounds the bar is the contrast ratio of 3:1 that readable interface marks need
// (4.5:1 for the high-contrast palette, the ratio for small text).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "content/art/backgrounds.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/data/color_palette.h"
#include "game/hud/minimap.h"

namespace {

using engine::Color;
using game::ColorPalette;
using game::PaletteId;

struct Vec3 {
    double x, y, z;
};

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Vec3 LinearRgb(const Color& c) { return {Linear(c.r), Linear(c.g), Linear(c.b)}; }

struct Vision {
    const char* name;
    double m[3][3];
};

constexpr std::array<Vision, 4> kVisions{{
    {"normal", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia", {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia", {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia", {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
}};

Vec3 Seen(const Vision& v, Vec3 rgb) {
    const double in[3] = {rgb.x, rgb.y, rgb.z};
    double out[3];
    for (int r = 0; r < 3; ++r)
        out[r] = std::clamp(v.m[r][0] * in[0] + v.m[r][1] * in[1] + v.m[r][2] * in[2], 0.0, 1.0);
    return {out[0], out[1], out[2]};
}

Vec3 Lab(Vec3 rgb) {
    const double X = (0.4124564 * rgb.x + 0.3575761 * rgb.y + 0.1804375 * rgb.z) / 0.95047;
    const double Y = 0.2126729 * rgb.x + 0.7151522 * rgb.y + 0.0721750 * rgb.z;
    const double Z = (0.0193339 * rgb.x + 0.1191920 * rgb.y + 0.9503041 * rgb.z) / 1.08883;
    auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

double Deg(double rad) { return rad * 180.0 / std::numbers::pi; }
double Rad(double deg) { return deg * std::numbers::pi / 180.0; }

// CIEDE2000 (Sharma, Wu and Dalal's formulation).
double DeltaE2000(Vec3 lab1, Vec3 lab2) {
    const double c1 = std::hypot(lab1.y, lab1.z), c2 = std::hypot(lab2.y, lab2.z);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * lab1.y, a2 = (1 + g) * lab2.y;
    const double c1p = std::hypot(a1, lab1.z), c2p = std::hypot(a2, lab2.z);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = Deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(lab1.z, a1), h2 = hue(lab2.z, a2);
    const double dL = lab2.x - lab1.x, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Rad(dh / 2));
    const double lMean = (lab1.x + lab2.x) / 2, cpMean = (c1p + c2p) / 2;
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else
            hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Rad(hMean - 30)) + 0.24 * std::cos(Rad(2 * hMean)) +
                     0.32 * std::cos(Rad(3 * hMean + 6)) - 0.20 * std::cos(Rad(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cp7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(Rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

double SeenDistance(const Vision& v, const Color& a, const Color& b) {
    return DeltaE2000(Lab(Seen(v, LinearRgb(a))), Lab(Seen(v, LinearRgb(b))));
}

double Luminance(Vec3 rgb) { return 0.2126 * rgb.x + 0.7152 * rgb.y + 0.0722 * rgb.z; }

double SeenContrast(const Vision& v, const Color& a, const Color& b) {
    double la = Luminance(Seen(v, LinearRgb(a))), lb = Luminance(Seen(v, LinearRgb(b)));
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// `over` at its alpha over an opaque `under`, in sRGB as the renderer blends.
Color Over(Color over, Color under) {
    const float a = over.a;
    return {over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a), over.b * a + under.b * (1 - a), 1};
}

constexpr double kMinDistance = 20;
constexpr double kMinContrast = 3;
constexpr double kMinHighContrast = 4.5;

TEST(ColorPalette, TheDistanceMatchesPublishedCiede2000Pairs) {
    // Pairs of Sharma, Wu and Dalal's test data: the checks below are only as good as this.
    struct Case {
        Vec3 a, b;
        double want;
    };
    for (const Case& c : {Case{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                          Case{{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
                          Case{{50, 0, 0}, {50, -1, 2}, 2.3669}, Case{{50, 2.5, 0}, {73, 25, -18}, 27.1492},
                          Case{{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
                          Case{{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082}})
        EXPECT_NEAR(DeltaE2000(c.a, c.b), c.want, 1e-4);
}

// The pairs a player tells apart: in Coop, the two teams' outlines and the map's dots; in every
// mode the player's dot among the bots' and the chests', the own-worm outline against both
// team colours, and the player's line on the boards against their white text.
struct Pair {
    const char* what;
    Color ColorPalette::*a;
    Color ColorPalette::*b;
};

constexpr std::array<Pair, 10> kPairs{{
    {"team A / team B", &ColorPalette::teamA, &ColorPalette::teamB},
    {"teammate / enemy dot", &ColorPalette::teammateDot, &ColorPalette::enemyDot},
    {"self / enemy dot", &ColorPalette::selfDot, &ColorPalette::enemyDot},
    {"self / teammate dot", &ColorPalette::selfDot, &ColorPalette::teammateDot},
    {"self / bot dot", &ColorPalette::selfDot, &ColorPalette::botDot},
    {"chest / self dot", &ColorPalette::chestDot, &ColorPalette::selfDot},
    {"chest / bot dot", &ColorPalette::chestDot, &ColorPalette::botDot},
    {"outline / team A", &ColorPalette::outline, &ColorPalette::teamA},
    {"outline / team B", &ColorPalette::outline, &ColorPalette::teamB},
    {"self text / board text", &ColorPalette::selfText, nullptr},
}};

TEST(ColorPalette, TheSafePalettesKeepEveryPairApartForEachColourBlindness) {
    const Color boardText = Color::White();
    for (const ColorPalette& palette : game::AllPalettes()) {
        SCOPED_TRACE(std::string(palette.name));
        std::string figures;
        double worst = 1e9;
        for (const Pair& pair : kPairs) {
            const Color a = palette.*pair.a;
            const Color b = pair.b ? palette.*pair.b : boardText;
            char line[160];
            std::snprintf(line, sizeof line, "  %-24s", pair.what);
            figures += line;
            for (const Vision& v : kVisions) {
                const double d = SeenDistance(v, a, b);
                worst = std::min(worst, d);
                std::snprintf(line, sizeof line, " %s %5.1f", v.name, d);
                figures += line;
                if (palette.colourBlindSafe) {
                    EXPECT_GE(d, kMinDistance) << pair.what << " under " << v.name;
                }
            }
            figures += '\n';
        }
        // Classic is not offered as safe, and it is not: its flag must say so honestly.
        if (!palette.colourBlindSafe) {
            EXPECT_LT(worst, kMinDistance) << "a palette that passes should say it is safe";
        }
        std::printf("CIEDE2000 of %s:\n%s", std::string(palette.name).c_str(), figures.c_str());
    }
}

TEST(ColorPalette, EveryColourStandsOutAgainstTheFloorsAndTheMinimap) {
    std::vector<std::pair<std::string, Color>> backgrounds;
    for (int i = 0; i < content::art::kBackgroundCount; ++i) {
        const auto style = static_cast<content::art::BackgroundStyle>(i);
        const content::art::Color base = content::art::BackgroundBase(style);
        const Color floor{base.r, base.g, base.b, 1};
        backgrounds.emplace_back("floor " + std::string(content::art::BackgroundName(style)), floor);
        backgrounds.emplace_back("minimap over " + std::string(content::art::BackgroundName(style)),
                                 Over(game::Minimap::kBackground, floor));
    }
    using Field = Color ColorPalette::*;
    const std::array<std::pair<const char*, Field>, 9> colours{{{"team A", &ColorPalette::teamA},
                                                                {"team B", &ColorPalette::teamB},
                                                                {"self dot", &ColorPalette::selfDot},
                                                                {"teammate dot", &ColorPalette::teammateDot},
                                                                {"enemy dot", &ColorPalette::enemyDot},
                                                                {"bot dot", &ColorPalette::botDot},
                                                                {"chest dot", &ColorPalette::chestDot},
                                                                {"self text", &ColorPalette::selfText},
                                                                {"outline", &ColorPalette::outline}}};
    for (const ColorPalette& palette : game::AllPalettes()) {
        if (!palette.colourBlindSafe) continue;  // Classic's red is dim on the teal floor for protanopes
        SCOPED_TRACE(std::string(palette.name));
        const double bar = palette.id == PaletteId::HighContrast ? kMinHighContrast : kMinContrast;
        for (const auto& [what, field] : colours)
            for (const auto& [where, background] : backgrounds)
                for (const Vision& v : kVisions)
                    EXPECT_GE(SeenContrast(v, palette.*field, background), bar)
                        << what << " on " << where << " under " << v.name;
    }
}

class ColorSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::SetStore(store.get()); }
    void TearDown() override { engine::Prefs::SetStore(nullptr); }
    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
};

TEST_F(ColorSettingsTest, AStoredChoiceOutsideTheListIsLoggedOnceAndReadAsClassic) {
    struct Case {
        const char* what;
        void (*store)();
        PaletteId want;
        bool logged;
    };
    const Case cases[] = {
        {"nothing stored", [] {}, PaletteId::Classic, false},
        {"0", [] { engine::Prefs::SetInt("ColorPalette", 0); }, PaletteId::Classic, false},
        {"1", [] { engine::Prefs::SetInt("ColorPalette", 1); }, PaletteId::ColourBlindSafe, false},
        {"2", [] { engine::Prefs::SetInt("ColorPalette", 2); }, PaletteId::HighContrast, false},
        {"3", [] { engine::Prefs::SetInt("ColorPalette", 3); }, PaletteId::Classic, true},
        {"-1", [] { engine::Prefs::SetInt("ColorPalette", -1); }, PaletteId::Classic, true},
        {"a text", [] { engine::Prefs::SetString("ColorPalette", "1"); }, PaletteId::Classic, true},
        {"a float", [] { engine::Prefs::SetFloat("ColorPalette", 1.0f); }, PaletteId::Classic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->DeleteAll();
        c.store();
        engine::LogCapture log;
        EXPECT_EQ(game::ColorSettings::StoredPalette(), c.want);
        EXPECT_EQ(game::ColorSettings::Palette().id, c.want);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ColorPalette"), c.logged ? 1 : 0);
        game::ColorSettings::StoredPalette();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ColorPalette"), c.logged ? 1 : 0)
            << "a match reading it again says it once";
    }
    // The outline setting: 1 is on, anything else off (logged when it is not 0).
    for (const auto& [value, on, logged] : {std::tuple{0, false, false}, std::tuple{1, true, false},
                                            std::tuple{2, false, true}, std::tuple{-5, false, true}}) {
        engine::Prefs::SetInt("OwnWormOutline", value);
        engine::LogCapture log;
        EXPECT_EQ(game::ColorSettings::OwnWormOutline(), on) << value;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "OwnWormOutline"), logged ? 1 : 0) << value;
    }
}

TEST_F(ColorSettingsTest, AWatchAnswersTheFirstTimeAndAtEachChange) {
    game::ColorSettings::Watch watch;
    EXPECT_TRUE(watch.Poll()) << "the first poll applies the palette";
    EXPECT_EQ(watch.Palette().id, PaletteId::Classic);
    EXPECT_FALSE(watch.OwnWormOutline());
    EXPECT_FALSE(watch.Poll());
    engine::Prefs::SetInt("ColorPalette", 1);
    EXPECT_TRUE(watch.Poll());
    EXPECT_EQ(watch.Palette().id, PaletteId::ColourBlindSafe);
    EXPECT_FALSE(watch.Poll());
    engine::Prefs::SetInt("OwnWormOutline", 1);
    EXPECT_TRUE(watch.Poll());
    EXPECT_TRUE(watch.OwnWormOutline());
    engine::Prefs::SetInt("ColorPalette", 9);  // damaged: Classic, a change from the safe palette
    EXPECT_TRUE(watch.Poll());
    EXPECT_EQ(watch.Palette().id, PaletteId::Classic);
}

}  // namespace
