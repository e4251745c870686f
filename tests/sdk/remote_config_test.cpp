/*
 * Each test points the service at a source (a file in the temp folder, a device, a plain http
 * address or a local https server), fetches through FetchAndActivate and checks which values are
 * active afterwards. Changes to config count only after Apply. The fetch's answer arrives while
 * the fixture's world runs frames, so the helper keeps stepping it. Several tests go on to check
 * what outlives a failed fetch, a Reset or a damaged cache file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "sdk/local_https_server.h"
#include "sdk/remote_config.h"
#include "sdk/runtime.h"
#include "sdk/sdk_fixture.h"

namespace {

using namespace std::chrono_literals;

class RemoteServiceTest : public sdk_test::ServicesTest {
protected:
    sdk::RemoteConfigService& remote = sdk::RemoteConfigService::Get();

    // Fetches, activates and returns the fetch's outcome.
    sdk::TaskOutcome FetchAndActivate(std::chrono::seconds expiry = 0s, double wait = 0.5) {
        std::optional<sdk::TaskOutcome> outcome;
        remote.FetchAsync(expiry, [&](sdk::TaskOutcome o) { outcome = o; });
        // One frame of 0.05 s a turn, so at most 400 turns make 20 simulated seconds. The 5 ms
        // sleep gives work on other threads real time to finish; wait only switches that sleep on
        // or off, its size does not matter.
        for (int i = 0; i < 400 && !outcome; ++i) {
            Run(0.05);
            if (!outcome && wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(outcome.has_value());
        // Only a completed fetch is activated, so when a test sees old values after a fault, the
        // fetch itself left them alone.
        if (outcome == sdk::TaskOutcome::Completed) {
            remote.ActivateAsync({});
            Run(0.05);
        }
        // Canceled stands for no answer at all; the expectation above has already failed by then.
        return outcome.value_or(sdk::TaskOutcome::Canceled);
    }

    void WriteSource(const std::string& text) {
        const auto file = temp_.Path() / "remote.json";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Apply hands over the path.
        std::ofstream(file, std::ios::trunc) << text;
        config.remoteSource = file.string();
        Apply();
    }
};

TEST_F(RemoteServiceTest, ValuesFromTheDesignersFileBecomeActiveAndSurviveARestart) {
    // Text, boolean and numbers all come back as text: 2.5 as "2.5" and 7 as "7". The nested
    // object has no such form, and its key is left out.
    WriteSource(R"({"config_time_show_ad_worm": "45", "config_show_inter_ads": false, "min_value_revenue": 2.5,
                   "config_show_rate_game": 7, "nested": {"a": 1}})");
    EXPECT_FALSE(remote.HasKey("config_time_show_ad_worm"));
    ASSERT_EQ(FetchAndActivate(), sdk::TaskOutcome::Completed);
    EXPECT_EQ(remote.Info().lastFetchStatus, sdk::LastFetchStatus::Success);
    EXPECT_EQ(remote.GetValue("config_time_show_ad_worm").stringValue, "45");
    EXPECT_EQ(remote.GetValue("config_show_inter_ads").BooleanValue(), false);
    EXPECT_EQ(remote.GetValue("min_value_revenue").stringValue, "2.5");
    EXPECT_EQ(remote.GetValue("config_show_rate_game").stringValue, "7");
    EXPECT_FALSE(remote.HasKey("nested"));

    // A new run of the phone: the active values come back from the cache in the data folder.
    remote.Reset();
    // No defaults are given and no fetch follows the Reset, so "45" can only come from what was
    // stored.
    remote.SetDefaultsAsync({}, {});
    EXPECT_EQ(remote.GetValue("config_time_show_ad_worm").stringValue, "45");
}

TEST_F(RemoteServiceTest, BadSourcesFailTheFetchWithOneLineAndKeepTheActiveValues) {
    // Six fetches are made here; the high limit keeps throttling from being the reason one of them
    // fails.
    config.fetchThrottlePerHour = 100;
    WriteSource(R"({"config_time_show_ad_worm": "45"})");
    ASSERT_EQ(FetchAndActivate(), sdk::TaskOutcome::Completed);

    struct Case {
        std::string text;
    };
    // Broken JSON, then valid JSON that is not an object, then a well-formed object with a value
    // of 300 * 1024 = 307,200 characters, which leaves its size as the reason to refuse it.
    for (const Case& c : {Case{"{ not json"}, Case{"[1, 2, 3]"}, Case{"\"just text\""},
                          Case{"{\"k\":\"" + std::string(300 * 1024, 'x') + "\"}"}}) {
        WriteSource(c.text);
        engine::LogCapture log;
        EXPECT_EQ(FetchAndActivate(), sdk::TaskOutcome::Faulted);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "remote config: fetch failed"), 1);
        EXPECT_EQ(remote.Info().lastFetchStatus, sdk::LastFetchStatus::Failure);
        EXPECT_EQ(remote.GetValue("config_time_show_ad_worm").stringValue, "45");
    }

    // The warning has to name the scheme, so a mere failure to connect would not satisfy the test.
    config.remoteSource = "http://127.0.0.1:9/values";
    Apply();
    engine::LogCapture log;
    EXPECT_EQ(FetchAndActivate(), sdk::TaskOutcome::Faulted);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "only https"), 1);
}

TEST_F(RemoteServiceTest, CacheExpiryAndThrottling) {
    // With a limit of 2, the first call and the first 0s call use up the hour's fetches. The 3h
    // call between them is answered from the cache and costs nothing, so the fourth call is the
    // one refused.
    config.fetchThrottlePerHour = 2;
    WriteSource(R"({"a": "1"})");
    ASSERT_EQ(FetchAndActivate(3h), sdk::TaskOutcome::Completed);
    // Within the expiry the cached values answer: the file is not read again and no fetch counts.
    WriteSource(R"({"a": "2"})");
    ASSERT_EQ(FetchAndActivate(3h), sdk::TaskOutcome::Completed);
    EXPECT_EQ(remote.GetValue("a").stringValue, "1");
    ASSERT_EQ(FetchAndActivate(0s), sdk::TaskOutcome::Completed);
    EXPECT_EQ(remote.GetValue("a").stringValue, "2");
    // The third real fetch within the hour is throttled.
    EXPECT_EQ(FetchAndActivate(0s), sdk::TaskOutcome::Faulted);
    EXPECT_EQ(remote.Info().lastFetchFailureReason, sdk::FetchFailureReason::Throttled);
    EXPECT_GT(remote.Info().throttledEndTime, std::chrono::system_clock::now());
}

TEST_F(RemoteServiceTest, NoNetworkFailsTheFetch) {
    WriteSource(R"({"a": "1"})");
    // The source is a readable local file, so the fetch fails on reachability alone, even though
    // reading it needs no network.
    sdk::Network::SetReachable(false);
    EXPECT_EQ(FetchAndActivate(), sdk::TaskOutcome::Faulted);
    EXPECT_FALSE(remote.HasKey("a"));
}

TEST_F(RemoteServiceTest, ValuesFromAnHttpsServerAndItsFailures) {
    sdk_test::LocalHttpsServer server;
    if (!server.ok()) GTEST_SKIP() << "python3 or openssl missing: no local https server";
    // The server's certificate is checked against this CA file, so it has to be set before the
    // first https fetch.
    config.remoteCaFile = server.CaFile();
    config.fetchThrottlePerHour = 100;
    config.remoteSource = server.Url("/values");
    Apply();
    ASSERT_EQ(FetchAndActivate(), sdk::TaskOutcome::Completed);
    EXPECT_EQ(remote.GetValue("config_time_show_ad_worm").stringValue, "45");

    // The same server and CA file have just delivered /values, so these faults come from what each
    // path answers. Each must log one warning and leave "45" active.
    for (const char* path : {"/malformed", "/huge", "/loop", "/downgrade"}) {
        config.remoteSource = server.Url(path);
        Apply();
        engine::LogCapture log;
        EXPECT_EQ(FetchAndActivate(), sdk::TaskOutcome::Faulted) << path;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "remote config: fetch failed"), 1) << path;
        EXPECT_EQ(remote.GetValue("config_time_show_ad_worm").stringValue, "45") << path;
    }
}

TEST_F(RemoteServiceTest, BooleanConversion) {
    struct Case {
        const char* text;
        std::optional<bool> value;
    };
    // Case does not matter and the empty text is false. Unrecognised texts, "2" among them, give
    // no value rather than false, which comparing optionals keeps apart.
    for (Case c : {Case{"1", true}, Case{"TRUE", true}, Case{"yes", true}, Case{"on", true}, Case{"0", false},
                   Case{"false", false}, Case{"", false}, Case{"Off", false}, Case{"maybe", std::nullopt},
                   Case{"2", std::nullopt}}) {
        EXPECT_EQ((sdk::ConfigValue{c.text}).BooleanValue(), c.value) << c.text;
    }
}

TEST_F(RemoteServiceTest, DependencyCheckAnswersOnAWorkerThread) {
    std::atomic<int> answer{-1};
    std::thread::id where;
    std::mutex m;
    sdk::CloudServices::CheckAndFixDependenciesAsync([&](sdk::DependencyStatus s) {
        std::lock_guard lock(m);
        where = std::this_thread::get_id();
        answer = static_cast<int>(s);
    });
    // The callback writes to locals captured by reference, so the worker must have finished before
    // they are read or go out of scope. No frame is run: the answer does not depend on the world.
    sdk::CloudServices::Join();
    EXPECT_EQ(answer.load(), static_cast<int>(sdk::DependencyStatus::Available));
    std::lock_guard lock(m);
    EXPECT_NE(where, std::this_thread::get_id());
}

}  // namespace

// The cache's fetch time comes from a file in the data folder: only a moment between the epoch and
// now counts. Anything else (a huge or negative number, a time ahead of the clock, a text) makes
// the values count as never fetched, with one line, so the next fetch asks again rather than
// holding them as fresh forever; a huge value must not overflow the clock's arithmetic either.
TEST_F(RemoteServiceTest, ACachedFetchTimeOutsideThePastCountsAsNeverFetched) {
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // stored is pasted into the JSON as it stands, hence the inner quotes on the text. The numbers
    // include the largest signed 64-bit value, the largest unsigned one, which does not fit a
    // signed type, and a moment 86400 * 365 = 31,536,000 seconds ahead.
    const struct {
        std::string stored;
        bool kept;
    } cases[] = {
        {std::to_string(now - 60), true},
        {"9223372036854775807", false},
        {"18446744073709551615", false},
        {"-9223372036854775807", false},
        {"-5", false},
        {std::to_string(now + 86400 * 365), false},
        {"\"yesterday\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The cache is written before Reset, so the service starts over with this file in place.
        std::ofstream(temp_.Path() / "remote_config_cache.json", std::ios::trunc)
            << R"({"active":{"k":"cached"},"fetched":{"k":"cached"},"fetch_time":)" << c.stored << "}";
        WriteSource(R"({"k": "fresh"})");
        remote.Reset();
        engine::LogCapture log;
        remote.SetDefaultsAsync({}, {});
        // A refused time costs only the time: the cached values stay active until the next fetch.
        EXPECT_EQ(remote.GetValue("k").stringValue, "cached");
        EXPECT_EQ(remote.Info().fetchTime.time_since_epoch().count() != 0, c.kept);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "fetch time"), c.kept ? 0 : 1);
        // Within a twelve-hour expiry a kept time answers from the cache; any other asks again.
        ASSERT_EQ(FetchAndActivate(12h), sdk::TaskOutcome::Completed);
        // A kept time is about 60 s old, far inside 12 h = 43,200 s, so the source is not read and
        // "cached" stays; otherwise "fresh" arrives.
        EXPECT_EQ(remote.GetValue("k").stringValue, c.kept ? "cached" : "fresh");
    }
}

// Only a regular file of a bounded size is taken as the cache or as the designers' file.
TEST_F(RemoteServiceTest, ACacheOrSourceThatIsNoFileIsRefusedWithOneLine) {
    const auto cache = temp_.Path() / "remote_config_cache.json";
    // A folder takes the cache file's place; the default must still come through.
    std::filesystem::create_directory(cache);
    engine::LogCapture log;
    remote.SetDefaultsAsync({{"k", "default"}}, {});
    EXPECT_EQ(remote.GetValue("k").stringValue, "default");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "folder"), 1);
    std::filesystem::remove(cache);

    // Reading this device never reaches an end, so the refusal has to come from the kind of file,
    // not from its content.
    config.remoteSource = "/dev/zero";
    Apply();
    // Drops the cache warning so the last count covers only the source.
    log.Clear();
    EXPECT_EQ(FetchAndActivate(), sdk::TaskOutcome::Faulted);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "character device"), 1);
}
