// A newcomer's first match through the real scenes, headless: a fresh install plays the tutorial
// level, a finger put down during the start cover steers as soon as the cover lifts, the tutorial
// hand shows until the first steer, a worm nobody steers stays clear of the walls, and boosting a
// worm too short to boost says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "game/core/level_manager.h"
#include "game/data/data_level.h"
#include "game/match/gameplay_manager.h"
#include "game/ui/match/match_guide.h"
#include "game/ui/ui_controller.h"
#include "game/worm/player_controller.h"
#include "game/worm/worm_manager.h"
#include "sdk/services_config.h"
#include "../game/scenes/game_world.h"

namespace {

using engine::PointerPhase;
using game::GameplayMode;

struct QuietServices {
    QuietServices() {
        sdk::ServicesConfig config;
        config.autoFinish = true;
        sdk::ResetServices(config);
    }
    ~QuietServices() { sdk::ResetServices(); }
};

struct FirstMatch : ::testing::Test, QuietServices, game_test::GameWorld {
    // Starts an Endless match from the lobby, as the mode selection does; runs `during` each
    // frame of the start cover and stops the frame the cover lifts.
    game::MatchController* StartEndless(const std::function<void()>& during = {}) {
        // The lobby, once the start-up loading screen has gone (nothing can be pressed before).
        EXPECT_TRUE(RunUntil([&] { return InLobby() && !world.Find("LoadingStart"); }, 8));
        Gm()->currentGameMode = GameplayMode::Endless;
        game::LevelManager::SharedInstance()->SetupGameplay(static_cast<int>(GameplayMode::Endless), false, false);
        Gm()->StartCurrentLevel();
        beforeFrame = during;
        EXPECT_TRUE(RunUntil([&] { return !Cover()->activeSelf(); }, 2)) << "the start cover lifts";
        beforeFrame = nullptr;
        return game::LevelManager::SharedInstance()->GetGameplayManager();
    }
    using game_test::GameWorld::Run;
    engine::GameObject* Cover() { return Gm()->uiController.Get()->Loading.Get(); }
    engine::GameObject* Hand() { return Gm()->uiController.Get()->ObjTutHand.Get(); }
    static void Finger(PointerPhase phase, engine::Vec2 at) { engine::Input::PushPointer({0, phase, at}); }
    // One frame with `input` fed in where the app feeds it (after the frame's input is cleared).
    void Once(const std::function<void()>& input) {
        beforeFrame = input;
        Run(1);
        beforeFrame = nullptr;
    }
};

TEST_F(FirstMatch, AFingerHeldThroughTheStartCoverSteersAsSoonAsTheCoverLifts) {
    EXPECT_EQ(Gm()->DataLevel().levelType, game::LevelType::Tutorial) << "a fresh install starts in the tutorial";
    constexpr engine::Vec2 kLanded{540, 1200};
    int coverFrames = 0;
    game::MatchController* match = StartEndless([&] {
        if (coverFrames++ == 5) Finger(PointerPhase::Down, kLanded);  // on the cover
    });
    ASSERT_NE(match, nullptr);
    ASSERT_GT(coverFrames, 10) << "the finger went down while the cover was up";
    EXPECT_TRUE(engine::ui::EventSystem::IsPointerOverUI(0)) << "on the cover, the finger steered nothing";
    match->botParent->SetActive(false);
    game::WormManager* worm = match->playerManager.Get();
    ASSERT_NE(worm, nullptr);
    auto* controller = worm->Head()->gameObject()->GetComponent<game::PlayerController>();
    ASSERT_NE(controller, nullptr);
    Run(1);
    EXPECT_TRUE(Hand()->activeInHierarchy()) << "the tutorial hand shows in the tutorial's match";

    // The same finger, never lifted, drags to the left of where it rests: the worm turns left.
    Once([&] { Finger(PointerPhase::Move, {kLanded.x - 200, kLanded.y}); });
    game::BoostJoystick* stick = controller->joystick.Get();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->movementID(), 0) << "the held finger is the steering finger";
    Run(30);
    EXPECT_NEAR(engine::mathf::DeltaAngle(worm->Head()->ZAngle(), 90), 0, 1.0f) << "the worm faces left";
    EXPECT_TRUE(controller->HasSteered());
    EXPECT_FALSE(Hand()->activeInHierarchy()) << "the hand goes once the player steers";
    Once([&] { Finger(PointerPhase::Up, {kLanded.x - 200, kLanded.y}); });
}

TEST_F(FirstMatch, AWormNobodySteersStaysClearOfEveryWall) {
    game::MatchController* match = StartEndless();
    ASSERT_NE(match, nullptr);
    match->botParent->SetActive(false);  // only the walls are tested here
    game::WormManager* worm = match->playerManager.Get();
    const float half = game::LevelManager::SharedInstance()->mapSize * 0.5f;
    float farthest = 0;
    beforeFrame = [&] {
        if (worm->Head()) farthest = std::max(farthest, worm->Head()->position().xy().Magnitude());
    };
    RunSeconds(30);
    beforeFrame = nullptr;
    EXPECT_TRUE(worm->gameObject()->activeInHierarchy()) << "30 s without a touch and the worm is still alive";
    EXPECT_LT(farthest, half - 8) << "it kept at least 8 units from the nearest wall (half width " << half << ")";
}

TEST_F(FirstMatch, BoostingAWormTooShortToBoostSaysWhy) {
    game::MatchController* match = StartEndless();
    ASSERT_NE(match, nullptr);
    match->botParent->SetActive(false);
    game::WormManager* worm = match->playerManager.Get();
    ASSERT_LE(worm->massManager->massCount, game::PlayerController::kBoostMinLength) << "a new worm is short";
    auto* guide = world.FindObjectOfType<game::MatchGuide>();
    ASSERT_NE(guide, nullptr);
    engine::GameObject* hint = guide->boostHint->gameObject();
    EXPECT_FALSE(hint->activeInHierarchy());
    beforeFrame = [] { engine::Input::SetKey(engine::Key::Space, true); };
    Run(3);
    EXPECT_FALSE(worm->IsMad) << "too short to boost";
    EXPECT_TRUE(hint->activeInHierarchy()) << "and the screen says so";
    beforeFrame = [] { engine::Input::SetKey(engine::Key::Space, false); };
    RunSeconds(game::MatchGuide::kHintLingerSeconds + 0.2);
    beforeFrame = nullptr;
    EXPECT_FALSE(hint->activeInHierarchy()) << "it goes a moment after the boost is let go";
}

}  // namespace
