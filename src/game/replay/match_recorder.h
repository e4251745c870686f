#pragma once
// MatchRecorder: writes down every match the player plays, so it can be watched again. From the
// frame a match is started to the frame the level scene loads again it keeps the frame's time
// step and what the player's worm was given (the stick and boost the player's controller read,
// or, when the bots' brain pilots the worm, the heading and boost the worm ended the frame with),
// the revives, and every few seconds a hash of the world state. At the start it notes the seed,
// the level and mode, the stored values (boosters, looks, level record), the remote values the
// match reads, the random generator and the frame clock. The frames go into a buffer reserved
// when the recorder is made: a frame costs no allocation and no file work; the whole replay is
// handed over once, when the match is over (onMatchRecorded), as it stands in the recorder's
// buffers, for the app to copy and store off the frame.
//
//   game::replay::MatchRecorder recorder(world, {.buildId = "0.9.0", .seed = seed});
//   recorder.onMatchRecorded = [](game::replay::MatchRecording& r) { ... };
//   app.beforeFrame = [&](platform::App& a) { recorder.BeforeFrame(a.frameSeconds()); ... };
//   ...
//   recorder.Finish();   // the match still running at the end of the run is kept as well

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/replay/replay_format.h"
#include "game/core/match_grants.h"
#include "game/worm/player_steer_tap.h"

namespace engine {
class World;
}

namespace game {
class GameManager;
class MatchController;
}

namespace game::replay {

// A finished match as the recorder holds it: valid only within onMatchRecorded (the recorder's
// buffers are reused by the next match), so a keeper copies what it needs there. The header it
// may take whole (swap it with one of its own): the recorder makes a new one when the next match
// starts, so the frame the match ends need not copy its stored and remote values.
struct MatchRecording {
    engine::replay::Header& header;
    std::string_view frameBytes;  // from the FrameEncoder
    const std::vector<engine::replay::Event>& events;
    const std::vector<std::uint64_t>& hashes;
    bool playerDied = false;  // the player's worm died in it (there is a death to watch)

    // The replay file.
    std::string Bytes() const { return engine::replay::Serialize(header, frameBytes, events, hashes); }
};

// The remote values the game reads during a match (see TorvexRemoteConfig).
extern const char* const kMatchRemoteKeys[6];

class MatchRecorder : public PlayerSteerTap, public MatchGrantListener {
public:
    struct Options {
        std::string buildId;
        std::uint64_t seed = 0;
        bool piloted = false;  // the bots' brain steers the player's worm (autoplay)
        std::size_t capacityBytes = 2u << 20;
    };

    MatchRecorder(engine::World& world, Options options);
    ~MatchRecorder() override;
    MatchRecorder(const MatchRecorder&) = delete;
    MatchRecorder& operator=(const MatchRecorder&) = delete;

    // First thing of every frame, after the frame's events, with the step the frame will take.
    void BeforeFrame(double frameSeconds);
    // Last thing before the frame's step, once the frame's taps (a script's, autoplay's) are made.
    void BeforeStep();
    // The end of the run: a match being recorded is handed over as it stands.
    void Finish();

    std::function<void(MatchRecording&)> onMatchRecorded;

    bool Recording() const { return recording_; }
    // The player's worm has died in the match being recorded.
    bool PlayerDied() const;
    std::uint32_t FramesRecorded() const { return encoder_.Frames(); }
    void OnPlayerSteer(PlayerSteer& steer) override;
    void OnMatchGrant(MatchGrant grant, int value) override;

private:
    void Subscribe(GameManager& gm);
    void Start(GameManager& gm);
    void CloseFrame();
    void Hand();
    void NotePause(std::int32_t when);
    void AddEvent(engine::replay::Event::Kind kind, std::int32_t value);
    static bool ResultShown(const GameManager& gm);

    engine::World& world_;
    Options options_;
    GameManager* subscribed_ = nullptr;
    engine::SubscriptionId starting_, loading_, ended_, diedId_;
    engine::Handle<MatchController> died_;
    engine::replay::FrameEncoder encoder_;
    engine::replay::Header header_;
    std::vector<engine::replay::Event> events_;
    std::vector<std::uint64_t> hashes_;
    engine::replay::FrameInput current_;
    // The generator and clock at the start of the frame being run (a match starts within it).
    engine::replay::Header atFrameStart_;
    double frameSeconds_ = 0;
    bool recording_ = false;
    bool ending_ = false;
    bool full_ = false;
    bool focusLost_ = false;
    bool stepped_ = false;  // BeforeStep came since BeforeFrame: the frame's step runs
    std::uint8_t pauseReasons_ = 0;
};

}  // namespace game::replay
