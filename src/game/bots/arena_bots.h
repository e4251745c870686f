#pragma once
// The arena's bots of one mode, built with the mode's template under its "Bots" object (which
// stays hidden until the match starts): `count` worms from the "Worm/Bot" template, each with
// BotPlacement on its root and BotAI on its head. With `coopTeams` the bots go alternately under
// the first two children of `bots` (TeamA for even positions, TeamB for odd), matching the teams
// GameplayCoop::PlanBotLook gives them.

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace game {

// How many bots were built (0 when the bot template is not registered, logged).
int BuildArenaBots(engine::World& world, engine::Transform* bots, int count, bool coopTeams);

}  // namespace game
