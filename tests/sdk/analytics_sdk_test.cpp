#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "sdk/analytics_sdk.h"
#include "sdk/sdk_fixture.h"

namespace {

class AnalyticsSdkTest : public sdk_test::ServicesTest {};

TEST_F(AnalyticsSdkTest, EventsGoToTheLocalLogAndPrintReadably) {
    sdk::AnalyticsSdk::LogEvent("tap_to_play");
    sdk::AnalyticsSdk::LogEvent("event_watch_video", "watch_video", "video_reward_revive");
    sdk::AnalyticsSdk::LogEvent("ad_impression_torvex", {{"currency", std::string("USD")}, {"value", 0.25}});
    sdk::AnalyticsSdk::SetUserProperty("app_version", "200001");
    sdk::Attribution::SendEvent("event_video_reward_clicked", {{"clicked_video", "clicked_video"}});
    {
        engine::LogCapture log;
        sdk::AnalyticsSdk::LogEvent("bad name!");
        sdk::AnalyticsSdk::LogEvent("x", "bad-param", "v");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not valid"), 2);
    }
    EXPECT_EQ(sdk::AnalyticsSdk::RecordedEventNames(),
              (std::vector<std::string>{"tap_to_play", "event_watch_video", "ad_impression_torvex"}));

    const auto path = sdk::AnalyticsSdk::LogPath();
    ASSERT_TRUE(path.has_value());
    {
        std::ofstream(*path, std::ios::app) << "{ damaged line\n";
    }
    std::ostringstream out;
    engine::LogCapture log;
    EXPECT_EQ(sdk::PrintAnalyticsLog(out), 5);
    const std::string text = out.str();
    EXPECT_NE(text.find("analytics event event_watch_video watch_video=video_reward_revive"), std::string::npos) << text;
    EXPECT_NE(text.find("analytics user_property app_version value=200001"), std::string::npos) << text;
    EXPECT_NE(text.find("attribution event event_video_reward_clicked clicked_video=clicked_video"), std::string::npos);
    EXPECT_NE(text.find("value=0.25"), std::string::npos);
    EXPECT_NE(text.find("1 damaged line(s) skipped"), std::string::npos);
}

TEST_F(AnalyticsSdkTest, CollectionOffRecordsNothing) {
    sdk::AnalyticsSdk::SetAnalyticsCollectionEnabled(false);
    sdk::AnalyticsSdk::LogEvent("tap_to_play");
    sdk::AnalyticsSdk::SetUserProperty("last_login", "3");
    EXPECT_TRUE(sdk::AnalyticsSdk::Recorded().empty());
    std::ostringstream out;
    EXPECT_EQ(sdk::PrintAnalyticsLog(out), 0);
}

TEST_F(AnalyticsSdkTest, ALongSessionKeepsOnlyItsNewestRecordsInMemory) {
    const std::size_t total = sdk::AnalyticsSdk::kMaxRecorded + 700;
    for (std::size_t i = 0; i < total; ++i)
        sdk::AnalyticsSdk::LogEvent("level_progress", "step", static_cast<std::int64_t>(i));
    const auto& recorded = sdk::AnalyticsSdk::Recorded();
    ASSERT_FALSE(recorded.empty());
    EXPECT_LE(recorded.size(), sdk::AnalyticsSdk::kMaxRecorded);
    EXPECT_GE(recorded.size(), sdk::AnalyticsSdk::kMaxRecorded / 2);
    // In order, ending with the newest.
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        ASSERT_EQ(recorded[i].parameters.size(), 1u);
        const auto* step = std::get_if<std::int64_t>(&recorded[i].parameters[0].value);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(*step, static_cast<std::int64_t>(total - recorded.size() + i));
    }
}

TEST_F(AnalyticsSdkTest, DeviceIdIsKeptPerInstallationAndErrorsReachTheCrashLog) {
    const std::string id = sdk::Attribution::GetDeviceId();
    EXPECT_EQ(id.size(), 36u);
    sdk::Attribution::Reset();  // a new run reads it back from the data folder
    EXPECT_EQ(sdk::Attribution::GetDeviceId(), id);

    sdk::CrashReporter::RecordError("InitializeServices failed:\nboom");
    const auto path = sdk::CrashReporter::LogPath();
    ASSERT_TRUE(path.has_value());
    std::ifstream in(*path);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("InitializeServices failed: boom"), std::string::npos);  // one report, one line
    EXPECT_FALSE(std::getline(in, line));
}

}  // namespace
