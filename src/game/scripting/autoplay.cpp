#include "game/scripting/autoplay.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/bots/bot_ai.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/match/gameplay_manager.h"
#include "game/rewards/level_rewards.h"
#include "game/rewards/popup_chest_key.h"
#include "game/rewards/popup_reward_end_game.h"
#include "game/rewards/popup_show_rewards.h"
#include "game/scripting/script_runner.h"
#include "game/ui/menus/popup_rate_game.h"
#include "game/ui/popup_quest.h"
#include "game/ui/results/ui_lose.h"
#include "game/ui/results/ui_win.h"
#include "game/ui/revive/popup_last_chance.h"
#include "game/ui/ui_controller.h"
#include "game/worm/worm_manager.h"

namespace game::scripting {

namespace {

// The bots' worms of the running match (Coop keeps them under the two team objects).
void CollectBots(const MatchController& gameplay, std::vector<WormManager*>& out) {
    out.clear();
    engine::GameObject* bots = gameplay.botParent.Get();
    if (!bots || !bots->activeInHierarchy()) return;
    // A bot's worm is on its root, right under the bots' object or (Coop) under a team's: only
    // those two levels are looked at, not every segment of every body.
    auto take = [&out](engine::Transform* t) {
        if (!t->gameObject()->activeInHierarchy()) return false;
        WormManager* worm = t->gameObject()->GetComponent<WormManager>();
        if (worm && !worm->IsPlayer()) out.push_back(worm);
        return worm != nullptr;
    };
    for (engine::Transform* child : bots->transform().children())
        if (!take(child))
            for (engine::Transform* grandchild : child->children()) take(grandchild);
}

engine::Vec2 Flat(engine::Vec3 p) { return {p.x, p.y}; }

// Packs the object id into one map key, index in the upper 32 bits: index 5, generation 2 gives
// 0x0000000500000002. The cast comes before the shift so that the shift happens in 64 bits.
std::uint64_t Key(const engine::Transform& head) {
    const engine::ObjectId id = head.gameObject()->Id();
    return static_cast<std::uint64_t>(id.index) << 32 | id.generation;
}

}  // namespace

Autoplay::Autoplay(engine::World& world, Options options) : world_(world), options_(options) {}

void Autoplay::BeforeFrame() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->GameStateController().HasState() || gm->IsLevelLoading()) return;
    LevelManager* level = LevelManager::SharedInstance();
    if (!level) return;

    switch (gm->GameStateController().CurrentGameState()) {
        case GameState::LOBBY:
            if (inMatch_) break;
            // The lobby's own popups first, as a player would: the chests keep their keys, the
            // level track is closed.
            if (UiController* ui = gm->uiController.Get()) {
                if (PopupChestKey* chests = ui->PopupChestKey.Get(); chests && chests->IsShow())
                    chests->OnClickBtnDone();
                if (UiProgressReward* track = ui->UiProgressReward.Get(); track && track->IsShow())
                    track->OnBackPressed();
            }
            StartModeFromLobby(*gm, *level, options_.mode);
            inMatch_ = true;
            ++figures_.matches;
            runningScore_ = runningCoins_ = runningKills_ = 0;
            steered_.Reset();
            windowStart_.clear();
            windowFrames_ = 0;
            resultWait_ = 0;
            break;
        case GameState::IN_GAME:
        case GameState::REVIVE:
            SteerPlayer();
            WatchBots();
            break;
        case GameState::END_GAME:
            resultWait_ += 1.0 / 60;
            if (resultWait_ < kResultPause) break;
            resultWait_ = 0;
            if (inMatch_) CloseMatch(level->Result());
            LeaveResults(*gm);
            break;
        default: break;
    }
}

void Autoplay::SteerPlayer() {
    MatchController* gameplay = LevelManager::SharedInstance()->GetGameplayManager();
    if (!gameplay) return;
    WormManager* player = gameplay->playerManager.Get();
    if (!player) return;
    runningScore_ = player->WormStatistic.Score();
    runningCoins_ = player->WormStatistic.Coin();
    runningKills_ = player->WormStatistic.Kills;
    if (steered_ == engine::Handle<WormManager>(player)) return;
    // The same brain as the bots steers the player's worm (its own steering is switched off).
    if (PilotWithBot(*player)) steered_ = player;
}

void Autoplay::WatchBots() {
    MatchController* gameplay = LevelManager::SharedInstance()->GetGameplayManager();
    if (!gameplay) return;
    static thread_local std::vector<WormManager*> bots;
    CollectBots(*gameplay, bots);
    figures_.maxBots = std::max(figures_.maxBots, static_cast<int>(bots.size()));
    // How far each head got from where it was when the window began (a bot circling in
    // place gets as far as its circle is wide).
    for (WormManager* bot : bots) {
        const engine::Transform* head = bot->transform().childCount() > 0 ? bot->transform().GetChild(0) : nullptr;
        if (!head) continue;
        BotSample& sample = SampleOf(Key(*head));
        const engine::Vec2 now = Flat(head->position());
        if (!sample.seen) sample = {now, 0.0f, true};
        sample.reach = std::max(sample.reach, (now - sample.position).Magnitude());
    }
    if (++windowFrames_ < kStuckWindowFrames) return;
    for (const auto& [key, sample] : windowStart_) {
        if (sample.reach >= kStuckDistance) continue;
        ++figures_.stuckBots;
        engine::Log::Warning("autoplay: a bot's head got only " + std::to_string(sample.reach) +
                             " units from where it was ten seconds ago");
    }
    while (!windowStart_.empty()) spareSamples_.push_back(windowStart_.extract(windowStart_.begin()));
    windowFrames_ = 0;
}

// Looks in the current window, then reuses a spare node, and makes a new entry only when there is
// none. The key of an extracted node may be changed, unlike one inside the map. Resetting the
// value clears `seen`, so WatchBots sets a new reference point.
Autoplay::BotSample& Autoplay::SampleOf(std::uint64_t key) {
    if (auto it = windowStart_.find(key); it != windowStart_.end()) return it->second;
    if (spareSamples_.empty()) return windowStart_[key];
    Samples::node_type node = std::move(spareSamples_.back());
    spareSamples_.pop_back();
    node.key() = key;
    node.mapped() = BotSample{};
    return windowStart_.insert(std::move(node)).position->second;
}

void Autoplay::LeaveResults(GameManager& gm) {
    // One screen a step, as a player would: the quest reward is claimed, the rate offer and the
    // revive offer are declined, then Home on the result screen, the reward track's Continue (its
    // offer forgone) and the level reloads for the lobby.
    UiController* ui = gm.uiController.Get();
    if (PopupQuest* quest = ui ? ui->PopupQuest.Get() : nullptr; quest && quest->IsShow()) {
        quest->OnClickBtnClose();
    } else if (PopupRateGame* rate = PopupRateGame::Instance(); rate && rate->IsShow()) {
        rate->Hide();
    } else if (PopupLastChance* revive = ui ? ui->PopupLastChance.Get() : nullptr; revive && revive->IsShow()) {
        revive->OnClickBtnSkip();
    } else if (PopupRewardEndGame* offer = ui ? ui->PopupRewardEndGame.Get() : nullptr; offer && offer->IsShow()) {
        offer->OnClickBtnClose();  // the track's offer is forgone
    } else if (PopupShowRewards* track = ui ? ui->PopupShowRewards.Get() : nullptr; track && track->IsShow()) {
        if (!track->OfferPending()) track->OnClickBtnContinue();
    } else if (UiLose* lose = ui ? ui->UiLose.Get() : nullptr; lose && lose->IsShow()) {
        lose->OnClickBtnHome();
    } else if (UiWin* win = ui ? ui->UiWin.Get() : nullptr; win && win->IsShow()) {
        win->OnClickBtnHome();
    } else if (!gm.IsLevelLoading()) {
        // No result screen to leave (a game built without them): straight home.
        gm.retry = false;
        gm.LoadLevel();
    }
}

void Autoplay::CloseMatch(LevelResult result) {
    inMatch_ = false;
    if (result == LevelResult::Lose) ++figures_.deaths;
    figures_.totalScore += runningScore_;
    figures_.bestScore = std::max(figures_.bestScore, runningScore_);
    figures_.coins += runningCoins_;
    figures_.kills += runningKills_;
    runningScore_ = runningCoins_ = runningKills_ = 0;
}

nlohmann::json ToJson(const AutoplayFigures& f) {
    return {{"matches", f.matches}, {"deaths", f.deaths}, {"bestScore", f.bestScore}, {"totalScore", f.totalScore},
            {"coins", f.coins},     {"kills", f.kills},   {"stuckBots", f.stuckBots}, {"maxBots", f.maxBots}};
}

// Adds the running match to a copy, so asking mid-match changes nothing: 900 banked and 334
// running give a total of 1234 and a best of 900.
AutoplayFigures Autoplay::Figures() const {
    AutoplayFigures figures = figures_;
    if (inMatch_) {
        figures.totalScore += runningScore_;
        figures.bestScore = std::max(figures.bestScore, runningScore_);
        figures.coins += runningCoins_;
        figures.kills += runningKills_;
    }
    return figures;
}

std::string Autoplay::SummaryLine(std::uint64_t frames, double wallSeconds) const {
    const AutoplayFigures f = Figures();
    const double fps = wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0.0;
    char line[512];
    std::snprintf(line, sizeof line,
                  "autoplay: mode %s, %d matches, score %d (best %d), coins %d, kills %d, deaths %d, "
                  "stuck bots %d (of up to %d), %llu frames in %.2f s (%.0f fps)",
                  std::string(ToString(options_.mode)).c_str(), f.matches, f.totalScore, f.bestScore, f.coins, f.kills,
                  f.deaths, f.stuckBots, f.maxBots, static_cast<unsigned long long>(frames), wallSeconds, fps);
    return line;
}

}  // namespace game::scripting
