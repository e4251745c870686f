// The level record's stored JSON and log text, and how a stored text is read back.
#include <gtest/gtest.h>

#include <string>

#include "game/data/data_level.h"

using game::DataLevel;
using game::LevelType;

namespace {

TEST(DataLevel, StoredJsonAndTextHaveTheFieldsInOrder) {
    DataLevel fresh;
    // The whole text is compared, so a renamed or reordered key fails here. JSON stores the level
    // type as a number (Tutorial is 1), while the log text uses its name and writes False with a
    // capital.
    EXPECT_EQ(fresh.ToJson(), R"({"level":1,"levelType":1,"levelCountToBonus":-1,"bonusStepInterstitialIndex":-1,)"
                              R"("bonusLevelIndex":0,"displayLevel":1,"isKeyCollected":false})");
    EXPECT_EQ(fresh.ToString(),
              "level: 1, levelType: Tutorial, levelCountToBonus: -1, bonusStepInterstitialIndex: -1, "
              "bonusLevelIndex: 0, displayLevel: 1, isKeyCollected: False");

    // The values differ from the defaults in every field, so a field that is not written from the
    // record would show.
    DataLevel bonus{2, LevelType::Bonus, 0, 3, 2, 17, true};
    EXPECT_EQ(bonus.ToJson(), R"({"level":2,"levelType":0,"levelCountToBonus":0,"bonusStepInterstitialIndex":3,)"
                              R"("bonusLevelIndex":2,"displayLevel":17,"isKeyCollected":true})");
    EXPECT_EQ(bonus.ToString(),
              "level: 2, levelType: Bonus, levelCountToBonus: 0, bonusStepInterstitialIndex: 3, "
              "bonusLevelIndex: 2, displayLevel: 17, isKeyCollected: True");
    // The comma after the name makes sure the full name is matched and not just its beginning.
    EXPECT_NE((DataLevel{3, LevelType::NormalLevel}).ToString().find("levelType: NormalLevel,"), std::string::npos);
}

TEST(DataLevel, ReadsBackWhatItWrites) {
    // The last record holds both ends of the 32-bit range. The minimum is written as a subtraction
    // because 2147483648 does not fit an int. Its level of -1 is accepted for a NormalLevel,
    // whereas Tutorial and Bonus need at least 1.
    const DataLevel records[] = {
        DataLevel{},
        DataLevel{7, LevelType::NormalLevel, 4, 0, 1, 9, true},
        DataLevel{-1, LevelType::NormalLevel, -2147483647 - 1, 2147483647, 0, 2147483647, false},
    };
    for (const DataLevel& r : records) {
        // The starting text shows that a successful read clears the problem and does not merely
        // leave it alone.
        std::string problem = "unset";
        const auto back = DataLevel::FromJson(r.ToJson(), &problem);
        ASSERT_TRUE(back) << r.ToJson();
        EXPECT_EQ(*back, r);
        EXPECT_EQ(problem, "");
    }
    // Key order, spacing and unknown keys do not matter when reading.
    const auto loose = DataLevel::FromJson(
        R"( { "isKeyCollected" : true, "extra": [1], "displayLevel": 4, "bonusLevelIndex": 1,
              "bonusStepInterstitialIndex": 0, "levelCountToBonus": 3, "levelType": 2, "level": 5 } )");
    ASSERT_TRUE(loose);
    EXPECT_EQ(*loose, (DataLevel{5, LevelType::NormalLevel, 3, 0, 1, 4, true}));
}

TEST(DataLevel, MissingKeysKeepTheirDefaultsAndAreNamed) {
    std::string problem;
    // A record and a problem can come together: absent keys are named but do not refuse the text.
    // Callers must judge success by the returned optional, not by an empty problem.
    const auto partial = DataLevel::FromJson(R"({"level":4,"levelType":2})", &problem);
    ASSERT_TRUE(partial);
    EXPECT_EQ(*partial, (DataLevel{4, LevelType::NormalLevel}));
    EXPECT_EQ(problem,
              "missing levelCountToBonus, bonusStepInterstitialIndex, bonusLevelIndex, displayLevel, isKeyCollected");
}

TEST(DataLevel, DamagedTextsGiveNoRecord) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Several texts lack keys as well, yet the expected problem names only the damage, so a
    // refusal takes the place of the list of missing keys. 4294967296 is 2 to the power of 32: cut
    // to 32 bits it would pass as 0, so the range has to be checked before the value is narrowed.
    const Case cases[] = {
        {"{\"level\":1,", "not valid JSON"},
        {"not json at all", "not valid JSON"},
        {"[1,1,-1,-1,0,1,false]", "not a JSON object"},
        {"42", "not a JSON object"},
        {R"({"level":1,"levelType":3})", "unknown level type 3"},
        {R"({"level":1,"levelType":-1})", "unknown level type -1"},
        {R"({"level":"1","levelType":1})", "\"level\" is not a 32-bit integer"},
        {R"({"level":1.5,"levelType":2})", "\"level\" is not a 32-bit integer"},
        {R"({"level":4294967296,"levelType":2})", "\"level\" is not a 32-bit integer"},
        {R"({"level":1,"levelType":"Tutorial"})", "\"levelType\" is not a 32-bit integer"},
        {R"({"level":1,"levelType":1,"isKeyCollected":1})", "\"isKeyCollected\" is not a boolean"},
        {R"({"level":0,"levelType":1})", "Tutorial number 0 is below 1"},
        {R"({"level":-4,"levelType":0})", "Bonus number -4 is below 1"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(DataLevel::FromJson(c.text, &problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

}  // namespace
