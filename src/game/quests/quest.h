#pragma once
// The missions of a match. A quest is a row of the quest line (built from a "Quests/<Kind>"
// template under the QuestSpawner): it fixes its target from the stored quest level when it
// starts, listens to the worm events, shows its progress and, once fulfilled, marks itself
// accomplished, adds its gold to the match's quest total and, 3 s of game time later, asks the
// spawner for the next quest. Later events change nothing.
//
//   KillQuest   kill q / 3 + 3 worms             ("Kill {0} worms", progress "{0}/{1}")
//   ScoreQuest  gain (q / 4) × 10000 + 10000     ("Get {0} scores")
//   CoinQuest   collect (q / 4) × 10 + 50 coins  ("Collect {0} coins")
//   ItemQuest   pick up q / 3 + 3 power-ups      ("Pick up {0} items", progress "{0}/{1}")
//
// q is the stored quest level when the quest starts; each completed quest raises it by one.
// The score and coin quests read the player's current totals (WormStatistic), not the events'
// amounts. The player is the current match's player worm unless `player` is set.

#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class WormManager;

class HeadColliderController;
class QuestSpawner;

class Quest : public engine::Component {
public:
    static constexpr float kNewMissionDelay = 3.0f;

    // Fixes the target and the description, shows it, then subscribes (SetMissionChecker).
    void Start() override;
    // A new mission still owed by a completion whose wait was cut short (the match interface is
    // hidden while the player is dead) is asked for again when the row comes back.
    void OnEnable() override;
    // Removes every handler this quest subscribed, from the same event sources.
    void OnDestroy() override;

    // The quest's description, built when the quest starts.
    virtual std::string GetDescription() const { return descriptionTemplate ? descriptionTemplate() : std::string(); }
    void OnCompleteMission();
    void SetGoldReWard(int reward) { goldReward = reward; }
    // Fill of the progress bar (0..1).
    float Progress() const;
    bool Started() const { return started_; }

    std::function<std::string()> descriptionTemplate;
    int goldReward = 0;
    bool IsCompleted = false;
    engine::Handle<engine::GameObject> tickIcon;
    engine::Handle<engine::ui::Image> currentProgress;
    engine::Handle<engine::ui::Text> missionText;
    std::string missionAccomplished = "Mission accomplished";
    // The spawner this quest reports to (set by the spawner; else QuestSpawner::SharedInstance).
    engine::Handle<QuestSpawner> spawner;
    // The worm whose totals count (empty: the current match's player worm).
    engine::Handle<WormManager> player;

protected:
    // Target and description from the quest level `q`.
    virtual void Setup(int q) = 0;
    // Subscribes the quest's handler to its events.
    virtual void SetMissionChecker() = 0;
    void SetProgress(float amount);
    WormManager* Player() const;
    HeadColliderController* PlayerHead() const;
    // Remembers an event source this quest subscribed to, for OnDestroy.
    void Remember(HeadColliderController* head);

private:
    engine::Routine GetNewMission();
    QuestSpawner* Spawner() const;

    std::vector<engine::Handle<HeadColliderController>> sources_;
    bool started_ = false;
    bool newMissionOwed_ = false;
};

class KillQuest : public Quest {
public:
    static int Target(int q) { return q / 3 + 3; }
    int killMissionCount = 0;
    int killed = 0;
    engine::Handle<engine::ui::Text> progressText;
    void OnKill();

protected:
    void Setup(int q) override;
    void SetMissionChecker() override;
};

class ScoreQuest : public Quest {
public:
    static int Target(int q) { return (q / 4) * 10000 + 10000; }
    int scoreBegin = 0;
    int scoreMission = 0;
    void OnScore();

protected:
    void Setup(int q) override;
    void SetMissionChecker() override;
};

class CoinQuest : public Quest {
public:
    static int Target(int q) { return (q / 4) * 10 + 50; }
    int coinBegin = 0;
    int coinMission = 0;
    void OnCoin();

protected:
    void Setup(int q) override;
    void SetMissionChecker() override;
};

class ItemQuest : public Quest {
public:
    static int Target(int q) { return q / 3 + 3; }
    int itemMissionCount = 0;
    int item_pickedup = 0;
    engine::Handle<engine::ui::Text> progressText;
    void OnItem();

protected:
    void Setup(int q) override;
    void SetMissionChecker() override;
};

}  // namespace game
