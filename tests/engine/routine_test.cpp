// Timed routines: waits in game and real time, stopping, ownership.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {

class Host : public Component {
public:
    std::vector<std::string> log;

    // The label is taken by value: a coroutine copies its parameters into its frame, so the string
    // outlives the caller's temporary across the wait.
    Routine WaitGame(float s, std::string label) {
        co_await WaitForSeconds(s);
        log.push_back(label);
    }
    Routine WaitReal(float s, std::string label) {
        co_await WaitForSecondsRealtime(s);
        log.push_back(label);
    }
    // Each entry is logged before the wait, so tick0 appears during StartCoroutine itself. The
    // routine still waits after its last entry, so Frames(3) needs three frames to finish although
    // its last tick comes on the second.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("tick" + std::to_string(i));
            co_await NextFrame{};
        }
    }
    // Only the pointer is copied into the frame, so the bool must outlive the routine.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
    Routine Nested() {
        log.push_back("outer-begin");
        // Awaiting another routine holds this one until the inner one has ended, which puts
        // "inner" between the two outer entries.
        co_await WaitGame(0.1f, "inner");
        log.push_back("outer-end");
    }
    // Notes where its frame lives (the address of a local kept across the wait).
    Routine Marked(std::uintptr_t* where) {
        // Read again after each wait, so it has to live in the coroutine frame and not on the
        // stack. That is what makes its address a mark of the frame.
        int frames = 0;
        *where = reinterpret_cast<std::uintptr_t>(&frames);
        for (; frames < 2; ++frames) co_await NextFrame{};
        log.push_back("marked");
    }
    // A frame too big to keep.
    Routine Big() {
        // Read after the wait, so the whole array must be stored in the frame, making it larger
        // than 4096 bytes.
        char scratch[4096] = {};
        co_await NextFrame{};
        log.push_back(std::string(1, scratch[100] == 0 ? 'b' : 'x'));
    }
};

struct RoutineTest : ::testing::Test {
    void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(dt);
    }
    World world;
    // Members are initialised in the order they are declared, so world must stay above host.
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    host->StartCoroutine(host->Frames(3));
    EXPECT_EQ(host->log, (std::vector<std::string>{"tick0"}));
    Step(1.0 / 60);
    Step(1.0 / 60);
    Step(1.0 / 60);
    // One frame more than needed: the routine returns on the third, and this one shows that
    // nothing more is logged.
    Step(1.0 / 60);
    EXPECT_EQ(host->log, (std::vector<std::string>{"tick0", "tick1", "tick2"}));
    EXPECT_EQ(world.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroButRealTimeWaitsDoNot) {
    host->StartCoroutine(host->WaitGame(0.5f, "game"));
    host->StartCoroutine(host->WaitReal(0.5f, "real"));
    world.clock().timeScale = 0;
    // Ten frames pass 1.0 s of real time but no game time, so only the realtime wait can end.
    Step(0.1, 10);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real"}));
    world.clock().timeScale = 1;
    Step(0.1, 4);
    EXPECT_EQ(host->log.size(), 1u) << "0.4 s of game time is not yet 0.5 s";
    Step(0.1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, ZeroWaitStillWaitsForTheNextFrame) {
    host->StartCoroutine(host->WaitGame(0, "zero"));
    // Even a wait of zero suspends the routine, so StartCoroutine returns before the label is
    // logged.
    EXPECT_TRUE(host->log.empty());
    Step(1.0 / 60);
    EXPECT_EQ(host->log, (std::vector<std::string>{"zero"}));
}

TEST_F(RoutineTest, StopOneStopAllAndDeactivation) {
    RoutineHandle a = host->StartCoroutine(host->WaitGame(0.1f, "a"));
    host->StartCoroutine(host->WaitGame(0.1f, "b"));
    host->StopCoroutine(a);
    EXPECT_FALSE(world.scheduler().IsRunning(a));
    // Twice the 0.1 s wait, so "a" would have been logged by now had it not been stopped.
    Step(0.2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"b"}));

    host->StartCoroutine(host->WaitGame(0.1f, "c"));
    host->gameObject()->SetActive(false);  // deactivation ends the object's routines
    // Switching the object back on does not revive the routine that deactivation ended, so "c"
    // never reaches the log.
    host->gameObject()->SetActive(true);
    Step(0.2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"b"}));

    host->StartCoroutine(host->WaitGame(0.1f, "d"));
    host->SetEnabled(false);  // disabling the component alone does not
    Step(0.2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"b", "d"}));

    host->gameObject()->SetActive(false);
    // The capture must exist before the refused start below, which logs the warning that it
    // counts.
    LogCapture capture;
    EXPECT_FALSE(host->StartCoroutine(host->WaitGame(0.1f, "e")));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "inactive"), 1);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    host->StartCoroutine(host->WaitGame(0.1f, "never"));
    world.Destroy(host->gameObject());
    Step(0.2, 2);
    // Asks the scheduler instead of the log, since the host that holds the log has been destroyed.
    EXPECT_EQ(world.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndSubRoutines) {
    bool flag = false;
    host->StartCoroutine(host->Until(&flag));
    host->StartCoroutine(host->Nested());
    Step(0.05);
    flag = true;
    Step(0.05);
    // As a float, 0.1f is slightly more than 0.1, so two steps of 0.05 may fall just short of the
    // inner wait. The third takes game time to 0.15 s, clearly past it.
    Step(0.05);
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer-begin", "until", "inner", "outer-end"}));
}

TEST_F(RoutineTest, ARoutineThatStartsAndStopsOthers) {
    struct Boss : Component {
        std::vector<std::string> log;
        RoutineHandle worker;
        Routine Worker() {
            // Has no end of its own, so the scheduler's count reaches zero only if Manager's stop
            // works.
            for (;;) {
                log.push_back("work");
                co_await NextFrame{};
            }
        }
        Routine Manager() {
            // The worker runs to its first wait inside this call, so "work" is logged before
            // Manager goes on.
            worker = StartCoroutine(Worker());
            co_await NextFrame{};
            co_await NextFrame{};
            StopCoroutine(worker);
            log.push_back("stopped");
            StopAllCoroutines();  // stops itself too: it ends at its next wait
            co_await NextFrame{};
            log.push_back("unreachable");
        }
    };
    auto* boss = world.CreateGameObject("boss")->AddComponent<Boss>();
    boss->StartCoroutine(boss->Manager());
    Step(1.0 / 60, 5);
    // The worker logs at its start and on the first frame. On the second frame Manager resumes
    // ahead of it and stops it, so there is no third "work".
    EXPECT_EQ(boss->log, (std::vector<std::string>{"work", "work", "stopped"}));
    EXPECT_EQ(world.scheduler().Count(), 0u);
}

}  // namespace

namespace {
// The ways a routine can end; its frame is kept for the next routine either way.
enum class Ending { Returns, Stopped, OwnerDeactivated, OwnerDestroyed };
}  // namespace

TEST_F(RoutineTest, AnEndedRoutinesFrameHoldsTheNextRoutineOfItsSize) {
    const std::pair<Ending, const char*> cases[] = {{Ending::Returns, "returns"},
                                                    {Ending::Stopped, "stopped"},
                                                    {Ending::OwnerDeactivated, "owner deactivated"},
                                                    {Ending::OwnerDestroyed, "owner destroyed"}};
    for (const auto& [ending, label] : cases) {
        SCOPED_TRACE(label);
        // A new owner for each case, because some cases deactivate or destroy it. The second
        // routine runs on the fixture's host, which stays active throughout.
        Host* owner = world.CreateGameObject("owner")->AddComponent<Host>();
        std::uintptr_t first = 0, second = 0;
        RoutineHandle running = owner->StartCoroutine(owner->Marked(&first));
        // Read after the first routine has started, since that start may itself take a spare
        // frame, such as the one left by the previous case.
        const std::size_t spare = RoutineFrames::SpareCount();
        switch (ending) {
            case Ending::Returns: Step(1.0 / 60, 3); break;
            case Ending::Stopped: owner->StopCoroutine(running); break;
            case Ending::OwnerDeactivated: owner->gameObject()->SetActive(false); break;
            case Ending::OwnerDestroyed:
                world.Destroy(owner->gameObject());
                // Destroy alone is not enough here: a frame is run so that the destruction is
                // carried through before the checks.
                Step(1.0 / 60);
                break;
        }
        EXPECT_FALSE(world.scheduler().IsRunning(running));
        EXPECT_EQ(RoutineFrames::SpareCount(), spare + 1) << "the frame is kept";
        // The same coroutine function needs the same frame size, which lets it take over the frame
        // just released.
        host->StartCoroutine(host->Marked(&second));
        EXPECT_EQ(second, first) << "the new routine lives in the ended one's frame";
        EXPECT_EQ(RoutineFrames::SpareCount(), spare);
        // Runs the second routine to its end, so its frame is spare again before the next case.
        Step(1.0 / 60, 3);
        EXPECT_EQ(host->log.back(), "marked") << "and runs as in a frame of its own";
        // In the last case the owner is already gone, so its pointer must not be used again.
        if (ending != Ending::OwnerDestroyed) world.Destroy(owner->gameObject());
    }
}

TEST_F(RoutineTest, AFrameTooBigToKeepGoesBackToTheHeap) {
    host->StartCoroutine(host->Big());
    // Taken while Big is running. Had its frame been kept at the end, the count would be one
    // higher.
    const std::size_t spare = RoutineFrames::SpareCount();
    Step(1.0 / 60, 2);
    // A 'b' means the zeroed array came through the wait intact.
    EXPECT_EQ(host->log, (std::vector<std::string>{"b"}));
    EXPECT_EQ(RoutineFrames::SpareCount(), spare);
}
