// The result screens' rules that need no screen: the time text, the player level from the
// accumulated score, and the booster upgrade prices.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/settings_store.h"
#include "game/data/profile.h"
#include "game/ui/results/booster_purchase.h"
#include "game/ui/results/match_results.h"

namespace {

TEST(ResultRules, TimeAliveReadsInSecondsUnderAMinuteThenMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes are not folded into hours, so 3601 seconds read "60m 1s", and a negative time reads
    // as zero.
    for (const Case c : {Case{0, "0s"}, Case{59, "59s"}, Case{60, "1m 0s"}, Case{125, "2m 5s"}, Case{3601, "60m 1s"},
                         Case{-4, "0s"}}) {
        EXPECT_EQ(game::results::FormatLifeTime(c.seconds), c.text) << c.seconds;
    }
}

// Gives each test an empty in-memory store. Members are initialized before the constructor body,
// so SetStore gets a live pointer, and the destructor body detaches it before the unique_ptr frees
// the store.
struct LevelStore : ::testing::Test {
    LevelStore() { engine::Prefs::SetStore(store.get()); }
    ~LevelStore() override { engine::Prefs::SetStore(nullptr); }
    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
};

TEST_F(LevelStore, ScorePastAThresholdLevelsUpAndRemembersTheLevelBeforeTheFirst) {
    // The thresholds are read from the helper, so the table below is written in terms of t1 and t2
    // and not of fixed scores.
    const int t1 = game::ProfileHelper::GetLevelThreshold(1);
    const int t2 = game::ProfileHelper::GetLevelThreshold(2);
    ASSERT_GT(t2, t1);
    struct Case {
        const char* what;
        int level, accumulated, score;
        int wantLevel, wantAccumulated;
        int wantEvent;  // -1: "LevelUpEvent" not written
    };
    // A level needs more than its threshold: t1 exactly stays at level 1 with t1 kept, t1 + 1
    // gives level 2 with 1 left. For two at once, 10 + t1 + t2 minus both thresholds leaves 10 at
    // level 3, and the event is 1, the level before the first step.
    const Case cases[] = {
        {"exactly the threshold", 1, 0, t1, 1, t1, -1},
        {"one over", 1, 0, t1 + 1, 2, 1, 1},
        {"two thresholds at once", 1, 10, t1 + t2, 3, 10, 1},
        {"two thresholds, the second met exactly", 1, 0, t1 + t2, 2, t2, 1},
        {"short of it", 2, 5, 100, 2, 105, -1},
        {"a match of no score", 1, 7, 0, 1, 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An event written by an earlier case would otherwise make HasKey true in the rows that
        // expect none.
        store->DeleteAll();
        game::ProfileHelper::SetPlayerLevel(c.level);
        game::ProfileHelper::SetAccumulatedScore(c.accumulated);
        game::results::SetPlayerLevel(c.score);
        EXPECT_EQ(game::ProfileHelper::GetPlayerLevel(), c.wantLevel);
        EXPECT_EQ(game::ProfileHelper::GetAccumulatedScore(), c.wantAccumulated);
        if (c.wantEvent < 0)
            EXPECT_FALSE(engine::Prefs::HasKey("LevelUpEvent"));
        else
            EXPECT_EQ(engine::Prefs::GetInt("LevelUpEvent", -1), c.wantEvent);
    }
}

TEST_F(LevelStore, AMatchWithoutALevelUpLeavesAWaitingLevelUpAsItIs) {
    engine::Prefs::SetInt("LevelUpEvent", 4);
    game::ProfileHelper::SetPlayerLevel(5);
    game::results::SetPlayerLevel(10);
    EXPECT_EQ(engine::Prefs::GetInt("LevelUpEvent"), 4);
}

TEST(BoosterPrices, DoubleEveryTwoLevelsWithTheMilestonesByAdOnly) {
    namespace bu = game::booster_upgrade;
    // The price is 500 doubled once per two full levels: level 5 gives two doublings, 2000, and
    // level 10 gives five, 16000.
    const int prices[] = {500, 500, 1000, 1000, 2000, 2000, 4000, 4000, 8000, 8000, 16000};
    for (int level = 0; level <= 10; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(bu::UpgradePrice(level), prices[level]);
        EXPECT_EQ(bu::IsAdOnlyLevel(level), level == 4 || level == 9);
        // A million in gold covers each price in the table, so ad mode here can come from the
        // milestone levels alone.
        EXPECT_EQ(bu::IsAdMode(level, 1000000, bu::UpgradePrice(level)), level == 4 || level == 9);
        EXPECT_EQ(bu::DurationSeconds(level), 2 * level + 10);
    }
    EXPECT_TRUE(bu::IsAdOnlyLevel(14));
    EXPECT_TRUE(bu::IsAdMode(3, 999, bu::UpgradePrice(3))) << "gold short of the price";
    EXPECT_FALSE(bu::IsAdMode(3, 1000, bu::UpgradePrice(3)));
    // Level 80 would mean forty doublings of 500.
    EXPECT_EQ(bu::UpgradePrice(80), INT_MAX) << "a price past the 32-bit range stops at the largest int";
    EXPECT_EQ(bu::UpgradePrice(-3), 500) << "a damaged negative level is priced as level 0";
}

}  // namespace
