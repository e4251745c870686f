#pragma once
// The four mode controller templates a level's LevelManager builds its match from:
//
//   Modes/Endless, Modes/Time, Modes/Treasure, Modes/Coop
//     <Mode>            the controller (GameplayEndless, GameplayTime, ...)
//       LevelCanvas     the in-match interface, shown while the match runs (inactive); in Time
//                       and Treasure it holds the match timer "Timer" with its label
//       Bots            parent of the bots, hidden until the match starts: the level's botCount
//                       worms "Bot<i>" (BotPlacement on the root, BotAI on the head); in Coop its
//                       first two children are the teams TeamA and TeamB, holding the even and
//                       the odd bots
//       Obstacles       the map generator's object (not in Coop): one child "Site<i>" per obstacle
//                       site of the level, hidden by day
//
// The level's LevelLayout (the LevelManager's object, the template's parent) gives the sites
// and the timers' lengths; without one the template still builds, with no sites and 120 s.

#include <array>
#include <string>

namespace engine {
class World;
}

namespace game {

// PlayModes of a level: indexed by GameplayMode (Event has no template).
std::array<std::string, 5> ModeTemplatePaths();
void RegisterModeTemplates(engine::World& world);

}  // namespace game
