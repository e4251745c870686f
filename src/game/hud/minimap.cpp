/*
 * Places a dot on the map for the player's head, the bots' heads and the arena's active chests.
 * Start looks up the level, collects the chains, makes the missing dots and colours them;
 * LateUpdate then moves or hides the dots and polls for a changed palette. botMM and botNode are
 * parallel lists, so dot i follows chain i, while chest dots form a pool handed out afresh on
 * every update. MinimapCoop reuses all of this and changes just the bot colours, through the
 * BotDotColor and DotsChanged hooks.
 */
#include "game/hud/minimap.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/arena/chest_spawner.h"
#include "game/core/level_manager.h"
#include "game/match/gameplay_modes.h"
#include "game/worm/worm_manager.h"

namespace game {

engine::Vec2 Minimap::MapPosition(engine::Vec3 head, float mapSize) {
    // Written as a negated test so that NaN is turned away along with zero and negative sizes.
    // With mapSize 200, a head at x = 50 lands at 50 / 200 * 391 = 97.75 units.
    if (!(mapSize > 0)) return {0, 0};
    return {head.x / mapSize * kMapUnits, head.y / mapSize * kMapUnits};
}

MatchController* Minimap::Match() const {
    for (const engine::Transform* t = &transform(); t; t = t->parent())
        if (MatchController* match = t->gameObject()->GetComponent<MatchController>()) return match;
    const LevelManager* level = levelManager.Get();
    return level ? level->GetGameplayManager() : nullptr;
}

float Minimap::MapSize() const {
    const LevelManager* level = levelManager.Get();
    return level ? level->mapSize : 0.0f;
}

void Minimap::Start() {
    // Set before CollectChains, because Match falls back on this handle when no controller sits
    // above the map.
    levelManager = LevelManager::SharedInstance();
    // Polled before dots are made, since CollectChains already reads the palette for their
    // colours; the result can be ignored because ApplyPalette runs below in either case.
    watch_.Poll();
    CollectChains();
    // The chests' dots are made up front, so a match's frames make no objects when chests come.
    engine::World* world = engine::World::CurrentOrNull();
    const ChestSpawner* chests = ChestSpawner::SharedInstance();
    if (world && chests && chestDotSprite.valid() && chestNode.empty()) {
        // The pool's size is fixed here: a bound of 12 gives 8 dots, a negative one gives none.
        const int count = std::clamp(chests->ChestCountBound, 0, kMaxChestDots);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* dot = world->CreateGameObject("Chest" + std::to_string(i), &transform());
            auto* rect = engine::ui::RectTransform::Ensure(dot);
            rect->sizeDelta = {chestDotSize, chestDotSize};
            auto* image = dot->AddComponent<engine::ui::Image>();
            image->sprite = chestDotSprite;
            image->raycastTarget = false;
            dot->SetActive(false);
            chestNode.emplace_back(rect);
        }
        // Under the worms' dots: a chest is a place, the worms are what moves.
        for (std::size_t i = chestNode.size(); i-- > 0;) chestNode[i]->transform().SetAsFirstSibling();
    }
    ApplyPalette(watch_.Palette());
}

engine::Color Minimap::BotDotColor(std::size_t /*index*/) const { return CurrentPalette().botDot; }

void Minimap::ApplyPalette(const ColorPalette& palette) {
    auto tint = [](const engine::Handle<engine::ui::RectTransform>& node, engine::Color color) {
        if (engine::ui::RectTransform* rect = node.Get())
            if (auto* image = rect->gameObject()->GetComponent<engine::ui::Image>()) image->color = color;
    };
    tint(playerNode, palette.selfDot);
    for (std::size_t i = 0; i < botNode.size(); ++i) tint(botNode[i], BotDotColor(i));
    for (const auto& node : chestNode) tint(node, palette.chestDot);
}

// Fills only what is still empty, so LateUpdate can call it again: a configured or already found
// player, bot list and dot stay as they are.
void Minimap::CollectChains() {
    const MatchController* match = Match();
    if (!playerMM && match)
        if (const WormManager* player = match->playerManager.Get()) playerMM = player->massManager;
    if (botMM.empty() && match && match->botParent) {
        const engine::GameObject* parent = match->botParent.Get();
        // The player is resolved first so that its chain can be left out of the bot lists, where
        // it would otherwise get a second dot.
        const MassManager* player = playerMM.Get();
        auto chainsUnder = [&](const engine::GameObject* root) {
            std::vector<MassManager*> chains;
            root->GetComponentsInChildren(chains, true);
            std::erase(chains, player);
            return chains;
        };
        std::vector<MassManager*> teams[2];
        if (dynamic_cast<const GameplayCoop*>(match) && parent->transform().childCount() >= 2) {
            teams[0] = chainsUnder(parent->transform().GetChild(0)->gameObject());
            teams[1] = chainsUnder(parent->transform().GetChild(1)->gameObject());
        }
        if (!teams[0].empty() || !teams[1].empty()) {
            // Taken in turn, teams {a0, a1} and {b0, b1} become a0, b0, a1, b1, the even and odd
            // order that MinimapCoop's colours are read from.
            for (std::size_t i = 0; i < std::max(teams[0].size(), teams[1].size()); ++i)
                for (const auto& team : teams)
                    if (i < team.size()) botMM.push_back(team[i]);
        } else {
            for (MassManager* chain : chainsUnder(parent)) botMM.push_back(chain);
        }
    }
    engine::World* world = engine::World::CurrentOrNull();
    engine::Transform* map = &transform();
    const std::size_t dotsBefore = botNode.size();
    while (world && botNode.size() < botMM.size()) {
        engine::GameObject* dot = world->CreateGameObject("Bot" + std::to_string(botNode.size()), map);
        auto* rect = engine::ui::RectTransform::Ensure(dot);
        rect->sizeDelta = {botDotSize, botDotSize};
        auto* image = dot->AddComponent<engine::ui::Image>();
        image->sprite = botDotSprite;
        image->color = BotDotColor(botNode.size());
        image->raycastTarget = false;
        botNode.emplace_back(rect);
    }
    // The player's dot draws over the bots'.
    if (engine::ui::RectTransform* node = playerNode.Get()) node->transform().SetAsLastSibling();
    if (botNode.size() != dotsBefore) DotsChanged();
}

void Minimap::Place(engine::ui::RectTransform* node, const MassManager* chain, float mapSize) const {
    if (!node) return;
    // The massCount test also guards the read of massPoses[0] below; a hidden dot keeps its last
    // position.
    const bool shown = chain && chain->gameObject()->activeInHierarchy() && chain->massCount > 0;
    if (node->gameObject()->activeSelf() != shown) node->gameObject()->SetActive(shown);
    if (!shown) return;
    const engine::Vec2 at = MapPosition(chain->massPoses[0], mapSize);
    // Map units run up, the interface's y runs down.
    node->anchoredPosition = {at.x, -at.y};
}

void Minimap::PlaceChests(float mapSize) {
    if (chestNode.empty()) return;
    const ChestSpawner* chests = ChestSpawner::SharedInstance();
    std::size_t shown = 0;
    if (chests && mapSize > 0)
        for (const engine::Transform* chest : chests->transform().children()) {
            if (shown == chestNode.size()) break;
            if (!chest->gameObject()->activeSelf()) continue;
            // A chest takes the next free dot, so a dot is not tied to one chest: with three
            // active chests and eight dots, dots 0 to 2 are placed and 3 to 7 are hidden by the
            // loop below.
            engine::ui::RectTransform* node = chestNode[shown++].Get();
            if (!node) continue;
            if (!node->gameObject()->activeSelf()) node->gameObject()->SetActive(true);
            const engine::Vec2 at = MapPosition(chest->position(), mapSize);
            node->anchoredPosition = {at.x, -at.y};
        }
    for (; shown < chestNode.size(); ++shown)
        if (engine::ui::RectTransform* node = chestNode[shown].Get())
            if (node->gameObject()->activeSelf()) node->gameObject()->SetActive(false);
}

void Minimap::LateUpdate() {
    // Bots that join after the start (or a player built late) get their dots.
    if (!playerMM || (botMM.empty() && engine::Time::FrameCount() % 60 == 0)) CollectChains();
    // The settings panel can change the palette while the match is paused behind it.
    if (engine::Time::FrameCount() % ColorSettings::kPollFrames == 0 && watch_.Poll()) ApplyPalette(watch_.Palette());
    const float mapSize = MapSize();
    Place(playerNode.Get(), playerMM.Get(), mapSize);
    // A dot beyond the end of botMM gets a null chain, which Place hides.
    for (std::size_t i = 0; i < botNode.size(); ++i)
        Place(botNode[i].Get(), i < botMM.size() ? botMM[i].Get() : nullptr, mapSize);
    PlaceChests(mapSize);
}

void MinimapCoop::Start() {
    Minimap::Start();
    // Minimap::Start reaches DotsChanged only when it made new bot dots; with every dot
    // configured, this call is what reads the player's team.
    DotsChanged();
}

void MinimapCoop::DotsChanged() {
    const auto* coop = dynamic_cast<const GameplayCoop*>(Match());
    ColorDots(coop ? coop->playerTeam : 0);
}

engine::Color MinimapCoop::BotDotColor(std::size_t index) const {
    const ColorPalette& palette = CurrentPalette();
    return static_cast<int>(index % 2) == playerTeam_ ? palette.teammateDot : palette.enemyDot;
}

void MinimapCoop::ColorDots(int playerTeam) {
    // Stored before colouring because BotDotColor compares against it, and kept for later palette
    // changes. With team 1, dots 1 and 3 get the teammate colour, 0 and 2 the enemy's.
    playerTeam_ = playerTeam;
    for (std::size_t i = 0; i < botNode.size(); ++i)
        if (engine::ui::RectTransform* node = botNode[i].Get())
            if (auto* image = node->gameObject()->GetComponent<engine::ui::Image>()) image->color = BotDotColor(i);
}

}  // namespace game
