/*
 * Carries a quest from its start to the request for its successor, with one subclass per kind of
 * goal. Start has the subclass fix its target in Setup and subscribe in SetMissionChecker; from
 * then on worm events drive the handlers, which move the bar and call OnCompleteMission when the
 * target is met. That call credits the spawner, raises the stored level and starts the wait for
 * the next quest. Handlers capture a raw pointer to the quest, so subscribed heads are remembered
 * and released in OnDestroy.
 */
#include "game/quests/quest.h"

#include <algorithm>

#include "engine/log.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/player_data_manager.h"
#include "game/quests/quest_spawner.h"
#include "game/worm/head_collider_controller.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {

// The stored quest level lives in the settings store; without a game manager (a bare test scene)
// a store reader of its own reads the same key.
PlayerDataManager& Data() {
    if (GameManager* gm = GameManager::Instance()) return gm->PlayerDataManager();
    static PlayerDataManager standalone;
    return standalone;
}

// Replaces each "{i}" with values[i], however often it occurs: "{0}/{1}" with {2, 5} gives "2/5".
// The search resumes where the number was put in, and a number never contains a slot, so the loop
// ends.
std::string Fill(std::string pattern, const std::vector<int>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string slot = "{" + std::to_string(i) + "}";
        for (std::size_t at = pattern.find(slot); at != std::string::npos; at = pattern.find(slot, at))
            pattern.replace(at, slot.size(), std::to_string(values[i]));
    }
    return pattern;
}

// A target of zero or less counts as fulfilled, which also avoids dividing by zero. Overshoot is
// capped: 12 of 10 gives 1.
float Ratio(int done, int needed) {
    if (needed <= 0) return 1;
    return std::clamp(static_cast<float>(done) / static_cast<float>(needed), 0.0f, 1.0f);
}

void SetTextShown(const engine::Handle<engine::ui::Text>& text, bool shown) {
    if (engine::ui::Text* t = text.Get()) t->gameObject()->SetActive(shown);
}

void SetText(const engine::Handle<engine::ui::Text>& text, std::string value) {
    if (engine::ui::Text* t = text.Get()) t->text = std::move(value);
}

}  // namespace

// --- the base --------------------------------------------------------------------------------

WormManager* Quest::Player() const {
    // Looked up on every call rather than cached: the explicitly set worm wins, then the current
    // match's player. Callers must handle null, which comes back when there is no level, match or
    // worm.
    if (WormManager* p = player.Get()) return p;
    if (LevelManager* level = LevelManager::SharedInstance())
        if (MatchController* gameplay = level->GetGameplayManager()) return gameplay->playerManager.Get();
    return nullptr;
}

HeadColliderController* Quest::PlayerHead() const {
    WormManager* worm = Player();
    if (!worm) return nullptr;
    if (HeadColliderController* head = worm->headColliderController.Get()) return head;
    return worm->gameObject()->GetComponentInChildren<HeadColliderController>(true);
}

QuestSpawner* Quest::Spawner() const {
    if (QuestSpawner* s = spawner.Get()) return s;
    return QuestSpawner::SharedInstance();
}

void Quest::Remember(HeadColliderController* head) { sources_.emplace_back(head); }

void Quest::Start() {
    // Setup must come first, because it creates the descriptionTemplate that GetDescription reads
    // below and the targets the handlers compare against.
    Setup(Data().GetQuestLevel());
    SetProgress(0);
    if (engine::GameObject* tick = tickIcon.Get()) tick->SetActive(false);
    SetText(missionText, GetDescription());
    if (!Player()) engine::Log::Warning("A quest started in a match without a player's worm; it cannot progress");
    SetMissionChecker();
    started_ = true;
}

void Quest::OnEnable() {
    // The wait starts over in full here; time that passed before the interruption is not credited.
    if (newMissionOwed_) StartCoroutine(GetNewMission());
}

void Quest::OnDestroy() {
    // The handles let heads that are already gone be skipped. All four events are released
    // whatever the quest's kind, so a subclass only has to call Remember for each head it
    // subscribes to.
    for (const engine::Handle<HeadColliderController>& source : sources_) {
        HeadColliderController* head = source.Get();
        if (!head) continue;
        head->OnHitPlayer.Unsubscribe(this);
        head->OnGetScore.Unsubscribe(this);
        head->OnGetCoin.Unsubscribe(this);
        head->OnHitUtil.Unsubscribe(this);
    }
    sources_.clear();
}

float Quest::Progress() const {
    // The bar is the only place the fraction is stored, so a quest without one reports 0 even
    // while its own counters advance.
    const engine::ui::Image* bar = currentProgress.Get();
    return bar ? bar->fillAmount : 0;
}

void Quest::SetProgress(float amount) {
    if (engine::ui::Image* bar = currentProgress.Get()) bar->fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Quest::OnCompleteMission() {
    if (GameManager* gm = GameManager::Instance()) gm->OnPlayerFeedback.Invoke(PlayerFeedback::QuestComplete);
    if (engine::GameObject* tick = tickIcon.Get()) tick->SetActive(true);
    QuestSpawner* owner = Spawner();
    // The reward was fixed when the quest was added, so raising the level below does not change
    // it. A quest added at level 4 pays 140, and the next, added at level 5, pays 150.
    if (owner) owner->totalReward += goldReward;
    SetText(missionText, missionAccomplished);
    PlayerDataManager& data = Data();
    data.SetQuestLevel(data.GetQuestLevel() + 1);
    // From here on the event handlers return at once, so a finished quest neither counts further
    // nor pays twice.
    IsCompleted = true;
    if (owner) owner->OnQuestCompleted(this);
    // Set before the wait begins and cleared only after it, so that OnEnable can tell an
    // interrupted wait from one that has run out.
    newMissionOwed_ = true;
    StartCoroutine(GetNewMission());
}

engine::Routine Quest::GetNewMission() {
    co_await engine::WaitForSeconds(kNewMissionDelay);
    newMissionOwed_ = false;
    if (QuestSpawner* owner = Spawner()) owner->MakeRoomAndAddQuest();
}

// --- kills -------------------------------------------------------------------------------------

void KillQuest::Setup(int q) {
    // The divisions are whole: at level 7 the target is 7 / 3 + 3 = 5 worms, and it rises by one
    // every three levels.
    killMissionCount = Target(q);
    killed = 0;
    const int target = killMissionCount;
    descriptionTemplate = [target] { return Fill("Kill {0} worms", {target}); };
    SetText(progressText, Fill("{0}/{1}", {killed, killMissionCount}));
    SetTextShown(progressText, true);
}

void KillQuest::SetMissionChecker() {
    // A kill is a bot's head running into the player's body: that bot's head raises OnHitPlayer.
    LevelManager* level = LevelManager::SharedInstance();
    MatchController* gameplay = level ? level->GetGameplayManager() : nullptr;
    engine::GameObject* bots = gameplay ? gameplay->botParent.Get() : nullptr;
    if (!bots) return;
    std::vector<WormManager*> worms;
    bots->GetComponentsInChildren<WormManager>(worms, true);
    const WormManager* me = Player();
    for (WormManager* worm : worms) {
        if (worm == me) continue;  // Coop: the player plays among its team's bots
        HeadColliderController* head = worm->headColliderController.Get();
        if (!head) head = worm->gameObject()->GetComponentInChildren<HeadColliderController>(true);
        if (!head) continue;
        // The quest is passed as the subscription's owner, the same key OnDestroy unsubscribes
        // with.
        head->OnHitPlayer.Subscribe([this] { OnKill(); }, this);
        Remember(head);
    }
}

void KillQuest::OnKill() {
    if (IsCompleted) return;
    ++killed;
    SetProgress(Ratio(killed, killMissionCount));
    SetText(progressText, Fill("{0}/{1}", {killed, killMissionCount}));
    // Equality is enough because killed grows by one per event and the check at the top stops
    // counting after completion.
    if (killed == killMissionCount) {
        OnCompleteMission();
        SetTextShown(progressText, false);
    }
}

// --- score -------------------------------------------------------------------------------------

void ScoreQuest::Setup(int q) {
    const WormManager* worm = Player();
    scoreBegin = worm ? worm->WormStatistic.Score() : 0;
    // The target is a total, not a gain: at level 5 a worm that already has 3000 points must reach
    // 3000 + 20000 = 23000, and the bar stands at half at 13000.
    scoreMission = scoreBegin + Target(q);
    const int needed = scoreMission - scoreBegin;
    descriptionTemplate = [needed] { return Fill("Get {0} scores", {needed}); };
}

void ScoreQuest::SetMissionChecker() {
    if (HeadColliderController* head = PlayerHead()) {
        head->OnGetScore.Subscribe([this](int) { OnScore(); }, this);
        Remember(head);
    }
}

void ScoreQuest::OnScore() {
    if (IsCompleted) return;
    const WormManager* worm = Player();
    if (!worm) return;
    const int score = worm->WormStatistic.Score();
    SetProgress(Ratio(score - scoreBegin, scoreMission - scoreBegin));
    // One gain can carry the score past the target, so this tests for at least the target, not for
    // equality.
    if (score >= scoreMission) OnCompleteMission();
}

// --- coins -------------------------------------------------------------------------------------

void CoinQuest::Setup(int q) {
    const WormManager* worm = Player();
    coinBegin = worm ? worm->WormStatistic.Coin() : 0;
    // Coins already held do not count: with 20 in hand at level 9, the quest needs 2 * 10 + 50 =
    // 70 more and completes at a total of 90.
    coinMission = coinBegin + Target(q);
    const int needed = coinMission - coinBegin;
    descriptionTemplate = [needed] { return Fill("Collect {0} coins", {needed}); };
}

void CoinQuest::SetMissionChecker() {
    if (HeadColliderController* head = PlayerHead()) {
        head->OnGetCoin.Subscribe([this](int) { OnCoin(); }, this);
        Remember(head);
    }
}

void CoinQuest::OnCoin() {
    if (IsCompleted) return;
    const WormManager* worm = Player();
    if (!worm) return;
    const int coins = worm->WormStatistic.Coin();
    SetProgress(Ratio(coins - coinBegin, coinMission - coinBegin));
    if (coins >= coinMission) OnCompleteMission();
}

// --- items -------------------------------------------------------------------------------------

void ItemQuest::Setup(int q) {
    // Like kills, items are counted from zero by the quest itself, so nothing picked up before
    // this point counts.
    itemMissionCount = Target(q);
    item_pickedup = 0;
    const int target = itemMissionCount;
    descriptionTemplate = [target] { return Fill("Pick up {0} items", {target}); };
    SetText(progressText, Fill("{0}/{1}", {item_pickedup, itemMissionCount}));
    SetTextShown(progressText, true);
}

void ItemQuest::SetMissionChecker() {
    if (HeadColliderController* head = PlayerHead()) {
        head->OnHitUtil.Subscribe([this](BoosterType) { OnItem(); }, this);
        Remember(head);
    }
}

void ItemQuest::OnItem() {
    if (IsCompleted) return;
    ++item_pickedup;
    SetProgress(Ratio(item_pickedup, itemMissionCount));
    SetText(progressText, Fill("{0}/{1}", {item_pickedup, itemMissionCount}));
    if (item_pickedup == itemMissionCount) {
        SetTextShown(progressText, false);
        OnCompleteMission();
    }
}

}  // namespace game
