// The worm controller: match set-up and look, growing, boosting and its food, scores of the
// player and of bots, placement and the bot's death.

#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/data/player_data_manager.h"
#include "game/worm/flag_manager.h"
#include "game/worm/worm_test_world.h"

namespace {

using engine::Vec3;
using worm_test::WormWorld;

using WormController = WormWorld;

// The helpers find renderers by child index: the head's first child carries the head sprite, and
// that child's own first child carries the outline. Reordering those children breaks both lookups.
engine::SpriteRenderer* HeadSprite(game::WormManager* w) {
    return w->Head()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
}
engine::SpriteRenderer* Outline(game::WormManager* w) {
    return w->Head()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
}

TEST_F(WormController, PlayerWearsTheEquippedLookAndBotsARandomOne) {
    gm->PlayerDataManager().SetUnlockSkin(game::TypeEquipment::SKIN, 7);
    gm->PlayerDataManager().SetIdEquipSkin(game::TypeEquipment::SKIN, 7);
    gm->PlayerDataManager().SetIdEquipSkin(game::TypeEquipment::FLAG, 12);
    game::WormManager* player = MakeWorm(true);
    EXPECT_EQ(player->skin, 7);
    EXPECT_EQ(player->flag, 12);
    EXPECT_EQ(player->mask, 0);
    // Child 5 of the head is the flag's object. It is active here because flag 12 is worn; flag 0
    // would switch it off.
    EXPECT_TRUE(player->Head()->GetChild(5)->gameObject()->activeSelf());
    EXPECT_EQ(HeadSprite(player)->sprite, game::WormHeadSprite(7));
    EXPECT_EQ(player->massManager->lineRenderer->texture, game::WormBodySprite(7).texture);
    // The body line is as wide as the body sprite is tall (100 pixels: one unit) times the thickness.
    EXPECT_FLOAT_EQ(player->massManager->lineRendererWidthModifier, 1.0f);

    // The bots' looks are random, so only their ranges can be checked: skins 0 to 39, flags 0 to
    // 399, and no mask. Twenty samples make a value out of range likelier to show, but cannot rule
    // one out.
    for (int i = 0; i < 20; ++i) {
        game::WormManager* bot = MakeWorm(false, {0, 10.0f * static_cast<float>(i), 0});
        EXPECT_GE(bot->skin, 0);
        EXPECT_LT(bot->skin, 40);
        EXPECT_GE(bot->flag, 0);
        EXPECT_LT(bot->flag, 400);
        EXPECT_EQ(bot->mask, 0);
    }
}

// One worm changes outfit three times, so each step also has to replace what the step before left
// on it.
TEST_F(WormController, WardrobeOutlineFlagAndMask) {
    game::WormManager* w = MakeWorm(false);
    // Created with a transparent outline: only the body line shows.
    EXPECT_EQ(w->OutlineColor, engine::Color::Clear());
    // With no colour argument the outline becomes white at quarter opacity, replacing the
    // transparent one from creation.
    w->EquipWardrobe(3, 0, 0);
    EXPECT_EQ(w->OutlineColor, (engine::Color{1, 1, 1, 0.25f}));
    EXPECT_EQ(Outline(w)->color, w->OutlineColor);
    EXPECT_FALSE(w->Head()->GetChild(5)->gameObject()->activeSelf());  // flag 0: none
    EXPECT_EQ(HeadSprite(w)->sprite, game::WormHeadSprite(3));         // mask 0: the skin's head

    const engine::Color team{0.9f, 0.2f, 0.2f, 1};
    w->EquipWardrobe(5, 33, 2, team);
    EXPECT_EQ(Outline(w)->color, team);
    // The team colour has to reach the body segments as well as the head's outline; segment 7
    // stands in for the body.
    EXPECT_EQ(w->massManager->massList[7]->gameObject()->GetComponent<engine::SpriteRenderer>()->color, team);
    EXPECT_TRUE(w->Head()->GetChild(5)->gameObject()->activeSelf());
    EXPECT_EQ(HeadSprite(w)->sprite, game::WormMaskedHeadSprite(5, 2));

    // Ids outside the wardrobe are logged and fall back.
    w->EquipWardrobe(99, 4000, 50);
    EXPECT_EQ(w->skin, 0);
    // Flag 33 was showing until this call, so the fallback has to switch the flag object off, not
    // merely leave it alone.
    EXPECT_FALSE(w->Head()->GetChild(5)->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("Skin 99 does not exist"));
    EXPECT_TRUE(log.Contains("Flag 4000 does not exist"));
    EXPECT_TRUE(log.Contains("Mask 50 does not exist"));
}

TEST_F(WormController, GrowingSortsTheNewSegmentBelowAndColoursIt) {
    game::WormManager* w = MakeWorm(true);
    w->EquipWardrobe(1, 0, 0, engine::Color{0, 1, 0, 1});
    w->GrowUp();
    auto* sr = w->massManager->tail()->gameObject()->GetComponent<engine::SpriteRenderer>();
    // The worm grows from 30 segments to 31, and the new tail takes order -31. Lower orders draw
    // first, so it lies beneath the segments ahead of it.
    EXPECT_EQ(sr->sortingOrder, -31);
    // The colour was set before this segment existed, so growing has to apply it to the newcomer.
    EXPECT_EQ(sr->color, (engine::Color{0, 1, 0, 1}));
    // The flag's trail widens with the worm.
    EXPECT_NEAR(w->flagTrail->widthMultiplier, game::FlagManager::kBaseWidth * 1.0032f, 1e-5f);
}

TEST_F(WormController, BoostShedsFoodEveryThirtyFramesButNotBelowThirty) {
    game::FoodSpawner* food = MakeFoodSpawner();
    Run(1);
    (void)food;
    game::WormManager* bot = MakeWorm(false);
    // The controller and its mass manager each hold their own IsMad, so a test that skips the
    // usual boost call sets both.
    bot->IsMad = true;
    bot->massManager->IsMad = true;
    Run(90);
    // 90 frames at one piece every 30 give 3 pieces. The bot is already at 30 segments, so it
    // sheds food without getting shorter.
    EXPECT_EQ(LiveFood(), 3);
    EXPECT_EQ(bot->massManager->massCount, 30);
    EXPECT_EQ(bot->WormStatistic.Score(), 0);  // a bot's score never moves

    // The player's boost above 30 segments costs length and score.
    game::WormManager* player = MakeWorm(true, {20, 0, 0});
    player->SetSize(40);
    player->massManager->lengthenRate = 5;  // every step removes a segment
    player->IsMad = true;
    player->massManager->IsMad = true;
    // The bot stops boosting here, so any further food comes from the player alone.
    bot->IsMad = false;
    Run(60);
    // 60 frames make two shedding steps: 40 segments become 38, the score drops 5 each time to -10
    // (it may go below zero), and the food count rises from 3 to 5.
    EXPECT_EQ(player->massManager->massCount, 38);
    EXPECT_EQ(player->WormStatistic.Score(), -10);
    EXPECT_EQ(LiveFood(), 5);
    // The piece lands one unit behind the tail.
    const game::MassManager& m = *player->massManager;
    // With 38 segments left, index 37 is the tail. Its up vector points forward, so subtracting it
    // gives the spot one unit behind.
    const Vec3 behind = m.massPoses[37] - m.tail()->up();
    EXPECT_NE(engine::Physics2D::OverlapCircle(behind.xy(), 0.05f, engine::LayerMask::GetMask({"Consumable"})), nullptr);
}

TEST_F(WormController, OnlyThePlayerScoresItsMeals) {
    game::WormManager* player = MakeWorm(true);
    game::WormManager* bot = MakeWorm(false, {20, 0, 0});
    // Contacts are handed straight to the head's controller, so the result does not depend on
    // movement or on the physics step.
    player->headColliderController->HandleContact(MakeItem("Food", {}, 10));
    bot->headColliderController->HandleContact(MakeItem("Food", {}, 10));
    bot->headColliderController->HandleContact(MakeItem("Speed", {}, 10));
    EXPECT_EQ(player->WormStatistic.Score(), 10);
    EXPECT_EQ(bot->WormStatistic.Score(), 0);
    EXPECT_EQ(bot->massManager->massCount, 31);  // but the bot grows
    player->WormStatistic.SetScoreMultiple(2);
    player->headColliderController->HandleContact(MakeItem("Food", {}, 10));
    // The multiplier applies only to later meals: 10 + 2 × 10 = 30, whereas rescaling the earlier
    // points would give 40.
    EXPECT_EQ(player->WormStatistic.Score(), 30);
}

TEST_F(WormController, SpawnAtCollapsesTheBodyAndActivates) {
    game::WormManager* w = MakeWorm(true);
    // The worm is switched off first, so finding it active afterwards shows that SpawnAt did it.
    w->gameObject()->SetActive(false);
    w->SpawnAt({5, 6, 0}, engine::Quat::FromZAngle(90));
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_EQ(w->Head()->position(), (Vec3{5, 6, 0}));
    EXPECT_NEAR(w->Head()->ZAngle(), 90.0f, 1e-3f);
    for (int k = 0; k < w->massManager->massCount; ++k) {
        // Positions are kept twice, in massPoses and in the segments' transforms. Both must
        // collapse onto the spawn point, or the two would disagree about where the body is.
        EXPECT_EQ(w->massManager->massPoses[static_cast<std::size_t>(k)], (Vec3{5, 6, 0}));
        EXPECT_EQ(w->massManager->massList[static_cast<std::size_t>(k)]->position(), (Vec3{5, 6, 0}));
    }
    // The flag's trail must be emptied too, or it would stretch from the old place to the new one.
    EXPECT_EQ(w->flagTrail->positionCount(), 0);
}

TEST_F(WormController, ABotDiesIntoFoodAndComesBackAtOnce) {
    MakeFoodSpawner();
    Run(1);
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    bot->SetSize(50);
    LayStraight(*bot->massManager);
    // Every part of the boost is turned on so that the death has something to undo. No frame runs
    // before the contact, so food shed by boosting cannot add to the count below.
    bot->SpeedUp();
    bot->IsMad = true;
    bot->EnableMadFX();
    bot->headColliderController->HandleContact(MakeBound({}, {1, 1}));
    // 50 / 4 is 12.5, and the count rounds up to 13.
    EXPECT_EQ(LiveFood(), 13);  // one piece per four of 50 segments
    // Death and return both happen inside the one HandleContact call, so the bot is already active
    // here without a frame passing.
    EXPECT_TRUE(bot->gameObject()->activeSelf());
    EXPECT_FALSE(bot->IsSpeedUp || bot->IsMad || bot->massManager->IsSpeedUp || bot->massManager->IsMad);
    EXPECT_EQ(bot->massManager->breatheSpeed, 5);  // the boost's breathing was switched off
    EXPECT_EQ(bot->massManager->massCount, 50);    // a respawned bot keeps its length
}

TEST_F(WormController, ThePlayersDeathDeactivatesIt) {
    game::WormManager* player = MakeWorm(true);
    // The magnet is taken first so that dying has an effect to clear: the flag must drop and the
    // food detector must be at unit scale, even though the worm is now inactive.
    player->GetMagnet();
    player->headColliderController->HandleContact(MakeBound({}, {1, 1}));
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_FALSE(player->IsGotMagnet);
    EXPECT_EQ(player->foodDetector->transform().localScale(), Vec3::One());
}

}  // namespace
