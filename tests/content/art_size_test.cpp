// A key's picture size is known without drawing it (screens register pictures they may never show
// by that size), so it must be exactly the size MakeArt draws — for every picture the game uses
// and for requests a generator has to bring into range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/art/art_cache.h"
#include "engine/log.h"

namespace {

using content::art::ArtPictureSize;
using content::art::MakeArt;

void ExpectSizeOfDrawing(const std::string& key) {
    const std::optional<content::art::ArtSize> size = ArtPictureSize(key);
    ASSERT_TRUE(size) << key;
    const engine::Image image = MakeArt(key);
    EXPECT_EQ(size->width, image.width) << key;
    EXPECT_EQ(size->height, image.height) << key;
}

TEST(ArtSizeTest, EveryStandardPictureIsTheSizeItIsDrawn) {
    const std::vector<std::string> keys = content::art::StandardArtKeys();
    ASSERT_GT(keys.size(), 600u);
    for (const std::string& key : keys) ExpectSizeOfDrawing(key);
}

TEST(ArtSizeTest, RequestsAGeneratorBringsIntoRangeAreSizedAsDrawn) {
    engine::LogCapture quiet;  // drawing these logs each size it corrects
    const std::vector<std::string> keys = {
        // Too small for the generator: drawn at its smallest.
        "head:3:4",
        "segment:0:1",
        "body:2:2:3",
        "face:5:3",
        "mask:crown:2",
        "pet:cat:5",
        "food:1:2:4",
        "chest:open:9",
        "powerup:zoom:6",
        "obstacle:2:10",
        "background:waves:8",
        "coin:1",
        "key:3",
        "gem:2",
        "shield:7",
        "glow:1",
        "joystick_base:5",
        "joystick_handle:9",
        "roundbutton:red:10",
        "icon:play:4",
        "icon:trophy:5",
        "iconbutton:green:close:12",
        // Sliced pieces whose smallest side follows another argument.
        "panel:dark:412:52",
        "panel:cream:40:300",
        "panel:teal:200:200:2",
        "panel:teal:90:90:40",
        "button:green:10:104",
        "button:blue:300:8",
        "progress_frame:20:36",
        "progress_frame:320:3",
        "progress_fill:5:36",
        "progress_fill:320:36:yellow",
        "progress_fill:4:2:red",
        // Odd but valid shapes.
        "body:1:512:16",
        "button:grey:600:300",
        "panel:cream:1:1:1",
    };
    for (const std::string& key : keys) ExpectSizeOfDrawing(key);
}

TEST(ArtSizeTest, KeysThatNameNoPictureHaveNoSize) {
    for (const char* key : {"", "head", "head:99:128", "head:1:0", "head:1:5000", "face:400:96", "panel:gold:10:10",
                            "button:green:280", "progress_frame:320:36:red", "coin:64:1", "nothing:64", "icon:x:96"}) {
        EXPECT_FALSE(ArtPictureSize(key)) << key;
        EXPECT_EQ(ArtPictureSize(key).has_value(), content::art::IsArtKey(key)) << key;
    }
}

}  // namespace
