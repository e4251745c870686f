// The game's picture generators, the key registry and the cache; also writes contact sheets of
// everything to $WRIGGLE_SHOTS_DIR (or a temp folder) for a person to look at.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "content/art/art_cache.h"
#include "content/art/backgrounds.h"
#include "content/art/canvas.h"
#include "content/art/effects.h"
#include "content/art/items.h"
#include "content/art/sizes.h"
#include "content/art/skins.h"
#include "content/art/ui.h"
#include "content/art/wardrobe.h"
#include "content/contact_sheet.h"
#include "engine/log.h"

namespace content::art {
namespace {

// Each byte is xored in and then multiplied, so the order of the bytes counts as well as their
// values; overflow simply wraps in the unsigned type. Width and height go in last, in separate
// halves of the number, so that a 2 × 8 and a 4 × 4 picture with equal bytes still differ. Two
// different pictures could in theory share a value, though this is very unlikely.
std::uint64_t Fingerprint(const engine::Image& img) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : img.rgba) h = (h ^ b) * 1099511628211ull;
    return h ^ (static_cast<std::uint64_t>(img.width) << 32) ^ static_cast<std::uint64_t>(img.height);
}

// The callers choose how strict the count is: 1 finds anything drawn at all, the default 128 finds
// what is at least half opaque, and 255 finds only pixels that hide what lies behind them.
int OpaquePixels(const engine::Image& img, int minAlpha = 128) {
    int n = 0;
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] >= minAlpha ? 1 : 0;
    return n;
}

// The result is the largest difference in one channel, alpha included, not a sum or an average, so
// a single broken pixel in a tall column is enough to show. Both columns must lie inside the
// picture.
int ColumnStep(const engine::Image& img, int a, int b) {
    int worst = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(img.Pixel(a, y)[c] - img.Pixel(b, y)[c]));
    }
    return worst;
}

// The same measure as ColumnStep, for two rows.
int RowStep(const engine::Image& img, int a, int b) {
    int worst = 0;
    for (int x = 0; x < img.width; ++x) {
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(img.Pixel(x, a)[c] - img.Pixel(x, b)[c]));
    }
    return worst;
}

// A seam shows as a jump from the last column to the first that is bigger than any jump between
// neighbouring columns inside the picture (with a little slack: a stripe edge that happens to fall
// exactly on the wrap gets no anti-aliasing and so steps a bit harder than the others).
void ExpectTilesAlongX(const engine::Image& img, const std::string& what) {
    // The picture sets its own limit: if its hardest inner step is 40, the step across the wrap
    // may be up to 56. A soft picture is thus held to a stricter limit than one with sharp
    // stripes.
    int inside = 0;
    for (int x = 0; x + 1 < img.width; ++x) inside = std::max(inside, ColumnStep(img, x, x + 1));
    EXPECT_LE(ColumnStep(img, img.width - 1, 0), inside + 16) << what << " has a seam across x";
}

void ExpectTilesAlongY(const engine::Image& img, const std::string& what) {
    int inside = 0;
    for (int y = 0; y + 1 < img.height; ++y) inside = std::max(inside, RowStep(img, y, y + 1));
    EXPECT_LE(RowStep(img, img.height - 1, 0), inside + 16) << what << " has a seam across y";
}

TEST(ArtGenerators, SameKeySameBytes) {
    for (const char* key : {"head:7:96", "body:11:128:48", "segment:24:64", "face:233:64", "mask:bandit:96",
                            "pet:slime:64", "food:1:3:48", "chest:open:96", "obstacle:1:96", "obstacle:4:96",
                            "background:stars:128", "button:orange:200:80", "icon:settings:64"}) {
        // MakeArt is called directly, not through ArtCache, because a cache would hand back the
        // first picture and the comparison would prove nothing. Any generator drawing on
        // unrepeatable randomness fails here.
        const engine::Image a = MakeArt(key);
        const engine::Image b = MakeArt(key);
        EXPECT_FALSE(a.Empty()) << key;
        EXPECT_EQ(a.rgba, b.rgba) << key;
    }
}

TEST(ArtGenerators, EveryWardrobeItemIsItsOwnPicture) {
    // A set drops repeated fingerprints, so two identical pictures make it smaller than the number
    // of items drawn.
    std::set<std::uint64_t> heads, bodies;
    for (int s = 0; s < kSkinCount; ++s) {
        heads.insert(Fingerprint(WormHead(s, 48)));
        bodies.insert(Fingerprint(WormBodyStrip(s, 64, 24)));
    }
    EXPECT_EQ(bodies.size(), static_cast<std::size_t>(kSkinCount));
    // Heads are the skin's colour with the same face, so they differ by colour alone.
    EXPECT_EQ(heads.size(), static_cast<std::size_t>(kSkinCount));

    std::set<std::uint64_t> faces;
    // Starts at 1 because face 0 is the empty picture, which is also why one less than kFaceCount
    // is expected.
    for (int f = 1; f < kFaceCount; ++f) faces.insert(Fingerprint(Face(f, 32)));
    EXPECT_EQ(faces.size(), static_cast<std::size_t>(kFaceCount - 1));

    // Masks, pets and food share one set, so a picture must differ from those of the other kinds
    // too, not only from its own.
    std::set<std::uint64_t> others;
    for (int m = 0; m < kMaskCount; ++m) others.insert(Fingerprint(Mask(static_cast<MaskKind>(m), 64)));
    for (int p = 0; p < kPetCount; ++p) others.insert(Fingerprint(Pet(static_cast<PetKind>(p), 64)));
    for (int set = 0; set < kFoodSetCount; ++set) {
        for (int piece = 0; piece < kFoodPiecesPerSet; ++piece)
            others.insert(Fingerprint(Food(static_cast<FoodSet>(set), piece, 32)));
    }
    EXPECT_EQ(others.size(), static_cast<std::size_t>(kMaskCount + kPetCount + kFoodSetCount * kFoodPiecesPerSet));
}

TEST(ArtGenerators, BodyStripsAndBackgroundsTileWithoutSeams) {
    // A body strip is checked only along its length; the background tiles below repeat both ways
    // and are checked on both axes.
    for (int s = 0; s < kSkinCount; ++s) {
        ExpectTilesAlongX(WormBodyStrip(s, 128, 48),
                          "skin " + std::to_string(s) + " (" + std::string(SkinAt(s).name) + ")");
    }
    for (int b = 0; b < kBackgroundCount; ++b) {
        const engine::Image tile = BackgroundTile(static_cast<BackgroundStyle>(b), 128);
        const std::string name(BackgroundName(static_cast<BackgroundStyle>(b)));
        ExpectTilesAlongX(tile, name);
        ExpectTilesAlongY(tile, name);
        EXPECT_EQ(OpaquePixels(tile, 255), 128 * 128) << name << " must cover the floor";
    }
}

TEST(ArtGenerators, HeadsAndMasksFaceRight) {
    // The eyes' whites sit in the front (right) half of the head picture.
    auto whiteIn = [](const engine::Image& img, int x0, int x1) {
        // A pixel counts only when all three colours and the alpha are above 240, so tinted or
        // half-transparent edge pixels are left out. Column x1 itself is not included.
        int n = 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = img.Pixel(x, y);
                n += (p[0] > 240 && p[1] > 240 && p[2] > 240 && p[3] > 240) ? 1 : 0;
            }
        }
        return n;
    };
    const engine::Image head = WormHead(3, 96);
    EXPECT_GT(whiteIn(head, 48, 96), 4 * whiteIn(head, 0, 48));
    // Glasses sit over the eyes, so most of their frame is in the front half too.
    const engine::Image glasses = Mask(MaskKind::Glasses, 96);
    ASSERT_GT(OpaquePixels(glasses), 0);
    int front = 0, back = 0;
    for (int y = 0; y < 96; ++y) {
        // The conditional picks which of the two counters the addition goes to.
        for (int x = 0; x < 96; ++x) (x >= 48 ? front : back) += glasses.Pixel(x, y)[3] > 128 ? 1 : 0;
    }
    EXPECT_GT(front, back);
}

TEST(ArtGenerators, OddInputsLogAndGiveSaneDefaults) {
    // Captures the log for the whole test. The counts below are exact, so a correction that is
    // logged twice fails just like one that is not logged.
    engine::LogCapture log;
    EXPECT_EQ(OpaquePixels(Face(0, 32), 1), 0) << "face 0 is no face";
    EXPECT_EQ(OpaquePixels(Face(400, 32), 1), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "face id 400"), 1);
    EXPECT_EQ(WormHead(99, 32).rgba, WormHead(0, 32).rgba);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "skin id 99"), 1);
    EXPECT_EQ(Food(FoodSet::Fruits, 12, 32).rgba, Food(FoodSet::Fruits, 8, 32).rgba);
    // Both the width 0 and the height −5 are out of range, and each is reported by itself, hence
    // the two warnings expected below.
    const engine::Image strip = WormBodyStrip(1, 0, -5);
    EXPECT_EQ(strip.width, 4) << "tiny sizes are raised, not crashed on";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "WormBodyStrip size"), 2);
    EXPECT_EQ(CheckSize(1 << 20, 8, "Glow"), kMaxPictureSize) << "absurd sizes are capped";
    // The warning names the size that was asked for, 1 << 20 = 1048576, not the capped one.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Glow size 1048576"), 1);

    for (const char* bad : {"", "head", "head:1", "head:x:64", "head:40:64", "head:1:0", "head:1:99999", "head:1:64:9",
                            "mask:monocle:64", "food:3:0:32", "icon:settings", "button:teal:200:80", "nonsense:64",
                            "body:1:128", "face:-1:32", "coin:64:64", "panel:cream:10"}) {
        // Cleared for every key, so that the count below belongs to this key alone. It spans both
        // calls that follow: IsArtKey and MakeArt may log only one warning between them.
        log.Clear();
        EXPECT_FALSE(IsArtKey(bad)) << bad;
        const engine::Image img = MakeArt(bad);
        EXPECT_EQ(img.width, 16) << bad;
        EXPECT_EQ(OpaquePixels(img, 1), 0) << bad;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, std::string("'") + bad + "'"), 1) << bad;
    }
    // Valid keys may give a number in place of a name, as in mask:3, or carry an extra last
    // argument, as in panel:teal:200:100:16. Face 0 is a valid key even though its picture is
    // blank.
    for (const char* good : {"mask:3:64", "pet:cat:64", "chest:1:64", "panel:teal:200:100:16",
                             "progress_fill:100:20:red", "iconbutton:blue:home:80", "face:0:32"}) {
        EXPECT_TRUE(IsArtKey(good)) << good;
    }
}

TEST(ArtGenerators, ButtonsStretchOnlyInTheMiddle) {
    // Nine-slice: the corners of a wide and a narrow button are the same pixels.
    const engine::Image narrow = Button(ButtonColor::Green, 160, 80);
    const engine::Image wide = Button(ButtonColor::Green, 320, 80);
    const NineSlice slice = ButtonSlices(80);
    // With a cap of zero width the inner loop would never run, and the test would pass without
    // comparing a pixel.
    ASSERT_GT(slice.left, 0);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < slice.left; ++x) {
            ASSERT_EQ(std::vector<std::uint8_t>(narrow.Pixel(x, y), narrow.Pixel(x, y) + 4),
                      std::vector<std::uint8_t>(wide.Pixel(x, y), wide.Pixel(x, y) + 4))
                << "left cap differs at " << x << "," << y;
            // Counts in from the right edge of each button: x = 0 gives columns 159 and 319, the
            // last of each. The caps are compared at equal distances from their own edge, whatever
            // the width.
            const int xr = 159 - x, xw = 319 - x;
            ASSERT_EQ(std::vector<std::uint8_t>(narrow.Pixel(xr, y), narrow.Pixel(xr, y) + 4),
                      std::vector<std::uint8_t>(wide.Pixel(xw, y), wide.Pixel(xw, y) + 4))
                << "right cap differs at " << x << "," << y;
        }
    }
    // Between the caps every column of the wide button repeats the same pixels.
    EXPECT_EQ(ColumnStep(wide, 160, 161), 0);
    const NineSlice panel = PanelSlices(28);
    EXPECT_GT(panel.left, 28);
}

TEST(ArtCache, MakesOnceAndKeepsReferences) {
    ArtCache cache;
    const engine::Image& a = cache.Get("coin:32");
    const engine::Image& b = cache.Get("coin:32");
    EXPECT_EQ(&a, &b);
    // Twenty more pictures give the cache's storage reason to grow. Callers hold plain references,
    // so a container that moved its pictures while growing would leave them dangling.
    for (int i = 0; i < 20; ++i) cache.Get(FaceKey(i + 1, 16));
    EXPECT_EQ(&cache.Get("coin:32"), &a) << "references survive later insertions";
    EXPECT_EQ(a.width, 32);
    int calls = 0;
    // This form takes a function that draws the picture on a miss. The second call passes one as
    // well, but it must not run, because the key is already there.
    cache.Get("custom", [&] {
        ++calls;
        return engine::Image(4, 4);
    });
    cache.Get("custom", [&] {
        ++calls;
        return engine::Image(4, 4);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(cache.Contains("custom"));
    EXPECT_EQ(cache.Count(), 22u);
    // Four bytes a pixel: 4096 for the coin, 20480 for the twenty faces and 64 for the custom
    // picture. Asking again for the coin adds nothing.
    EXPECT_EQ(cache.Bytes(), 32u * 32u * 4u + 20u * 16u * 16u * 4u + 4u * 4u * 4u);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
}

// Every standard picture is a real drawing, and the sheets of all of them are written as PNGs.
TEST(ArtContactSheet, EveryStandardPictureDrawsAndSheetsAreWritten) {
    // Must outlive the sheets: the lists below hold pointers to pictures this cache owns.
    ArtCache cache;
    struct Group {
        std::string name;
        std::vector<std::string> prefixes;
        int cell;
        int columns;
    };
    // Each standard key should match exactly one group, since the total over all groups is
    // compared with the number of keys at the end. A new kind of key needs its prefix added here.
    const std::vector<Group> groups = {
        {"skins", {"head:", "segment:", "body:"}, 136, 20},
        {"faces", {"face:"}, 72, 20},
        {"wardrobe", {"mask:", "pet:"}, 136, 7},
        {"items",
         {"food:", "coin:", "chest:", "key:", "gem:", "powerup:", "shield:", "aura:", "obstacle:", "glow:"},
         136,
         9},
        {"backgrounds", {"background:"}, 264, 4},
        {"ui", {"panel:", "button:", "roundbutton:", "progress_", "joystick_", "icon:"}, 296, 7},
    };
    const std::vector<std::string> keys = StandardArtKeys();
    std::set<std::string> unique(keys.begin(), keys.end());
    EXPECT_EQ(unique.size(), keys.size()) << "no key listed twice";
    std::size_t covered = 0;
    const std::string dir = testing::ShotsDir();
    for (const Group& g : groups) {
        std::vector<const engine::Image*> images;
        for (const std::string& key : keys) {
            // Looking only at position 0 makes this a starts-with test, so "button:" does not also
            // claim "roundbutton:" keys.
            if (std::none_of(g.prefixes.begin(), g.prefixes.end(),
                             [&](const std::string& p) { return key.rfind(p, 0) == 0; }))
                continue;
            ASSERT_TRUE(IsArtKey(key)) << key;
            const engine::Image& img = cache.Get(key);
            // At least a fortieth of the picture must be half opaque or more: for 96 × 96 that
            // means over 230 pixels.
            EXPECT_GT(OpaquePixels(img), img.width * img.height / 40) << key << " is (nearly) blank";
            images.push_back(&img);
        }
        covered += images.size();
        ASSERT_FALSE(images.empty()) << g.name;
        const engine::Image sheet = testing::ContactSheet(images, g.cell, g.columns, palette::kNavy);
        const std::string path = dir + "/art-" + g.name + ".png";
        ASSERT_TRUE(testing::SavePng(sheet, path)) << path;
        // Reading the file back shows that it is a picture SDL_image can load, at the sheet's full
        // size. The surface belongs to the test, which has to free it.
        SDL_Surface* back = IMG_Load(path.c_str());
        ASSERT_NE(back, nullptr) << path;
        EXPECT_EQ(back->w, sheet.width);
        EXPECT_EQ(back->h, sheet.height);
        SDL_FreeSurface(back);
    }
    EXPECT_EQ(covered, keys.size()) << "every standard key is on some sheet";

    // Masks only make sense on a head: each one on a different skin, turned upright for viewing.
    std::vector<engine::Image> dressed;
    for (int m = 0; m < kMaskCount; ++m) {
        // Masks 0, 1 and 2 go on skins 2, 7 and 12, and so on in steps of five.
        engine::Image head = WormHead(m * 5 + 2, 128);
        Canvas(head).DrawImage(Mask(static_cast<MaskKind>(m), 128), 0, 0);
        // Heads are drawn facing right; three clockwise quarter turns equal one the other way, so
        // they end up facing up.
        dressed.push_back(RotateQuarterTurns(head, 3));
    }
    // The pointers are taken only once the vector is full, because push_back may move its pictures
    // and leave earlier pointers dangling.
    std::vector<const engine::Image*> dressedPtrs;
    for (const engine::Image& img : dressed) dressedPtrs.push_back(&img);
    ASSERT_TRUE(
        testing::SavePng(testing::ContactSheet(dressedPtrs, 136, 8, palette::kNavy), dir + "/art-masks-on-heads.png"));

    // One arena-sized look: a floor of tiles with a worm, food and items on it.
    engine::Image scene(768, 512);
    Canvas canvas(scene);
    const engine::Image& tile = cache.Get("background:hexes:256");
    for (int y = 0; y < 512; y += 256) {
        for (int x = 0; x < 768; x += 256) canvas.DrawImage(tile, x, y);
    }
    // The worm heads right, its body trailing to the left; the tail is drawn first.
    const engine::Image& body = cache.Get("segment:12:64");
    // Subtracting 32 centres the 64 px segment on its point. Centres are 26 px apart, so the
    // segments overlap, and each one covers the edge of the one behind it. For i = 1 the corner
    // lands at x = 330 − 26 − 32 = 272 and y = 250 + 15 − 32 = 233.
    for (int i = 10; i >= 1; --i) {
        canvas.DrawImage(body, 330 - i * 26 - 32, 250 + static_cast<int>(std::sin(i * 0.6) * 28.0) - 32);
    }
    canvas.DrawImage(cache.Get("head:12:128"), 330 - 64, 250 - 64);
    // The mask has the head's size and position so that it fits the face, and is drawn after it to
    // lie on top.
    canvas.DrawImage(cache.Get("mask:crown:128"), 330 - 64, 250 - 64);
    // A 3 × 3 grid, 70 px apart: i % 3 is both the column and the food set, i / 3 the row. Item 5
    // is piece 5 of set 2, drawn at (560, 150).
    for (int i = 0; i < 9; ++i)
        canvas.DrawImage(cache.Get(FoodKey(i % 3, i, 48)), 420 + (i % 3) * 70, 80 + (i / 3) * 70);
    canvas.DrawImage(cache.Get("powerup:magnet:96"), 620, 300);
    canvas.DrawImage(cache.Get("obstacle:3:128"), 560, 360);
    canvas.DrawImage(cache.Get("pet:bee:96"), 40, 330);
    canvas.DrawImage(cache.Get("joystick_base:220"), 20, 20);
    ASSERT_TRUE(testing::SavePng(scene, dir + "/art-scene.png"));
}

}  // namespace
}  // namespace content::art
