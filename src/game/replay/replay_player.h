#pragma once
// ReplayPlayer: plays a recorded match again in a fresh run of the game. It waits for the lobby,
// puts the random generator and the frame clock back where they stood at the match's first
// frame, starts the recorded mode (or leaves that to autoplay when the bots' brain piloted the
// player), then gives each frame its recorded time step and the player's controller the
// recorded stick and boost, and taps revive on the recorded frames. Whatever was recorded is
// checked as it comes: the heading a piloted worm takes, the world state hash every few seconds
// and at the end. The first difference stops playback with one line saying where.
//
// Run it with a store holding the replay's stored values (PrepareStore), never the player's:
// nothing the replay does is kept.
//
//   game::replay::PrepareStore(replay.header, store);
//   game::replay::ReplayPlayer player(world, std::move(replay));
//   app.beforeFrame = [&](platform::App& a) {
//       double dt = a.frameSeconds();
//       if (player.BeforeFrame(dt) != ReplayPlayer::Status::Playing) a.Quit();
//       a.SetFrameSeconds(dt);
//   };

#include <cstdint>
#include <functional>
#include <string>

#include "engine/replay/replay_format.h"
#include "game/worm/player_steer_tap.h"

namespace engine {
class SettingsStore;
class World;
}

namespace game::replay {

// Fills `store` with the values the match started with.
void PrepareStore(const engine::replay::Header& header, engine::SettingsStore& store);

class ReplayPlayer : public PlayerSteerTap {
public:
    enum class Status { Waiting, Playing, Done, Failed };

    ReplayPlayer(engine::World& world, engine::replay::Replay replay);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // First thing of every frame: `frameSeconds` becomes the recorded step of the frame. Waiting
    // until the lobby is up, Playing while frames remain, then Done; Failed (after one error
    // line) when the game no longer plays what was recorded.
    Status BeforeFrame(double& frameSeconds);
    // Last thing before the frame's step: the frame's recorded events (pauses, focus, revive taps,
    // grants) are handed to the game here, where the recording noted them.
    void BeforeStep();

    // Runs one whole frame of `seconds` (the app's input-less frame): with it, playback lets the
    // lobby run until the frame clock stands where the recorded match began, so the routines and
    // timers of the lobby are as far along as they were. Unset: the clock is set there at once.
    std::function<void(double seconds)> runLobbyFrame;

    Status status() const { return status_; }
    const std::string& failure() const { return failure_; }
    // The recorded frame about to run (or the count, once all ran).
    std::uint32_t Frame() const { return frame_; }
    const engine::replay::Replay& replay() const { return replay_; }
    std::uint64_t LastHash() const { return lastHash_; }

    void OnPlayerSteer(PlayerSteer& steer) override;

private:
    bool Fail(std::string why);
    void Begin();
    void Apply(const engine::replay::Event& e);

    engine::World& world_;
    engine::replay::Replay replay_;
    Status status_ = Status::Waiting;
    std::uint32_t frame_ = 0;
    std::size_t nextEvent_ = 0;
    std::uint64_t lastHash_ = 0;
    bool primed_ = false;
    std::string failure_;
};

}  // namespace game::replay
