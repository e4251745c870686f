// A fuzz pass over every parser the game feeds from outside: the JSON records kept in the
// settings store, the remote values' cache file, the phone services' settings (file and pairs),
// scripts, the analytics log and the command line. Each runs a bounded time from a fixed seed
// (ASan + UBSan catch what a crash would hide), and checks what the parser promises: a record
// that parses writes itself back the same way, a run never sees a value outside its range,
// a warning never carries a control byte.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "fuzz/mutator.h"
#include "game/data/data_level.h"
#include "game/data/helper.h"
#include "game/data/player_data_manager.h"
#include "game/scripting/script.h"
#include "platform/files/data_folder.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sdl2/app_options.h"
#include "sdk/analytics_sdk.h"
#include "sdk/remote_config.h"
#include "sdk/services_config.h"

namespace {
namespace fs = std::filesystem;

// Feeds mutated text to the game's parsers and checks the results instead of exact outputs. Each
// test builds a Mutator with its own seed, starting texts and dictionary, and hands Run a lambda
// that takes one input through the parser and its checks; the starting texts go through unchanged
// first. The fixture's temporary folder, settings store and log capture live for a whole test, so
// a lambda must overwrite or clear what the previous input left there. The seed fixes the order of
// the inputs, but the time limit decides how many are reached.
bool HasControlByte(std::string_view text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and ordinary
    // UTF-8 text would count as control bytes. Tab and newline do count.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

// A headless phone with a data folder of its own; the parsers' complaints are caught, not printed.
class ParserFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        engine::Prefs::SetStore(store_.get());
        sdk::ResetServices();
    }
    void TearDown() override {
        sdk::ResetServices();
        // Prefs was given a bare pointer to store_, so it has to let go before the fixture's
        // members are destroyed.
        engine::Prefs::SetStore(nullptr);
    }
    void Write(const fs::path& file, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends,
        // before a parser opens it. Truncating keeps the tail of a longer earlier input out, and
        // binary mode leaves the bytes as they are.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    fuzz::Budget budget;
    platform::testing::TempFolder temp_;
    // Must stay below temp_: members are built in this order and the path comes from temp_. They
    // are destroyed in reverse, so the data folder override ends before the temporary folder goes.
    platform::ScopedDataFolder folder_{temp_.Path()};
    std::unique_ptr<engine::SettingsStore> store_ = engine::MakeMemorySettingsStore();
    engine::World world_;
    engine::LogCapture log_;
};

TEST_F(ParserFuzz, StoredRecords) {
    game::DataLevel level;
    level.level = 12;
    level.displayLevel = 9;
    game::SerializeDateTime time;
    time.year = 2026;
    time.month = 3;
    // Both record parsers get every text, so each also meets the other's format.
    fuzz::Mutator mutator(1, {level.ToJson(), time.ToString(), R"({"level":3})", "{}"}, fuzz::JsonDictionary());
    const int inputs = mutator.Run(budget, [&](const std::string& text) {
        std::string problem;
        if (std::optional<game::DataLevel> parsed = game::DataLevel::FromJson(text, &problem)) {
            // Compares records, not text, because a mutated input may differ in spacing or order
            // from what ToJson writes and still mean the same.
            const std::optional<game::DataLevel> again = game::DataLevel::FromJson(parsed->ToJson());
            // ASSERT leaves only the lambda, so Run goes on to the next input; it is needed here
            // because the next line dereferences the result.
            ASSERT_TRUE(again.has_value()) << text;
            EXPECT_EQ(*again, *parsed) << text;
        } else {
            EXPECT_FALSE(problem.empty()) << text;
        }
        if (std::optional<game::SerializeDateTime> parsed = game::SerializeDateTime::FromJson(text)) {
            const std::optional<game::SerializeDateTime> again = game::SerializeDateTime::FromJson(parsed->ToString());
            ASSERT_TRUE(again.has_value()) << text;
            EXPECT_EQ(*again, *parsed) << text;
        }
        // The game's own reader of the stored level record, and of a stored quest level.
        engine::Prefs::SetString(game::Helper::DataLevel, text);
        // Created after the text is stored, and anew for each input, so that it carries no record
        // over from the one before.
        game::PlayerDataManager data;
        const game::DataLevel& record = data.GetDataLevel();
        EXPECT_GE(record.level, 0) << text;
        // The hash serves as an arbitrary stored number. Cut down to int it can be negative or
        // very large, and GetQuestLevel must still answer within its range.
        engine::Prefs::SetInt("QuestLevel", static_cast<int>(std::hash<std::string>{}(text)));
        const int quest = data.GetQuestLevel();
        EXPECT_TRUE(quest >= 0 && quest <= game::PlayerDataManager::kMaxQuestLevel) << quest;
        log_.Clear();
        if (HasFatalFailure()) return;
    });
    // Goes into the test report, where a low count shows that the time ran out before the input
    // limit did.
    RecordProperty("inputs", inputs);
}

TEST_F(ParserFuzz, RemoteValuesCache) {
    const fs::path cache = temp_ / "remote_config_cache.json";
    sdk::RemoteConfigService& remote = sdk::RemoteConfigService::Get();
    fuzz::Mutator mutator(2,
                          {R"({"active":{"a":"1","b":"x"},"fetched":{"a":"2"},"fetch_time":1767225600})",
                           R"({"active":{},"fetch_time":0})", R"({"fetched":{"n":"3.5"}})"},
                          fuzz::JsonDictionary());
    const int inputs = mutator.Run(budget, [&](const std::string& text) {
        Write(cache, text);
        // The service is a single shared object, so it is reset for each input, after the new
        // cache file is in place.
        remote.Reset();
        remote.SetDefaultsAsync({{"a", "default"}}, {});
        const auto fetched = remote.Info().fetchTime;
        // A damaged cache must not yield a fetch time before the epoch or in the future.
        EXPECT_GE(fetched.time_since_epoch().count(), 0) << text;
        EXPECT_LE(fetched, std::chrono::system_clock::now()) << text;
        // The values can be any string, and the answer does not matter here: this only has to run
        // without a crash or a sanitizer report.
        for (const std::string& key : remote.Keys()) (void)remote.GetValue(key).BooleanValue();
        std::string problem;
        (void)sdk::RemoteConfigService::ParseValues(text, problem);
        log_.Clear();
    });
    RecordProperty("inputs", inputs);
}

TEST_F(ParserFuzz, ServicesSettings) {
    const fs::path file = temp_ / "services.json";
    fuzz::Mutator mutator(3,
                          {R"({"fill": 0.5, "fill.banner": 1, "latency": "0.1..2", "revenue": "0.001..0.02",
                               "no_network": false, "seed": 42, "fetch_throttle": 5, "country": "DE"})",
                           "fill.interstitial=0", "latency=1..3", "rewarded_seconds=5", "seed=18446744073709551615"},
                          fuzz::JsonDictionary());
    const int inputs = mutator.Run(budget, [&](const std::string& text) {
        Write(file, text);
        sdk::ServicesConfig config;
        std::string error;
        if (!config.LoadJsonFile(file, error)) {
            EXPECT_FALSE(error.empty()) << text;
        }
        std::string problem;
        // Applied on top of whatever the file left in config, even after a failed load, so the
        // ranges below must hold for the mixture. Replacing a number can turn "latency=1..3" into
        // "latency=1e309" or "latency=1..1e309".
        config.ApplyPair(text, problem);
        for (const float fill : config.fillRate) EXPECT_TRUE(fill >= 0 && fill <= 1) << text;
        // A NaN fails these comparisons too. The revenue bounds have no range to be compared with,
        // so they are tested with isfinite.
        EXPECT_TRUE(config.loadLatencyMin >= 0 && config.loadLatencyMin <= config.loadLatencyMax &&
                    config.loadLatencyMax <= 3600)
            << text;
        EXPECT_TRUE(std::isfinite(config.revenueMin) && std::isfinite(config.revenueMax)) << text;
        EXPECT_TRUE(config.fetchThrottlePerHour >= 1 && config.fetchThrottlePerHour <= 1000) << text;
        log_.Clear();
    });
    RecordProperty("inputs", inputs);
}

TEST_F(ParserFuzz, Scripts) {
    fuzz::Mutator mutator(4,
                          {"waitstate LOBBY\nmode Endless\nwait 2.5\nendgame Win\nwaitstate END_GAME 20\n",
                           "click PopupDialogCanvas/Dialog/Close\ndown 540 960 1\nmove 600 900 1\nup 600 900 1\n",
                           "# a comment\n\nkeydown Space\nkeyup Space\nsetgold 460\nscreenshot a.png\nquit\n"},
                          {"\n",    " ",        "\t",         "\r",   "\x1b[2J", "\x07",       "\x7f",
                           "wait ", "setgold ", "down ",      "1e38", "1e39",    "-1",         "nan",
                           "inf",   "-0",       "2147483648", "99",   "100",     "waitshown ", "LOBBY"});
    const int inputs = mutator.Run(budget, [&](const std::string& text) {
        // Cleared at the start because the warnings are counted below and must belong to this
        // input alone.
        log_.Clear();
        const game::scripting::Script script = game::scripting::ParseScript(text);
        // The last line may lack a newline, hence the 1: "quit" is one line with no newline. A
        // line gives at most one step or one malformed count, while blank lines and comments give
        // neither, so the sum can be smaller.
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        EXPECT_LE(static_cast<int>(script.steps.size()) + script.malformedLines, lines);
        EXPECT_EQ(log_.Count(engine::LogLevel::Warning), script.malformedLines);
        // Warnings may quote the script, and the dictionary holds terminal escapes such as
        // "\x1b[2J" that must not reach a console.
        for (const engine::LogCapture::Line& line : log_.Lines()) EXPECT_FALSE(HasControlByte(line.text)) << line.text;
        for (const game::scripting::Step& step : script.steps) {
            EXPECT_FALSE(HasControlByte(step.path)) << step.path;
            EXPECT_TRUE(std::isfinite(step.seconds) && step.seconds >= 0) << text;
            EXPECT_TRUE(std::isfinite(step.point.x) && std::isfinite(step.point.y)) << text;
            EXPECT_GE(step.amount, 0) << text;
            // The dictionary has both 99 and 100, one on each side of this limit.
            EXPECT_TRUE(step.pointer >= 0 && step.pointer <= 99) << text;
        }
    });
    RecordProperty("inputs", inputs);
}

TEST_F(ParserFuzz, AnalyticsLog) {
    const fs::path file = temp_ / "analytics_events.jsonl";
    // With a single starting text, a splice joins the log with itself. Its second line has only a
    // kind and a name, so records with missing fields are covered from the start.
    fuzz::Mutator mutator(
        5,
        {"{\"kind\":\"event\",\"name\":\"level_start\",\"params\":{\"level\":3},\"service\":\"analytics\","
         "\"time\":\"2026-03-14T09:26:53\"}\n{\"kind\":\"event\",\"name\":\"x\"}\n"},
        fuzz::JsonDictionary());
    const int inputs = mutator.Run(budget, [&](const std::string& text) {
        Write(file, text);
        std::ostringstream out;
        // The printer is given no path, which is why the file is written to the data folder the
        // fixture set up. Nothing is checked in the output; surviving the input is the test.
        sdk::PrintAnalyticsLog(out);
    });
    RecordProperty("inputs", inputs);
}

TEST_F(ParserFuzz, CommandLine) {
    fuzz::Mutator mutator(6,
                          {"--headless --frames 600 --seed 7 --level 10 --autoplay --mode Coop --report r.json",
                           "--screenshot a.png --size 720x1280 --font f.ttf --data-dir d --script s.txt",
                           "--sdk fill=0.5 --sdk-config c.json --sdk=no_network=true --analytics --help"},
                          {" ", "=", "--", "--size ", "--frames ", "--level ", "x", "X", "0", "64", "8192", "8193",
                           "16384", "18446744073709551616", "-1", "--sdk ", "--sdk-config ", "--seed=", ""});
    const int inputs = mutator.Run(budget, [&](const std::string& text) {
        std::vector<std::string> args;
        std::istringstream words(text);
        // Splits on white space alone, so quotes stay part of a word and no argument is ever
        // empty.
        for (std::string word; words >> word;) args.push_back(word);
        sdk::ServicesConfig services;
        std::string error;
        std::vector<std::string> rest = args;
        // Runs first on a copy, so that ParseCommandLine sees only the arguments left in rest.
        sdk::ConsumeServicesArgs(rest, services, error);
        // The views point into the strings of rest, which must stay unchanged while they are in
        // use.
        const std::vector<std::string_view> views(rest.begin(), rest.end());
        const platform::CommandLine line = platform::ParseCommandLine(views);
        // A refused command line promises nothing about its options, so there is nothing to check.
        if (!line.ok()) return;
        const platform::AppOptions& o = line.options;
        EXPECT_TRUE(o.width >= platform::kMinWindowSide && o.width <= platform::kMaxWindowSide) << text;
        EXPECT_TRUE(o.height >= platform::kMinWindowSide && o.height <= platform::kMaxWindowSide) << text;
        // Level and frames are optional, and only a given value has to be in range.
        EXPECT_TRUE(!o.level || (*o.level >= 1 && *o.level <= 10)) << text;
        EXPECT_TRUE(!o.frames || *o.frames >= 1u) << text;
        log_.Clear();
    });
    RecordProperty("inputs", inputs);
}

}  // namespace
