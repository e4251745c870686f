// Timed power-ups: durations by upgrade level, restart on a second pickup, player-only ones,
// the shared shield flag, the longer body, the boost's glow, and death ending them all.

#include <algorithm>
#include <functional>

#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "game/data/player_data_manager.h"
#include "game/worm/shield_effect.h"
#include "game/worm/worm_test_world.h"

namespace {

using worm_test::WormWorld;

// Power-ups are started by touching an item, by GetUtil or by a direct call; the tests then step
// the world at 60 frames a second and read the flags on the worm. Time passes for the timers just
// when frames run, so checks made right after a call see its immediate effect. The fixture adds
// running for a span and measuring how long a flag stays up, counted from the moment of the call,
// not from the pickup.
struct WormPowerups : WormWorld {
    // The half rounds to the nearest frame: a product such as 10.1 * 60 may land just under 606,
    // and the cast alone would then drop a frame.
    void RunSeconds(double seconds) { Run(static_cast<int>(seconds * 60 + 0.5)); }
    // The frame at which a flag turns false, measured from now, in seconds.
    template <class Flag>
    double SecondsUntilOff(Flag flag, double limit = 40) {
        // Counting starts at 1 because the flag is read after the frame has run; a flag cleared by
        // the 600th frame gives 10.0 s.
        for (int frame = 1; frame <= static_cast<int>(limit * 60); ++frame) {
            world.Frame(worm_test::kFrame);
            if (!flag()) return frame / 60.0;
        }
        // No real duration is negative, so a flag that never clears fails the caller's comparison
        // instead of looping forever.
        return -1;
    }
};

TEST_F(WormPowerups, DurationsGrowWithTheUpgradeLevel) {
    struct Case {
        game::BoosterType type;
        int level;
        double seconds;
    };
    // The expected times follow 10 s plus 2 s per level: Speed at level 3 gives 10 + 3 * 2 = 16.
    for (const Case c : {Case{game::BoosterType::Speed, 0, 10}, Case{game::BoosterType::Speed, 3, 16},
                         Case{game::BoosterType::Magnet, 1, 12}, Case{game::BoosterType::Zoom, 2, 14},
                         Case{game::BoosterType::Score, 5, 20}}) {
        // The level is set before the pickup, so the promised duration and the measured one rest
        // on the same upgrade.
        gm->PlayerDataManager().SetBoosterLevel(static_cast<int>(c.type), c.level);
        EXPECT_FLOAT_EQ(game::WormManager::BoosterDuration(c.type), static_cast<float>(c.seconds));
        // A player's worm, since Zoom and Score have no effect on a bot and their flags would
        // never rise.
        game::WormManager* w = MakeWorm(true);
        w->GetUtil(c.type);
        const double off = SecondsUntilOff([&] {
            switch (c.type) {
                case game::BoosterType::Speed: return w->IsSpeedUp;
                case game::BoosterType::Magnet: return w->IsGotMagnet;
                case game::BoosterType::Zoom: return w->IsZoomOut;
                default: return w->IsScoreMultiple;
            }
        });
        // The tolerance of 0.05 s is three frames, far below the 2 s between two levels.
        EXPECT_NEAR(off, c.seconds, 0.05) << static_cast<int>(c.type) << " at level " << c.level;
        world.Destroy(w->gameObject());
        Run(1);
    }
}

TEST_F(WormPowerups, ASecondPickupRestartsTheFullDuration) {
    game::WormManager* w = MakeWorm(false);
    w->headColliderController->HandleContact(MakeItem("Speed", {}));
    // The flag is held twice, on the worm and on its mass manager; both must rise together and, at
    // the end, fall together.
    EXPECT_TRUE(w->IsSpeedUp && w->massManager->IsSpeedUp);
    EXPECT_FLOAT_EQ(w->massManager->Velocity(), 18.0f);
    RunSeconds(8);
    w->headColliderController->HandleContact(MakeItem("Speed", {}));
    const double off = SecondsUntilOff([&] { return w->IsSpeedUp; });
    EXPECT_NEAR(off, 10.0, 0.05);  // 10 more seconds, not the 2 left nor 12
    EXPECT_FALSE(w->massManager->IsSpeedUp);
}

TEST_F(WormPowerups, MagnetWidensTheFoodDetector) {
    game::WormManager* w = MakeWorm(false);
    w->GetUtil(game::BoosterType::Magnet);
    EXPECT_EQ(w->foodDetector->transform().localScale(), (engine::Vec3{3, 3, 3}));
    // Six frames beyond the 10 s of level 0, so the detector must be back at its normal size.
    RunSeconds(10.1);
    EXPECT_EQ(w->foodDetector->transform().localScale(), engine::Vec3::One());
}

TEST_F(WormPowerups, ZoomAndScoreDoNothingForBots) {
    game::WormManager* player = MakeWorm(true);
    game::WormManager* bot = MakeWorm(false, {20, 0, 0});
    // The items touch the bot through the same contact path as in play, so the refusal is checked
    // where a pickup really arrives.
    bot->headColliderController->HandleContact(MakeItem("Zoom", {20, 0, 0}));
    bot->headColliderController->HandleContact(MakeItem("x2", {20, 0, 0}));
    EXPECT_FALSE(bot->IsZoomOut);
    EXPECT_FALSE(bot->IsScoreMultiple);
    EXPECT_EQ(bot->WormStatistic.Multiple(), 1);

    player->GetUtil(game::BoosterType::Zoom);
    player->GetUtil(game::BoosterType::Score);
    EXPECT_TRUE(player->IsZoomOut);
    EXPECT_TRUE(player->IsScoreMultiple);
    // The multiplier acts as points are added: 10 points count as 20 while it lasts.
    player->AddScore(10);
    EXPECT_EQ(player->WormStatistic.Score(), 20);
    RunSeconds(10.1);
    EXPECT_EQ(player->WormStatistic.Multiple(), 1);
}

TEST_F(WormPowerups, ShieldAndInvincibilityShareOneFlag) {
    game::WormManager* w = MakeWorm(true);
    w->GetInvicibility();  // 10 s
    RunSeconds(5);
    w->EquipShield();  // 3 s: ends first and clears the flag for both
    const double off = SecondsUntilOff([&] { return w->IsShield; });
    EXPECT_NEAR(off, 3.0, 0.05);
    // While it lasted, bodies and the bound were harmless.
    w->EquipShield();
    // No frame runs between the new shield and the two contacts, so the flag is surely still up
    // when they are handled.
    game::WormManager* bot = MakeWorm(false, {10, 0, 0});
    w->headColliderController->HandleContact(bot->massManager->massList[3]->gameObject());
    w->headColliderController->HandleContact(MakeBound({}, {1, 1}));
    EXPECT_TRUE(w->gameObject()->activeSelf());
}

TEST_F(WormPowerups, ProtectionShowsOnTheWormWhileItLastsAndLeavesNoTrace) {
    game::WormManager* w = MakeWorm(false);
    auto* fx = w->gameObject()->GetComponentInChildren<game::WormShieldEffect>(true);
    ASSERT_NE(fx, nullptr) << "every worm carries the protection's look";
    engine::SpriteRenderer* bubble = fx->bubble.Get();
    engine::StripRenderer* line = w->massManager->lineRenderer.Get();
    ASSERT_TRUE(bubble && line);
    // The rim is noted before any protection starts; both cases and the death below must return to
    // exactly these values.
    const float rimWidth = line->outlineWidth;
    const engine::Color rim = line->outlineColor;
    Run(2);
    EXPECT_FALSE(bubble->enabled()) << "unprotected, nothing shows";

    struct Case {
        const char* what;
        std::function<void()> start;
        game::WormShieldEffect::Look look;
        engine::Color rim;
        double seconds;
    } cases[] = {
        {"revive shield", [&] { w->EquipShield(); }, game::WormShieldEffect::Look::Shield,
         game::WormShieldEffect::kShieldRim, game::WormManager::kShieldSeconds},
        {"invincibility", [&] { w->GetUtil(game::BoosterType::Invicibility); }, game::WormShieldEffect::Look::Invincible,
         game::WormShieldEffect::kInvincibleRim, game::WormManager::kInvicibilitySeconds},
    };
    // The cases share one worm, so the second also shows that the first left nothing behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        Run(2);
        EXPECT_TRUE(bubble->enabled());
        EXPECT_EQ(fx->CurrentLook(), c.look);
        EXPECT_EQ(bubble->sprite.texture,
                  (c.look == game::WormShieldEffect::Look::Shield ? fx->shieldSprite : fx->invincibleSprite).texture);
        EXPECT_EQ(line->outlineColor, c.rim) << "the whole body is rimmed, at full strength before the end";
        // A lower bound, not an exact width.
        EXPECT_GE(line->outlineWidth, game::WormShieldEffect::kRimWidth);
        // The last second blinks: at some frame in it the bubble is fainter.
        RunSeconds(c.seconds - 0.9);
        float faintest = 1;
        // About 52 frames of protection remain here: 0.9 s is 54, less the two already run after
        // the start. The 40 sampled leave some 12, which the half second below outlasts, so the
        // flag is down when it is asserted.
        for (int i = 0; i < 40 && w->IsShield; ++i) {
            faintest = std::min(faintest, bubble->color.a);
            Run(1);
        }
        EXPECT_LT(faintest, 0.8f);
        RunSeconds(0.5);
        ASSERT_FALSE(w->IsShield);
        EXPECT_FALSE(bubble->enabled());
        EXPECT_EQ(line->outlineWidth, rimWidth) << "the body's own rim is back";
        EXPECT_EQ(line->outlineColor, rim);
    }

    // A worm that dies protected (the shield outlives death) is drawn plainly again when it
    // comes back without protection.
    w->GetInvicibility();
    Run(2);
    w->gameObject()->SetActive(false);
    // No frame has run since the worm was switched off, so the rim must be restored by the
    // switching off itself.
    EXPECT_EQ(line->outlineColor, rim);
    // Cleared by hand because switching the worm off leaves the flag up; otherwise it would come
    // back protected and the bubble would show again.
    w->IsShield = false;
    w->gameObject()->SetActive(true);
    Run(2);
    EXPECT_FALSE(bubble->enabled());
}

TEST_F(WormPowerups, LongerSetsEightySegments) {
    // One length below 80 and one above: the power-up sets the count, so 30 grows and 100 shrinks
    // to the same body, with the same scale.
    for (int length : {30, 100}) {
        game::WormManager* w = MakeWorm(true);
        w->SetSize(length);
        w->EquipLonger();
        EXPECT_EQ(w->massManager->massCount, 80);
        EXPECT_NEAR(w->massManager->scaleSize, 1.565f, 0.001f);
        // The line needs one point per segment, at once and without waiting for a frame.
        EXPECT_EQ(w->massManager->lineRenderer->positionCount(), 80);
        world.Destroy(w->gameObject());
        Run(1);
    }
}

TEST_F(WormPowerups, BoostGlowsAndBreathesFaster) {
    game::WormManager* w = MakeWorm(true);
    auto* head = w->Head()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
    // Called without raising IsMad, so this checks the boost's look apart from its speed and
    // shedding.
    w->EnableMadFX();
    EXPECT_FLOAT_EQ(head->emission, 0.4f);
    EXPECT_EQ(w->massManager->breatheSpeed, 10);
    w->DisableMadFX();
    EXPECT_FLOAT_EQ(head->emission, 0.0f);
    EXPECT_EQ(w->massManager->breatheSpeed, 5);
}

TEST_F(WormPowerups, DeathEndsEveryTimerButTheShield) {
    game::WormManager* w = MakeWorm(false);
    for (auto bt : {game::BoosterType::Speed, game::BoosterType::Magnet}) w->GetUtil(bt);
    w->DestroySelf();
    EXPECT_FALSE(w->IsSpeedUp || w->IsGotMagnet);
    // The slots must be empty, not merely the flags down: a timer left running would later clear
    // the flag of a new pickup.
    for (const auto& slot : w->boosterRoutines) EXPECT_FALSE(slot);
    // A pickup after the respawn lasts its own full time, untouched by the old timers.
    RunSeconds(4);
    w->SpeedUp();
    // The first Speed timer would have run out 6 s from here (10 less the 4 passed), so a full 10
    // s proves that it is gone.
    const double off = SecondsUntilOff([&] { return w->IsSpeedUp; });
    EXPECT_NEAR(off, 10.0, 0.05);
}

}  // namespace
