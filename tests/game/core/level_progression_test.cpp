// Level progression: the order of tutorial, normal and bonus levels, the scenes they load, the
// switched-off kinds, the random loop after the last level, and what is stored on every advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/core/level_progression.h"
#include "game/data/player_data_manager.h"

using engine::LogCapture;
using engine::LogLevel;
using game::DataLevel;
using game::LevelProgression;
using game::LevelType;

namespace {

class LevelProgressionTest : public ::testing::Test {
public:
    // One level as the game manager sees it: the scene it loads and the record it shows.
    struct Step {
        LevelType type;
        int level;
        int scene;
        int displayLevel;
        bool operator==(const Step&) const = default;
    };

protected:
    void SetUp() override { engine::Prefs::SetStore(store.get()); }
    void TearDown() override { engine::Prefs::SetStore(nullptr); }

    // Loads, then wins, `count` levels in a row.
    std::vector<Step> Play(DataLevel& record, int count) {
        std::vector<Step> steps;
        for (int i = 0; i < count; ++i) {
            const int scene = progression.GetCurrentLevelBuildIndex(record);
            steps.push_back({record.levelType, record.level, scene, record.displayLevel});
            progression.IncreaseLevel(record);
        }
        return steps;
    }

    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    game::PlayerDataManager data;
    int sceneCount = 14;  // start scene, 2 bonus, 1 tutorial, 10 normal levels
    LevelProgression progression{data, [this] { return sceneCount; }};
};

void PrintTo(const LevelProgressionTest::Step& s, std::ostream* os) {
    *os << game::ToString(s.type) << " " << s.level << " @scene " << s.scene << " display " << s.displayLevel;
}

constexpr LevelType T = LevelType::Tutorial, N = LevelType::NormalLevel, B = LevelType::Bonus;

TEST_F(LevelProgressionTest, FreshInstallRunsTutorialNormalBonusAndFiveNormalsBetweenBonuses) {
    sceneCount = 4 + 20;  // enough normal levels that the loop is not reached
    DataLevel& record = data.GetDataLevel();
    const std::vector<Step> expected = {
        {T, 1, 3, 1},    {N, 1, 4, 2},    {B, 1, 1, 3},  {N, 2, 5, 4},    {N, 3, 6, 5},    {N, 4, 7, 6},
        {N, 5, 8, 7},    {N, 6, 9, 8},    {B, 2, 2, 9},  {N, 7, 10, 10},  {N, 8, 11, 11},  {N, 9, 12, 12},
        {N, 10, 13, 13}, {N, 11, 14, 14}, {B, 3, 1, 15}, {N, 12, 15, 16}, {N, 13, 16, 17}, {N, 14, 17, 18},
        {N, 15, 18, 19}, {N, 16, 19, 20}, {B, 4, 2, 21}, {N, 17, 20, 22},
    };
    EXPECT_EQ(Play(record, static_cast<int>(expected.size())), expected);
    // Bonus 3 and 4 go round the two bonus scenes instead of loading the tutorial or level 1.
    EXPECT_EQ(record.bonusLevelIndex, 4);
    EXPECT_EQ(record.bonusStepInterstitialIndex, 0);
}

TEST_F(LevelProgressionTest, EveryAdvanceIsStoredAtOnceAndSurvivesARestart) {
    DataLevel& record = data.GetDataLevel();
    record.isKeyCollected = true;
    Play(record, 4);  // tutorial, normal 1, bonus 1, normal 2 -> normal 3
    EXPECT_FALSE(record.isKeyCollected);
    EXPECT_EQ(engine::Prefs::GetString("DataLevel"), record.ToJson());
    EXPECT_EQ(engine::Prefs::GetInt("DataMaxLevelReached"), 3);

    game::PlayerDataManager restarted;
    EXPECT_EQ(restarted.GetDataLevel(), record);
    EXPECT_EQ(restarted.GetDataLevel().ToString(),
              "level: 3, levelType: NormalLevel, levelCountToBonus: 4, bonusStepInterstitialIndex: 0, "
              "bonusLevelIndex: 1, displayLevel: 5, isKeyCollected: False");
}

TEST_F(LevelProgressionTest, ALostMatchReloadsTheSameSceneWithoutTouchingTheRecord) {
    DataLevel& record = data.GetDataLevel();
    Play(record, 2);
    const std::string stored = engine::Prefs::GetString("DataLevel");
    const DataLevel before = record;
    EXPECT_EQ(progression.GetCurrentLevelBuildIndex(record), progression.GetCurrentLevelBuildIndex(record));
    EXPECT_EQ(record, before);
    EXPECT_EQ(engine::Prefs::GetString("DataLevel"), stored);
}

TEST_F(LevelProgressionTest, SwitchedOffKindsAreSkippedAndStillCountForTheDisplayLevel) {
    struct Case {
        const char* name;
        int tutorialStart;
        int bonusStart;
        std::vector<Step> expected;
    };
    const Case cases[] = {
        // The first level loaded is normal 1, and the stored display level is already 2.
        {"tutorial off", 0, 1, {{N, 1, 4, 2}, {B, 1, 1, 3}, {N, 2, 5, 4}}},
        // The win that leads to a bonus leads to the next normal level; display goes up by 2.
        {"bonus off", 3, 0, {{T, 1, 3, 1}, {N, 1, 4, 2}, {N, 2, 5, 4}, {N, 3, 6, 5}}},
        {"both off", -1, -1, {{N, 1, 4, 2}, {N, 2, 5, 4}, {N, 3, 6, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->DeleteAll();
        game::PlayerDataManager fresh;
        LevelProgression p(fresh, [] { return 14; });
        p.tutorialStartIndex = c.tutorialStart;
        p.bonusStartIndex = c.bonusStart;
        DataLevel& record = fresh.GetDataLevel();
        std::vector<Step> got;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const int scene = p.GetCurrentLevelBuildIndex(record);
            got.push_back({record.levelType, record.level, scene, record.displayLevel});
            // The skip is saved before the scene loads.
            EXPECT_EQ(engine::Prefs::GetString("DataLevel", "(none)"),
                      record.displayLevel == 1 ? "(none)" : record.ToJson());
            p.IncreaseLevel(record);
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(LevelProgressionTest, TutorialOfSeveralScenesEndsAtTheSceneBeforeTheFirstLevel) {
    progression.tutorialStartIndex = 2;
    DataLevel record;
    EXPECT_EQ(Play(record, 3), (std::vector<Step>{{T, 1, 2, 1}, {T, 2, 3, 2}, {N, 1, 4, 3}}));

    // A tutorial number past the tutorial scenes (kept from a longer tutorial) ends the tutorial,
    // whether it is won or only loaded.
    progression.tutorialStartIndex = 3;
    DataLevel won;
    won.level = 4;
    progression.IncreaseLevel(won);
    EXPECT_EQ(won.levelType, N);
    EXPECT_EQ(won.level, 1);
    DataLevel stale;
    stale.level = 4;
    EXPECT_EQ(progression.GetCurrentLevelBuildIndex(stale), 4);
    EXPECT_EQ(stale.levelType, N);
    EXPECT_EQ(stale.level, 1);
}

TEST_F(LevelProgressionTest, BonusIntervalsFollowTheListAndKeepItsLastEntry) {
    sceneCount = 4 + 40;
    progression.bonusStepInterstitial = {2, 3};
    DataLevel& record = data.GetDataLevel();
    std::vector<int> normalsBetweenBonuses;
    int run = -1;  // the levels before the first bonus do not count
    for (const Step& s : Play(record, 30)) {
        if (s.type == B) {
            if (run >= 0) normalsBetweenBonuses.push_back(run);
            run = 0;
        } else if (s.type == N && run >= 0) {
            ++run;
        }
    }
    EXPECT_EQ(normalsBetweenBonuses, (std::vector<int>{2, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(record.bonusStepInterstitialIndex, 1);
}

TEST_F(LevelProgressionTest, PastTheLastLevelTheLoopRangeIsDealtWithoutRepetition) {
    engine::Random::Seed(20240305);
    data.SetMaxLevelReached(10);  // the last of the 10 normal levels
    std::vector<int> firstOrder;
    for (int round = 0; round < 3; ++round) {
        std::vector<int> dealt;
        for (int i = 0; i < 6; ++i) dealt.push_back(progression.GetNextNormalLevel());
        if (round == 0) firstOrder = dealt;
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(dealt, (std::vector<int>{5, 6, 7, 8, 9, 10})) << "round " << round;
    }

    // The same seed deals the same order; the order is not simply ascending.
    engine::Random::Seed(20240305);
    LevelProgression again(data, [] { return 14; });
    std::vector<int> replay;
    for (int i = 0; i < 6; ++i) replay.push_back(again.GetNextNormalLevel());
    EXPECT_EQ(replay, firstOrder);
    EXPECT_FALSE(std::is_sorted(firstOrder.begin(), firstOrder.end()));
}

TEST_F(LevelProgressionTest, WinsPastTheLastLevelLoadLoopLevels) {
    engine::Random::Seed(7);
    DataLevel& record = data.GetDataLevel();
    record.levelType = N;
    record.level = 10;
    record.levelCountToBonus = 100;
    data.SetDataLevel(record);
    std::set<int> seen;
    for (int i = 0; i < 6; ++i) {
        progression.IncreaseLevel(record);
        ASSERT_GE(record.level, 5);
        ASSERT_LE(record.level, 10);
        EXPECT_EQ(progression.GetCurrentLevelBuildIndex(record), record.level + 3);
        seen.insert(record.level);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(LevelProgressionTest, LoopMinimumOutsideTheLevelsIsKeptInRange) {
    data.SetMaxLevelReached(10);
    progression.loopLevelMin = 12;  // above the 10 normal levels but below the 14 scenes
    EXPECT_EQ(progression.GetNextNormalLevel(), 10);
    EXPECT_EQ(progression.loopLevelMin, 10);
    progression.loopLevelMin = 40;
    EXPECT_EQ(progression.GetNextNormalLevel(), 10);
}

TEST_F(LevelProgressionTest, ABuildWithoutLevelScenesReportsIt) {
    struct Case {
        int scenes;
        int expected;
        int errors;
    };
    // A normal level 1 maps to scene 4 whatever the build holds; only a normal level below 1
    // with a build of the start scene alone has nothing to load.
    for (const Case& c : {Case{1, -1, 1}, Case{3, 1, 0}}) {
        SCOPED_TRACE(c.scenes);
        sceneCount = c.scenes;
        DataLevel record;
        record.levelType = N;
        record.level = -3;
        LogCapture log;
        EXPECT_EQ(progression.GetCurrentLevelBuildIndex(record), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Error, "There are no level scenes!"), c.errors);
    }
    LogCapture log;
    sceneCount = 4;
    EXPECT_EQ(progression.GetNextNormalLevel(), -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(LevelProgressionTest, ALevelTheBuildNoLongerHasIsReplacedByOneItHas) {
    data.SetMaxLevelReached(15);
    DataLevel& record = data.GetDataLevel();
    record.levelType = N;
    record.level = 15;  // stored by a build with more levels
    LogCapture log;
    const int scene = progression.GetCurrentLevelBuildIndex(record);
    EXPECT_GE(scene, 4 + 5 - 1);
    EXPECT_LT(scene, sceneCount);
    EXPECT_EQ(engine::Prefs::GetString("DataLevel"), record.ToJson());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(LevelProgressionTest, BadSettingsAndUnknownTypesAreLoggedNotFatal) {
    // An empty bonus interval list falls back to five levels.
    progression.bonusStepInterstitial.clear();
    DataLevel bonus;
    bonus.levelType = B;
    {
        LogCapture log;
        progression.IncreaseLevel(bonus);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    EXPECT_EQ(bonus.levelCountToBonus, 5);
    EXPECT_EQ(bonus.bonusStepInterstitialIndex, 0);

    // A record holding no known kind starts again from a new record.
    for (bool viaIncrease : {false, true}) {
        SCOPED_TRACE(viaIncrease);
        DataLevel odd;
        odd.levelType = static_cast<LevelType>(7);
        odd.displayLevel = 30;
        LogCapture log;
        if (viaIncrease) {
            progression.IncreaseLevel(odd);
        } else {
            EXPECT_EQ(progression.GetCurrentLevelBuildIndex(odd), 3);
        }
        EXPECT_EQ(odd, DataLevel{});
        EXPECT_EQ(log.Count(LogLevel::Error, "unknown level type 7"), 1);
        EXPECT_EQ(engine::Prefs::GetString("DataLevel"), DataLevel{}.ToJson());
    }
}

TEST_F(LevelProgressionTest, SceneCountComesFromTheWorldByDefault) {
    LevelProgression fromWorld(data);
    EXPECT_EQ(fromWorld.SceneCountInBuild(), 0);  // no world: no scenes
    engine::World world;
    std::vector<engine::SceneManager::Entry> build(6, engine::SceneManager::Entry{"scene", [](engine::World&) {}});
    world.scenes().SetBuildList(build);
    EXPECT_EQ(fromWorld.SceneCountInBuild(), 6);
    DataLevel record;
    record.levelType = N;
    record.level = 2;
    EXPECT_EQ(fromWorld.GetCurrentLevelBuildIndex(record), 5);
}

}  // namespace
