// The arena floor and the day/night light: which style a level load shows (stored choice or the
// changing floor), the night tint and the 2 s blends, and the start scene's background object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/art/backgrounds.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/texture.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/arena/background_controller.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"

using engine::Color;
using game::BackgroundController;

namespace {

constexpr double kFrame = 1.0 / 60;

TEST(ChooseBackgroundIndex, StoredStyleOrTheChangingFloor) {
    struct Case {
        int stored, playTimes, count, expected;
    };
    const Case cases[] = {
        {8, 1, 3, 0},   {8, 2, 3, 1}, {8, 4, 3, 0},  // the changing floor cycles with the level loads
        {3, 5, 3, 1},                                // one past the last style is the changing floor too
        {2, 5, 3, 2},   {0, 7, 8, 0}, {7, 1, 8, 7},  // a fixed style always shows
        {8, 1, 8, 0},   {8, 9, 8, 0}, {8, 12, 8, 3},
        {100, 3, 8, 2}, {8, 0, 8, 7},  // before any load: wraps, never negative
        {-1, 2, 8, 1},                 // damaged stored value: the changing floor
        {0, 1, 0, -1},                 // nothing to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", plays " + std::to_string(c.playTimes) + ", styles " +
                     std::to_string(c.count));
        engine::LogCapture log;
        EXPECT_EQ(game::ChooseBackgroundIndex(c.stored, c.playTimes, c.count), c.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.stored < 0 ? 1 : 0);
    }
}

TEST(RandomNightColor, StaysWithinTheTintRangeAndVaries) {
    engine::Random::Seed(3);
    const Color night = BackgroundController::kDefaultNightColor;
    const float range = BackgroundController::kNightTintRange;
    bool differs = false;
    Color first = game::RandomNightColor(night, range);
    for (int i = 0; i < 500; ++i) {
        Color c = game::RandomNightColor(night, range);
        for (auto [got, base] : {std::pair{c.r, night.r}, {c.g, night.g}, {c.b, night.b}}) {
            EXPECT_GE(got, base - range - 1e-6f);
            EXPECT_LE(got, base + range + 1e-6f);
        }
        EXPECT_LE(c.a, 1.0f) << "channels are clamped";
        differs = differs || !(c == first);
    }
    EXPECT_TRUE(differs) << "every night gets its own tint";
    // Near the top of the range the tint is clamped rather than overflowing.
    for (int i = 0; i < 100; ++i) {
        Color c = game::RandomNightColor(Color{1, 1, 1, 1}, 0.15f);
        EXPECT_LE(std::max({c.r, c.g, c.b, c.a}), 1.0f);
        EXPECT_GE(std::min({c.r, c.g, c.b, c.a}), 0.85f - 1e-6f);
    }
}

// A controller with plain, told-apart sprites (no art needed) and its light.
class BackgroundTest : public ::testing::Test {
protected:
    BackgroundTest() {
        engine::Prefs::SetStore(store.get());
        engine::Random::Seed(5);
        engine::GameObject* root = world.CreateGameObject("Background");
        bg = root->AddComponent<BackgroundController>();
        floor = root->AddComponent<engine::SpriteRenderer>();
        light = root->AddComponent<engine::GlobalLight2D>();
        for (int i = 0; i < 3; ++i) {
            engine::Sprite s;
            s.size = {10.0f + static_cast<float>(i), 10};
            bg->backGround.push_back(s);
        }
        bg->rd = floor;
        bg->globalLight = light;
    }
    ~BackgroundTest() override { engine::Prefs::SetStore(nullptr); }

    // The game manager whose player data and level-load count Init reads.
    game::GameManager* AddGameManager() {
        return world.CreateGameObject("GameManager")->AddComponent<game::GameManager>();
    }
    void RunSeconds(double s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) world.Frame(kFrame);
    }
    int Shown() const {
        for (int i = 0; i < static_cast<int>(bg->backGround.size()); ++i)
            if (floor->sprite == bg->backGround[static_cast<std::size_t>(i)]) return i;
        return -1;
    }

    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    engine::World world;
    engine::LogCapture log;
    BackgroundController* bg = nullptr;
    engine::SpriteRenderer* floor = nullptr;
    engine::GlobalLight2D* light = nullptr;
};

TEST_F(BackgroundTest, InitCyclesByLevelLoadsUnlessAStyleIsStored) {
    game::GameManager* gm = AddGameManager();
    // Fresh install: stored 8, three styles -> the floor changes with each level load.
    const int expected[] = {0, 1, 2, 0};
    for (int load = 1; load <= 4; ++load) {
        gm->playTimes = load;
        bg->Init();
        EXPECT_EQ(Shown(), expected[load - 1]) << "load " << load;
        EXPECT_EQ(bg->CurrentImage(), Shown());
    }
    gm->PlayerDataManager().SetBackground(1);
    for (int load = 5; load <= 7; ++load) {
        gm->playTimes = load;
        bg->Init();
        EXPECT_EQ(Shown(), 1) << "load " << load;
    }
}

TEST_F(BackgroundTest, SetImageOutOfRangeKeepsTheFloor) {
    bg->SetImage(2);
    for (int bad : {-1, 3}) {
        log.Clear();
        bg->SetImage(bad);
        EXPECT_EQ(Shown(), 2);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no style"), 1);
    }
}

TEST_F(BackgroundTest, NightIsTintedAndDayReturnsExactly) {
    bg->Init();
    ASSERT_EQ(light->color, bg->dayColor);
    EXPECT_FALSE(bg->SwitchDayNight()) << "from day: a change to night";
    RunSeconds(1.0);
    const Color half = light->color;
    EXPECT_LT(half.b, 1.0f);
    EXPECT_GT(half.r, bg->nightColor.r) << "half-way, not there yet";
    RunSeconds(1.1);
    const Color night = light->color;
    EXPECT_FALSE(bg->IsSwitching());
    for (auto [got, base] :
         {std::pair{night.r, bg->nightColor.r}, {night.g, bg->nightColor.g}, {night.b, bg->nightColor.b}})
        EXPECT_NEAR(got, base, BackgroundController::kNightTintRange + 1e-6f);

    EXPECT_TRUE(bg->SwitchDayNight()) << "from night: back to day";
    RunSeconds(2.1);
    EXPECT_EQ(light->color, bg->dayColor);
    EXPECT_FALSE(bg->SwitchDayNight()) << "day is recognised again";
}

TEST_F(BackgroundTest, BlendFollowsGameTime) {
    bg->Init();
    bg->SwitchDayNight();
    RunSeconds(0.5);
    const Color before = light->color;
    engine::Time::SetTimeScale(0);
    RunSeconds(3);
    EXPECT_EQ(light->color, before) << "a paused game holds the light";
    engine::Time::SetTimeScale(1);
    RunSeconds(1.6);
    EXPECT_FALSE(bg->IsSwitching());
}

TEST_F(BackgroundTest, SwitchDuringABlendReplacesIt) {
    bg->Init();
    bg->SwitchDayNight();
    RunSeconds(1.0);
    EXPECT_TRUE(bg->SwitchDayNight()) << "a change under way counts as night: back to day";
    RunSeconds(1.5);  // the first blend would have ended at night by now
    RunSeconds(0.6);
    EXPECT_EQ(light->color, bg->dayColor);

    // Only one blend may be alive: a level load right after a double switch must leave it day.
    bg->SwitchDayNight();
    RunSeconds(1.0);
    bg->SwitchDayNight();
    RunSeconds(0.2);
    bg->Init();
    RunSeconds(2.0);
    EXPECT_EQ(light->color, bg->dayColor);
}

TEST_F(BackgroundTest, InitDropsABlendLeftFromTheLastMatch) {
    bg->Init();
    bg->SwitchDayNight();
    RunSeconds(0.5);
    bg->Init();  // the next level load
    EXPECT_EQ(light->color, bg->dayColor);
    RunSeconds(2.0);
    EXPECT_EQ(light->color, bg->dayColor) << "the old blend must not turn the new level to night";
}

TEST_F(BackgroundTest, MissingPartsAreLoggedNotFatal) {
    bg->backGround.clear();
    bg->Init();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no floor styles"), 1);
    EXPECT_EQ(light->color, bg->dayColor);
    bg->globalLight.Reset();
    log.Clear();
    bg->SwitchDayNight();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no global light"), 1);
}

TEST(CreateBackgroundController, BuildsTheTiledFloorAndTheLight) {
    engine::World world;
    engine::LogCapture log;
    BackgroundController* bg = game::CreateBackgroundController(world);
    ASSERT_NE(bg, nullptr);
    ASSERT_EQ(bg->backGround.size(), static_cast<std::size_t>(content::art::kBackgroundCount));
    for (const engine::Sprite& s : bg->backGround) {
        ASSERT_TRUE(s.valid());
        const engine::Image* image = engine::Textures::Get(s.texture);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(s.worldSize().x, 8.0f);
    }
    EXPECT_NE(bg->backGround[0].texture, bg->backGround[1].texture);
    engine::SpriteRenderer* floor = bg->rd.Get();
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->drawMode, engine::SpriteDrawMode::Tiled);
    EXPECT_EQ(floor->sortingLayer, engine::SortingLayer::kBackground);
    EXPECT_GE(floor->size.x, 400.0f) << "covers the whole arena and its surroundings";
    ASSERT_NE(bg->globalLight.Get(), nullptr);
    EXPECT_EQ(engine::GlobalLight2D::TintOf(world), Color::White());

    bg->Init();  // no game manager: a warning, then the first changing style
    EXPECT_EQ(bg->CurrentImage(), 0);
    EXPECT_EQ(floor->sprite, bg->backGround[0]);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no game manager"), 1);

    // A second controller reuses the registered tiles.
    BackgroundController* again = game::CreateBackgroundController(world);
    EXPECT_EQ(again->backGround[3].texture, bg->backGround[3].texture);
}

}  // namespace
