// The player data store: what a fresh install reads, the exact key and value every setter
// writes, wardrobe ownership, and the cached level record (including damaged stored texts).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/data/player_data_manager.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using game::DataLevel;
using game::LevelType;
using game::PlayerDataManager;
using game::TypeEquipment;

namespace {

// Checks the player data store against a memory settings store that the fixture installs behind
// the static Prefs before a test and removes after it. Setters are tested from both sides: the key
// and number that land in the store, and what the matching getter then returns. Other tests write
// raw values straight through Prefs first, to pin how the getters interpret them. The level record
// behaves differently from the plain values: the manager reads it once, keeps the object and hands
// out a reference, so the text must be in the store before the first GetDataLevel call on a
// manager.
class PlayerDataManagerTest : public ::testing::Test {
protected:
    // The store has to be in place before a test touches the data, since the getters and setters
    // work through Prefs. The daily spin number is set to 4 so that the default of the daily video
    // counter can be told apart from a plain 0 or 1.
    void SetUp() override {
        Prefs::SetStore(store.get());
        data.DataLuckyWheel.NumberSpinDaily = 4;
    }
    // GoogleTest runs TearDown before it destroys the fixture, so Prefs lets go of the store while
    // the object still exists. Without this Prefs would keep a dangling pointer between tests.
    void TearDown() override { Prefs::SetStore(nullptr); }

    // The fixture owns the store and Prefs gets only the raw pointer. GoogleTest builds a new
    // fixture for each test, so a test starts with an empty store and a manager that has not yet
    // loaded a level record.
    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    PlayerDataManager data;
};

TEST_F(PlayerDataManagerTest, FreshInstallDefaults) {
    using P = const PlayerDataManager&;
    struct Case {
        const char* what;
        // Getters that return bool convert to 0 or 1 here, and the time texts are measured by
        // their length, so one integer column can hold the expectation for numbers, flags and
        // texts alike.
        std::function<int(P)> get;
        int expected;
    };
    const Case cases[] = {
        {"gold", [](P p) { return p.GetGold(); }, 0},
        {"keys", [](P p) { return p.GetKey(); }, 0},
        {"sound on", [](P p) { return p.GetSoundSetting(); }, 1},
        {"music on", [](P p) { return p.GetMusicSetting(); }, 1},
        {"vibration on", [](P p) { return p.GetVibrationSetting(); }, 1},
        {"background automatic", [](P p) { return p.GetBackground(); }, 8},
        {"food automatic", [](P p) { return p.GetFood(); }, 3},
        {"egg level", [](P p) { return p.GetEggLevel(); }, 1},
        {"free spin", [](P p) { return p.GetFreeSpin(); }, 1},
        {"daily video spins = the wheel's daily number", [](P p) { return p.GetNumberWatchDailyVideo(); }, 4},
        {"lifetime spins", [](P p) { return p.GetNumberWatchVideoSpin(); }, 0},
        {"equipped flag", [](P p) { return p.GetIdEquipSkin(TypeEquipment::FLAG); }, 1},
        {"equipped skin", [](P p) { return p.GetIdEquipSkin(TypeEquipment::SKIN); }, 0},
        {"equipped pet", [](P p) { return p.GetIdEquipSkin(TypeEquipment::CUSTOMIZE); }, 0},
        {"equipped mask", [](P p) { return p.GetIdEquipSkin(TypeEquipment::MASK); }, 0},
        {"videos towards an item", [](P p) { return p.GetNumberWatchVideoSkin(TypeEquipment::SKIN, 9); }, 0},
        {"highest level reached", [](P p) { return p.GetMaxLevelReached(); }, 1},
        {"reward track position", [](P p) { return p.GetCurrentIndexRewardEndGame(); }, 0},
        {"reward track progress", [](P p) { return p.GetProcessReceiveRewardEndGame(); }, 0},
        {"play counter", [](P p) { return p.GetNumberPlay(); }, 0},
        {"quest level", [](P p) { return p.GetQuestLevel(); }, 0},
        {"booster level", [](P p) { return p.GetBoosterLevel(2); }, 0},
        {"start boosters", [](P p) { return p.GetBoosterStartGame(4); }, 0},
        {"egg bank", [](P p) { return p.GetSaveCoin(); }, 0},
        {"level reward claimed", [](P p) { return p.IsClaimLevelReward(3); }, 0},
        {"free spin time", [](P p) { return static_cast<int>(p.GetTimeLoginSpinFreeWheel().size()); }, 0},
        {"video spin time", [](P p) { return static_cast<int>(p.GetTimeLoginSpinVideo().size()); }, 0},
        {"gift time", [](P p) { return static_cast<int>(p.GetTimeLoginOpenGift().size()); }, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.get(data), c.expected) << c.what;
    // This read comes before the check for an empty store on purpose: building the default level
    // record must not write it back either.
    EXPECT_EQ(data.GetDataLevel(), DataLevel{});
    // Reading defaults writes nothing.
    EXPECT_TRUE(store->Keys().empty());
}

// Each row runs one setter on an empty store, then looks at the raw store and at the getter. The
// key texts are written out here rather than built, because renaming a key would orphan the values
// that players have already saved.
TEST_F(PlayerDataManagerTest, EverySetterWritesItsOwnKeyWordForWord) {
    using P = PlayerDataManager&;
    struct Case {
        const char* key;
        std::function<void(P)> set;
        // The raw integer expected in the store. Flags are stored as 0 or 1, so the same number
        // also serves as the getter's expected result.
        int stored;
        std::function<int(P)> get;
    };
    // The stored values differ from the fresh-install defaults, so a getter that ignored the store
    // would fail: the background is set to 2 where the default is 8, and the daily videos to 0
    // where the default is 4. Keys for items join a prefix, the kind's name and the id, so SKIN
    // with 12 gives DataTypeSkinSKIN12.
    const Case cases[] = {
        {"DataTypeSkinSKIN12", [](P p) { p.SetUnlockSkin(TypeEquipment::SKIN, 12); }, 1,
         [](P p) { return p.GetUnlockSkin(TypeEquipment::SKIN, 12); }},
        {"DataTypeSkinMASK5", [](P p) { p.SetUnlockSkin(TypeEquipment::MASK, 5); }, 1,
         [](P p) { return p.GetUnlockSkin(TypeEquipment::MASK, 5); }},
        {"DataTypeSkinCUSTOMIZE3", [](P p) { p.SetUnlockSkin(TypeEquipment::CUSTOMIZE, 3); }, 1,
         [](P p) { return p.GetUnlockSkin(TypeEquipment::CUSTOMIZE, 3); }},
        {"DataEquipSkinMASK", [](P p) { p.SetIdEquipSkin(TypeEquipment::MASK, 4); }, 4,
         [](P p) { return p.GetIdEquipSkin(TypeEquipment::MASK); }},
        {"DataEquipSkinFLAG", [](P p) { p.SetIdEquipSkin(TypeEquipment::FLAG, 17); }, 17,
         [](P p) { return p.GetIdEquipSkin(TypeEquipment::FLAG); }},
        {"DataEquipSkinSKIN", [](P p) { p.SetIdEquipSkin(TypeEquipment::SKIN, 39); }, 39,
         [](P p) { return p.GetIdEquipSkin(TypeEquipment::SKIN); }},
        {"DataNumberWatchVideoMASK5", [](P p) { p.SetNumberWatchVideoSkin(TypeEquipment::MASK, 5, 3); }, 3,
         [](P p) { return p.GetNumberWatchVideoSkin(TypeEquipment::MASK, 5); }},
        {"DataNumberWatchVideoFLAG120", [](P p) { p.SetNumberWatchVideoSkin(TypeEquipment::FLAG, 120, 2); }, 2,
         [](P p) { return p.GetNumberWatchVideoSkin(TypeEquipment::FLAG, 120); }},
        {"GOLD", [](P p) { p.SetGold(-50); }, -50, [](P p) { return p.GetGold(); }},
        {"KEY", [](P p) { p.SetKey(2); }, 2, [](P p) { return p.GetKey(); }},
        {"CurrentRewardEndGame", [](P p) { p.SetCurrentIndexRewardEndGame(7); }, 7,
         [](P p) { return p.GetCurrentIndexRewardEndGame(); }},
        {"ProcessReceiveEndGame", [](P p) { p.SetProcessReceiveRewardEndGame(2); }, 2,
         [](P p) { return p.GetProcessReceiveRewardEndGame(); }},
        {"NumberWatchDailyVideo", [](P p) { p.SetNumberWatchDailyVideo(0); }, 0,
         [](P p) { return p.GetNumberWatchDailyVideo(); }},
        {"FreeSpin", [](P p) { p.SetFreeSpin(false); }, 0, [](P p) { return p.GetFreeSpin(); }},
        {"NumberWatchVideoSpin", [](P p) { p.SetNumberWatchVideoSpin(11); }, 11,
         [](P p) { return p.GetNumberWatchVideoSpin(); }},
        {"SoundSetting", [](P p) { p.SetSoundSetting(false); }, 0, [](P p) { return p.GetSoundSetting(); }},
        {"MusicSetting", [](P p) { p.SetMusicSetting(false); }, 0, [](P p) { return p.GetMusicSetting(); }},
        {"Vibration", [](P p) { p.SetVibrationSettings(false); }, 0, [](P p) { return p.GetVibrationSetting(); }},
        {"NumberPlay", [](P p) { p.SetNumberPlay(-1); }, -1, [](P p) { return p.GetNumberPlay(); }},
        {"QuestLevel", [](P p) { p.SetQuestLevel(6); }, 6, [](P p) { return p.GetQuestLevel(); }},
        {"Background", [](P p) { p.SetBackground(2); }, 2, [](P p) { return p.GetBackground(); }},
        {"Food", [](P p) { p.SetFood(1); }, 1, [](P p) { return p.GetFood(); }},
        {"BoosterLevel3", [](P p) { p.SetBoosterLevel(3, 4); }, 4, [](P p) { return p.GetBoosterLevel(3); }},
        {"BoosterStartgame5", [](P p) { p.SetBoosterStartGame(5, 2); }, 2, [](P p) { return p.GetBoosterStartGame(5); }},
        {"EggLevel", [](P p) { p.SetEggLevel(3); }, 3, [](P p) { return p.GetEggLevel(); }},
        {"SaveCoin", [](P p) { p.SetSaveCoin(120); }, 120, [](P p) { return p.GetSaveCoin(); }},
        {"ClaimReward4", [](P p) { p.ClaimReward(4); }, 1, [](P p) { return p.IsClaimLevelReward(4); }},
        {"DataMaxLevelReached", [](P p) { p.SetMaxLevelReached(6); }, 6, [](P p) { return p.GetMaxLevelReached(); }},
    };
    for (const Case& c : cases) {
        // Without the wipe, keys from earlier rows would remain and the comparison of the whole
        // key list below would fail.
        store->DeleteAll();
        c.set(data);
        // Comparing the complete list catches a misspelled key and also a setter that writes a
        // second key on the side.
        EXPECT_EQ(store->Keys(), std::vector<std::string>{c.key});
        // No row stores -999, so an absent key cannot pass as a match. With a fallback of 0, the
        // rows that store 0 would succeed even if nothing had been written.
        EXPECT_EQ(Prefs::GetInt(c.key, -999), c.stored) << c.key;
        EXPECT_EQ(c.get(data), c.stored) << c.key;
    }

    struct TextCase {
        const char* key;
        std::function<void(P, const std::string&)> set;
        std::function<std::string(P)> get;
    };
    const TextCase texts[] = {
        {"TimeSpinFreeWheel", [](P p, const std::string& t) { p.SetTimeLoginSpinFreeWheel(t); },
         [](P p) { return p.GetTimeLoginSpinFreeWheel(); }},
        {"TimeLoginSpinVideo", [](P p, const std::string& t) { p.SetTimeLoginSpinVideo(t); },
         [](P p) { return p.GetTimeLoginSpinVideo(); }},
        {"TimeLoginOpenGift", [](P p, const std::string& t) { p.SetTimeLoginOpenGift(t); },
         [](P p) { return p.GetTimeLoginOpenGift(); }},
    };
    // The time texts are expected back character for character, both from the store and from the
    // getter, so a setter that reformatted the text would fail.
    for (const TextCase& c : texts) {
        store->DeleteAll();
        c.set(data, "2024-03-05 23:59:00");
        EXPECT_EQ(store->Keys(), std::vector<std::string>{c.key});
        EXPECT_EQ(Prefs::GetString(c.key), "2024-03-05 23:59:00");
        EXPECT_EQ(c.get(data), "2024-03-05 23:59:00");
    }
}

TEST_F(PlayerDataManagerTest, FlagsAreReadAsTheirOwnersStoredThem) {
    // "On" settings mean exactly 1, the free spin any positive value, ownership anything but 0.
    struct Case {
        const char* key;
        int stored;
        std::function<bool(const PlayerDataManager&)> get;
        bool expected;
    };
    // The raw values are picked to separate similar rules. A 2 tells "equal to 1" from "not 0",
    // which is why sound reads false but the free spin true, and a -1 tells "positive" from "not
    // 0", which is why the free spin reads false but the skin counts as owned. A level reward
    // follows the strict rule too: 2 does not count as claimed.
    const Case cases[] = {
        {"SoundSetting", 2, [](const PlayerDataManager& p) { return p.GetSoundSetting(); }, false},
        {"MusicSetting", 2, [](const PlayerDataManager& p) { return p.GetMusicSetting(); }, false},
        {"Vibration", -1, [](const PlayerDataManager& p) { return p.GetVibrationSetting(); }, false},
        {"FreeSpin", 2, [](const PlayerDataManager& p) { return p.GetFreeSpin(); }, true},
        {"FreeSpin", -1, [](const PlayerDataManager& p) { return p.GetFreeSpin(); }, false},
        {"ClaimReward2", 2, [](const PlayerDataManager& p) { return p.IsClaimLevelReward(2); }, false},
        {"DataTypeSkinSKIN3", -1, [](const PlayerDataManager& p) { return p.GetUnlockSkin(TypeEquipment::SKIN, 3); },
         true},
    };
    for (const Case& c : cases) {
        // The value goes in through Prefs because the setters for these flags write only 0 or 1.
        // Rows share the store, and the second FreeSpin row simply overwrites the first.
        Prefs::SetInt(c.key, c.stored);
        EXPECT_EQ(c.get(data), c.expected) << c.key << " = " << c.stored;
    }
}

TEST_F(PlayerDataManagerTest, EveryoneOwnsFlagsZeroAndOneAndItemZeroOfEachKind) {
    // Only the first element names std::pair; it settles the element type, and the remaining
    // braces are converted to it.
    for (auto [type, id] : {std::pair{TypeEquipment::FLAG, 0},
                            {TypeEquipment::FLAG, 1},
                            {TypeEquipment::SKIN, 0},
                            {TypeEquipment::CUSTOMIZE, 0},
                            {TypeEquipment::MASK, 0}})
        EXPECT_TRUE(data.GetUnlockSkin(type, id)) << game::ToString(type) << id;
    // These ids sit directly after the free ones, so they catch a limit that is one too generous,
    // such as giving skins the two free ids that flags have.
    for (auto [type, id] : {std::pair{TypeEquipment::FLAG, 2}, {TypeEquipment::SKIN, 1}, {TypeEquipment::MASK, 1}})
        EXPECT_FALSE(data.GetUnlockSkin(type, id)) << game::ToString(type) << id;
    // Ownership of the starter items is answered by rule and not by saving them on first query.
    EXPECT_TRUE(store->Keys().empty());

    data.SetUnlockSkin(TypeEquipment::FLAG, 2);
    EXPECT_TRUE(data.GetUnlockSkin(TypeEquipment::FLAG, 2));
    EXPECT_FALSE(data.GetUnlockSkin(TypeEquipment::SKIN, 2));  // per kind
}

TEST_F(PlayerDataManagerTest, HighestLevelReachedOnlyGrows) {
    data.SetMaxLevelReached(9);
    // The lower value is dropped: after 9 and then 4 the getter still gives 9.
    data.SetMaxLevelReached(4);
    EXPECT_EQ(data.GetMaxLevelReached(), 9);

    // Storing the level record raises it to the record's number, whatever its kind.
    DataLevel bonus;
    bonus.levelType = LevelType::Bonus;
    bonus.level = 12;
    // Level 12 exceeds the 9 reached so far, so storing this record also moves the highest level
    // to 12. A caller of SetDataLevel therefore changes two saved values, not one.
    data.SetDataLevel(bonus);
    EXPECT_EQ(data.GetMaxLevelReached(), 12);
    EXPECT_EQ(Prefs::GetString("DataLevel"), bonus.ToJson());
}

TEST_F(PlayerDataManagerTest, LevelRecordIsReadOnceAndShared) {
    const DataLevel stored{6, LevelType::NormalLevel, 2, 0, 1, 8, true};
    // The text must be stored before the first GetDataLevel, because that call loads the record
    // and later calls do not look at the store again.
    Prefs::SetString("DataLevel", stored.ToJson());
    DataLevel& record = data.GetDataLevel();
    EXPECT_EQ(record, stored);

    // Later reads give the same object, not the store: the game manager and the store agree.
    Prefs::SetString("DataLevel", DataLevel{}.ToJson());
    // The addresses are compared because equal contents would not prove sharing: a copy would pass
    // a value check, yet edits made through the reference would then be lost.
    EXPECT_EQ(&data.GetDataLevel(), &record);
    EXPECT_EQ(data.GetDataLevel(), stored);

    // The edit acts on the manager's own record at once, but the store still holds the old text
    // until SetDataLevel writes it. The argument there is the very object the manager keeps, so
    // storing has to cope with being handed its own record.
    record.level = 7;
    data.SetDataLevel(record);
    EXPECT_EQ(data.GetDataLevel().level, 7);
    EXPECT_EQ(Prefs::GetString("DataLevel"), record.ToJson());
}

TEST_F(PlayerDataManagerTest, DamagedLevelRecordGivesANewRecordAndOneLogLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The rows fail at different stages: a cut-off object and stray bytes do not parse, an unknown
    // level type and a text in place of a number parse but hold bad values, and an array is valid
    // JSON of the wrong shape.
    const Case cases[] = {
        {"{\"level\":3,\"levelType\":2", "not valid JSON"},
        {"\xff\xfe garbage", "not valid JSON"},
        {R"({"level":3,"levelType":9,"levelCountToBonus":2})", "unknown level type 9"},
        {R"({"level":3,"levelType":2,"displayLevel":"four"})", "\"displayLevel\" is not a 32-bit integer"},
        {"[]", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Prefs::SetString("DataLevel", c.text);
        // A new manager is needed for each row, since one that has already loaded its record would
        // not read the next text.
        PlayerDataManager fresh;
        LogCapture log;
        EXPECT_EQ(fresh.GetDataLevel(), DataLevel{});
        // The second read must come from the kept record. If the damaged text were parsed again, a
        // second log line would appear and the count below would be 2.
        EXPECT_EQ(fresh.GetDataLevel(), DataLevel{});
        // This is an ASSERT because the next checks index the first line, which would be out of
        // range on an empty log.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains("\"DataLevel\"")) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(c.reason)) << log.Lines()[0].text;
    }

    // A value of another kind under the key reads as "not set": a new record, nothing to report.
    store->DeleteAll();
    // An integer under a key that is read as text does not count as damage, unlike the rows above,
    // so the log has to stay empty here.
    Prefs::SetInt("DataLevel", 5);
    PlayerDataManager other;
    LogCapture log;
    EXPECT_EQ(other.GetDataLevel(), DataLevel{});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlayerDataManagerTest, IncompleteLevelRecordKeepsWhatItHasWithAWarning) {
    // Only three fields are present. They are kept as 5, NormalLevel and 9, and the other four
    // come out as -1, -1, 0 and false, so a partial record is a warning and not grounds for
    // starting over.
    Prefs::SetString("DataLevel", R"({"level":5,"levelType":2,"displayLevel":9})");
    LogCapture log;
    const DataLevel& record = data.GetDataLevel();
    EXPECT_EQ(record, (DataLevel{5, LevelType::NormalLevel, -1, -1, 0, 9, false}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("levelCountToBonus"));
}

TEST_F(PlayerDataManagerTest, IconLookupsOutsideTheirListGiveNone) {
    // The lists are filled directly, with distinct ids per list, so a lookup in the wrong list
    // returns a recognisable value. The pet and mask lists stay empty, which makes even id 0 out
    // of range for them.
    auto& t = data.DataTexture;
    t.ListIconSkins = {engine::TextureId{11}, engine::TextureId{12}};
    t.ListIconFlags = {engine::TextureId{21}};
    t.ListIconSprKey = {engine::TextureId{31}};
    EXPECT_EQ(t.GetIconSkin(1), engine::TextureId{12});
    EXPECT_EQ(t.GetIconSkin(2), std::nullopt);  // id equal to the length
    EXPECT_EQ(t.GetIconSkin(-1), std::nullopt);
    // The face lookup reads the flag list: 21 exists only there.
    EXPECT_EQ(t.GetIconFace(0), engine::TextureId{21});
    EXPECT_EQ(t.GetIconPet(0), std::nullopt);
    EXPECT_EQ(t.GetIconMask(0), std::nullopt);
    // The owned-key icon is the first entry of the key list, so a list of one entry can answer
    // true but not false.
    EXPECT_EQ(t.GetIconKey(true), engine::TextureId{31});
    EXPECT_EQ(t.GetIconKey(false), std::nullopt);  // the missing-key icon is not there
}

}  // namespace
