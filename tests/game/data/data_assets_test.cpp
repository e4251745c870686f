// The JSON data tables: the shipped files load cleanly and fit the wardrobe; damaged tables and
// entries are reported and skipped; the asset folder can be pointed elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "game/data/asset_path.h"
#include "game/data/player_data_manager.h"

using engine::LogCapture;
using engine::LogLevel;
using game::TypeEquipment;
using game::TypeGift;

namespace {

// Points $WRIGGLE_ASSETS at a temporary folder for one test.
class ScopedAssetFolder {
public:
    ScopedAssetFolder() {
        // The text is copied before setenv below, which may overwrite the storage getenv points
        // into. An unset variable leaves previous_ empty, which the destructor tells apart from
        // one set to an empty text.
        if (const char* old = std::getenv("WRIGGLE_ASSETS")) previous_ = old;
        // The test's name keeps folders of different tests apart. current_test_info() is null
        // outside a running test, so the object must be made inside a test body.
        root_ = std::filesystem::temp_directory_path() /
                ("wriggle_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Write does not create folders, so the data subfolder has to exist before a test writes
        // its tables there.
        std::filesystem::create_directories(root_ / "data");
        setenv("WRIGGLE_ASSETS", root_.c_str(), 1);
    }
    ~ScopedAssetFolder() {
        if (previous_) {
            setenv("WRIGGLE_ASSETS", previous_->c_str(), 1);
        } else {
            unsetenv("WRIGGLE_ASSETS");
        }
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // following load opens it. The name is relative to root().
    void Write(const std::string& name, const std::string& text) const { std::ofstream(root_ / name) << text; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::optional<std::string> previous_;
};

TEST(DataAssets, ShippedTablesLoadCleanlyAndFitTheWardrobe) {
    // The capture has to start before the loads, since the test judges the shipped files by the
    // absence of log lines.
    LogCapture log;
    const game::DataRewardEndGame track = game::LoadDataRewardEndGame();
    const game::DataLuckyWheel wheel = game::LoadDataLuckyWheel();
    const game::DataShopSkin shop = game::LoadDataShopSkin();
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    // Wardrobe of the content: skins 0-39, flags 1-399 (0 is none), pets 0-5.
    auto fits = [](TypeEquipment type, int id) {
        // There is no default case: a value outside the four enumerators drops out of the switch
        // and is refused by the return below it.
        switch (type) {
            case TypeEquipment::SKIN: return id >= 0 && id < 40;
            case TypeEquipment::FLAG: return id >= 1 && id < 400;
            case TypeEquipment::CUSTOMIZE: return id >= 0 && id < 6;
            case TypeEquipment::MASK: return id >= 0 && id < 8;
        }
        return false;
    };
    ASSERT_FALSE(track.Datas.empty());
    for (const game::RewardEndGame& r : track.Datas) {
        EXPECT_TRUE(fits(r.Type, r.Id)) << game::ToString(r.Type) << r.Id;
        EXPECT_GT(r.NumberWin, 0);
        EXPECT_GT(r.NumberCoinReplace, 0);
    }
    EXPECT_GT(wheel.NumberSpinDaily, 0);
    ASSERT_EQ(wheel.ListDataRewrds.size(), 8u);
    for (const game::DataRewardLuckyWheel& s : wheel.ListDataRewrds) {
        switch (s.Type) {
            case TypeGift::GOLD: EXPECT_GT(s.Amount, 0); break;
            case TypeGift::SKIN: EXPECT_TRUE(fits(TypeEquipment::SKIN, s.IdType)); break;
            case TypeGift::FLAG: EXPECT_TRUE(fits(TypeEquipment::FLAG, s.IdType)); break;
            case TypeGift::PET: EXPECT_TRUE(fits(TypeEquipment::CUSTOMIZE, s.IdType)); break;
            // Gift types not listed above pass without a check of their amount or id.
            default: break;
        }
    }
    // Milestones must rise strictly from 0: the first needs at least 1 win, and a repeat such as
    // 3, 3 fails because the second 3 is not greater than lastMilestone.
    int lastMilestone = 0;
    for (const game::RewardEndGame& m : wheel.ListDataReceiveFrees) {
        EXPECT_TRUE(fits(m.Type, m.Id));
        EXPECT_GT(m.NumberWin, lastMilestone);
        lastMilestone = m.NumberWin;
    }
    EXPECT_EQ(shop.listDataShopSkins.front().idSkin, 0);

    // Through the store: the daily video spins default to the wheel's number.
    auto store = engine::MakeMemorySettingsStore();
    // Prefs gets a raw pointer while the local unique_ptr keeps ownership, so the store must be
    // detached again before this test returns.
    engine::Prefs::SetStore(store.get());
    game::PlayerDataManager data;
    data.LoadDataAssets();
    // Nothing was written to the fresh memory store, so the getter has only the default taken from
    // the loaded wheel to answer with.
    EXPECT_EQ(data.GetNumberWatchDailyVideo(), wheel.NumberSpinDaily);
    EXPECT_EQ(data.DataRewardEndGame.Datas, track.Datas);
    engine::Prefs::SetStore(nullptr);
}

TEST(DataAssets, MissingOrMalformedFilesGiveEmptyTablesAndOneErrorEach) {
    ScopedAssetFolder folder;
    EXPECT_EQ(game::AssetPath("data/lucky_wheel.json"), folder.root() / "data" / "lucky_wheel.json");
    // The object is cut off after its first member. Together with the array in shop_skin.json and
    // the unwritten reward_end_game.json, this gives three different kinds of failure.
    folder.Write("data/lucky_wheel.json", "{\"NumberSpinDaily\": 3,");
    folder.Write("data/shop_skin.json", "[]");
    LogCapture log;
    EXPECT_TRUE(game::LoadDataRewardEndGame().Datas.empty());
    // The 3 that stood before the cut is not kept: a text that fails to parse yields the default
    // table, not a partial one.
    EXPECT_EQ(game::LoadDataLuckyWheel().NumberSpinDaily, 0);
    EXPECT_TRUE(game::LoadDataShopSkin().listDataShopFlags.empty());
    ASSERT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("reward_end_game.json is missing"));
    EXPECT_TRUE(log.Contains("lucky_wheel.json is not valid JSON"));
    EXPECT_TRUE(log.Contains("shop_skin.json: not a JSON object"));
}

// An installed game's data folder is used when WRIGGLE_ASSETS is not set; the variable still wins.
TEST(DataAssets, InstalledFolderComesAfterTheVariableAndBeforeTheBuildsFolder) {
    // Read before anything is changed, so the last line can show that the root returned to its
    // starting value.
    const std::filesystem::path built = game::AssetRoot();
    const std::filesystem::path installed = "/opt/wriggle/share/wriggle-arena";
    {
        // The inner block ends the override, so the checks after it run with the variable as it
        // was before the test.
        ScopedAssetFolder folder;
        game::SetInstalledAssetRoot(installed);
        EXPECT_EQ(game::AssetRoot(), folder.root());
    }
    // When the run itself was started with WRIGGLE_ASSETS set, the variable would win over the
    // installed folder, so this check applies only without it.
    if (std::getenv("WRIGGLE_ASSETS") == nullptr) {
        EXPECT_EQ(game::AssetPath("data/levels.json"), installed / "data" / "levels.json");
    }
    // An empty path withdraws the installed folder. The setting outlives this test, so leaving it
    // would redirect later loads in the same process.
    game::SetInstalledAssetRoot({});
    EXPECT_EQ(game::AssetRoot(), built);
}

TEST(DataAssets, DamagedEntriesAreSkippedOneLineEach) {
    // The last argument turns exceptions off: a typing mistake in the text gives a discarded
    // value, which the assertion below catches.
    const auto j = nlohmann::json::parse(R"({
        "NumberSpinDaily": 4,
        "ListDataRewrds": [
            {"Type": "GOLD", "Amount": 100},
            {"Type": "SKIN", "IdType": 5, "NumberCoinReplace": 500},
            {"Type": 3, "Amount": 10},
            {"Type": "PET", "IdType": "two"},
            7,
            {"Type": 6, "IdType": 2}
        ],
        "ListDataReceiveFrees": {"Type": "FLAG"}
    })",
                                         nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    LogCapture log;
    const game::DataLuckyWheel wheel = game::ParseDataLuckyWheel(j, "wheel");
    EXPECT_EQ(wheel.NumberSpinDaily, 4);
    // Of the six entries, 0, 1 and 5 survive. A skipped entry leaves no gap, so entry 5 becomes
    // element 2, and its numeric type 6 is read as PET.
    ASSERT_EQ(wheel.ListDataRewrds.size(), 3u);
    EXPECT_EQ(wheel.ListDataRewrds[0], (game::DataRewardLuckyWheel{TypeGift::GOLD, 0, 100, 0}));
    EXPECT_EQ(wheel.ListDataRewrds[1], (game::DataRewardLuckyWheel{TypeGift::SKIN, 5, 0, 500}));
    EXPECT_EQ(wheel.ListDataRewrds[2], (game::DataRewardLuckyWheel{TypeGift::PET, 2, 0, 0}));
    EXPECT_TRUE(wheel.ListDataReceiveFrees.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 4);  // type 3, "two", 7, the milestone object
    // The number in the message is the position in the JSON array, not in the resulting list.
    EXPECT_TRUE(log.Contains("wheel: entry 2 of ListDataRewrds skipped (Type)"));
    EXPECT_TRUE(log.Contains("wheel: entry 3 of ListDataRewrds skipped (IdType)"));

    const auto track = game::ParseDataRewardEndGame(
        nlohmann::json::parse(R"({"Datas":[{"Type":"MASK","Id":2,"NumberWin":3},{"Type":"HAT","Id":1}]})", nullptr,
                              false),
        "track");
    ASSERT_EQ(track.Datas.size(), 1u);
    // The missing NumberCoinReplace becomes 0 and does not cost the entry; the unknown type name
    // HAT does.
    EXPECT_EQ(track.Datas[0], (game::RewardEndGame{TypeEquipment::MASK, 2, 3, 0}));
}

TEST(DataAssets, LuckyWheelSlotsAreDrawnUniformly) {
    game::DataLuckyWheel wheel;
    {
        LogCapture log;
        // An empty wheel has no slot to draw, so callers must be ready for -1 before using the
        // result as an index.
        EXPECT_EQ(wheel.GetIdLuckyWheel(), -1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    wheel.ListDataRewrds.resize(8);
    // The fixed seed makes the counts repeatable from run to run.
    engine::Random::Seed(3);
    int counts[8] = {};
    for (int i = 0; i < 8000; ++i) {
        const int slot = wheel.GetIdLuckyWheel();
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 8);
        ++counts[slot];
    }
    // 8000 draws over 8 slots give 1000 each on average with a standard deviation of about 30, so
    // the limits of 150 either way lie some five deviations out.
    for (int c : counts) {
        EXPECT_GT(c, 850);
        EXPECT_LT(c, 1150);
    }
}

}  // namespace
