#pragma once
// QuestSpawner: the quest line of the match interface. When the interface first shows (the match
// starts) it gives the first quest; each completed quest asks for the next one 3 s later. The
// line lists the current quest under at most two accomplished ones (three for the 3 s after a
// completion): the oldest is pushed out when a fourth one needs room. `totalReward` sums the gold
// of the match's completed quests; the result screens offer it through UiController::OpenPopupQuest.
//
//   QuestSpawner* line = BuildQuestLine(world, &levelCanvas->transform());   // quest_line.h
//   ...
//   ui->OpenPopupQuest(QuestSpawner::SharedInstance()->totalReward);

#include <deque>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/services.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class Quest;

class QuestSpawner : public engine::Component {
public:
    static QuestSpawner* SharedInstance() { return engine::CurrentService<QuestSpawner>(); }
    static constexpr int kListedCompleted = 2;
    // Row height and gap of the line, reference pixels.
    static constexpr float kRowHeight = 118;
    static constexpr float kRowGap = 14;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    // Stacks the rows in creation order, bottom-aligned: the current quest is the lowest.
    void LateUpdate() override;

    // A quest of a random kind of questPfbs.
    void AddNewQuest();
    // A quest built from questPfbs[index] (the random pick of AddNewQuest; tests pick the kind).
    Quest* AddQuest(int index);
    // A completed quest joins the list; the new quest comes 3 s later (Quest::OnCompleteMission).
    void OnQuestCompleted(Quest* quest);
    // After the wait: the oldest accomplished quest goes when more than two are listed, then a
    // new quest is added.
    void MakeRoomAndAddQuest();

    std::vector<std::string> questPfbs;
    int questLevel = 0;
    engine::Handle<Quest> currentQuest;
    std::deque<engine::Handle<Quest>> completedQuest;
    int totalReward = 0;

private:
    // The rows laid out each frame (kept so laying them out allocates nothing).
    std::vector<engine::ui::RectTransform*> rows_;
};

}  // namespace game
