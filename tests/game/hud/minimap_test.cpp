// The minimap's scale and dots and the Coop team colours.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/match/gameplay_modes.h"
#include "game/hud/minimap.h"
#include "game/match/gameplay_modes.h"
#include "game/worm/worm_manager.h"
#include "hud_match.h"

namespace {

using game::Minimap;

// A position is divided by the arena size and multiplied by 391. Half of 48.62 gives 195.5 and a
// quarter gives 97.75. The z of 3 in the last case must have no effect on the result.
TEST(Minimap, TheArenasWidthSpans391MapUnitsFromTheCentre) {
    const float mapSize = 48.62f;
    struct Case {
        engine::Vec3 head;
        engine::Vec2 map;
    };
    for (const Case c : {Case{{0, 0, 0}, {0, 0}}, Case{{mapSize / 2, 0, 0}, {195.5f, 0}},
                         Case{{-mapSize / 2, mapSize / 4, 3}, {-195.5f, 97.75f}}}) {
        const engine::Vec2 at = Minimap::MapPosition(c.head, mapSize);
        EXPECT_NEAR(at.x, c.map.x, 1e-3f);
        EXPECT_NEAR(at.y, c.map.y, 1e-3f);
    }
    // In an arena 60 wide, x = 30 is again the edge, so it lands on the same 195.5: the scale
    // follows the arena, not a fixed unit.
    EXPECT_NEAR(Minimap::MapPosition({30, 0, 0}, 60).x, 195.5f, 1e-3f);
}

engine::ui::Image* Dot(const engine::Handle<engine::ui::RectTransform>& node) {
    return node->gameObject()->GetComponent<engine::ui::Image>();
}

TEST(Minimap, ARealMatchShowsThePlayerAndEveryBotWhereTheyAre) {
    hud_test::HudMatch g;
    game::GameplayManager* match = g.Play(game::GameplayMode::Endless);
    ASSERT_NE(match, nullptr);
    Minimap* map = match->levelCanvas->GetComponentInChildren<Minimap>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->playerMM);
    EXPECT_FALSE(map->botMM.empty());
    // botNode and botMM run in parallel: index i is the dot and the mass chain of the same bot,
    // which the loops below rely on.
    EXPECT_EQ(map->botNode.size(), map->botMM.size());
    g.RunSeconds(0.5);
    const float mapSize = game::LevelManager::SharedInstance()->mapSize;
    // Compares a dot with the first mass of its chain. MapPosition keeps the arena's y direction,
    // while the dot's anchored y has the opposite sign, hence -at.y. Half a map unit of difference
    // is allowed.
    auto expectAt = [&](const engine::Handle<engine::ui::RectTransform>& node, const game::MassManager* chain) {
        const engine::Vec2 at = Minimap::MapPosition(chain->massPoses[0], mapSize);
        EXPECT_NEAR(node->anchoredPosition.x, at.x, 0.5f);
        EXPECT_NEAR(node->anchoredPosition.y, -at.y, 0.5f) << "map up is the interface's up";
    };
    g.Run(1);  // positions are taken in the frame's update; compare right after one
    expectAt(map->playerNode, map->playerMM.Get());
    for (std::size_t i = 0; i < map->botMM.size(); ++i) expectAt(map->botNode[i], map->botMM[i].Get());
}

TEST(Minimap, CoopDotsAreGreenForTeammatesAndRedForTheOthers) {
    hud_test::HudMatch g;
    game::GameplayManager* match = g.Play(game::GameplayMode::Coop);
    ASSERT_NE(match, nullptr);
    auto* map = match->levelCanvas->GetComponentInChildren<game::MinimapCoop>();
    ASSERT_NE(map, nullptr);
    // Four bots give at least two on each side, since the teams alternate.
    ASSERT_GE(map->botNode.size(), 4u);
    const int team = dynamic_cast<game::GameplayCoop*>(match)->playerTeam;
    for (std::size_t i = 0; i < map->botNode.size(); ++i) {
        // Bot i plays for team i mod 2: it sits under that team's object.
        const engine::Transform* teamObject = match->botParent->transform().GetChild(i % 2);
        // Climbs from the bot through all its parents, so it does not matter how deep the worm
        // sits below its team's object.
        bool under = false;
        for (const engine::Transform* t = &map->botMM[i]->transform(); t; t = t->parent()) under |= t == teamObject;
        EXPECT_TRUE(under) << "bot " << i;
        const engine::Color want = static_cast<int>(i % 2) == team ? game::MinimapCoop::TeammateColor()
                                                                   : game::MinimapCoop::OpponentColor();
        EXPECT_EQ(Dot(map->botNode[i])->color, want) << "bot " << i;
    }
    // Recolours the dots as if the player were on the other side. Bot 0 is on team 0, so it turns
    // to the teammate colour exactly when the real team was 1.
    map->ColorDots(1 - team);
    EXPECT_EQ(Dot(map->botNode[0])->color,
              team == 1 ? game::MinimapCoop::TeammateColor() : game::MinimapCoop::OpponentColor());
}

}  // namespace
