#pragma once
// Autoplay: a match that plays itself (`wriggle --headless --autoplay`). From the lobby it picks
// the requested mode and starts the match; the player's worm is steered by the same brain as the
// bots; when the match is decided (death, time-out, a team's win) it leaves the result screens as
// a player would (quest reward claimed, revive declined, Home) and starts the next one. Along the way it keeps the figures a soak run reports: the player's score, coins and
// kills, the deaths, and the bots that got stuck (a bot whose head got no farther than
// `kStuckDistance` from where it was over a `kStuckWindowFrames` window of a running match).
//
//   game::scripting::Autoplay autoplay(world, {.mode = GameplayMode::Endless});
//   app.beforeFrame = [&](platform::App&) { autoplay.BeforeFrame(); };
//   ...
//   std::puts(autoplay.SummaryLine(framesRun, wallSeconds).c_str());

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "engine/object.h"
#include "game/data/types.h"

namespace engine {
class World;
}

namespace game {
class GameManager;
class WormManager;
}

namespace game::scripting {

struct AutoplayFigures {
    int matches = 0;     // matches started
    int deaths = 0;      // matches the player lost by dying
    int bestScore = 0;   // highest score of one match
    int totalScore = 0;  // sum over the decided matches (and the one running at the end)
    int coins = 0;       // coins picked up over all matches
    int kills = 0;       // bots killed on the player's body over all matches
    int stuckBots = 0;   // stuck windows seen (one bot can count once per window)
    int maxBots = 0;     // most bots seen in one match
};

nlohmann::json ToJson(const AutoplayFigures& figures);

class Autoplay {
public:
    static constexpr int kStuckWindowFrames = 600;  // ten seconds at 60 fps
    static constexpr float kStuckDistance = 3.0f;
    // Seconds the result waits on screen before the run goes home.
    static constexpr double kResultPause = 1.0;

    struct Options {
        GameplayMode mode = GameplayMode::Endless;
    };

    Autoplay(engine::World& world, Options options);

    // Once per frame, before the world's frame.
    void BeforeFrame();

    // The figures so far, counting the match still running.
    AutoplayFigures Figures() const;
    // "autoplay: mode Endless, 3 matches, score 1234 (best 900), coins 12, kills 2, deaths 3,
    //  stuck bots 0, 6200 frames in 1.23 s (5040 fps)"
    std::string SummaryLine(std::uint64_t frames, double wallSeconds) const;

private:
    void SteerPlayer();
    void WatchBots();
    void CloseMatch(LevelResult result);
    void LeaveResults(GameManager& gm);

    engine::World& world_;
    Options options_;
    AutoplayFigures figures_;
    bool inMatch_ = false;
    engine::Handle<WormManager> steered_;
    int runningScore_ = 0;
    int runningCoins_ = 0;
    int runningKills_ = 0;
    double resultWait_ = 0;
    // Head position of each bot (by the head's object id) at the start of the current window.
    struct BotSample {
        engine::Vec2 position;
        float reach = 0;  // farthest distance from `position` so far in the window
        bool seen = false;
    };
    using Samples = std::unordered_map<std::uint64_t, BotSample>;
    Samples windowStart_;
    // The map's entries from windows gone by, kept to hold the next window's bots: watching a
    // crowd of bots for a whole match then allocates nothing once the first window has filled.
    std::vector<Samples::node_type> spareSamples_;
    int windowFrames_ = 0;

    // The sample of the head with object id `key`, taken from the spares when it is new.
    BotSample& SampleOf(std::uint64_t key);
};

}  // namespace game::scripting
