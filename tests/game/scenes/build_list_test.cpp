// The real build list: the start scene loads the level of the stored record and reaches the
// lobby; every level scene has its arena and its bound; the level record outlives the program.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/physics2d.h"
#include "engine/render/camera.h"
#include "engine/ui/floating_joystick.h"
#include "game/arena/background_controller.h"
#include "game/core/level_progression.h"
#include "game/data/asset_path.h"
#include "game/match/gameplay_modes.h"
#include "game/scenes/build_list.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/mode_templates.h"
#include "game/scripting/script_runner.h"
#include "game/ui/ui_controller.h"
#include "game/worm/camera_controller.h"
#include "game/worm/worm_manager.h"
#include "game_world.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sqlite/sqlite_settings_store.h"

using game::GameState;
using game::GameplayMode;
using game::LevelResult;
using game_test::GameWorld;

namespace {

// The start scene stays loaded at position 0 and the level is loaded beside it at position 1.
// Until a level is there the result is null, so callers wait for the lobby before they use it.
const engine::Scene* LevelScene(engine::World& world) {
    return world.scenes().sceneCount() > 1 ? &world.scenes().GetSceneAt(1) : nullptr;
}

// The order matters as much as the count, 1 + 2 + 1 + 10 = 14: a position in this list is the
// build index that the level progression and the level table refer to.
TEST(BuildList, HasTheStartSceneThenBonusTutorialAndTenNormalLevels) {
    std::vector<engine::SceneManager::Entry> list = game::MakeBuildList();
    ASSERT_EQ(list.size(), 14u);
    EXPECT_EQ(list[0].name, "Start");
    EXPECT_EQ(list[1].name, "Bonus1");
    EXPECT_EQ(list[2].name, "Bonus2");
    EXPECT_EQ(list[3].name, "Tutorial");
    EXPECT_EQ(list[4].name, "Level1");
    EXPECT_EQ(list[13].name, "Level10");
}

TEST(BuildList, StartSceneReachesTheLobbyWithTheTutorialForAFreshRecord) {
    GameWorld g;
    game::GameManager* gm = g.Gm();
    ASSERT_NE(gm, nullptr);
    // These indexes must agree with the build list: Bonus1 stands at 1, Tutorial at 3 and Level1
    // at 4. Inserting or moving a scene there means changing them too.
    EXPECT_EQ(gm->LevelProgression().bonusStartIndex, 1);
    EXPECT_EQ(gm->LevelProgression().tutorialStartIndex, 3);
    EXPECT_EQ(gm->LevelProgression().levelStartIndex, 4);
    EXPECT_EQ(gm->LevelProgression().loopLevelMin, 5);
    EXPECT_EQ(gm->LevelProgression().bonusStepInterstitial, std::vector<int>{5});
    ASSERT_NE(gm->uiController.Get(), nullptr);
    ASSERT_NE(gm->bgController.Get(), nullptr);

    g.Run(1);  // the level scene is asked for: the loading cover is up meanwhile
    EXPECT_TRUE(gm->IsLevelLoading());
    EXPECT_TRUE(gm->uiController.Get()->Loading.Get()->activeSelf());
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
    EXPECT_FALSE(gm->uiController.Get()->Loading.Get()->activeSelf()) << "the cover goes when the level reports";
    EXPECT_TRUE(gm->uiController.Get()->textCoinFront.Get()->activeInHierarchy());

    const engine::Scene* level = LevelScene(g.world);
    ASSERT_NE(level, nullptr);
    // An empty store leads to the tutorial rather than to the first normal level.
    EXPECT_EQ(level->buildIndex, 3);
    EXPECT_EQ(level->name, "Tutorial");
    EXPECT_FLOAT_EQ(game::LevelManager::SharedInstance()->mapSize, game::Levels().ForScene(3).mapSize);
    EXPECT_EQ(game::LevelManager::SharedInstance()->PlayModes, game::ModeTemplatePaths());

    engine::Camera* camera = engine::Camera::MainOf(g.world);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject()->tag, "MainCamera");
    engine::GameObject* movement = g.world.Find("Movement");
    ASSERT_NE(movement, nullptr);
    EXPECT_NE(movement->GetComponent<engine::ui::FloatingJoystick>(), nullptr);
    EXPECT_EQ(gm->uiController.Get()->ObjJoyStick.Get(), movement);
    // The capture is in place before GameWorld sets the game up, so an error logged anywhere from
    // setup to the lobby fails the test, and the last captured line is shown.
    EXPECT_EQ(g.log.Count(engine::LogLevel::Error), 0) << (g.log.Lines().empty() ? "" : g.log.Lines().back().text);
}

// The head meets the bound through a trigger contact with a wall tagged and layered "Bound".
class ContactProbe : public engine::Component {
public:
    // Keeps one entry for each contact that begins, so the size of the list shows repeated or
    // additional contacts as well as missing ones.
    void OnTriggerEnter2D(engine::Collider2D* other) override { touched.push_back(other->gameObject()); }
    std::vector<engine::GameObject*> touched;
};

TEST(BuildList, EveryLevelHasFourBoundWallsAHeadMeetsAtTheArenaEdge) {
    GameWorld g;
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
    // The arena is centred on the origin, so its edge along x lies at half the map size.
    const float half = game::LevelManager::SharedInstance()->mapSize * 0.5f;
    std::vector<engine::GameObject*> walls;
    g.world.FindAllWithTag("Bound", walls);
    ASSERT_EQ(walls.size(), 4u);
    for (engine::GameObject* wall : walls) {
        EXPECT_EQ(wall->layer, engine::Physics2D::NameToLayer("Bound"));
        ASSERT_NE(wall->GetComponent<engine::BoxCollider2D>(), nullptr);
    }

    engine::GameObject* head = g.world.CreateGameObject("Head");
    head->tag = "Head";
    head->layer = engine::Physics2D::NameToLayer("Head");
    head->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
    auto* probe = head->AddComponent<ContactProbe>();
    // With a radius of 0.4 the head reaches only to half - 1.6, well short of the wall.
    head->transform().SetPosition(engine::Vec2{half - 2.0f, 0});
    g.Run(3);
    EXPECT_TRUE(probe->touched.empty()) << "inside the arena nothing is touched";
    // Now the circle spans half - 0.3 to half + 0.5 and crosses the edge. At y = 0 it is far from
    // the upper and lower walls, so exactly one contact is expected.
    head->transform().SetPosition(engine::Vec2{half + 0.1f, 0});
    g.Run(3);
    ASSERT_EQ(probe->touched.size(), 1u);
    EXPECT_EQ(probe->touched[0]->tag, "Bound");
}

TEST(LevelTable, ShippedLevelsAreInsideTheParkingSquareAndGrowWithTheLevel) {
    // Created before the file is parsed, because the parser reports a repaired or dropped value
    // only through the log. A count of 0 therefore means the shipped file was taken as written.
    engine::LogCapture log;
    std::optional<nlohmann::json> document = game::ReadAssetJson("data/levels.json");
    ASSERT_TRUE(document.has_value());
    game::LevelTable table = game::ParseLevelTable(*document);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    ASSERT_EQ(table.levels.size(), 13u);
    // Carried from one normal level to the next only; the bonus and tutorial scenes do not touch
    // them and may have any size. Starting at 0 makes the first normal level need a positive size
    // and at least one bot.
    float previousSize = 0;
    int previousBots = 0;
    for (int scene = 1; scene <= 13; ++scene) {
        const game::LevelConfig& c = table.ForScene(scene);
        EXPECT_EQ(c.scene, scene);
        // Half the arena plus the wall is the furthest the level reaches from the origin along an
        // axis.
        EXPECT_LT(c.mapSize * 0.5f + table.boundThickness, 150.0f) << "well inside the ±200 square";
        for (engine::Vec2 site : c.obstacleSites) {
            EXPECT_LT(std::abs(site.x), c.mapSize * 0.5f);
            EXPECT_LT(std::abs(site.y), c.mapSize * 0.5f);
        }
        if (scene >= game::kFirstNormalScene) {
            EXPECT_EQ(c.type, game::LevelType::NormalLevel);
            EXPECT_GT(c.mapSize, previousSize) << "scene " << scene;
            EXPECT_GT(c.botCount, previousBots) << "scene " << scene;
            EXPECT_GE(c.obstacleSites.size(), 4u);
            previousSize = c.mapSize;
            previousBots = c.botCount;
        }
    }
    EXPECT_EQ(table.ForScene(3).type, game::LevelType::Tutorial);
    EXPECT_EQ(table.ForScene(1).type, game::LevelType::Bonus);
}

// Covers damage at each depth: the document itself, the list, one entry and one field. A bad part
// costs only that part, and the table keeps its 13 levels throughout.
TEST(LevelTable, DamagedEntriesAreLoggedAndFallBackToDefaults) {
    struct Case {
        const char* json;
        const char* logged;
        float mapSize;  // of scene 4 afterwards
        std::size_t sites;
    };
    // Expected values are read from the default table rather than written out, so tuning the
    // defaults does not break the cases.
    const game::LevelTable defaults = game::DefaultLevelTable();
    const float defaultSize = defaults.ForScene(4).mapSize;
    const std::size_t defaultSites = defaults.ForScene(4).obstacleSites.size();
    // In the mixed case a map size of 40 puts the edge at 20: [1, 2] is kept, [900, 0] lies
    // outside, "x" is no pair and [3] lacks a coordinate, which leaves 1 site. The size 5000 ends
    // at the upper limit instead of the default, and scene 99 matches no level.
    const Case cases[] = {
        {R"([1, 2])", "is not an object", defaultSize, defaultSites},
        {R"({"levels": 3})", "no list of levels", defaultSize, defaultSites},
        {R"({"levels": [{"scene": 4, "mapSize": "big"}]})", "mapSize is not a number", defaultSize, defaultSites},
        {R"({"levels": [{"scene": 4, "mapSize": 5000}]})", "clamped", game::kMaxMapSize, defaultSites},
        {R"({"levels": [{"scene": 4, "mapSize": 40, "obstacleSites": [[1, 2], [900, 0], "x", [3]]}]})", "were dropped",
         40, 1},
        {R"({"levels": [{"scene": 99}]})", "was skipped", defaultSize, defaultSites},
        {R"({"levels": [{"scene": 4, "botCount": -3}]})", "clamped", defaultSize, defaultSites},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // Every case is well-formed JSON, so the json library's parse succeeds and only the level
        // table's own checks are tested.
        game::LevelTable table = game::ParseLevelTable(nlohmann::json::parse(c.json));
        EXPECT_TRUE(log.Contains(c.logged)) << c.json;
        EXPECT_FLOAT_EQ(table.ForScene(4).mapSize, c.mapSize) << c.json;
        EXPECT_EQ(table.ForScene(4).obstacleSites.size(), c.sites) << c.json;
        EXPECT_EQ(table.levels.size(), 13u) << c.json;
        EXPECT_GE(table.ForScene(4).botCount, 0) << c.json;
    }
}

TEST(BuildList, ModeTemplatesCarryTheLevelsObstacleSitesAndTimers) {
    GameWorld g;
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
    game::LevelManager* level = game::LevelManager::SharedInstance();
    // A fresh record loads the tutorial, build index 3, so its entry supplies the expected sites.
    const game::LevelConfig& config = game::Levels().ForScene(3);
    // Sets the mode up without starting the match, which is why the canvas and the bots are still
    // expected to be inactive below.
    level->SetupGameplay(static_cast<int>(GameplayMode::Time), false, false);
    auto* time = dynamic_cast<game::GameplayTime*>(level->GetGameplayManager());
    ASSERT_NE(time, nullptr);
    ASSERT_NE(time->Timer.Get(), nullptr);
    EXPECT_EQ(time->Timer.Get()->timeLimit, game::Levels().timeLimitTime);
    ASSERT_NE(time->MapGenerator.Get(), nullptr);
    // The template holds one child for each obstacle site of the level.
    EXPECT_EQ(time->MapGenerator.Get()->transform().childCount(), config.obstacleSites.size());
    EXPECT_FALSE(time->levelCanvas.Get()->activeSelf());
    EXPECT_FALSE(time->botParent.Get()->activeSelf());
}

TEST(BuildList, TheLevelRecordSurvivesARestart) {
    // Declared outside the inner block so that the database file outlives the first run and is
    // there for the second.
    platform::testing::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const auto file = folder / "settings.db";
    game::DataLevel after;
    {
        platform::SettingsOpenResult opened = platform::SqliteSettingsStore::Open(file);
        // Declared after the store, so it is destroyed first: the game never holds a closed store,
        // and the file is closed before the second run opens it.
        GameWorld g(opened.store.get());
        ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
        ASSERT_EQ(LevelScene(g.world)->buildIndex, 3);
        // A won Coop match moves the record from the tutorial to the first normal level.
        g.Gm()->currentGameMode = GameplayMode::Coop;
        game::LevelManager::SharedInstance()->SetupGameplay(static_cast<int>(GameplayMode::Coop), false, false);
        g.Gm()->StartCurrentLevel();
        g.RunSeconds(1.2);
        game::LevelManager::SharedInstance()->EndGame(LevelResult::Win);
        // The end state is not reached within the EndGame call itself, so frames must run before
        // the record is read.
        ASSERT_TRUE(g.RunUntil([&] { return g.State() == GameState::END_GAME; }, 1));
        // Copied before the next level loads, as the value the second run has to read back from
        // the file.
        after = g.Gm()->DataLevel();
        EXPECT_EQ(after.levelType, game::LevelType::NormalLevel);
        g.Gm()->LoadLevel();
        ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
        EXPECT_EQ(LevelScene(g.world)->buildIndex, 4);
    }
    platform::SettingsOpenResult reopened = platform::SqliteSettingsStore::Open(file);
    GameWorld next(reopened.store.get());
    ASSERT_TRUE(next.RunUntil([&] { return next.InLobby(); }, 2));
    EXPECT_EQ(next.Gm()->DataLevel(), after);
    EXPECT_EQ(LevelScene(next.world)->buildIndex, 4) << "the next run starts on the level it reached";
}

}  // namespace
