/*
 * Sends events, user properties and error reports through the SDK calls and checks the two places
 * they end up: the records in memory and the lines of a local log file. Analytics and attribution
 * write to the same file, while the list of recorded event names holds analytics events alone. The
 * later tests compare the log byte for byte with the JSON library's output and follow the file
 * through a folder switch and a removal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "platform/files/data_folder.h"
#include "platform/files/test_temp_folder.h"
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
        // A bad event name or parameter name costs a warning and the whole event: neither call
        // shows up in the names or the line count below.
        engine::LogCapture log;
        sdk::AnalyticsSdk::LogEvent("bad name!");
        sdk::AnalyticsSdk::LogEvent("x", "bad-param", "v");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not valid"), 2);
    }
    // The user property and the attribution event are absent here, although both are in the file.
    EXPECT_EQ(sdk::AnalyticsSdk::RecordedEventNames(),
              (std::vector<std::string>{"tap_to_play", "event_watch_video", "ad_impression_torvex"}));

    // A broken line is added by hand next, to show that the printer skips it and goes on.
    const auto path = sdk::AnalyticsSdk::LogPath();
    ASSERT_TRUE(path.has_value());
    { std::ofstream(*path, std::ios::app) << "{ damaged line\n"; }
    std::ostringstream out;
    engine::LogCapture log;
    // Three events, one user property and one attribution event make 5; the damaged line is
    // reported but not counted.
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
    // The file must stay empty as well as the memory, so the switch has to act before either is
    // written.
    EXPECT_EQ(sdk::PrintAnalyticsLog(out), 0);
}

TEST_F(AnalyticsSdkTest, ALongSessionKeepsOnlyItsNewestRecordsInMemory) {
    // 700 above the limit, so old records have to be dropped along the way.
    const std::size_t total = sdk::AnalyticsSdk::kMaxRecorded + 700;
    for (std::size_t i = 0; i < total; ++i)
        sdk::AnalyticsSdk::LogEvent("level_progress", "step", static_cast<std::int64_t>(i));
    const auto& recorded = sdk::AnalyticsSdk::Recorded();
    ASSERT_FALSE(recorded.empty());
    EXPECT_LE(recorded.size(), sdk::AnalyticsSdk::kMaxRecorded);
    // A range and not an exact size: old records may go in batches, as long as at least half the
    // limit is left.
    EXPECT_GE(recorded.size(), sdk::AnalyticsSdk::kMaxRecorded / 2);
    // In order, ending with the newest.
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        ASSERT_EQ(recorded[i].parameters.size(), 1u);
        const auto* step = std::get_if<std::int64_t>(&recorded[i].parameters[0].value);
        ASSERT_NE(step, nullptr);
        // The kept records are the unbroken tail of the session. If 1700 events were sent and 800
        // kept, index 0 would hold step 900 and index 799 step 1699.
        EXPECT_EQ(*step, static_cast<std::int64_t>(total - recorded.size() + i));
    }
}

TEST_F(AnalyticsSdkTest, DeviceIdIsKeptPerInstallationAndErrorsReachTheCrashLog) {
    const std::string id = sdk::Attribution::GetDeviceId();
    EXPECT_EQ(id.size(), 36u);
    // Forgets the id held in memory; without this the second call would prove nothing about the
    // stored one.
    sdk::Attribution::Reset();  // a new run reads it back from the data folder
    EXPECT_EQ(sdk::Attribution::GetDeviceId(), id);

    // The line break in the message must come back as a space, or one report would spread over two
    // lines.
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

namespace {

// Gives the last line that is not empty, or an empty string if the file cannot be read. Binary
// mode keeps the bytes as they were written.
std::string LastLine(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

// Keeps empty lines too, so a stray blank line shows up in a count; the line break at the end of
// the file adds no entry.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// The log's lines are written by hand; they must read byte for byte as nlohmann::json::dump
// wrote the same record (sorted keys, the last of a repeated parameter, escapes, numbers,
// invalid UTF-8 replaced), and the in-memory record must keep what was given, in order.
TEST_F(AnalyticsSdkTest, LogLinesAreExactlyWhatTheJsonLibraryWrites) {
    using Value = std::variant<std::string, std::int64_t, double>;
    // One entry holds the parameters of one event. In the list with "alpha" twice, the line must
    // read alpha 3.5, mid, zeta 1: sorted, with the later value kept. NaN and infinity have no
    // JSON form, and the library writes null for them.
    const std::vector<std::vector<sdk::Parameter>> cases = {
        {},
        {{"quote", std::string("say \"hi\"")}, {"slash", std::string("a\\b/c")}},
        {{"control", std::string("tab\there\nnew\r\b\f\x01\x1f\x7f end")}},
        {{"utf8", std::string("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x90\x8d")}},
        {{"broken", std::string("a\xff\xfe b \xc3 c \xe6\x97")}},
        {{"zeta", std::int64_t{1}}, {"alpha", std::int64_t{2}}, {"mid", std::string("m")}, {"alpha", 3.5}},
        {{"big", std::int64_t{INT64_MAX}}, {"small", std::int64_t{INT64_MIN}}, {"neg", std::int64_t{-7}}},
        {{"a", 0.1}, {"b", 1e-7}, {"c", 1e21}, {"d", -0.0}, {"e", 5.0}, {"f", 123456.789}, {"g", 1.0 / 3}},
        {{"nan", std::nan("")}, {"inf", HUGE_VAL}},
        {{"empty", std::string()}, {"long", std::string(3000, 'x')}},
    };
    const auto path = sdk::AnalyticsSdk::LogPath();
    ASSERT_TRUE(path.has_value());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        sdk::AnalyticsSdk::LogEvent("awkward_event", cases[i]);
        const std::string line = LastLine(*path);
        // With exceptions off, a malformed line gives a discarded value, so the check below fails
        // and prints the line.
        const nlohmann::json written = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(written.is_object()) << line;
        nlohmann::json expected;
        // The time cannot be known beforehand, so it is taken from the line itself; its value is
        // not tested here.
        expected["time"] = written["time"];
        expected["service"] = "analytics";
        expected["kind"] = "event";
        expected["name"] = "awkward_event";
        // An event without parameters has no "params" key at all, not an empty object.
        if (!cases[i].empty()) {
            nlohmann::json params = nlohmann::json::object();
            // Assigning by name lets a later parameter overwrite an earlier one: "alpha" is 2
            // first, then 3.5.
            for (const sdk::Parameter& p : cases[i])
                params[p.name] = std::visit([](const auto& v) { return nlohmann::json(v); }, p.value);
            expected["params"] = params;
        }
        // The replace handler turns invalid bytes such as \xff into the Unicode replacement
        // character; the default handler would throw. The -1 keeps the output on one line.
        EXPECT_EQ(line, expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));

        const sdk::AnalyticsRecord& record = sdk::AnalyticsSdk::Recorded().back();
        EXPECT_EQ(record.name, "awkward_event");
        // Memory keeps repeats: the "alpha" event has four parameters here but three in its line.
        ASSERT_EQ(record.parameters.size(), cases[i].size());
        for (std::size_t k = 0; k < cases[i].size(); ++k) {
            EXPECT_EQ(record.parameters[k].name, cases[i][k].name);
            const Value& want = cases[i][k].value;
            const Value& got = record.parameters[k].value;
            // The type must match as well, so 5.0 may not turn into the integer 5; it also makes
            // the std::get below valid.
            ASSERT_EQ(got.index(), want.index());
            if (const double* d = std::get_if<double>(&want); d && std::isnan(*d))
                EXPECT_TRUE(std::isnan(std::get<double>(got)));
            else
                EXPECT_EQ(got, want);
        }
    }
    // One line per event. A line break inside a value that was not escaped would raise the count.
    EXPECT_EQ(Lines(*path).size(), cases.size());
}

// The log stays open between events; it must follow the data folder when tests (or --data-dir)
// switch it, and start a new file when the old one was removed meanwhile.
TEST_F(AnalyticsSdkTest, TheKeptLogFollowsTheDataFolderAndARemovedFile) {
    const auto first = sdk::AnalyticsSdk::LogPath();
    ASSERT_TRUE(first.has_value());
    sdk::AnalyticsSdk::LogEvent("in_first", "n", std::int64_t{1});
    // Declared outside the block because its log is still read after the data folder has switched
    // back.
    platform::testing::TempFolder other;
    std::optional<std::filesystem::path> second;
    {
        platform::ScopedDataFolder moved(other.Path());
        second = sdk::AnalyticsSdk::LogPath();
        ASSERT_TRUE(second.has_value());
        ASSERT_NE(*first, *second);
        sdk::AnalyticsSdk::LogEvent("in_second");
        // On POSIX systems an open file goes on taking writes after its name is removed, so a log
        // that was merely kept open would lose the next event unseen.
        std::filesystem::remove(*second);
        sdk::AnalyticsSdk::LogEvent("after_removal");
    }
    // Sent through attribution after the switch back, so it tests both the return to the first
    // folder and the shared file.
    sdk::Attribution::SendEvent("back_in_first", "k", "v");

    const auto names = [](const std::filesystem::path& path) {
        std::vector<std::string> found;
        // Parsing throws on a broken line, which fails the test instead of hiding the line.
        for (const std::string& line : Lines(path)) found.push_back(nlohmann::json::parse(line)["name"]);
        return found;
    };
    EXPECT_EQ(names(*first), (std::vector<std::string>{"in_first", "back_in_first"}));
    EXPECT_EQ(names(*second), (std::vector<std::string>{"after_removal"}));
    // "in_second" was lost with its file but stays in memory, which does not depend on the log or
    // its folder.
    EXPECT_EQ(sdk::AnalyticsSdk::RecordedEventNames(),
              (std::vector<std::string>{"in_first", "in_second", "after_removal"}));
}
