// What the game flow now reaches in the real scenes: the loading cover over a match's first
// second, the lobby and match music, day and night on the background, the obstacles placed on the
// level's sites, the camera put back for the lobby, and the tutorial hand hidden at the end.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/arena/background_controller.h"
#include "game/arena/map_generator.h"
#include "game/audio_fx/sound_manager.h"
#include "game/match/gameplay_modes.h"
#include "game/scenes/level_scene.h"
#include "game/ui/ui_controller.h"
#include "game/worm/camera_controller.h"
#include "game/worm/worm_manager.h"
#include "game_world.h"

using game::GameState;
using game::GameplayMode;
using game::LevelResult;
using game_test::GameWorld;

namespace {

// Needs a loaded level, as the LevelManager comes with it. The mode is chosen and its gameplay set
// up before the start, so that the match has a manager to run.
void Play(GameWorld& g, GameplayMode mode) {
    g.Gm()->currentGameMode = mode;
    game::LevelManager::SharedInstance()->SetupGameplay(static_cast<int>(mode), false, false);
    g.Gm()->StartCurrentLevel();
}

TEST(FlowWiring, AMatchStartsBehindTheCoverWithItsMusicAndObstacles) {
    GameWorld g;
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
    game::SoundManager* sound = game::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->bgMusic.Get()->clip, sound->soundData.AudioLobby) << "the lobby music plays in the lobby";
    game::UiController* ui = g.Gm()->uiController.Get();

    Play(g, GameplayMode::Time);
    ASSERT_EQ(g.State(), GameState::IN_GAME);
    EXPECT_TRUE(ui->Loading.Get()->activeSelf()) << "the first second of a match is covered";
    auto* time = dynamic_cast<game::GameplayTime*>(game::LevelManager::SharedInstance()->GetGameplayManager());
    ASSERT_NE(time, nullptr);
    auto* generator = time->MapGenerator.Get()->GetComponent<game::MapGenerator>();
    ASSERT_NE(generator, nullptr);
    // Obstacles are placed as the match starts and only hidden by day, so nightfall just has to
    // show them.
    EXPECT_TRUE(generator->IsPlaced());
    EXPECT_FALSE(time->MapGenerator.Get()->activeSelf()) << "the first phase is day: obstacles hidden";

    // Just over the covered second, so the cover must be gone and the match's canvas and timer on
    // show.
    g.RunSeconds(1.1);
    EXPECT_FALSE(ui->Loading.Get()->activeSelf());
    EXPECT_TRUE(time->levelCanvas.Get()->activeSelf());
    EXPECT_TRUE(time->Timer.Get()->gameObject()->activeSelf());
    g.RunSeconds(1.1);  // the lobby music has faded out and the match music in
    // The match music is one clip out of a list, so the test accepts any member of it instead of
    // naming one.
    const auto& tracks = sound->soundData.AudioBgs;
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), sound->bgMusic.Get()->clip), tracks.end());

    // Switched on by the test itself; otherwise the hand could be hidden already and the check at
    // the end would prove nothing.
    ui->ActiveTutHand(true);
    game::LevelManager::SharedInstance()->EndGame(LevelResult::Timeout);
    ASSERT_TRUE(g.RunUntil([&] { return g.State() == GameState::END_GAME; }, 1));
    EXPECT_FALSE(ui->ObjTutHand.Get()->activeSelf()) << "the end of a match hides the tutorial hand";
}

TEST(FlowWiring, TreasureIsPlayedAtNightAndEndlessTurnsToNightOnItsCycle) {
    GameWorld g;
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
    game::BackgroundController* bg = g.Gm()->bgController.Get();
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(bg->globalLight.Get(), nullptr);
    EXPECT_EQ(bg->globalLight.Get()->color, bg->dayColor) << "a level loads by day";

    Play(g, GameplayMode::Treasure);
    EXPECT_TRUE(bg->IsSwitching()) << "Treasure fades to night as it starts";
    // Long enough for the colour to have left its day value. The test compares with day only and
    // does not fix the night colour.
    g.RunSeconds(2.2);
    EXPECT_NE(bg->globalLight.Get()->color, bg->dayColor);

    // Home, then Endless: day at the load, night after the first 25-28 s phase.
    game::LevelManager::SharedInstance()->EndGame(LevelResult::Lose);
    ASSERT_TRUE(g.RunUntil([&] { return g.State() == GameState::END_GAME; }, 1));
    // The same world goes on to a second level, so the night left by Treasure has to be undone by
    // the load and not by a new game.
    g.Gm()->LoadLevel();
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
    EXPECT_EQ(bg->globalLight.Get()->color, bg->dayColor) << "every level load starts by day";
    Play(g, GameplayMode::Endless);
    auto* endless = dynamic_cast<game::GameplayEndless*>(game::LevelManager::SharedInstance()->GetGameplayManager());
    ASSERT_NE(endless, nullptr);
    // The first phase lasts 25 to 28 s, so at 24.5 s it is still day whatever length was drawn.
    g.RunSeconds(24.5);
    EXPECT_FALSE(endless->IsNight());
    EXPECT_EQ(bg->globalLight.Get()->color, bg->dayColor);
    // This brings the match to 29.5 s. The latest nightfall is at 28 s and the obstacles follow
    // 1.2 s later, at 29.2 s, so both checks hold for any drawn length. A shorter wait could miss
    // the obstacles.
    g.RunSeconds(5.0);
    EXPECT_TRUE(endless->IsNight());
    EXPECT_TRUE(endless->MapGenerator.Get()->activeSelf()) << "obstacles out 1.2 s after night fell";
    EXPECT_NE(bg->globalLight.Get()->color, bg->dayColor);
}

TEST(FlowWiring, TheCameraIsPutBackWhenALevelComesUp) {
    GameWorld g;
    game::CameraController* camera = g.Gm()->MainCamera.Get();
    ASSERT_NE(camera, nullptr);
    // Moved before any frame has run, so the level is not up yet and the default position found in
    // the lobby can only come from its loading.
    camera->transform().SetPosition(engine::Vec3{12, -7, -10});
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
    EXPECT_EQ(camera->transform().position(), game::CameraController::DEFAULT_POSITION);
}

}  // namespace
