// A whole Endless match through the real scenes, headless: the lobby, the mode started, the
// player's worm placed and followed by the camera (the bots sent away), a pad stick steering it to the nearest food,
// a boost on Space that sheds length, a magnet taken, then a run into the arena's edge that ends
// the match as lost and reaches the end screen half a second later.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../game/scenes/game_world.h"
#include "../platform/files/test_temp_folder.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "game/arena/arena_paths.h"
#include "game/data/helper.h"
#include "game/match/gameplay_manager.h"
#include "game/worm/camera_controller.h"
#include "game/worm/player_controller.h"
#include "game/worm/worm_manager.h"
#include "platform/files/data_folder.h"

using game::GameState;
using game::GameplayMode;
using game::LevelResult;
using game_test::GameWorld;

namespace {

// The nearest live food piece to `from` that lies well inside the arena (so chasing it never
// runs the worm into the edge), or the centre when there is none.
engine::Vec3 NearestFood(const engine::World& world, engine::Vec3 from) {
    const float inside = game::LevelManager::SharedInstance()->mapSize * 0.5f - 6.0f;
    std::vector<engine::GameObject*> food;
    world.FindAllWithTag(game::Helper::TagFood, food);
    engine::Vec3 best{};
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::GameObject* f : food) {
        if (!f->activeInHierarchy()) continue;
        const engine::Vec3 p = f->transform().position();
        if (std::fabs(p.x) > inside || std::fabs(p.y) > inside) continue;
        const float d = engine::Vec3::Distance(f->transform().position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = f->transform().position();
        }
    }
    return best;
}

// Points the pad stick from the head toward `target`.
void StickToward(const engine::Transform* head, engine::Vec3 target) {
    const engine::Vec2 d = (target - head->position()).xy();
    if (d.Magnitude() > 1e-3f) engine::Input::SetPadStick(d.Normalized());
}

TEST(Match, EndlessPlayerEatsBoostsTakesAPowerUpAndDiesOnTheBound) {
    // The game's services keep their files in the data folder: a temp one, not the user's.
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    platform::ScopedDataFolder dataFolder(temp.Path());
    GameWorld g;
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
    game::LevelManager* level = game::LevelManager::SharedInstance();
    g.Gm()->currentGameMode = GameplayMode::Endless;
    level->SetupGameplay(static_cast<int>(GameplayMode::Endless), false, false);
    g.Gm()->StartCurrentLevel();
    ASSERT_EQ(g.State(), GameState::IN_GAME);

    game::MatchController* gameplay = level->GetGameplayManager();
    ASSERT_NE(gameplay, nullptr);
    ASSERT_TRUE(g.RunUntil([&] { return static_cast<bool>(gameplay->playerManager); }, 2))
        << "the player's worm is built when the start cover lifts";
    game::WormManager* worm = gameplay->playerManager.Get();
    ASSERT_TRUE(worm->gameObject()->activeInHierarchy());
    // This match is about the player's own worm: the arena's bots (shown with the worm) are sent
    // away so none of them ends it early or eats the food it steers to.
    ASSERT_TRUE(gameplay->botParent && gameplay->botParent->activeInHierarchy()) << "the bots come with the match";
    gameplay->botParent->SetActive(false);
    ASSERT_TRUE(worm->IsPlayer());
    engine::Transform* head = worm->Head();
    ASSERT_NE(head, nullptr);
    EXPECT_LT(head->position().xy().Magnitude(), 1.0f) << "the worm starts at the centre";
    game::CameraController* camera = game::CameraController::Instance();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->FollowPlayer.Get()->Followee(), head) << "the camera follows the player's head";

    auto* controller = head->gameObject()->GetComponent<game::PlayerController>();
    ASSERT_NE(controller, nullptr) << "the player's head steers";
    // The match's stick: the one on "Movement" when it has the boost, else one of our own.
    game::BoostJoystick* stick = nullptr;
    if (engine::GameObject* movement = g.world.Find("Movement")) stick = movement->GetComponent<game::BoostJoystick>();
    if (!stick) {
        engine::GameObject* own = g.world.CreateGameObject("TestStick");
        engine::ui::RectTransform::Ensure(own);
        stick = own->AddComponent<game::BoostJoystick>();
    }
    controller->joystick = stick;

    // Eat: steer to the nearest food until the worm is long enough to boost.
    const int startLength = worm->massManager->massCount;
    const int startScore = worm->WormStatistic.Score();
    engine::Vec3 target{};
    g.beforeFrame = [&] { StickToward(head, target = NearestFood(g.world, head->position())); };
    ASSERT_TRUE(g.RunUntil([&] { return worm->massManager->massCount >= game::PlayerController::kBoostMinLength + 6; }, 30))
        << "steering at food never grew the worm (length " << worm->massManager->massCount << ")";
    EXPECT_GT(worm->WormStatistic.Score(), startScore) << "eating scores";
    EXPECT_GT(worm->massManager->massCount, startLength);

    // Boost: Space held sheds a segment every 30 frames (food met on the way still grows it, so
    // the drops are counted frame by frame).
    engine::Input::SetKey(engine::Key::Space, true);
    int drops = 0;
    int lastLength = worm->massManager->massCount;
    g.beforeFrame = [&] {
        StickToward(head, NearestFood(g.world, head->position()));
        const int length = worm->massManager->massCount;
        if (length < lastLength && worm->IsMad) ++drops;
        lastLength = length;
    };
    g.RunSeconds(2.1);
    engine::Input::SetKey(engine::Key::Space, false);
    g.Run(2);
    EXPECT_GE(drops, 3) << "2 s of boost shed " << drops << " segments";
    EXPECT_FALSE(worm->IsMad) << "letting go of Space ends the boost";

    // A magnet put right ahead of the head is taken.
    ASSERT_FALSE(worm->IsGotMagnet);
    const engine::Vec3 ahead = head->position() + head->up() * 3.0f;
    ASSERT_NE(g.world.pool().Spawn(game::arena_paths::kMagnet, ahead), nullptr);
    g.beforeFrame = [&] { StickToward(head, ahead); };
    EXPECT_TRUE(g.RunUntil([&] { return worm->IsGotMagnet; }, 2)) << "the magnet ahead was not taken";

    // Straight to the right edge: the bound kills, the match is lost, END_GAME follows 0.5 s later.
    const float edge = level->mapSize * 0.5f;
    engine::Vec3 lastHead = head->position();
    g.beforeFrame = [&] {
        if (worm->gameObject()->activeInHierarchy()) lastHead = head->position();
        engine::Input::SetPadStick({1, 0});
    };
    ASSERT_TRUE(
        g.RunUntil([&] { return !worm->gameObject()->activeInHierarchy(); }, edge / worm->massManager->velocity + 5))
        << "the worm never died on the bound";
    EXPECT_GT(lastHead.x, edge - 3.0f) << "the worm died away from the edge, at " << lastHead.x;
    EXPECT_EQ(level->Result(), LevelResult::Lose);
    EXPECT_EQ(g.State(), GameState::IN_GAME) << "the end screen waits half a second";
    int framesToEnd = 0;
    ASSERT_TRUE(g.RunUntil([&] { return g.State() == GameState::END_GAME || (++framesToEnd, false); }, 2));
    EXPECT_NEAR(framesToEnd * game_test::kFrame, 0.5, 0.05);
    g.beforeFrame = nullptr;
    engine::Input::SetPadStick({});
}

}  // namespace
