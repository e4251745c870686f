/*
 * Hands out the match's quests one after another and stacks their rows. Start adds the first; a
 * completed quest then reports through OnQuestCompleted and, after its wait, calls
 * MakeRoomAndAddQuest, which trims the list and adds the next. The rows are children of this
 * object, and LateUpdate derives their places from the child order alone.
 */
#include "game/quests/quest_spawner.h"

#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/quests/quest.h"

namespace game {

void QuestSpawner::Awake() {
    // Only one spawner can hold the service; one whose registration is refused removes its whole
    // object.
    if (!world().services().Register(this)) world().Destroy(gameObject());
}

void QuestSpawner::OnDestroy() { world().services().Unregister(this); }

void QuestSpawner::Start() {
    completedQuest.clear();
    AddNewQuest();
}

void QuestSpawner::AddNewQuest() {
    if (questPfbs.empty()) {
        engine::Log::Warning("The quest line has no quest templates; no quest is given");
        return;
    }
    AddQuest(engine::Random::Range(0, static_cast<int>(questPfbs.size())));
}

Quest* QuestSpawner::AddQuest(int index) {
    if (index < 0 || index >= static_cast<int>(questPfbs.size())) {
        engine::Log::Warning("No quest template number " + std::to_string(index) + "; no quest is given");
        return nullptr;
    }
    // Read afresh for every quest, since each completion raises the stored level. The reward
    // follows from it: level 7 gives 7 * 10 + 100 = 170 gold.
    questLevel = GameManager::Instance() ? GameManager::Instance()->PlayerDataManager().GetQuestLevel()
                                         : PlayerDataManager().GetQuestLevel();
    engine::GameObject* row = world().templates().Instantiate(questPfbs[static_cast<std::size_t>(index)], &transform());
    Quest* quest = row ? row->GetComponent<Quest>() : nullptr;
    if (!quest) {
        engine::Log::Error("The quest template '" + questPfbs[static_cast<std::size_t>(index)] + "' gave no quest");
        if (row) world().Destroy(row);
        return nullptr;
    }
    quest->spawner = this;
    quest->SetGoldReWard(questLevel * 10 + 100);
    currentQuest = quest;
    return quest;
}

void QuestSpawner::OnQuestCompleted(Quest* quest) { completedQuest.emplace_back(quest); }

void QuestSpawner::MakeRoomAndAddQuest() {
    // Rows destroyed with the scene leave empty handles behind: they hold no place in the list.
    while (!completedQuest.empty() && !completedQuest.front().Get()) completedQuest.pop_front();
    // Checked before the new quest is added: with three accomplished rows the oldest goes, leaving
    // two above the new one.
    if (static_cast<int>(completedQuest.size()) > kListedCompleted) {
        if (Quest* oldest = completedQuest.front().Get()) world().Destroy(oldest->gameObject());
        completedQuest.pop_front();
    }
    AddNewQuest();
}

void QuestSpawner::LateUpdate() {
    std::vector<engine::ui::RectTransform*>& rows = rows_;
    rows.clear();
    for (engine::Transform* child : transform().children()) {
        engine::GameObject* row = child->gameObject();
        // Destroyed or hidden rows take up no place, so the others close the gap.
        if (row->IsDestroyed() || !row->activeSelf()) continue;
        if (auto* rect = row->GetComponent<engine::ui::RectTransform>()) rows.push_back(rect);
    }
    // Bottom-aligned in the line's rectangle: the newest row (the current quest) is the lowest.
    const auto* line = GetComponent<engine::ui::RectTransform>();
    const float height = line ? line->sizeDelta.y : 0;
    float y = height - static_cast<float>(rows.size()) * (kRowHeight + kRowGap) + kRowGap;
    for (engine::ui::RectTransform* rect : rows) {
        rect->anchoredPosition = {0, y};
        y += kRowHeight + kRowGap;
    }
}

}  // namespace game
