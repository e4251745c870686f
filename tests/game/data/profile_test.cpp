// Balances through Profile (and who hears about a change), the lifetime statistics and their
// keys, the player-level thresholds and folding a match into the statistics.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "game/data/profile.h"

using engine::Prefs;
using game::PlayerDataManager;
using game::Profile;
using game::ProfileHelper;
using game::TypeEquipment;
using game::TypeItem;

namespace {

// Checks Profile, which changes balances in the player data store and announces them, and
// ProfileHelper, whose static functions keep lifetime statistics directly in Prefs. Both write to
// the same memory store that the fixture installs, so tests can compare results with raw keys. The
// top bar's event lives in the player data and is shared by the profiles built on it, while the
// gold event belongs to a single Profile. Creating a Profile can itself write to the store, so the
// order of preparing data and constructing matters.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::SetStore(store.get()); }
    void TearDown() override { Prefs::SetStore(nullptr); }

    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    PlayerDataManager data;
};

TEST_F(ProfileTest, GoldChangesAreStoredAndAnnouncedToTopBarThenUpgradePanel) {
    Profile profile(data);
    std::vector<std::string> heard;
    // The handlers read the balance at the moment they are called, so the recorded texts prove
    // that the new amount is stored before anyone is told. A handler called too early would record
    // 0 instead of 250.
    data.actionUITop.Subscribe([&](TypeItem item) {
        heard.push_back("top bar " + std::string(game::ToString(item)) + " " + std::to_string(profile.GetGold()));
    });
    profile.OnAddGold.Subscribe([&] { heard.push_back("upgrade panel " + std::to_string(profile.GetGold())); });

    profile.AddGold(250, "Treasure_mode");
    profile.AddGold(-400, "shop_skin");  // spending is not refused: the caller checks first
    EXPECT_EQ(Prefs::GetInt("GOLD"), -150);
    // One list for both listeners fixes the order as well: top bar first, then upgrade panel, for
    // the gain and for the spending alike.
    EXPECT_EQ(heard, (std::vector<std::string>{"top bar Coin 250", "upgrade panel 250", "top bar Coin -150",
                                               "upgrade panel -150"}));

    // Without subscribers nothing else happens.
    Profile quiet(data);
    // The top bar subscription hangs on the shared data and must be cleared by hand. The new
    // profile has its own gold event with no listeners, so adding 1 to -150 leaves the four
    // recorded entries untouched.
    data.actionUITop.Clear();
    quiet.AddGold(1, "test");
    EXPECT_EQ(quiet.GetGold(), -149);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(ProfileTest, BalancesStopAtThe32BitRange) {
    Profile profile(data);
    // Adding 100 to a balance 5 below the limit would overflow a plain int. The sum must stop at
    // INT_MAX, and the key balance likewise at INT_MIN when 3 is taken from INT_MIN + 1.
    data.SetGold(INT_MAX - 5);
    profile.AddGold(100, "test");
    EXPECT_EQ(profile.GetGold(), INT_MAX);
    data.SetKey(INT_MIN + 1);
    profile.AddKey(-3, "test");
    EXPECT_EQ(profile.GetKey(), INT_MIN);
}

TEST_F(ProfileTest, OnlyAGainOfOneKeyRefreshesTheTopBar) {
    Profile profile(data);
    std::vector<TypeItem> heard;
    data.actionUITop.Subscribe([&](TypeItem item) { heard.push_back(item); });
    int goldEvents = 0;
    profile.OnAddGold.Subscribe([&] { ++goldEvents; });

    profile.AddKey(1, "chest");
    profile.AddKey(1, "chest");
    profile.AddKey(1, "chest");
    // Neither the loss of three nor the gain of two is announced; only the three single gains are.
    // The balance still follows every change: 3 - 3 + 2 = 2.
    profile.AddKey(-3, "open_chest");
    profile.AddKey(2, "gift");
    EXPECT_EQ(Prefs::GetInt("KEY"), 2);
    EXPECT_EQ(heard, (std::vector<TypeItem>{TypeItem::Key, TypeItem::Key, TypeItem::Key}));
    EXPECT_EQ(goldEvents, 0);
}

TEST_F(ProfileTest, CreatingTheProfileRepairsAnEquippedMaskOfMinusOne) {
    for (auto [stored, expected] : {std::pair{-1, 0}, {3, 3}}) {
        data.SetIdEquipSkin(TypeEquipment::MASK, stored);
        // The constructor does the repair, so the stored mask has to be set first: -1 becomes 0
        // and a valid 3 stays.
        Profile profile(data);
        EXPECT_EQ(Prefs::GetInt("DataEquipSkinMASK"), expected);
    }
    // With no mask saved there is nothing to repair, and construction must leave the store empty
    // instead of writing a default.
    store->DeleteAll();
    Profile onFreshInstall(data);
    EXPECT_TRUE(store->Keys().empty());
}

TEST_F(ProfileTest, PlayCounterPassesThroughToTheStore) {
    Profile profile(data);
    profile.SetNumberPlay(-1);
    EXPECT_EQ(Prefs::GetInt("NumberPlay"), -1);
    EXPECT_EQ(profile.GetNumberPlay(), -1);
}

TEST_F(ProfileTest, StatisticsDefaultsAndKeys) {
    EXPECT_EQ(ProfileHelper::GetPlayerName(), "YOU");
    ProfileHelper::SetPlayerName("Wiggles");
    EXPECT_EQ(Prefs::GetString("_PlayerName"), "Wiggles");
    EXPECT_EQ(ProfileHelper::GetPlayerName(), "Wiggles");

    struct Case {
        const char* key;
        int fresh;
        std::function<int()> get;
        std::function<void(int)> set;
    };
    const Case cases[] = {
        {"_PlayerLevel", 1, ProfileHelper::GetPlayerLevel, ProfileHelper::SetPlayerLevel},
        {"AccumulatedScore", 0, ProfileHelper::GetAccumulatedScore, ProfileHelper::SetAccumulatedScore},
        {"_BestScore", 0, ProfileHelper::GetBestScore, ProfileHelper::SetBestScore},
        {"_BestSurvivalTime", 0, ProfileHelper::GetBestSurvivalTime, ProfileHelper::SetBestSurvivalTime},
        {"_CumulativeKills", 0, ProfileHelper::GetCumulativeKills, ProfileHelper::SetCumulativeKills},
        {"_GamesPlayed", 0, ProfileHelper::GetGamesPlayed, ProfileHelper::SetGamesPlayed},
        {"_TotalPlayTime", 0, ProfileHelper::GetTotalPlayTime, ProfileHelper::SetTotalPlayTime},
    };
    for (const Case& c : cases) {
        store->DeleteAll();
        EXPECT_EQ(c.get(), c.fresh) << c.key;
        // The value 4321 matches none of the fresh defaults, so the read that follows can only
        // succeed if the setter reached the key.
        c.set(4321);
        EXPECT_EQ(store->Keys(), std::vector<std::string>{c.key});
        EXPECT_EQ(Prefs::GetInt(c.key), 4321);
        EXPECT_EQ(c.get(), 4321) << c.key;
    }
}

TEST(ProfileHelperThreshold, SeriesOneTwoFiveTimesTwentyThousand) {
    struct Case {
        int level;
        int threshold;
    };
    // The factors 1, 2 and 5 repeat with ten times the size every three levels: level 4 is 10 x
    // 20000 = 200000. Level 16 still fits at 2000000000, but level 17 would be 4000000000, so from
    // there on the result is held at INT_MAX. Levels of 0 and below give 0.
    const Case cases[] = {
        {-7, 0},         {-1, 0},          {0, 0},           {1, 20000},    {2, 40000},     {3, 100000},
        {4, 200000},     {5, 400000},      {6, 1000000},     {7, 2000000},  {8, 4000000},   {9, 10000000},
        {12, 100000000}, {15, 1000000000}, {16, 2000000000}, {17, INT_MAX}, {300, INT_MAX}, {INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(ProfileHelper::GetLevelThreshold(c.level), c.threshold) << c.level;
}

TEST_F(ProfileTest, AMatchIsFoldedIntoTheLifetimeStatistics) {
    ProfileHelper::SetBestScore(5000);
    ProfileHelper::SetBestSurvivalTime(90);
    ProfileHelper::SetTotalPlayTime(1000);
    ProfileHelper::SetCumulativeKills(7);

    ProfileHelper::RecordBestScore(4000);
    EXPECT_EQ(ProfileHelper::GetBestScore(), 5000);
    ProfileHelper::RecordBestScore(6000);
    EXPECT_EQ(ProfileHelper::GetBestScore(), 6000);

    ProfileHelper::RecordKills(3);
    EXPECT_EQ(ProfileHelper::GetCumulativeKills(), 10);

    // One call feeds two statistics: the total always grows, while the best survival time changes
    // only when beaten. So 60 gives 1060 and leaves 90, and 120 gives 1180 and raises the best to
    // 120.
    ProfileHelper::RecordPlayTime(60);
    EXPECT_EQ(ProfileHelper::GetTotalPlayTime(), 1060);
    EXPECT_EQ(ProfileHelper::GetBestSurvivalTime(), 90);
    ProfileHelper::RecordPlayTime(120);
    EXPECT_EQ(ProfileHelper::GetTotalPlayTime(), 1180);
    EXPECT_EQ(ProfileHelper::GetBestSurvivalTime(), 120);

    ProfileHelper::SetTotalPlayTime(INT_MAX - 10);
    ProfileHelper::RecordPlayTime(60);
    EXPECT_EQ(ProfileHelper::GetTotalPlayTime(), INT_MAX);
}

TEST_F(ProfileTest, ScoreLevelsUpWhileAboveTheThreshold) {
    struct Case {
        const char* what;
        int level, accumulated, matchScore;
        // The return value is the level held before the match if at least one level was gained,
        // and empty otherwise.
        std::optional<int> levelBefore;
        int levelAfter, accumulatedAfter;
    };
    // Each level gained takes its threshold off the accumulated score and the rest carries over.
    // 15000 + 5001 = 20001 passes 20000 and leaves 1, whereas exactly 20000 stays put. At level 4,
    // 199999 + 2 passes 200000 and again leaves 1.
    const Case cases[] = {
        {"below the threshold", 1, 5000, 10000, std::nullopt, 1, 15000},
        {"exactly the threshold does not level up", 1, 15000, 5000, std::nullopt, 1, 20000},
        {"one level", 1, 15000, 5001, 1, 2, 1},
        // 20000 + 40000 + 100000 = 160000 needed for levels 1 to 3.
        {"three levels at once", 1, 0, 170000, 1, 4, 10000},
        {"from a higher level", 4, 199999, 2, 4, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->DeleteAll();
        ProfileHelper::SetPlayerLevel(c.level);
        ProfileHelper::SetAccumulatedScore(c.accumulated);
        EXPECT_EQ(ProfileHelper::AddScoreTowardsLevel(c.matchScore), c.levelBefore);
        EXPECT_EQ(ProfileHelper::GetPlayerLevel(), c.levelAfter);
        EXPECT_EQ(ProfileHelper::GetAccumulatedScore(), c.accumulatedAfter);
    }
}

}  // namespace
