#pragma once
// The quest line of the match interface and its row templates.
//
//   Quests/KillQuest, Quests/ScoreQuest, Quests/CoinQuest, Quests/ItemQuest
//     <Kind>             a row (470 x 118): dark pill, the kind's icon, missionText, the progress
//                        bar (currentProgress), "{0}/{1}" for kills and items, the tick (hidden)
//
//   BuildQuestLine(world, &levelCanvas->transform())
//     QuestLine          (QuestSpawner) in the bottom-left corner, room for three rows; the
//                        rows stack in order, the current quest at the bottom

#include <array>
#include <string>

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace game {

class QuestSpawner;

// The row templates, one per quest kind, in the order of QuestSpawner::questPfbs.
inline constexpr std::array<const char*, 4> kQuestTemplates = {"Quests/KillQuest", "Quests/ScoreQuest",
                                                               "Quests/CoinQuest", "Quests/ItemQuest"};
// Registers the row templates (once per world; later calls do nothing).
void RegisterQuestTemplates(engine::World& world);
// Adds the quest line under the match interface `levelCanvas` (registering the templates).
QuestSpawner* BuildQuestLine(engine::World& world, engine::Transform* levelCanvas);

}  // namespace game
