/*
 * Plays a recorded match by restoring its starting state, feeding it the recorded input and
 * comparing the outcome. BeforeFrame waits for the lobby, calls Begin once, and from then on
 * checks the frame that just ran, advances frame_ and returns the next time step. BeforeStep then
 * applies the events stamped with that frame_, and OnPlayerSteer overwrites the stick during the
 * step. All three read the same frame_, so BeforeFrame has to come before BeforeStep, and both
 * before the step itself.
 */
#include "game/replay/replay_player.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/match_controller.h"
#include "game/core/pause_controller.h"
#include "game/replay/state_hash.h"
#include "game/scripting/script_runner.h"
#include "game/ui/revive/popup_last_chance.h"
#include "game/ui/ui_controller.h"
#include "game/worm/worm_manager.h"

namespace game::replay {

namespace {

WormManager* PlayerWorm() {
    LevelManager* level = LevelManager::SharedInstance();
    MatchController* match = level ? level->GetGameplayManager() : nullptr;
    return match ? match->playerManager.Get() : nullptr;
}

PopupLastChance* ReviveOffer() {
    GameManager* gm = GameManager::Instance();
    UiController* ui = gm ? gm->uiController.Get() : nullptr;
    return ui ? ui->PopupLastChance.Get() : nullptr;
}

// What a revive tap or a granted reward did within the recorded frame, done again. Grants came
// from the ads' notifications, which arrive with the frame's real-time timers: a grant is handed
// over there too.
void Grant(const engine::replay::Event& e) {
    using Kind = engine::replay::Event::Kind;
    if (e.kind == Kind::Revive && e.value == 1) {
        if (PopupLastChance* offer = ReviveOffer()) offer->StartWaitRevive();
    } else if (e.kind == Kind::PowerUp) {
        WormManager* worm = PlayerWorm();
        // The value becomes a BoosterType by a plain cast, so only 0 to 3 pass; a missing or
        // inactive worm drops the grant.
        if (worm && worm->gameObject()->activeInHierarchy() && e.value >= 0 && e.value < 4)
            worm->GetUtil(static_cast<BoosterType>(e.value));
    }
}

std::string Hex(std::uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

// Each value goes in through the setter of its recorded type, since reading a key as another type
// gives the caller's default. Keys the header doesn't name stay as they are in the store.
void PrepareStore(const engine::replay::Header& header, engine::SettingsStore& store) {
    using Type = engine::replay::StoredValue::Type;
    for (const engine::replay::StoredValue& v : header.stored) {
        switch (v.type) {
            case Type::Int: store.SetInt(v.key, v.intValue); break;
            case Type::Float: store.SetFloat(v.key, v.floatValue); break;
            case Type::String: store.SetString(v.key, v.text); break;
        }
    }
}

ReplayPlayer::ReplayPlayer(engine::World& world, engine::replay::Replay replay)
    : world_(world), replay_(std::move(replay)) {
    PlayerSteerTap::Set(this);
}

ReplayPlayer::~ReplayPlayer() {
    // Another tap may have been set since; clear it only while it is still this one.
    if (PlayerSteerTap::Current() == this) PlayerSteerTap::Set(nullptr);
}

// Always returns false. Callers write "return Fail(...), status_": the comma runs Fail first, so
// the status they return is already Failed.
bool ReplayPlayer::Fail(std::string why) {
    status_ = Status::Failed;
    failure_ = "replay: " + why + " at frame " + std::to_string(frame_) + " of " +
               std::to_string(replay_.header.frames) + "; playback stops";
    engine::Log::Error(failure_);
    return false;
}

// Needs a GameManager and a LevelManager, which BeforeFrame has checked. Generator, clock and
// pause reasons are restored before the mode starts, because starting it may already draw on them.
void ReplayPlayer::Begin() {
    const engine::replay::Header& h = replay_.header;
    engine::Random::Generator().SetState(h.rng);
    engine::FrameClock& clock = world_.clock();
    clock.frameCount = h.frameCount;
    clock.realTime = h.realTime;
    clock.gameTime = h.gameTime;
    clock.fixedTime = h.fixedTime;
    clock.accumulator = h.accumulator;
    clock.timeScale = h.timeScale;
    // Waits started before this frame's step (the mode is started from here) measure from the
    // restored clock, as they did from the recorded one.
    world_.scheduler().BeginFrame(h.frameCount, h.gameTime, h.realTime);
    GameManager::Instance()->playTimes = h.playTimes;
    if (PauseController* pause = PauseController::Instance()) pause->Drive(h.pauseReasons);
    status_ = Status::Playing;
    frame_ = 0;
    nextEvent_ = 0;
    // A piloted match is started by autoplay, right after this, as it was when it was recorded.
    if (!h.piloted)
        scripting::StartModeFromLobby(*GameManager::Instance(), *LevelManager::SharedInstance(),
                                      static_cast<GameplayMode>(h.mode));
}

ReplayPlayer::Status ReplayPlayer::BeforeFrame(double& frameSeconds) {
    if (status_ == Status::Done || status_ == Status::Failed) return status_;
    GameManager* gm = GameManager::Instance();
    if (status_ == Status::Waiting) {
        // The level scene is chosen and dressed by how many loaded before it (the food set):
        // before the first load, the count is put where the recorded run had it.
        if (gm && !primed_ && gm->playTimes == 0) gm->playTimes = std::max(0, replay_.header.playTimes - 1);
        if (gm) primed_ = true;
        // The pause plays what was recorded, never what this run's ads or window do.
        if (PauseController* pause = PauseController::Instance()) pause->SetDriven(true);
        // HasState is asked before CurrentGameState is read, and any condition not met leaves the
        // status Waiting for another try next frame.
        if (!gm || !gm->GameStateController().HasState() || gm->IsLevelLoading() || !LevelManager::SharedInstance() ||
            gm->GameStateController().CurrentGameState() != GameState::LOBBY)
            return status_;
        if (replay_.frames.empty()) {
            status_ = Status::Done;
            return status_;
        }
        // A headless lobby frame: a recorded run spent its time before the match in such frames.
        constexpr double kLobbyFrameSeconds = 1.0 / 60.0;
        // If the recorded match began at frame 300 and the clock stands at 120, this runs 180
        // lobby frames, provided each adds one to the count. A clock already at or past 300 runs
        // none, and Begin sets it to 300 either way.
        while (runLobbyFrame && world_.clock().frameCount < replay_.header.frameCount &&
               gm->GameStateController().CurrentGameState() == GameState::LOBBY && !gm->IsLevelLoading())
            runLobbyFrame(kLobbyFrameSeconds);
        Begin();
        frameSeconds = replay_.frames[0].dt;
        return status_;
    }

    // The frame before this one ran: check what the worm was given and, now and then, the world.
    const engine::replay::FrameInput& ran = replay_.frames[frame_];
    // For a piloted match the recorder stored the head's angle in x and IsMad in boost as the
    // frame closed, so they are compared at the same point here. The angle must match bit for bit;
    // even 0.0 against -0.0 counts as a difference.
    if (replay_.header.piloted) {
        LevelManager* level = LevelManager::SharedInstance();
        MatchController* match = level ? level->GetGameplayManager() : nullptr;
        WormManager* player = match ? match->playerManager.Get() : nullptr;
        if (player && player->Head() &&
            (std::bit_cast<std::uint32_t>(player->Head()->ZAngle()) != std::bit_cast<std::uint32_t>(ran.x) ||
             player->IsMad != ran.boost))
            return Fail("the player's worm was steered otherwise than recorded"), status_;
    }
    ++frame_;
    // This comes before the periodic check because the recorder, on its last frame, takes only the
    // final hash, even when the frame count is a multiple of kHashEveryFrames.
    if (frame_ == replay_.header.frames) {
        lastHash_ = WorldStateHash();
        if (lastHash_ != replay_.header.finalHash)
            return Fail("the match ended in another state (" + Hex(lastHash_) + ", recorded " +
                        Hex(replay_.header.finalHash) + ")"),
                   status_;
        status_ = Status::Done;
        return status_;
    }
    if (frame_ % engine::replay::kHashEveryFrames == 0) {
        // The first hash was taken after kHashEveryFrames frames, so that count gives index 0 and
        // twice that gives 1. The recorder stops adding hashes when its buffer is full; frames
        // beyond the last one go unchecked.
        const std::size_t i = frame_ / engine::replay::kHashEveryFrames - 1;
        lastHash_ = WorldStateHash();
        if (i < replay_.hashes.size() && lastHash_ != replay_.hashes[i])
            return Fail("the world state differs from the recorded one (" + Hex(lastHash_) + ", recorded " +
                        Hex(replay_.hashes[i]) + ")"),
                   status_;
    }
    frameSeconds = replay_.frames[frame_].dt;
    return status_;
}

void ReplayPlayer::BeforeStep() {
    if (status_ != Status::Playing) return;
    // Events were appended in frame order, so one index walking forward is enough. An event
    // stamped with an earlier frame is stepped over without being applied.
    while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame <= frame_) {
        const engine::replay::Event& e = replay_.events[nextEvent_++];
        if (e.frame == frame_) Apply(e);
    }
}

void ReplayPlayer::Apply(const engine::replay::Event& e) {
    using Kind = engine::replay::Event::Kind;
    switch (e.kind) {
        case Kind::Pause: {
            // The low byte holds the pause reasons, 0 meaning the game runs; the kPausedWithinStep
            // flag says when in the frame they changed. Flagged changes go through a zero-delay
            // real-time timer to land within the step, others apply at once.
            const auto reasons = static_cast<std::uint8_t>(e.value & 0xff);
            auto drive = [reasons] {
                if (PauseController* pause = PauseController::Instance()) pause->Drive(reasons);
            };
            if (e.value & engine::replay::kPausedWithinStep)
                world_.timers().After(0, drive, nullptr, engine::TimerClock::Real);
            else
                drive();
            break;
        }
        case Kind::Focus: world_.SetApplicationPaused(e.value != 0); break;
        case Kind::Revive:
            // Value 0 is the tap on revive, which only holds the offer and acts at once. Value 1
            // is the revive being granted, and shares the timer with the power-ups.
            if (e.value == 0) {
                if (PopupLastChance* offer = ReviveOffer()) offer->HoldOffer();
                break;
            }
            [[fallthrough]];
        case Kind::PowerUp:
            // The event is captured by copy, as the timer runs after this call has returned.
            world_.timers().After(
                0, [e] { Grant(e); }, nullptr, engine::TimerClock::Real);
            break;
        // These only note what happened in the recorded match; nothing is handed to the game for
        // them.
        case Kind::AdOutcome:
        case Kind::Death:
        case Kind::Count: break;
    }
}

void ReplayPlayer::OnPlayerSteer(PlayerSteer& steer) {
    // In a piloted match x is a heading, not a stick position, so it must not reach the
    // controller; the brain steers there.
    if (status_ != Status::Playing || replay_.header.piloted || frame_ >= replay_.frames.size()) return;
    const engine::replay::FrameInput& f = replay_.frames[frame_];
    steer.stick = {f.x, f.y};
    steer.boost = f.boost;
}

}  // namespace game::replay
