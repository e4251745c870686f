// The screens register their pictures deferred: building every screen at start draws none of the
// hidden screens' art, and each picture, once drawn, is exactly the size the screen was built with
// (the panels and buttons are nine-sliced by those sizes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render/texture.h"
#include "game/scenes/game_world.h"

namespace {

TEST(DeferredScreenArtTest, HiddenScreensDrawNothingAtStartAndEveryPictureKeepsItsSize) {
    game_test::GameWorld game;
    // The settings panel's floor thumbnails, the mode cards' stopwatch, the results' icons and the
    // revive ring are on screens hidden at start.
    for (const char* name : {"menus:bgthumb:0:off", "menus:bgthumb:mix:on", "lobby/stopwatch", "results:clock:128",
                             "revive_ring:460", "button:green:280:104"}) {
        const engine::TextureId id = engine::Textures::Find(name);
        if (!id) continue;  // not every screen uses every piece
        EXPECT_TRUE(engine::Textures::IsWaiting(id)) << name << " was drawn while the screens were built";
    }
    ASSERT_TRUE(engine::Textures::Find("menus:bgthumb:0:off")) << "the floor choice is built at start";

    engine::LogCapture log;
    int checked = 0;
    for (std::uint32_t value = 1; engine::Textures::Version(engine::TextureId{value}) != 0; ++value) {
        const engine::TextureId id{value};
        if (!engine::Textures::IsWaiting(id)) continue;
        const engine::TextureSize registered = *engine::Textures::Size(id);
        const engine::Image* image = engine::Textures::Get(id);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, registered.width) << "texture " << value;
        EXPECT_EQ(image->height, registered.height) << "texture " << value;
        ++checked;
    }
    EXPECT_GT(checked, 50) << "the screens' art should wait to be drawn";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "was registered as"), 0);
    EXPECT_EQ(engine::Textures::WaitingCount(), 0u);
}

}  // namespace
