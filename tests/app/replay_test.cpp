// Recorded matches played again from outside: the game records every match into the data
// folder's replays/, plays one back headless to the same end state, and refuses a replay that
// is cut short, damaged, too large or made by another build, with one line and exit code 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/replay/replay_format.h"
#include "game_process.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameProcess;

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "wriggle-replay-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> MatchFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder / "replays", ec))
        if (e.path().filename().string().starts_with("match-")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Plays an autoplay run and returns its first recorded match.
fs::path RecordFirstMatch(const TempFolder& data, const std::string& mode, int seed, int frames) {
    GameProcess game({"--headless", "--autoplay", "--mode", mode, "--level", "2", "--seed", std::to_string(seed),
                      "--frames", std::to_string(frames), "--data-dir", data.path.string()});
    EXPECT_EQ(game.Finish(), 0) << game.Output();
    std::vector<fs::path> files = MatchFiles(data.path);
    EXPECT_FALSE(files.empty()) << game.Output();
    return files.empty() ? fs::path{} : files.front();
}

// An autoplay run of level 2 with seed 12, whose first matches end quickly: several in the run.
std::vector<std::string> SeveralQuickMatches(const TempFolder& data) {
    return {"--headless", "--autoplay", "--level", "2",          "--seed",
            "12",         "--frames",   "3000",    "--data-dir", data.path.string()};
}

// How many matches an autoplay run played, from its summary line (-1, the test failed, without one).
int MatchesPlayed(GameProcess& game) {
    EXPECT_EQ(game.Finish(), 0) << game.Output();
    const std::string& out = game.Output();
    const std::size_t at = out.find("autoplay: mode Endless, ");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no autoplay summary\n" << out;
        return -1;
    }
    return std::atoi(out.c_str() + at + 24);
}

nlohmann::json PlayBack(const fs::path& file, const fs::path& report, int& exitCode, std::string& output) {
    GameProcess game({"--headless", "--replay", file.string(), "--report", report.string()});
    exitCode = game.Finish();
    output = game.Output();
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(Replay, AutoplayedMatchesReplayToTheSameEndState) {
    // Seeds × all four modes × the first three matches of each run. A later match starts after
    // an end-of-match ad, the result screens and a level load, from pools, colliders and callback
    // lists the earlier matches used: it must play again, in a new run, to its recorded end.
    // The runs of a seed, then their replays, go side by side.
    const std::vector<std::string> modes{"Endless", "Time", "Treasure", "Coop"};
    int replayed = 0;
    for (int seed : {1, 2, 7, 9, 12}) {
        std::vector<std::unique_ptr<TempFolder>> folders;
        std::vector<std::unique_ptr<GameProcess>> runs;
        for (const std::string& mode : modes) {
            folders.push_back(std::make_unique<TempFolder>());
            runs.push_back(std::make_unique<GameProcess>(std::vector<std::string>{
                "--headless", "--autoplay", "--mode", mode, "--level", "2", "--seed", std::to_string(seed), "--frames",
                "4000", "--data-dir", folders.back()->path.string()}));
        }
        struct Playback {
            std::string name;
            fs::path report;
            std::unique_ptr<GameProcess> game;
        };
        std::vector<Playback> playbacks;
        std::vector<std::size_t> recorded(modes.size(), 0);
        for (std::size_t m = 0; m < modes.size(); ++m) {
            SCOPED_TRACE(modes[m] + " seed " + std::to_string(seed));
            ASSERT_EQ(runs[m]->Finish(), 0) << runs[m]->Output();
            const std::vector<fs::path> files = MatchFiles(folders[m]->path);
            EXPECT_GE(files.size(), 2u) << runs[m]->Output();
            recorded[m] = files.size();
            for (std::size_t i = 0; i < files.size() && i < 3; ++i) {
                const fs::path report = folders[m]->path / ("report-" + std::to_string(i) + ".json");
                playbacks.push_back(
                    {modes[m] + " seed " + std::to_string(seed) + " match " + std::to_string(i + 1), report,
                     std::make_unique<GameProcess>(std::vector<std::string>{"--headless", "--replay", files[i].string(),
                                                                            "--report", report.string()})});
            }
        }
        for (Playback& p : playbacks) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(p.game->Finish(), 0) << p.game->Output();
            std::ifstream in(p.report);
            const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
            ASSERT_TRUE(report.is_object() && report.contains("replay")) << p.game->Output();
            const nlohmann::json& r = report["replay"];
            EXPECT_EQ(r.value("status", ""), "played") << r.dump();
            EXPECT_GT(r.value("frames", 0), 0) << r.dump();  // the run's end may cut its last match short
            EXPECT_EQ(r.value("framesPlayed", 0), r.value("frames", -1)) << r.dump();
            ++replayed;
        }
        // Nothing of a replay is kept: no new replay is written while one plays.
        for (std::size_t m = 0; m < modes.size(); ++m) EXPECT_EQ(MatchFiles(folders[m]->path).size(), recorded[m]);
    }
    EXPECT_GE(replayed, 50);
}

TEST(Replay, PowerUpsBoughtWithAdsAndTheAdsPausesReplay) {
    // A player taps the booster buttons (two of the four are shown): a rewarded ad comes up and
    // holds the match, and its reward gives the power-up. The replay shows no ad, yet pauses and
    // grants on the recorded frames and ends in the recorded state; then steering by pointer.
    TempFolder data;
    const fs::path script = data.path / "boosters.txt";
    std::string steps = "waithidden LoadingStartCanvas/LoadingStart 60\nmode Endless\nwaitstate IN_GAME\nwait 1.5\n";
    for (int i = 0; i < 4; ++i)
        steps += "click LevelManager/Endless/LevelCanvas/BoosterButtons/Booster" + std::to_string(i) + "\n";
    steps += "wait 6\ndown 540 1400\nmove 700 1300\nwait 2\nmove 300 1200\nwait 2\nup 300 1200\nwait 1\nquit\n";
    WriteAll(script, steps);
    GameProcess record({"--headless", "--script", script.string(), "--seed", "5", "--level", "2", "--data-dir",
                        data.path.string(), "--sdk", "rewarded_seconds=2"});
    ASSERT_EQ(record.Finish(), 0) << record.Output();
    const std::vector<fs::path> files = MatchFiles(data.path);
    ASSERT_EQ(files.size(), 1u) << record.Output();
    std::string why;
    const std::optional<engine::replay::Replay> replay =
        engine::replay::Parse(ReadAll(files.front()), WRIGGLE_VERSION, why);
    ASSERT_TRUE(replay) << why;
    using Kind = engine::replay::Event::Kind;
    auto count = [&](Kind kind) {
        return std::count_if(replay->events.begin(), replay->events.end(),
                             [kind](const engine::replay::Event& e) { return e.kind == kind; });
    };
    EXPECT_EQ(count(Kind::PowerUp), 1) << record.Output();
    EXPECT_EQ(count(Kind::AdOutcome), 1);
    EXPECT_EQ(count(Kind::Pause), 2);  // the ad came up and went
    int exitCode = -1;
    std::string output;
    const nlohmann::json report = PlayBack(files.front(), data.path / "report.json", exitCode, output);
    EXPECT_EQ(exitCode, 0) << output;
    ASSERT_TRUE(report.is_object() && report.contains("replay")) << output;
    EXPECT_EQ(report["replay"].value("status", ""), "played") << report["replay"].dump();
    // No ad was shown while it played (the recorded ad's pause was played all the same).
    EXPECT_EQ(output.find("Received paid event"), std::string::npos) << output;
    EXPECT_EQ(output.find("Displayed"), std::string::npos) << output;
    EXPECT_NE(output.find("pause: +ad"), std::string::npos) << output;
}

TEST(Replay, AMatchPlayedInAWindowReplaysHeadless) {
    // A window paces itself: its frames take what the clock says, not 1/60 s, and the fixed steps
    // fall at other points of them. The worm is steered by pointer through the joystick and
    // boosted with a second finger; the headless replay plays the same match.
    TempFolder data;
    const fs::path script = data.path / "steer.txt";
    WriteAll(script,
             "waithidden LoadingStartCanvas/LoadingStart 60\nmode Endless\nwaitstate IN_GAME\nwait 1\n"
             "down 540 1500\nmove 800 1300\nwait 1.5\ndown 300 1700 1\nwait 1\nup 300 1700 1\n"
             "move 200 1200\nwait 1.5\nup 200 1200\nwait 0.5\nquit\n");
    GameProcess record({"--script", script.string(), "--seed", "9", "--data-dir", data.path.string()},
                       {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(record.Finish(), 0) << record.Output();
    const std::vector<fs::path> files = MatchFiles(data.path);
    ASSERT_EQ(files.size(), 1u) << record.Output();
    std::string why;
    const std::optional<engine::replay::Replay> replay =
        engine::replay::Parse(ReadAll(files.front()), WRIGGLE_VERSION, why);
    ASSERT_TRUE(replay) << why;
    const auto uneven = std::count_if(replay->frames.begin(), replay->frames.end(),
                                      [](const engine::replay::FrameInput& f) { return f.dt != 1.0 / 60.0; });
    EXPECT_GT(uneven, 0) << "the window ran fixed steps: the test shows nothing";
    const auto boosted = std::count_if(replay->frames.begin(), replay->frames.end(),
                                       [](const engine::replay::FrameInput& f) { return f.boost; });
    EXPECT_GT(boosted, 0);
    int exitCode = -1;
    std::string output;
    const nlohmann::json report = PlayBack(files.front(), data.path / "report.json", exitCode, output);
    EXPECT_EQ(exitCode, 0) << output;
    ASSERT_TRUE(report.is_object() && report.contains("replay")) << output;
    EXPECT_EQ(report["replay"].value("status", ""), "played") << report["replay"].dump();
    EXPECT_EQ(report["replay"].value("framesPlayed", 0), static_cast<int>(replay->header.frames));
}

TEST(Replay, ASeekPlaysTheMatchAgainFromItsStartUpToThere) {
    TempFolder data;
    const fs::path file = RecordFirstMatch(data, "Time", 7, 3700);
    ASSERT_FALSE(file.empty());
    std::string why;
    const std::optional<engine::replay::Replay> replay = engine::replay::Parse(ReadAll(file), WRIGGLE_VERSION, why);
    ASSERT_TRUE(replay) << why;
    // Halfway through the match, on a whole second (headless frames are 1/60 s each).
    const int seconds = static_cast<int>(replay->header.frames / 120);
    ASSERT_GE(seconds, 5) << "the match is long enough to seek into";
    const fs::path report = data.path / "seek.json";
    GameProcess game({"--headless", "--replay", file.string(), "--replay-from", std::to_string(seconds), "--report",
                      report.string()});
    ASSERT_EQ(game.Finish(), 0) << game.Output();
    EXPECT_EQ(game.Lines("replay: from " + std::to_string(static_cast<double>(seconds)) + " s (frame " +
                         std::to_string(seconds * 60) + ")"),
              1)
        << game.Output();
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object() && r.contains("replay")) << game.Output();
    EXPECT_EQ(r["replay"].value("status", ""), "played") << r["replay"].dump();
    // A seek past the end plays it all and ends; a negative one is refused at the command line.
    GameProcess past({"--headless", "--replay", file.string(), "--replay-from", "4000"});
    EXPECT_EQ(past.Finish(), 0) << past.Output();
    GameProcess negative({"--headless", "--replay", file.string(), "--replay-from", "-3"});
    EXPECT_EQ(negative.Finish(), 2) << negative.Output();
}

TEST(Replay, KeepsTheLastTwentyAndPinsTheBest) {
    TempFolder data;
    // Twenty-five replays from long ago, then a run of a few matches: the oldest go first.
    fs::create_directories(data.path / "replays");
    for (int i = 1; i <= 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "match-%012d-%04d.wreplay", 1000 + i, i);
        WriteAll(data.path / "replays" / name, "an old match");
    }
    GameProcess game(SeveralQuickMatches(data));
    const int matches = MatchesPlayed(game);
    const std::string& out = game.Output();
    ASSERT_GE(matches, 2) << out;
    const std::vector<fs::path> files = MatchFiles(data.path);
    ASSERT_EQ(files.size(), 20u);
    // The run's matches are all there; of the old ones only the newest are left.
    int old = 0;
    for (const fs::path& f : files) old += ReadAll(f) == "an old match" ? 1 : 0;
    EXPECT_EQ(old, 20 - matches);
    char oldest[64];
    const int firstKept = 25 + matches - 20 + 1;
    std::snprintf(oldest, sizeof oldest, "match-%012d-%04d.wreplay", 1000 + firstKept, firstKept);
    EXPECT_EQ(files.front().filename().string(), oldest);
    // The pinned match is the run's best one.
    const std::size_t best = out.find("(best ", out.find("autoplay: mode Endless, "));
    ASSERT_NE(best, std::string::npos) << out;
    std::string why;
    std::optional<engine::replay::Replay> pinned =
        engine::replay::Parse(ReadAll(data.path / "replays" / "best.wreplay"), WRIGGLE_VERSION, why);
    ASSERT_TRUE(pinned) << why;
    EXPECT_EQ(pinned->header.score, std::atoi(out.c_str() + best + 6));
}

TEST(Replay, WatchShowsTheDeathOrSaysThereIsNone) {
    // Level 10 with seed 11: the first match ends in a death after about 17 seconds; cut at 10 s
    // it has none yet.
    for (const int frames : {1400, 600}) {
        SCOPED_TRACE(frames);
        TempFolder data;
        GameProcess record({"--headless", "--autoplay", "--level", "10", "--seed", "11", "--frames",
                            std::to_string(frames), "--data-dir", data.path.string()});
        ASSERT_EQ(record.Finish(), 0) << record.Output();
        const std::vector<fs::path> files = MatchFiles(data.path);
        ASSERT_FALSE(files.empty());
        const fs::path report = data.path / "watch.json";
        GameProcess watch({"--headless", "--replay", files.front().string(), "--watch", "--report", report.string()});
        const int exitCode = watch.Finish();
        if (frames == 600) {
            EXPECT_EQ(exitCode, 2) << watch.Output();
            EXPECT_EQ(watch.Lines("no death to watch"), 1) << watch.Output();
            continue;
        }
        EXPECT_EQ(exitCode, 0) << watch.Output();
        EXPECT_EQ(watch.Lines("watched the death at frame"), 1) << watch.Output();
        std::ifstream in(report);
        const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(r.is_object() && r.contains("replay")) << watch.Output();
        EXPECT_EQ(r["replay"].value("status", ""), "watched");
        // Ten seconds before the death and a moment after it, not the whole match.
        EXPECT_LT(r.value("frames", 0), r["replay"].value("frames", 0)) << r.dump();
    }
}

// A script's first steps: the worm steered straight into the wall, the revive offer skipped, up
// to the lose screen with its Watch button shown.
std::string ToTheLoseScreen() {
    const std::string screens = "Canvas/Screens/";
    return "waithidden LoadingStartCanvas/LoadingStart 60\nmode Endless\nwaitstate IN_GAME\nwait 1\n"
           "down 540 960\nmove 1000 960\nwaitstate END_GAME 60\nup 1000 960\n"
           "waitshown " +
           screens + "PopupLastChance/Skip 5\nwait 0.5\nclick " + screens + "PopupLastChance/Skip\nwaitshown " +
           screens + "UiLose/BtnWatch 5\n";
}

TEST(Replay, TheLoseScreensWatchPlaysTheDeathAndComesBack) {
    // The worm is steered straight into the wall; the revive offer is skipped, and the lose
    // screen's Watch plays the last seconds before the death in a run of its own, after which
    // the lose screen is still up. Watching keeps nothing: no replay of the replay is written.
    TempFolder data;
    const fs::path script = data.path / "watch.txt";
    WriteAll(script, ToTheLoseScreen() + "wait 0.5\nclick Canvas/Screens/UiLose/BtnWatch\nwait 1\nquit\n");
    const fs::path report = data.path / "report.json";
    GameProcess game({"--headless", "--script", script.string(), "--seed", "9", "--level", "2", "--data-dir",
                      data.path.string(), "--report", report.string()});
    ASSERT_EQ(game.Finish(), 0) << game.Output();
    EXPECT_EQ(game.Lines("watch: playing the death again"), 1) << game.Output();
    EXPECT_EQ(game.Lines("replay: watched the death at frame"), 1) << game.Output();
    EXPECT_EQ(game.Lines("watch: done (exit code 0); back to the lose screen"), 1) << game.Output();
    EXPECT_EQ(MatchFiles(data.path).size(), 1u);
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object()) << game.Output();
    EXPECT_NE(r["shownScreens"].dump().find("UiLose"), std::string::npos) << r["shownScreens"].dump();
    EXPECT_EQ(r.value("gameState", ""), "END_GAME") << r.dump();
}

TEST(Replay, AMatchEndedRightBeforeQuittingIsOnDiskWhole) {
    // The replay is written off the frame, on the writer's thread; quitting on the frame after
    // the lose screen came up waits for that write, and leaves no temporary file behind.
    TempFolder data;
    const fs::path script = data.path / "quit.txt";
    WriteAll(script, ToTheLoseScreen() + "quit\n");
    GameProcess game(
        {"--headless", "--script", script.string(), "--seed", "9", "--level", "2", "--data-dir", data.path.string()});
    ASSERT_EQ(game.Finish(), 0) << game.Output();
    const std::vector<fs::path> files = MatchFiles(data.path);
    ASSERT_EQ(files.size(), 1u) << game.Output();
    std::string why;
    const std::optional<engine::replay::Replay> replay =
        engine::replay::Parse(ReadAll(files.front()), WRIGGLE_VERSION, why);
    ASSERT_TRUE(replay) << why;
    EXPECT_EQ(replay->frames.size(), replay->header.frames);
    EXPECT_TRUE(std::any_of(replay->events.begin(), replay->events.end(), [](const engine::replay::Event& e) {
        return e.kind == engine::replay::Event::Kind::Death;
    }));
    for (const auto& e : fs::directory_iterator(data.path / "replays"))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();
    int exitCode = -1;
    std::string output;
    const nlohmann::json report = PlayBack(files.front(), data.path / "report.json", exitCode, output);
    EXPECT_EQ(exitCode, 0) << output;
    ASSERT_TRUE(report.is_object() && report.contains("replay")) << output;
    EXPECT_EQ(report["replay"].value("status", ""), "played") << report["replay"].dump();
}

TEST(Replay, AReplayFolderThatCannotBeWrittenCostsOneLinePerMatchAndTheRunGoesOn) {
    // A plain file where the replays folder should be: nothing can be written there (even by
    // root, for whom permissions do not hold).
    TempFolder data;
    WriteAll(data.path / "replays", "not a folder");
    GameProcess game(SeveralQuickMatches(data));
    const int matches = MatchesPlayed(game);
    const std::string& out = game.Output();
    ASSERT_GE(matches, 2) << out;
    EXPECT_EQ(game.Lines("replay: could not write"), matches) << out;
    EXPECT_EQ(game.Lines("could not pin"), 0) << out;
    EXPECT_EQ(ReadAll(data.path / "replays"), "not a folder");
}

TEST(Replay, DamagedReplaysAreRefusedWithOneLine) {
    TempFolder data;
    const fs::path file = RecordFirstMatch(data, "Endless", 7, 900);
    ASSERT_FALSE(file.empty());
    const std::string good = ReadAll(file);
    ASSERT_GT(good.size(), 100u);

    // The same match, said to be made by another build (written properly, check and all).
    std::string why;
    std::optional<engine::replay::Replay> parsed = engine::replay::Parse(good, WRIGGLE_VERSION, why);
    ASSERT_TRUE(parsed) << why;
    engine::replay::FrameEncoder enc(1 << 20);
    for (const engine::replay::FrameInput& f : parsed->frames) enc.Add(f);
    engine::replay::Header other = parsed->header;
    other.buildId = "0.0.0-elsewhere";
    const std::string otherBuild = engine::replay::Serialize(other, enc.Bytes(), parsed->events, parsed->hashes);
    // ...and one said to be played in a mode the game has not got.
    engine::replay::Header noMode = parsed->header;
    noMode.mode = 9;
    const std::string unknownMode = engine::replay::Serialize(noMode, enc.Bytes(), parsed->events, parsed->hashes);

    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    std::string oversized = good;
    oversized.resize(engine::replay::kMaxReplayBytes + 1, 'x');
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 9), "damaged"},
        {"corrupted", flipped, "damaged"},
        {"oversized", oversized, "larger"},
        {"another build", otherBuild, "0.0.0-elsewhere"},
        {"unknown mode", unknownMode, "no mode this game plays"},
        {"not a replay", "hello, world", "not a replay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bad = data.path / "bad.wreplay";
        WriteAll(bad, c.bytes);
        GameProcess game({"--headless", "--replay", bad.string()});
        EXPECT_EQ(game.Finish(), 2) << game.Output();
        EXPECT_EQ(game.Lines("refused"), 1) << game.Output();
        EXPECT_EQ(game.Lines(c.reason), 1) << game.Output();
    }
    // A folder in the file's place is refused before a byte is read.
    GameProcess folder({"--headless", "--replay", data.path.string()});
    EXPECT_EQ(folder.Finish(), 2) << folder.Output();
    EXPECT_EQ(folder.Lines("refused"), 1) << folder.Output();
}

}  // namespace
