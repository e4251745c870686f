/*
 * Checks which analytics events and user properties reach the SDK's record, and when. The calls
 * stay silent until StartServices has set the services up, and for good if they are unavailable.
 * Set-up itself records user properties, so tests that compare exact event lists clear the record
 * after it. Stored settings matter too: one remembers that the joystick event was sent, another
 * supplies the reported level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/ads_fixture.h"
#include "game/data/data_level.h"
#include "game/services/analytics.h"
#include "game/services/game_service.h"

namespace {

using game::Analytics;

class AnalyticsTest : public ads_test::AdsTest {};

TEST_F(AnalyticsTest, SilentBeforeTheSetUpAndTheJoystickEventComesOncePerInstallation) {
    Analytics::LogTapToPlay();
    Analytics::LogEndGameWin(3);
    Analytics::LogEventByName("Monetize_no_reward");
    Analytics::LogFirstLogJoystick();
    Analytics::SetUserProperty("last_login", "5");
    EXPECT_TRUE(sdk::AnalyticsSdk::Recorded().empty());
    // The silent call must not use up the once-only flag, or the event would be lost for this
    // installation.
    EXPECT_EQ(engine::Prefs::GetInt("first_use_joystik", 0), 0);

    ASSERT_TRUE(StartServices()->ServicesInitialized);
    sdk::AnalyticsSdk::Reset();
    Analytics::LogFirstLogJoystick();
    // The stored flag stops this second call, so the list below holds the event once.
    Analytics::LogFirstLogJoystick();
    Analytics::LogTapToPlay();
    EXPECT_EQ(Events(), (std::vector<std::string>{"first_use_joystik", "tap_to_play"}));
    EXPECT_EQ(engine::Prefs::GetInt("first_use_joystik", 0), 1);
}

TEST_F(AnalyticsTest, LevelEventNamesHaveAtLeastThreeDigits) {
    struct Case {
        int level;
        const char* win;
        const char* lose;
    };
    // Short numbers are padded with zeros and longer ones kept whole: 7 gives 007, 1234 stays
    // 1234.
    for (Case c : {Case{12, "level_win_012", "level_lose_012"}, Case{7, "level_win_007", "level_lose_007"},
                   Case{0, "level_win_000", "level_lose_000"}, Case{1234, "level_win_1234", "level_lose_1234"}}) {
        EXPECT_EQ(Analytics::LevelEventName("level_win_", c.level), c.win);
        EXPECT_EQ(Analytics::LevelEventName("level_lose_", c.level), c.lose);
    }
    ASSERT_TRUE(StartServices()->ServicesInitialized);
    sdk::AnalyticsSdk::Reset();
    Analytics::LogEndGameWin(12);
    Analytics::LogEndGameLose(1234);
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_win_012", "level_lose_1234"}));
}

TEST_F(AnalyticsTest, SetUpReportsTheUserPropertiesAndTheSessionTimeout) {
    game::DataLevel level;
    level.level = 17;
    // Stored before the services start, because set-up reads the level from here.
    engine::Prefs::SetString("DataLevel", level.ToJson());
    ASSERT_TRUE(StartServices()->ServicesInitialized);
    std::vector<std::pair<std::string, std::string>> properties;
    for (const sdk::AnalyticsRecord& r : sdk::AnalyticsSdk::Recorded())
        if (r.kind == "user_property") properties.emplace_back(r.name, std::get<std::string>(r.parameters[0].value));
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[0].first, "last_login");
    const int day = std::stoi(properties[0].second);
    // The value depends on the day of the run, so only its range is checked.
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 366);
    EXPECT_EQ(properties[1], (std::pair<std::string, std::string>{"app_version", "200001"}));
    EXPECT_EQ(properties[2], (std::pair<std::string, std::string>{"current_level", "17"}));
    EXPECT_EQ(sdk::AnalyticsSdk::SessionTimeoutSeconds(), 1800);
}

TEST_F(AnalyticsTest, WithoutTheServicesTheGamePlaysOnDefaultsAndSilently) {
    config.servicesAvailable = false;
    // Hands the changed config over before the services start.
    Apply();
    engine::LogCapture log;
    game::GameService* service = StartServices();
    Run(0.2);
    EXPECT_EQ(service->servicesReady(), game::VerifyServices::Error);
    EXPECT_FALSE(service->ServicesInitialized);
    EXPECT_FALSE(game::TorvexRemoteConfig::isInit);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "dependencies"), 1);
    Analytics::LogTapToPlay();
    EXPECT_TRUE(sdk::AnalyticsSdk::Recorded().empty());
    // With no remote values, the caller's own default of 30 comes back.
    EXPECT_FLOAT_EQ(game::TorvexRemoteConfig::GetFloatConfig("config_time_show_ad_worm", 30), 30);
}

}  // namespace
