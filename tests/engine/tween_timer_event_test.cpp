// Tweens (easing, restart, binding), timers and multicast events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/world.h"

using namespace engine;

namespace {

TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The expected values follow the usual curves. InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and
    // at 0.75 it mirrors that to 1 - 0.0625 = 0.9375. InExpo at 0.5 is 2^-5 = 0.03125, and OutSine
    // at one third is the sine of 30 degrees, 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},    {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.5f, 0.5f},  {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3, 0.5f}, {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutBounce, 1.0f, 1.0f},
        {Ease::OutBack, 0.0f, 0.0f},     {Ease::InOutQuad, 0.25f, 0.125f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4) << static_cast<int>(c.ease);
    // Every ease starts at 0 and ends at 1; OutBack overshoots in between.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        // The loop runs over the numeric values from 0 to InOutBounce, so an ease placed after
        // that one would not be tested here.
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-5) << e;
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
}

TEST(Tweens, ValueWithDelayCompletionAndRestartWithNewEnds) {
    World world;
    // Lies outside the tween's range of 0 to 10, so any call of the setter during the delay would
    // show.
    float v = -1;
    int done = 0;
    // No world is passed in, yet the frames of the world made above drive the tween. Auto-kill is
    // off so that the handle can be restarted after completion.
    TweenHandle t = Tweens::Value(0, 10, 1.0f, [&](float x) { v = x; })
                        .SetEase(Ease::Linear)
                        .SetDelay(0.5f)
                        .SetAutoKill(false)
                        .OnComplete([&] { ++done; });
    world.Frame(0.25);
    EXPECT_EQ(v, -1) << "still in the delay";
    world.Frame(0.25);
    world.Frame(0.25);  // 0.25 s past the delay
    // 0.75 s have passed, less the 0.5 s delay: a quarter of the way from 0 to 10.
    EXPECT_NEAR(v, 2.5f, 1e-4);
    // Brings the total to 1.5 s, exactly the delay plus the duration, so the end value and the
    // completion call both fall on the last frame.
    for (int i = 0; i < 3; ++i) world.Frame(0.25);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(t.IsActive()) << "a reusable tween survives its end";

    t.ChangeValues(100, 200).Restart();
    world.Frame(0.25);  // the delay again
    world.Frame(0.25);
    world.Frame(0.25);
    // The restart counts from zero with the new ends: 0.75 s less the delay gives 100 + 0.25 *
    // 100.
    EXPECT_NEAR(v, 125, 1e-3);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    world.Frame(0.25);
    // Still the old value, as a killed tween no longer calls its setter.
    EXPECT_NEAR(v, 125, 1e-3);
}

TEST(Tweens, RotationTakesTheShortWayAndScaleStartsFromCurrent) {
    World world;
    GameObject* o = world.CreateGameObject("o");
    o->transform().SetZAngle(350);
    Tweens::RotateZ(o->transform(), 10, 1.0f).SetEase(Ease::Linear);
    world.Frame(0.25);
    // The short way is +20 degrees, and a quarter of that is 5.
    EXPECT_NEAR(o->transform().ZAngle(), 355, 1e-2) << "350 -> 10 goes up through 0, not down through 180";

    o->transform().SetLocalScale({2, 2, 2});
    Tweens::Scale(o->transform(), {4, 4, 4}, 1.0f).SetEase(Ease::Linear);
    world.Frame(0.25);
    // No start value is given, so the tween begins at the scale set just above: 2 + 0.25 * (4 - 2)
    // = 2.5.
    EXPECT_NEAR(o->transform().localScale().x, 2.5f, 1e-4);
}

TEST(Tweens, BoundTweenDiesWithItsTargetAndUnscaledIgnoresTimeScale) {
    World world;
    GameObject* o = world.CreateGameObject("o");
    float a = 0, b = 0;
    TweenHandle bound = Tweens::Float(
                            o, [&] { return a; }, [&](float x) { a = x; }, 1, 1)
                            .SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so it moves while the bound one stands
    // still at time scale 0.
    Tweens::Value(0, 1, 1, [&](float x) { b = x; }).SetEase(Ease::Linear).SetUpdate(true);
    world.clock().timeScale = 0;
    world.Frame(0.25);
    EXPECT_EQ(a, 0);
    EXPECT_NEAR(b, 0.25f, 1e-5);
    world.Destroy(o);
    world.Frame(0.25);
    EXPECT_FALSE(bound.IsActive());
}

TEST(Tweens, YoyoLoopsComeBack) {
    World world;
    float v = 0;
    // Each loop lasts 0.5 s. The first runs from 0 to 1 and the second back to 0, so the tween is
    // over after 1.0 s.
    Tweens::Value(0, 1, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    world.Frame(0.25);
    EXPECT_NEAR(v, 0.5f, 1e-5);
    world.Frame(0.25);
    EXPECT_NEAR(v, 1.0f, 1e-5);
    world.Frame(0.25);
    EXPECT_NEAR(v, 0.5f, 1e-5);
    world.Frame(0.25);
    EXPECT_NEAR(v, 0.0f, 1e-5);
    // Auto-kill was not switched off, so the finished tween has left the active list.
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
}

TEST(TimersTest, OneShotIntervalCancelAndOwner) {
    World world;
    GameObject* owner = world.CreateGameObject("owner");
    int once = 0, every = 0, owned = 0, real = 0;
    world.timers().After(0.5f, [&] { ++once; });
    TimerHandle interval = world.timers().Every(0.25f, [&] { ++every; });
    world.timers().Every(
        0.125f, [&] { ++owned; }, owner);
    world.timers().Every(
        0.125f, [&] { ++real; }, nullptr, TimerClock::Real);
    world.clock().timeScale = 0;
    // A 0.25 s frame spans two periods of the 0.125 s real-time timer, yet it fires once and does
    // not catch up.
    world.Frame(0.25);
    EXPECT_EQ(every + once + owned, 0);
    EXPECT_EQ(real, 1) << "a long frame fires an interval once";
    world.clock().timeScale = 1;
    // Over 1.0 s the periods of 0.25 and 0.125 fit 4 and 8 times, and the one-shot fires once at
    // 0.5 s. These are all exact binary fractions, so rounding cannot shift a firing to another
    // frame.
    for (int i = 0; i < 8; ++i) world.Frame(0.125);  // 1.0 s of game time
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 4);
    EXPECT_EQ(owned, 8);
    interval.Cancel();
    EXPECT_FALSE(interval.IsActive());
    world.Destroy(owner);
    // Long enough for both intervals to come due again, so the unchanged counts show that
    // cancelling and destroying the owner each ended one.
    world.Frame(0.25);
    EXPECT_EQ(every, 4);
    EXPECT_EQ(owned, 8);
}

TEST(Events, OrderAndSnapshotDuringInvocation) {
    Event<int> e;
    std::vector<int> calls;
    int subscriberA = 0, subscriberB = 0;
    SubscriptionId second;
    // The address passed as the second argument serves as a key, by which the handler can be
    // removed without keeping its id.
    e.Subscribe([&](int v) { calls.push_back(10 + v); }, &subscriberA);
    // Subscribed without a key, so the returned id is what removes it later.
    second = e.Subscribe([&](int v) {
        calls.push_back(20 + v);
        // Changes made while invoking apply from the next invocation.
        e.Unsubscribe(&subscriberA);
        e.Subscribe([&](int w) { calls.push_back(30 + w); }, &subscriberB);
    });
    e.Invoke(1);
    // Neither change made by the second handler shows yet: the first handler had already run, and
    // the new one adds no 31.
    EXPECT_EQ(calls, (std::vector<int>{11, 21}));
    calls.clear();
    e.Unsubscribe(second);
    e.Invoke(2);
    // With the second handler removed by its id and the first by its key, only the handler added
    // during the first invocation is left.
    EXPECT_EQ(calls, (std::vector<int>{32}));
    EXPECT_TRUE(e.Unsubscribe(&subscriberB));
    EXPECT_EQ(e.Count(), 0u);
    e.Invoke(3);  // nobody listening: nothing happens
}

TEST(Events, HandlerThatClearsTheEventKeepsTheRunningListAlive) {
    Event<> e;
    int n = 0;
    e.Subscribe([&] {
        e.Clear();
        // This handler still uses its capture after Clear, so the running list must keep the
        // handler itself alive as well as the one after it.
        ++n;
    });
    e.Subscribe([&] { ++n; });
    e.Invoke();
    EXPECT_EQ(n, 2);
    // The clear has taken effect by now, so nothing is called and n stays at 2.
    e.Invoke();
    EXPECT_EQ(n, 2);
}

TEST(Events, NestedInvocationsKeepTheirListsWhileLaterChangesApplyInPlace) {
    Event<int> e;
    std::string calls;
    int a = 0, b = 0, c = 0;
    e.Subscribe(
        [&](int v) {
            calls += "A" + std::to_string(v) + " ";
            // Raised again only for 0, so the nested call with 1 cannot recurse further.
            if (v == 0) e.Invoke(1);  // a handler raising the event again
        },
        &a);
    e.Subscribe(
        [&](int v) {
            calls += "B" + std::to_string(v) + " ";
            if (v == 1) {
                // Inside the nested invocation: both running invocations still reach B.
                e.Unsubscribe(&b);
                // Reached only when v is 1, which happens once, so C is subscribed a single time.
                e.Subscribe([&](int w) { calls += "C" + std::to_string(w) + " "; }, &c);
            }
        },
        &b);
    e.Invoke(0);
    // A0 raises the nested call, which gives A1 and B1. B removes itself there, but the outer
    // invocation still holds its own list and goes on to B0. C is called by neither.
    EXPECT_EQ(calls, "A0 A1 B1 B0 ");
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, "A2 C2 ");
    // Between invocations the list is nobody else's and changes where it is.
    calls.clear();
    EXPECT_TRUE(e.Unsubscribe(&a));
    // The first call already removed the handler, so a repeat finds nothing and returns false.
    EXPECT_FALSE(e.Unsubscribe(&a));
    e.Invoke(3);
    EXPECT_EQ(calls, "C3 ");
    calls.clear();
    e.Clear();
    // Subscribing after Clear works as on a new event, and C does not come back with it.
    e.Subscribe([&](int v) { calls += "D" + std::to_string(v) + " "; });
    e.Invoke(4);
    EXPECT_EQ(calls, "D4 ");
    EXPECT_EQ(e.Count(), 1u);
}

}  // namespace
