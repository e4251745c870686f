/*
 * Tests how the game reads its remote settings: when values replace the defaults, which texts
 * count as numbers or switches, and what a bad source or cache leaves behind. Source writes a JSON
 * file and points the services' config at it, and StartServices then runs the set-up and the
 * fetch, followed here through log lines and flags. TorvexRemoteConfig keeps static state, so
 * cases that start over within one test have to reset it. The Cached reads are a separate path,
 * fed by the CONFIG_CACHED preference and by OnLoadConfig.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/log.h"
#include "game/ads/ads_fixture.h"
#include "game/services/game_service.h"
#include "game/services/torvex_remote_config.h"
#include "sdk/remote_config.h"

namespace {

using game::TorvexRemoteConfig;

class RemoteConfigTest : public ads_test::AdsTest {
protected:
    void Source(const std::string& text) {
        const auto file = temp_.Path() / "designers.json";
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the config names the file. Truncating lets a later call replace an
        // earlier source.
        std::ofstream(file, std::ios::trunc) << text;
        config.remoteSource = file.string();
        Apply();
    }
};

TEST_F(RemoteConfigTest, ReadsGiveTheDefaultUntilTheSetUpCompletes) {
    Source(R"({"config_time_show_ad_worm": "45", "config_show_inter_ads": "false", "config_show_rate_game": "12",
              "min_value_revenue": "abc", "config_max_day_send_revenue": "3.5", "next_reward_end_game_user_lose_it": "perhaps"})");
    // The service already holds values (fetched and activated by an earlier run) ...
    sdk::RemoteConfigService& service = sdk::RemoteConfigService::Get();
    service.FetchAsync(std::chrono::seconds(0), {});
    // Gives the fetch time to finish before its values are activated.
    Run(0.2);
    service.ActivateAsync({});
    Run(0.05);
    // Proves the value is really there, so the defaults read below come from the missing set-up
    // and not from an empty service.
    ASSERT_EQ(service.GetValue("config_time_show_ad_worm").stringValue, "45");
    // ... but before the set-up the game reads its defaults.
    EXPECT_FLOAT_EQ(TorvexRemoteConfig::GetFloatConfig("config_time_show_ad_worm", 30), 30);
    EXPECT_TRUE(TorvexRemoteConfig::GetBoolConfig("config_show_inter_ads", true));

    engine::LogCapture log;
    game::GameService* gameService = StartServices();
    ASSERT_TRUE(gameService->ServicesInitialized);
    Run(0.2);  // the set-up's completion may come after the (cached) fetch's
    ASSERT_TRUE(TorvexRemoteConfig::InitSuccess);
    EXPECT_TRUE(log.Contains("RemoteConfig configured and ready!"));
    EXPECT_TRUE(log.Contains("Fetching data..."));
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time "));

    EXPECT_FLOAT_EQ(TorvexRemoteConfig::GetFloatConfig("config_time_show_ad_worm", 30), 45);
    EXPECT_FALSE(TorvexRemoteConfig::GetBoolConfig("config_show_inter_ads", true));
    EXPECT_EQ(TorvexRemoteConfig::GetIntConfig("config_show_rate_game", 1000), 12);
    EXPECT_EQ(TorvexRemoteConfig::GetStringConfig("config_show_rate_game", "x"), "12");
    // Values that are not numbers or switches give the default.
    EXPECT_FLOAT_EQ(TorvexRemoteConfig::GetFloatConfig("min_value_revenue", 1.0f), 1.0f);
    // The text 3.5 is not a whole number, so the default 1 comes back and not a rounded 3.
    EXPECT_EQ(TorvexRemoteConfig::GetIntConfig("config_max_day_send_revenue", 1), 1);
    EXPECT_TRUE(TorvexRemoteConfig::GetBoolConfig("next_reward_end_game_user_lose_it", true));
    // An absent key gives the default too.
    EXPECT_EQ(TorvexRemoteConfig::GetIntConfig("absent", 5), 5);
}

TEST_F(RemoteConfigTest, ASecondSetUpDoesNothing) {
    engine::LogCapture log;
    TorvexRemoteConfig::RemoteConfigInit();
    // No time runs between the two calls, so the second comes while the first is still under way.
    // One completion line must result.
    TorvexRemoteConfig::RemoteConfigInit();
    Run(0.3);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "RemoteConfig configured and ready!"), 1);
}

TEST_F(RemoteConfigTest, AHostileSourceLeavesTheDefaults) {
    struct Case {
        std::string text;
    };
    // The first text breaks off after the colon. The second is 409,600 opening braces, which tries
    // the parser with extreme nesting.
    for (const Case& c : {Case{"{\"config_time_show_ad_worm\": "}, Case{std::string(400 * 1024, '{')}}) {
        TorvexRemoteConfig::Reset();
        Source(c.text);
        engine::LogCapture log;
        game::GameService* service = StartServices();
        // The flag tells that loading has ended, not that values arrived: it is true after a
        // failed fetch too.
        EXPECT_TRUE(service->IsLoadRemoteConfigSucces);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "remote config: fetch failed"), 1);
        EXPECT_TRUE(log.Contains("Fetch encountered an error."));
        EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
        EXPECT_FLOAT_EQ(TorvexRemoteConfig::GetFloatConfig("config_time_show_ad_worm", 30), 30);
        // The next round starts a service of its own, so this one is destroyed and given a moment
        // to go.
        world_->Destroy(service->gameObject());
        Run(0.05);
    }
    // A plain http address is never asked.
    TorvexRemoteConfig::Reset();
    config.remoteSource = "http://127.0.0.1:9/config.json";
    Apply();
    engine::LogCapture log;
    StartServices();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "only https"), 1);
    EXPECT_FLOAT_EQ(TorvexRemoteConfig::GetFloatConfig("config_time_show_ad_worm", 30), 30);
}

TEST_F(RemoteConfigTest, LocalCachedSource) {
    engine::Prefs::SetString("CONFIG_CACHED", R"({"flag_text": "true", "flag_one": "1", "flag_zero": "0",
                                                  "count": "7", "ratio": "0.5", "bad": "x1"})");
    TorvexRemoteConfig::RemoteConfigInit();
    // The cached reader does not take the word "true" as a switch. Asked with either default it
    // hands that default back, whereas 1 and 0 below win over the opposite default.
    EXPECT_FALSE(TorvexRemoteConfig::CachedBoolConfig("flag_text", false));
    EXPECT_TRUE(TorvexRemoteConfig::CachedBoolConfig("flag_text", true));
    EXPECT_TRUE(TorvexRemoteConfig::CachedBoolConfig("flag_one", false));
    EXPECT_FALSE(TorvexRemoteConfig::CachedBoolConfig("flag_zero", true));
    EXPECT_EQ(TorvexRemoteConfig::CachedIntConfig("count", 0), 7);
    EXPECT_EQ(TorvexRemoteConfig::CachedIntConfig("bad", 3), 3);
    EXPECT_FLOAT_EQ(TorvexRemoteConfig::CachedFloatConfig("ratio", 0), 0.5f);
    EXPECT_EQ(TorvexRemoteConfig::CachedStringConfig("absent", "d"), "d");

    // A damaged cache is reported and the values stay as they were.
    TorvexRemoteConfig::isInit = false;
    engine::Prefs::SetString("CONFIG_CACHED", "{ nope");
    engine::LogCapture log;
    // With isInit cleared, this call reads the cache again. The count of 7 from the first load has
    // to survive the failed parse.
    TorvexRemoteConfig::RemoteConfigInit();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "CONFIG_CACHED"), 1);
    EXPECT_EQ(TorvexRemoteConfig::CachedIntConfig("count", 0), 7);

    const std::map<std::string, std::string> fresh{{"count", "9"}};
    TorvexRemoteConfig::OnLoadConfig(nullptr);
    EXPECT_EQ(TorvexRemoteConfig::CachedIntConfig("count", 0), 7);
    TorvexRemoteConfig::OnLoadConfig(&fresh);
    EXPECT_TRUE(log.Contains("JsonUtilityOnLoadConfig{\"count\":\"9\"}"));
    EXPECT_EQ(TorvexRemoteConfig::CachedIntConfig("count", 0), 9);
}

TEST(RemoteNumberTest, OnlyWholeNumbersInTheFixedFormRead) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // Spaces around the number and a leading plus are accepted. A decimal comma, trailing letters,
    // empty text, nan and inf are refused, and so is 1e40, which lies beyond the largest float of
    // about 3.4e38.
    for (Case c : {Case{"30", true, 30}, Case{" 1.5 ", true, 1.5f}, Case{"+2", true, 2}, Case{"-0.25", true, -0.25f},
                   Case{"1,5", false, 0}, Case{"abc", false, 0}, Case{"1.5x", false, 0}, Case{"", false, 0},
                   Case{"nan", false, 0}, Case{"inf", false, 0}, Case{"1e40", false, 0}}) {
        float v = 0;
        EXPECT_EQ(TorvexRemoteConfig::TryParseFloat(c.text, v), c.ok) << c.text;
        // A refused text promises nothing about v, so the value is compared for accepted ones.
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.value) << c.text;
        }
    }
    int i = 0;
    EXPECT_TRUE(TorvexRemoteConfig::TryParseInt("1000", i));
    EXPECT_EQ(i, 1000);
    EXPECT_FALSE(TorvexRemoteConfig::TryParseInt("1.0", i));
    // Eleven nines exceed the 32-bit maximum of 2147483647.
    EXPECT_FALSE(TorvexRemoteConfig::TryParseInt("99999999999", i));
}

}  // namespace
