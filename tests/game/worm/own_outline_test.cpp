// The own-worm outline: the setting rims the player's worm (head ring and body line) in the
// palette's outline colour, in every mode, gives way to the shield's rim while it shows, and
// goes back to the template's look when switched off. Bots never wear it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "game/data/color_palette.h"
#include "game/hud/hud_match.h"
#include "game/worm/mass_manager.h"
#include "game/worm/own_outline.h"
#include "game/worm/shield_effect.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"

namespace {

// Each run plays one match for a pairing of mode (Endless, Coop) and palette (Classic,
// HighContrast) and compares copies of the worms' rims taken at successive moments. LookOf reads
// by value, so the plain look from before the setting is turned on stays valid as the baseline for
// the last step. The steps build on each other in order: plain, rimmed, re-dressed, shielded,
// plain again. A changed preference takes effect after frames have run, so a look is taken after a
// wait, not right after the write.
struct Look {
    float lineWidth;
    engine::Color lineColor;
    float ringScale;
    engine::Color ringColor;
};

// Needs a worm that is fully built: the body line must be set, and the ring must be the first
// child of the head sprite and carry a SpriteRenderer.
Look LookOf(const game::WormManager& worm) {
    const engine::StripRenderer* line = worm.massManager->lineRenderer.Get();
    const engine::Transform* ring = worm.Head()->GetChild(game::WormManager::kHeadSpriteChild)->GetChild(0);
    return {line->outlineWidth, line->outlineColor, ring->localScale().x,
            ring->gameObject()->GetComponent<engine::SpriteRenderer>()->color};
}

TEST(OwnOutline, TheSettingRimsOnlyThePlayersWormInThePalettesColourInEveryMode) {
    for (game::GameplayMode mode : {game::GameplayMode::Endless, game::GameplayMode::Coop}) {
        for (game::PaletteId palette : {game::PaletteId::Classic, game::PaletteId::HighContrast}) {
            const game::ColorPalette& colours = game::PaletteOf(palette);
            SCOPED_TRACE(std::string(colours.name) + (mode == game::GameplayMode::Coop ? " Coop" : " Endless"));
            hud_test::HudMatch g;
            // Written in each run before Play, so no run depends on the palette that an earlier
            // one chose.
            engine::Prefs::SetInt("ColorPalette", static_cast<int>(palette));
            game::GameplayManager* match = g.Play(mode);
            ASSERT_NE(match, nullptr);
            // The player's worm may not exist yet when Play returns, hence the null test before
            // its game object is touched.
            ASSERT_TRUE(g.RunUntil(
                [&] { return match->playerManager && match->playerManager->gameObject()->activeInHierarchy(); }, 3));
            g.Run(2);
            game::WormManager* player = match->playerManager.Get();
            ASSERT_NE(player->GetComponent<game::OwnOutline>(), nullptr);
            const Look plain = LookOf(*player);
            EXPECT_FLOAT_EQ(plain.ringScale, 1.0f) << "off by default";
            EXPECT_EQ(plain.ringColor, player->OutlineColor);

            std::vector<game::WormManager*> worms;
            match->botParent->GetComponentsInChildren(worms, false);
            // The player is taken out in case it hangs under the same parent as the bots;
            // otherwise its rim would be counted as a bot's.
            std::erase(worms, player);
            ASSERT_FALSE(worms.empty());
            std::vector<Look> botsBefore;
            for (const game::WormManager* bot : worms) botsBefore.push_back(LookOf(*bot));

            engine::Prefs::SetInt("OwnWormOutline", 1);
            // One frame more than the polling interval, so that a poll falls inside the wait
            // wherever the count stood.
            g.Run(game::ColorSettings::kPollFrames + 1);
            const Look rimmed = LookOf(*player);
            // The body's rim grows with the worm: a palette width of 0.1 at a scaleSize of 1.5
            // would give 0.15.
            EXPECT_NEAR(rimmed.lineWidth, colours.outlineWidth * player->massManager->scaleSize, 1e-5f);
            EXPECT_GT(rimmed.lineWidth, plain.lineWidth);
            EXPECT_EQ(rimmed.lineColor, colours.outline);
            // The ring widens by the rim on both sides, hence twice the width: a head outline of 1
            // with a rim of 0.05 would need a scale of 1.1. Unlike the line's width, this takes no
            // scaleSize.
            EXPECT_NEAR(rimmed.ringScale,
                        (game::WormTemplates::kHeadOutlineSize + 2 * colours.outlineWidth) /
                            game::WormTemplates::kHeadOutlineSize,
                        1e-5f);
            EXPECT_EQ(rimmed.ringColor, colours.outline);
            for (std::size_t i = 0; i < worms.size(); ++i) {
                const Look bot = LookOf(*worms[i]);
                EXPECT_EQ(bot.lineWidth, botsBefore[i].lineWidth) << "bot " << i;
                EXPECT_FLOAT_EQ(bot.ringScale, 1.0f) << "bot " << i;
            }

            // Re-dressing the worm (a new skin recolours the head ring) keeps the rim.
            player->ChangeSkin((player->skin + 1) % 10);
            // A single frame has to be enough here, since the setting itself has not changed and
            // no poll is awaited.
            g.Run(1);
            EXPECT_EQ(LookOf(*player).ringColor, colours.outline);

            // The shield's rim shows while it lasts, then the own rim is back.
            player->GetInvicibility();
            g.Run(2);
            auto* shield = player->Head()->gameObject()->GetComponentInChildren<game::WormShieldEffect>(true);
            ASSERT_TRUE(shield && shield->Showing());
            EXPECT_EQ(LookOf(*player).lineColor.r, game::WormShieldEffect::kInvincibleRim.r);
            ASSERT_TRUE(g.RunUntil([&] { return !shield->Showing(); }, game::WormManager::kInvicibilitySeconds + 1));
            g.Run(1);
            EXPECT_EQ(LookOf(*player).lineColor, colours.outline);
            // Compared with the present scaleSize and not with the earlier rimmed width, which
            // would be stale if the worm grew meanwhile.
            EXPECT_NEAR(LookOf(*player).lineWidth, colours.outlineWidth * player->massManager->scaleSize, 1e-5f)
                << "as wide as the worm is thick now";

            engine::Prefs::SetInt("OwnWormOutline", 0);
            g.Run(game::ColorSettings::kPollFrames + 1);
            const Look back = LookOf(*player);
            // Exact equality: the old width must come back as it was, not recomputed from the
            // worm's present thickness.
            EXPECT_EQ(back.lineWidth, plain.lineWidth);
            EXPECT_EQ(back.lineColor, plain.lineColor);
            EXPECT_FLOAT_EQ(back.ringScale, 1.0f);
            EXPECT_EQ(back.ringColor, player->OutlineColor) << "the team colour (Coop) or none again";
        }
    }
}

}  // namespace
