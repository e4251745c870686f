// The minimap's scale and dots, and the Coop team colours of the player's palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/arena/chest_spawner.h"
#include "game/data/color_palette.h"
#include "game/hud/minimap.h"
#include "game/hud/team_progress.h"
#include "game/match/gameplay_modes.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"
#include "engine/render/strip_renderer.h"
#include "hud_match.h"

namespace {

using game::Minimap;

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
    EXPECT_EQ(map->botNode.size(), map->botMM.size());
    g.RunSeconds(0.5);
    const float mapSize = game::LevelManager::SharedInstance()->mapSize;
    auto expectAt = [&](const engine::Handle<engine::ui::RectTransform>& node, const game::MassManager* chain) {
        const engine::Vec2 at = Minimap::MapPosition(chain->massPoses[0], mapSize);
        EXPECT_NEAR(node->anchoredPosition.x, at.x, 0.5f);
        EXPECT_NEAR(node->anchoredPosition.y, -at.y, 0.5f) << "map up is the interface's up";
    };
    g.Run(1);  // positions are taken in the frame's update; compare right after one
    expectAt(map->playerNode, map->playerMM.Get());
    for (std::size_t i = 0; i < map->botMM.size(); ++i) expectAt(map->botNode[i], map->botMM[i].Get());
}

const game::ColorPalette& Palette(game::PaletteId id) { return game::PaletteOf(id); }

// The dots and the team panel of a Coop match in the stored palette, and again after the setting
// changed in the middle of the match: teammates, rivals and the player each in their colour.
TEST(Minimap, CoopDotsTakeThePalettesTeammateAndEnemyColoursAndFollowAChange) {
    for (const auto& [stored, changed] : {std::pair{game::PaletteId::Classic, game::PaletteId::ColourBlindSafe},
                                          std::pair{game::PaletteId::ColourBlindSafe, game::PaletteId::HighContrast},
                                          std::pair{game::PaletteId::HighContrast, game::PaletteId::Classic}}) {
        SCOPED_TRACE(std::string(Palette(stored).name));
        hud_test::HudMatch g;
        engine::Prefs::SetInt("ColorPalette", static_cast<int>(stored));
        game::GameplayManager* match = g.Play(game::GameplayMode::Coop);
        ASSERT_NE(match, nullptr);
        auto* coop = dynamic_cast<game::GameplayCoop*>(match);
        auto* map = match->levelCanvas->GetComponentInChildren<game::MinimapCoop>();
        ASSERT_NE(map, nullptr);
        ASSERT_GE(map->botNode.size(), 4u);
        auto* panel = dynamic_cast<game::TeamProgress*>(match->LeaderBoard.Get());
        ASSERT_NE(panel, nullptr);
        const int team = coop->playerTeam;
        auto expectColours = [&](const game::ColorPalette& palette) {
            EXPECT_EQ(Dot(map->playerNode)->color, palette.selfDot);
            for (std::size_t i = 0; i < map->botNode.size(); ++i) {
                // Bot i plays for team i mod 2: it sits under that team's object.
                const engine::Transform* teamObject = match->botParent->transform().GetChild(i % 2);
                bool under = false;
                for (const engine::Transform* t = &map->botMM[i]->transform(); t; t = t->parent())
                    under |= t == teamObject;
                EXPECT_TRUE(under) << "bot " << i;
                const bool mate = static_cast<int>(i % 2) == team;
                EXPECT_EQ(Dot(map->botNode[i])->color, mate ? palette.teammateDot : palette.enemyDot) << "bot " << i;
                const auto* worm = map->botMM[i]->GetComponent<game::WormManager>();
                EXPECT_EQ(worm->OutlineColor, mate ? palette.teamA : palette.teamB) << "bot " << i;
                // The clearer palettes rim the whole body in the team colour; Classic keeps the dark edge.
                const engine::StripRenderer* line = worm->massManager->lineRenderer.Get();
                if (worm->IsShield) continue;  // a shield's rim is its own
                if (palette.teamRimWidth > 0) {
                    EXPECT_EQ(line->outlineColor, mate ? palette.teamA : palette.teamB) << "bot " << i;
                    EXPECT_FLOAT_EQ(line->outlineWidth, palette.teamRimWidth) << "bot " << i;
                } else {
                    EXPECT_FLOAT_EQ(line->outlineWidth, game::WormTemplates::kBodyEdgeWidth) << "bot " << i;
                }
            }
            EXPECT_EQ(coop->playerManager->OutlineColor, palette.teamA) << "the player's team colour";
            EXPECT_EQ(panel->TeamAText->color, team == 0 ? palette.teamA : palette.teamB);
            EXPECT_EQ(panel->TeamBText->color, team == 0 ? palette.teamB : palette.teamA);
            EXPECT_EQ(panel->TxtPlayerName->color, palette.selfText);
        };
        ASSERT_TRUE(g.RunUntil([&] { return coop->botParent->activeInHierarchy(); }, 2));
        g.Run(2);
        expectColours(Palette(stored));
        // The settings panel (over the paused match) picks another palette.
        engine::Prefs::SetInt("ColorPalette", static_cast<int>(changed));
        g.Run(game::ColorSettings::kPollFrames + 1);
        expectColours(Palette(changed));
        map->ColorDots(1 - team);
        EXPECT_EQ(Dot(map->botNode[0])->color, team == 1 ? Palette(changed).teammateDot : Palette(changed).enemyDot);
    }
}

// Treasure's chests have square dots of their own where they lie, in the chest colour; the bots
// of a mode without teams take the bot colour.
TEST(Minimap, ChestsAreOnTheMapInTheChestColour) {
    hud_test::HudMatch g;
    engine::Prefs::SetInt("ColorPalette", static_cast<int>(game::PaletteId::ColourBlindSafe));
    game::GameplayManager* match = g.Play(game::GameplayMode::Treasure);
    ASSERT_NE(match, nullptr);
    Minimap* map = match->levelCanvas->GetComponentInChildren<Minimap>();
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->chestNode.empty());
    const game::ColorPalette& palette = Palette(game::PaletteId::ColourBlindSafe);
    for (const auto& node : map->botNode) EXPECT_EQ(Dot(node)->color, palette.botDot);
    game::ChestSpawner* chests = game::ChestSpawner::SharedInstance();
    ASSERT_NE(chests, nullptr);
    const float mapSize = game::LevelManager::SharedInstance()->mapSize;
    // Two chests laid where the spawner lays them; then one is taken.
    engine::GameObject* first = chests->Spawn({mapSize / 4, 0, 0}, 0, 0);
    engine::GameObject* second = chests->Spawn({-mapSize / 4, mapSize / 8, 0}, 0, 0);
    ASSERT_TRUE(first && second);
    auto shownAt = [&] {
        std::vector<engine::Vec2> at;
        for (const auto& node : map->chestNode)
            if (node->gameObject()->activeSelf()) {
                EXPECT_EQ(Dot(node)->color, palette.chestDot);
                at.push_back(node->anchoredPosition);
            }
        return at;
    };
    g.Run(1);
    std::vector<engine::Vec2> at = shownAt();
    ASSERT_EQ(at.size(), 2u);
    for (const engine::GameObject* chest : {first, second}) {
        const engine::Vec2 want = Minimap::MapPosition(chest->transform().position(), mapSize);
        EXPECT_TRUE(std::any_of(at.begin(), at.end(), [&](engine::Vec2 p) {
            return std::fabs(p.x - want.x) < 0.5f && std::fabs(p.y + want.y) < 0.5f;
        })) << "a dot where the chest lies";
    }
    chests->Despawn(first);
    g.Run(1);
    at = shownAt();
    ASSERT_EQ(at.size(), 1u) << "a taken chest leaves the map";
    const engine::Vec2 want = Minimap::MapPosition(second->transform().position(), mapSize);
    EXPECT_NEAR(at[0].x, want.x, 0.5f);
    EXPECT_NEAR(at[0].y, -want.y, 0.5f);
}

}  // namespace
