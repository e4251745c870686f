/*
 * Builds a match's computer worms from one registered template and fits each with the components
 * that place and steer it. A worm that comes out incomplete is destroyed and skipped, so the
 * returned count can be lower than the one asked for.
 */
#include "game/bots/arena_bots.h"

#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/bots/bot_ai.h"
#include "game/bots/bot_placement.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"

namespace game {

int BuildArenaBots(engine::World& world, engine::Transform* bots, int count, bool coopTeams) {
    if (!bots || count <= 0) return 0;
    const std::string path{WormTemplates::kBot};
    if (!world.templates().Has(path)) {
        engine::Log::Warning("No '" + path + "' template is registered; the match has no bots");
        return 0;
    }
    int built = 0;
    for (int i = 0; i < count; ++i) {
        engine::Transform* parent = bots;
        if (coopTeams) {
            // Bots 0, 2 and 4 go under child 0, bots 1 and 3 under child 1; if that child is
            // missing, the bot stays directly under `bots`.
            if (engine::Transform* team = bots->GetChild(static_cast<std::size_t>(i % 2))) parent = team;
        }
        engine::GameObject* root = world.templates().Instantiate(path, parent);
        WormManager* worm = root ? root->GetComponent<WormManager>() : nullptr;
        // The worm reads its chain when it first wakes (the bots are hidden until the match), so
        // the head is taken as child 0 here.
        engine::Transform* head = root ? root->transform().GetChild(0) : nullptr;
        if (!worm || !head) {
            engine::Log::Error("The bot template gave no worm with a head; bot " + std::to_string(i) + " is left out");
            if (root) world.Destroy(root);
            continue;
        }
        // Numbers follow the loop, not the count built: if bot 1 of 3 fails, Bot0 and Bot2 remain
        // and 2 is returned.
        root->name = "Bot" + std::to_string(i);
        root->AddComponent<BotPlacement>()->index = i;
        head->gameObject()->AddComponent<BotAI>();
        ++built;
    }
    return built;
}

}  // namespace game
