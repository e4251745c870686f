/*
 * Checks the thresholds and timings of single bot states, mostly without a running brain. The
 * BotWorld fixture supplies worms, food and bounds, and a few world frames let physics notice
 * objects that were placed or moved. A test then calls a state's method directly or hands the
 * state to Drive, which runs one stage, moves the frame counter on and may replace the state with
 * its successor. Rules that depend on the frame number need AlignFrame first, so that the count
 * starts at a known remainder.
 */
#pragma GCC diagnostic ignored "-Wdangling-else"
// The three bot states: patrol's food search, new lengths, feelers and far check; escape's waits
// and turn rate; far's screen rule and half-rate steps.
#include <gtest/gtest.h>

#include <cmath>

#include "bot_world.h"
#include "engine/render/screen.h"
#include "game/arena/food_spawner.h"
#include "game/bots/escape_state.h"
#include "game/bots/far_state.h"
#include "game/bots/patrol_state.h"

namespace {

using bots_test::BotWorld;
using bots_test::kFrame;
using game::EVENT;
using game::Feeler;
using game::STATE;

using BotStates = BotWorld;

// The search radius follows the player's score, not the bot's. It starts at 14 and gains one unit
// for each full thousand: 999 still gives 14, 1000 gives 15 and 5999 gives 14 + 5 = 19. A negative
// score stays at 14, and 90000 gives 32 rather than 104, so the radius is limited at both ends.
TEST_F(BotStates, PatrolGoesForFoodAtExactlyTheSearchRadiusAndWandersJustBeyondIt) {
    game::FoodSpawner* spawner = MakeFoodSpawner();
    world.Frame(kFrame);
    game::WormManager* player = MakeWorm(true, {-40, -40, 0});
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    struct Case {
        int score;
        float distance;
        bool food;
    };
    const Case cases[] = {{0, 14, true},          {0, 14.01f, false}, {999, 14, true},       {1000, 15, true},
                          {1000, 15.01f, false},  {5999, 19, true},   {5999, 19.01f, false}, {-2500, 14, true},
                          {-2500, 14.01f, false}, {90000, 32, true},  {90000, 32.01f, false}};
    for (const Case& c : cases) {
        // AddScore adds to what is there, so the statistic is cleared to make each case's score
        // exact.
        player->WormStatistic = {};
        player->WormStatistic.AddScore(c.score);
        engine::GameObject* piece = spawner->Spawn({0, c.distance, 0}, 10, 0);
        ASSERT_NE(piece, nullptr);
        game::PatrolState patrol(bot);
        const engine::Vec3 destination = patrol.GetNewDestination();
        if (c.food) {
            EXPECT_EQ(destination, piece->transform().position()) << "score " << c.score << " at " << c.distance;
        } else {
            // With no food in reach the patrol picks a point a whole number of units from the
            // head, from 6 to 14. The small tolerances cover rounding in the computed position.
            const float wander = engine::Vec3::Distance(destination, bot->Head()->position());
            EXPECT_NE(destination, piece->transform().position()) << "score " << c.score << " at " << c.distance;
            EXPECT_GE(wander, 6 - 1e-3f);
            EXPECT_LE(wander, 14 + 1e-3f);
            EXPECT_NEAR(wander, std::round(wander), 1e-3f) << "a whole number of units away";
        }
        // Removed so that the next case cannot find this piece in place of its own.
        spawner->Despawn(piece);
    }
}

// NewLength maps a roll from 0 to 1 onto three separate bands. The limits 0.55 and 0.85 belong to
// the upper band: 0.5499 gives 30 to 59, while 0.55 gives 80 to 119.
TEST_F(BotStates, PatrolGivesANewLengthOnlyToAHiddenBody) {
    struct Band {
        float r;
        int lo, hi;
    };
    for (const Band& b : {Band{0, 30, 59}, Band{0.5499f, 30, 59}, Band{0.55f, 80, 119}, Band{0.8499f, 80, 119},
                          Band{0.85f, 135, 149}, Band{1, 135, 149}})
        for (int i = 0; i < 40; ++i) {
            const int n = game::PatrolState::NewLength(b.r);
            ASSERT_GE(n, b.lo) << b.r;
            ASSERT_LE(n, b.hi) << b.r;
        }

    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    bot->ActiveBody(false);
    game::PatrolState fromFar(bot);
    fromFar.Enter();
    const int n = bot->massManager->massCount;
    // Enter makes its own roll, so any of the three bands is right; lengths in the gaps, such as
    // 70 or 125, are not.
    EXPECT_TRUE((n >= 30 && n <= 59) || (n >= 80 && n <= 119) || (n >= 135 && n <= 149)) << n;
    EXPECT_TRUE(bot->massManager->IsBodyActive);
    EXPECT_TRUE(bot->massManager->massList[1]->gameObject()->activeSelf());
    EXPECT_EQ(fromFar.stage, EVENT::UPDATE);

    bot->SetSize(42);
    // The first Enter has already shown the body, so this one meets a visible worm, as after an
    // escape, and must leave its length alone.
    game::PatrolState fromEscape(bot);
    fromEscape.Enter();
    EXPECT_EQ(bot->massManager->massCount, 42) << "a body already shown keeps its length";
}

// Cast and Blocks answer different questions: Cast reports what the ray meets, and Blocks decides
// whether that should stop the bot. Each obstacle is cleared away before the next, so that a
// result has one possible cause.
TEST_F(BotStates, FeelersPassTheBotsOwnBodyAndFoodButStopAtAnotherHeadOrTheBound) {
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    game::MassManager& chain = *bot->massManager;
    engine::Transform* head = bot->Head();
    auto ahead = [&] { return Feeler::Cast(*bot, Feeler::Side::Ahead); };
    Run(2);
    EXPECT_EQ(ahead().collider, nullptr);

    // Its own neck curled in front of the head.
    chain.massPoses[3] = {0, 1.8f, 0};
    // The position is written both to the chain's pose list and to the segment's transform, so
    // that the two agree while the world runs.
    chain.massList[3]->SetPosition(chain.massPoses[3]);
    Run(2);
    engine::RaycastHit2D own = ahead();
    ASSERT_NE(own.collider, nullptr);
    // The ray does hit the neck. The hit belongs to the bot because the collider's parent is the
    // bot's own transform, and Blocks lets it pass.
    EXPECT_EQ(own.collider->transform().parent(), &bot->transform());
    EXPECT_FALSE(Feeler::Blocks(*bot, own));
    LayStraight(chain);

    engine::GameObject* food = MakeItem("Food", {0, 1.5f, 0});
    Run(2);
    // The cast may return no collider here, and Blocks must report that as clear.
    EXPECT_FALSE(Feeler::Blocks(*bot, ahead())) << "food is not on a layer the feelers see";
    world.Destroy(food);

    // Another bot's head, facing this one (its body trails away).
    game::WormManager* other = MakeWorm(false, {0, 1.9f, 0}, 180);
    Run(2);
    engine::RaycastHit2D theirs = ahead();
    ASSERT_NE(theirs.collider, nullptr);
    EXPECT_EQ(theirs.collider->gameObject(), other->Head()->gameObject());
    EXPECT_TRUE(Feeler::Blocks(*bot, theirs));
    other->SpawnAt({30, 30, 0}, engine::Quat::Identity());

    // The bound on the left: the ahead feeler is clear, the left one blocked.
    engine::GameObject* wall = MakeBound({-2, 0, 0}, {0.5f, 10});
    Run(2);
    Feeler::Side side{};
    engine::RaycastHit2D hit;
    // FirstBlocked fills in side and hit when it returns true, so both are read only after this
    // assertion.
    ASSERT_TRUE(Feeler::FirstBlocked(*bot, side, hit));
    EXPECT_EQ(side, Feeler::Side::Left);
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_FALSE(Feeler::Blocks(*bot, ahead()));
    // A quarter turn to the left points the head along negative x, straight at the wall, so the
    // same wall now blocks the ahead feeler.
    head->SetZAngle(90);  // facing the wall
    Run(2);
    ASSERT_TRUE(Feeler::FirstBlocked(*bot, side, hit));
    EXPECT_EQ(side, Feeler::Side::Ahead);
}

// The near player stands about 22 units from the bot's head and the far one about 85, on either
// side of the 40-unit range. Only the far one may make the patrol leave, and only on a frame whose
// number leaves 1 modulo 60.
TEST_F(BotStates, PatrolChecksForFarOnlyOnFramesLeavingOneModuloSixty) {
    for (const bool playerNear : {false, true}) {
        game::WormManager* player = MakeWorm(true, playerNear ? engine::Vec3{10, 20, 0} : engine::Vec3{-60, 60, 0});
        game::WormManager* bot = MakeWorm(false, {0, 0, 0});
        bot->massManager->velocity = 0;  // the range is what counts here
        std::unique_ptr<game::BotState> state = std::make_unique<game::PatrolState>(bot);
        Drive(state);
        // Starting at remainder 2 puts the loop just past a check, so a state that checked on
        // every frame would be caught at once. The next checks come 59 and 119 frames later, and
        // 130 frames cover both.
        AlignFrame(60, 2);
        std::uint64_t decided = 0;
        for (int i = 0; i < 130 && !decided; ++i) {
            // Read before Drive, which moves the counter on, so that this is the number of the
            // frame in which the state decided.
            const std::uint64_t frame = engine::Time::FrameCount();
            Drive(state);
            if (state->stage == EVENT::EXIT) decided = frame;
        }
        if (playerNear) {
            EXPECT_EQ(decided, 0u) << "within 40 units of a segment the bot stays";
        } else {
            ASSERT_NE(decided, 0u);
            EXPECT_EQ(decided % 60, 1u);
            EXPECT_EQ(state->nextState->name, STATE::FAR);
        }
        world.Destroy(player->gameObject());
        world.Destroy(bot->gameObject());
        world.Frame(kFrame);
    }
}

// The limits are times counted in frames: 1.5 seconds are 90 frames and one second is 60. One
// extra frame is allowed for rounding when the frame times are added up.
TEST_F(BotStates, EscapeWaitsOneAndAHalfSecondsThenAFullSecondAfterEveryAvoidingFrame) {
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    auto framesToLeave = [&](std::unique_ptr<game::BotState>& state) {
        int frames = 0;
        // The cap of 300 makes a state that does not leave fail the checks below instead of
        // hanging the test.
        while (state->stage != EVENT::EXIT && frames < 300) {
            Drive(state);
            ++frames;
        }
        return frames;
    };
    std::unique_ptr<game::BotState> state = std::make_unique<game::EscapeState>(bot);
    Drive(state);
    const int clearWay = framesToLeave(state);
    EXPECT_GE(clearWay, 90);
    EXPECT_LE(clearWay, 91);
    EXPECT_EQ(state->nextState->name, STATE::PATROL);

    bot->SpawnAt({0, 0, 0}, engine::Quat::Identity());
    LayStraight(*bot->massManager);
    engine::GameObject* wall = MakeBound({0, 2.2f, 0}, {20, 0.5f});
    world.Frame(kFrame);
    state = std::make_unique<game::EscapeState>(bot);
    auto* escape = static_cast<game::EscapeState*>(state.get());
    Drive(state);
    for (int i = 0; i < 4; ++i) Drive(state);
    // After several avoiding frames the wait is still a full second, so each such frame sets it
    // anew rather than letting it run down.
    EXPECT_FLOAT_EQ(escape->waitTimes, 1.0f);
    const float turning = escape->angularVel;
    EXPECT_GT(std::fabs(turning), 1.0f) << "the bound ahead turns the head";

    wall->transform().SetPosition({200, 200, 0});
    // The state rests during these frames because only Drive runs it, so its wait and turn rate do
    // not change.
    Run(2);  // at least one physics step sees it gone
    // Clear again: the turn rate relaxes toward 0 without crossing it, gradually.
    int afterAvoiding = 0;
    for (; afterAvoiding < 30; ++afterAvoiding) {
        Drive(state);
        // The product stays at zero or above only while both rates have the same sign, so this
        // catches a turn rate that swings past zero to the other side.
        ASSERT_GE(escape->angularVel * turning, 0.0f) << "frame " << afterAvoiding;
        if (afterAvoiding == 0) {
            // The first clear frame must keep more than half of the turn rate, and 30 frames must
            // bring it below a twentieth: a gradual decay, not a sudden stop.
            EXPECT_GT(std::fabs(escape->angularVel), 0.5f * std::fabs(turning));
        }
    }
    EXPECT_LT(std::fabs(escape->angularVel), 0.05f * std::fabs(turning));
    // The frames driven in the loop above belong to the same wait, so they are added before
    // comparing with one second.
    afterAvoiding += framesToLeave(state);
    EXPECT_GE(afterAvoiding, 60);
    EXPECT_LE(afterAvoiding, 61);
}

// The margin of 100 pixels applies to each axis separately. The corner case lies 95 pixels out
// both ways, about 134 along the diagonal, and still patrols. Pixel y grows downward, so -60 is
// above the screen and heading 0 faces away from it.
TEST_F(BotStates, AFarBotWithinAHundredPixelsOfTheScreenPatrolsAndOneFartherStaysHidden) {
    const engine::Vec2 screen = engine::Screen::ReferenceSize();
    struct Case {
        engine::Vec2 pixel;  // where the head projects
        float heading;       // facing away from the screen
        bool patrols;
    };
    const Case cases[] = {{{screen.x + 60, screen.y * 0.5f}, -90, true},
                          {{screen.x + 150, screen.y * 0.5f}, -90, false},
                          {{screen.x * 0.5f, -60}, 0, true},
                          {{screen.x * 0.5f, -150}, 0, false},
                          {{-95, screen.y + 95}, 135, true},
                          {{screen.x * 0.5f, screen.y * 0.5f}, 0, true}};
    for (const Case& c : cases) {
        const engine::Vec3 at = camera->ScreenToWorldPoint(c.pixel);
        game::WormManager* bot = MakeWorm(false, at, c.heading);
        std::unique_ptr<game::BotState> state = std::make_unique<game::FarState>(bot);
        Drive(state);
        EXPECT_FALSE(bot->massManager->IsBodyActive);
        // Five frames leave room for the far state to act on an even frame, exit, and let patrol's
        // Enter show the body again.
        for (int i = 0; i < 5; ++i) Drive(state);
        EXPECT_EQ(state->name == STATE::PATROL, c.patrols) << c.pixel.x << "," << c.pixel.y;
        EXPECT_EQ(bot->massManager->IsBodyActive, c.patrols) << c.pixel.x << "," << c.pixel.y;
        if (!c.patrols) {
            // It acts on even frames only.
            AlignFrame(2, 1);
            const engine::Vec3 before = bot->Head()->position();
            Drive(state);
            EXPECT_EQ(bot->Head()->position(), before) << "odd frame";
            Drive(state);
            // The step covers one frame's travel and does not make up for the skipped one, so a
            // far bot advances at half its usual speed.
            EXPECT_NEAR(engine::Vec3::Distance(bot->Head()->position(), before), bot->massManager->velocity * kFrame,
                        1e-3f);
            EXPECT_EQ(state->name, STATE::FAR);
        }
        // The worm is removed and a frame run, so the next case starts without it.
        world.Destroy(bot->gameObject());
        world.Frame(kFrame);
    }
}

}  // namespace
