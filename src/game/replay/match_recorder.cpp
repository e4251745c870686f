#include "game/replay/match_recorder.h"

#include <algorithm>
#include <climits>

#include "engine/calendar.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/match_controller.h"
#include "game/core/pause_controller.h"
#include "game/data/data_level.h"
#include "game/replay/state_hash.h"
#include "game/services/torvex_remote_config.h"
#include "game/ui/results/ui_lose.h"
#include "game/ui/results/ui_win.h"
#include "game/ui/ui_controller.h"
#include "game/worm/worm_manager.h"

namespace game::replay {

const char* const kMatchRemoteKeys[6] = {
    "config_show_inter_ads", "config_time_show_ad_worm",    "next_reward_end_game_user_lose_it",
    "config_show_rate_game", "config_max_day_send_revenue", "min_value_revenue"};

namespace {

// Each stored value with its type: a value read as another type gives the caller's default, so
// two different defaults that both come back mean the key holds something else.
std::vector<engine::replay::StoredValue> StoredValues() {
    std::vector<engine::replay::StoredValue> out;
    engine::SettingsStore& store = engine::Prefs::Store();
    constexpr std::string_view kAbsent =
        "\x01"
        "absent"
        "\x01";
    for (const std::string& key : store.Keys()) {
        engine::replay::StoredValue v;
        v.key = key;
        if (std::string text = store.GetString(key, kAbsent); text != kAbsent) {
            v.type = engine::replay::StoredValue::Type::String;
            v.text = std::move(text);
        } else if (const int a = store.GetInt(key, INT_MIN), b = store.GetInt(key, INT_MAX); a == b) {
            v.type = engine::replay::StoredValue::Type::Int;
            v.intValue = a;
        } else {
            v.type = engine::replay::StoredValue::Type::Float;
            v.floatValue = store.GetFloat(key, 0.0f);
        }
        out.push_back(std::move(v));
    }
    return out;
}

WormManager* PlayerWorm() {
    LevelManager* level = LevelManager::SharedInstance();
    MatchController* match = level ? level->GetGameplayManager() : nullptr;
    return match ? match->playerManager.Get() : nullptr;
}

}  // namespace

MatchRecorder::MatchRecorder(engine::World& world, Options options)
    : world_(world), options_(std::move(options)), encoder_(options_.capacityBytes) {
    hashes_.reserve(engine::replay::HashCount(engine::replay::kMaxReplayFrames) + 1);
    events_.reserve(256);
    PlayerSteerTap::Set(this);
    MatchGrants::SetListener(this);
}

MatchRecorder::~MatchRecorder() {
    if (PlayerSteerTap::Current() == this) PlayerSteerTap::Set(nullptr);
    if (MatchGrants::Listener() == this) MatchGrants::SetListener(nullptr);
    if (MatchController* match = died_.Get()) match->OnPlayerDied.Unsubscribe(diedId_);
    if (subscribed_ && subscribed_ == GameManager::Instance()) {
        subscribed_->OnMatchStarting.Unsubscribe(starting_);
        subscribed_->OnLevelLoading.Unsubscribe(loading_);
        subscribed_->OnMatchEnded.Unsubscribe(ended_);
    }
}

void MatchRecorder::Subscribe(GameManager& gm) {
    subscribed_ = &gm;
    starting_ = gm.OnMatchStarting.Subscribe([this] {
        if (GameManager* g = GameManager::Instance(); g && !recording_) Start(*g);
    });
    // The level scene loads again once the result screens are left: the match is over with
    // this frame.
    loading_ = gm.OnLevelLoading.Subscribe([this] {
        if (recording_) ending_ = true;
    });
    ended_ = gm.OnMatchEnded.Subscribe([this](LevelResult result, int) {
        if (recording_) header_.result = static_cast<std::uint8_t>(result);
    });
}

bool MatchRecorder::ResultShown(const GameManager& gm) {
    const UiController* ui = gm.uiController.Get();
    if (!ui) return false;
    const UiLose* lose = ui->UiLose.Get();
    const UiWin* win = ui->UiWin.Get();
    return (lose && lose->IsShow()) || (win && win->IsShow());
}

void MatchRecorder::AddEvent(engine::replay::Event::Kind kind, std::int32_t value) {
    if (events_.size() < events_.capacity()) events_.push_back({encoder_.Frames(), kind, value});
}

void MatchRecorder::OnMatchGrant(MatchGrant grant, int value) {
    if (!recording_) return;
    using Kind = engine::replay::Event::Kind;
    switch (grant) {
        case MatchGrant::ReviveTapped: AddEvent(Kind::Revive, 0); break;
        case MatchGrant::Revive: AddEvent(Kind::Revive, 1); break;
        case MatchGrant::PowerUp: AddEvent(Kind::PowerUp, value); break;
        case MatchGrant::AdOutcome: AddEvent(Kind::AdOutcome, value); break;
    }
}

void MatchRecorder::BeforeFrame(double frameSeconds) {
    stepped_ = false;
    GameManager* gm = GameManager::Instance();
    if (gm && gm != subscribed_) Subscribe(*gm);
    if (recording_) {
        NotePause(engine::replay::kPausedWithinStep);
        CloseFrame();
        // The match is over once its result screen is up: what follows (rewards, ads, the way
        // home) is not the match, and a Watch from the lose screen plays what came before.
        if (gm && ResultShown(*gm)) ending_ = true;
        if (ending_) {
            Hand();
        } else if (encoder_.Frames() % engine::replay::kHashEveryFrames == 0 && hashes_.size() < hashes_.capacity()) {
            hashes_.push_back(WorldStateHash());
        }
    }
    frameSeconds_ = frameSeconds;
    current_.dt = frameSeconds;
    if (recording_) return;
    // Where the next match would start from, should one start within this frame.
    const engine::FrameClock& clock = world_.clock();
    atFrameStart_.rng = engine::Random::Generator().State();
    atFrameStart_.frameCount = clock.frameCount;
    atFrameStart_.realTime = clock.realTime;
    atFrameStart_.gameTime = clock.gameTime;
    atFrameStart_.fixedTime = clock.fixedTime;
    atFrameStart_.accumulator = clock.accumulator;
    atFrameStart_.timeScale = clock.timeScale;
    const PauseController* pause = PauseController::Instance();
    atFrameStart_.pauseReasons = pause ? pause->Reasons() : 0;
}

void MatchRecorder::BeforeStep() {
    stepped_ = true;
    if (!recording_) return;
    // The window losing or regaining the focus, and what holds the game paused (an ad, the focus,
    // the overlay, a menu), as the frame's step begins: a tap before it may have brought up an ad.
    if (world_.applicationPaused() != focusLost_) {
        focusLost_ = world_.applicationPaused();
        AddEvent(engine::replay::Event::Kind::Focus, focusLost_ ? 1 : 0);
    }
    NotePause(0);
}

void MatchRecorder::NotePause(std::int32_t when) {
    // Before the step (a tap brought up an ad), or within it (an ad's notification came with the
    // frame's timers): playback hands the change over at the same point of the frame.
    const PauseController* pause = PauseController::Instance();
    const std::uint8_t reasons = pause ? pause->Reasons() : 0;
    if (reasons == pauseReasons_) return;
    if (when != 0 && (reasons != 0) != (pauseReasons_ != 0)) {
        // A tap on a button (handled just before the world's frame) that brought up an ad, or
        // closed one, already set the time scale the frame ran with: that is before the step.
        const engine::FrameClock& clock = world_.clock();
        const bool ranWithTime = clock.deltaTime > 0;
        const bool ranWithTimeIfBefore = reasons == 0 && clock.unscaledDeltaTime > 0;
        if (ranWithTime == ranWithTimeIfBefore) when = 0;
    }
    pauseReasons_ = reasons;
    AddEvent(engine::replay::Event::Kind::Pause, reasons | when);
}

void MatchRecorder::Start(GameManager& gm) {
    header_ = atFrameStart_;
    header_.buildId = options_.buildId;
    header_.seed = options_.seed;
    header_.piloted = options_.piloted;
    header_.playTimes = gm.playTimes;
    header_.calendarSeconds = engine::Calendar::Now().time_since_epoch().count();
    header_.level = gm.DataLevel().level;
    header_.mode = static_cast<std::uint8_t>(gm.currentGameMode);
    header_.stored = StoredValues();
    header_.remoteValues.clear();
    for (const char* key : kMatchRemoteKeys)
        header_.remoteValues.emplace_back(key, TorvexRemoteConfig::GetStringConfig(key, ""));
    encoder_.Clear();
    events_.clear();
    hashes_.clear();
    current_ = {};
    current_.dt = frameSeconds_;
    recording_ = true;
    ending_ = false;
    full_ = false;
    pauseReasons_ = header_.pauseReasons;
    focusLost_ = world_.applicationPaused();
    // The deaths, for Watch. The match goes with its level scene, and its event with it.
    if (LevelManager* level = LevelManager::SharedInstance())
        if (MatchController* match = level->GetGameplayManager()) {
            if (MatchController* old = died_.Get()) old->OnPlayerDied.Unsubscribe(diedId_);
            died_ = match;
            diedId_ = match->OnPlayerDied.Subscribe([this] {
                if (recording_ && events_.size() < events_.capacity())
                    events_.push_back({encoder_.Frames(), engine::replay::Event::Kind::Death, 0});
            });
        }
}

void MatchRecorder::OnPlayerSteer(PlayerSteer& steer) {
    if (!recording_ || options_.piloted) return;
    current_.x = steer.stick.x;
    current_.y = steer.stick.y;
    current_.boost = steer.boost;
}

void MatchRecorder::CloseFrame() {
    WormManager* player = PlayerWorm();
    if (player) header_.score = player->WormStatistic.Score();
    if (options_.piloted && player && player->Head()) {
        // What the brain gave the worm this frame: where its head points and whether it boosts.
        current_.x = player->Head()->ZAngle();
        current_.y = 0;
        current_.boost = player->IsMad;
    }
    if (!encoder_.Add(current_) && !full_) {
        full_ = true;
        ending_ = true;
        engine::Log::Warning("replay: the match outgrew its recording; the replay keeps its first " +
                             std::to_string(encoder_.Frames()) + " frames");
    }
}

void MatchRecorder::Hand() {
    recording_ = false;
    ending_ = false;
    header_.frames = encoder_.Frames();
    header_.finalHash = WorldStateHash();
    // No copy and no encoding here: this is the frame the match ends.
    MatchRecording recording{header_, encoder_.Bytes(), events_, hashes_, PlayerDied()};
    if (onMatchRecorded) onMatchRecorded(recording);
}

bool MatchRecorder::PlayerDied() const {
    return std::any_of(events_.begin(), events_.end(),
                       [](const engine::replay::Event& e) { return e.kind == engine::replay::Event::Kind::Death; });
}

void MatchRecorder::Finish() {
    if (!recording_) return;
    // The last frame counts only when its step ran (a script's quit stops the run before it).
    if (stepped_) CloseFrame();
    Hand();
}

}  // namespace game::replay
