// The generic state machine: passes, state changes from handlers, and every misuse warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "game/core/fsm.h"

using namespace Common::FSM;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// One list shared by every probe of a test, so the order of its lines is the order in which
// handlers ran across actions and states.
struct Journal {
    std::vector<std::string> lines;
};

class Probe : public FSMAction {
public:
    // Only a reference to the journal is kept, which is why the fixture declares the journal ahead
    // of its probes: it has to outlive them.
    Probe(FSMState* owner, std::string label, Journal& j) : FSMAction(owner), label_(std::move(label)), j_(j) {}
    void OnEnter() override {
        j_.lines.push_back(label_ + ".enter");
        // The hook runs after the line is written. When it changes state, the exits and enters it
        // causes therefore follow this probe's own line in the journal.
        if (onEnter) onEnter();
    }
    void OnUpdate() override {
        j_.lines.push_back(label_ + ".update");
        if (onUpdate) onUpdate();
    }
    void OnLateUpdate() override { j_.lines.push_back(label_ + ".late"); }
    void OnFixedUpdate() override { j_.lines.push_back(label_ + ".fixed"); }
    void OnExit() override { j_.lines.push_back(label_ + ".exit"); }
    std::function<void()> onEnter, onUpdate;

private:
    std::string label_;
    Journal& j_;
};

struct FsmTest : ::testing::Test {
    FsmTest() : fsm("Test FSM") {
        a = fsm.AddState(0);
        b = fsm.AddState(1);
        a1 = std::make_unique<Probe>(a, "a1", j);
        a2 = std::make_unique<Probe>(a, "a2", j);
        b1 = std::make_unique<Probe>(b, "b1", j);
        a->AddAction(a1.get());
        a->AddAction(a2.get());
        b->AddAction(b1.get());
    }
    // Hands over the lines and leaves the journal empty, so each expectation covers only what
    // happened since the previous Take.
    std::vector<std::string> Take() { return std::exchange(j.lines, {}); }
    Journal j;
    FSM fsm;
    FSMState* a;
    FSMState* b;
    std::unique_ptr<Probe> a1, a2, b1;
};

TEST_F(FsmTest, NoStateMeansNoTicksAndNoLog) {
    LogCapture log;
    fsm.Update();
    fsm.LateUpdate();
    fsm.FixedUpdate();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FsmTest, PassesRunInInsertionOrderAndReenteringRunsExitThenEnter) {
    fsm.Start(0);
    fsm.Update();
    fsm.LateUpdate();
    fsm.FixedUpdate();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a1.enter", "a2.enter", "a1.update", "a2.update", "a1.late", "a2.late",
                                                "a1.fixed", "a2.fixed"}));
    // Changing to the state that is already current is not skipped: its actions leave and enter
    // again.
    fsm.ChangeToState(a);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a1.exit", "a2.exit", "a1.enter", "a2.enter"}));
    EXPECT_EQ(fsm.GetCurrentState(), 0);
}

TEST_F(FsmTest, EnterHandlerThatChangesStateEndsThePass) {
    // a1's hook moves to b before a2 was entered. The rest of the enter pass is dropped, so
    // a2.enter is missing, yet a2.exit still comes because leaving a state runs the exit of all
    // its actions.
    a1->onEnter = [&] { fsm.ChangeToState(b); };
    fsm.Start(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a1.enter", "a1.exit", "a2.exit", "b1.enter"}));
    EXPECT_EQ(fsm.GetCurrentState(), 1);
}

TEST_F(FsmTest, UpdateHandlerThatChangesStateSkipsTheRestAndAppendedActionsRunInTheSamePass) {
    fsm.Start(1);
    Take();
    Probe late(b, "late", j);
    b1->onUpdate = [&] {
        b1->onUpdate = nullptr;
        b->AddAction(&late);
    };
    fsm.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"b1.update", "late.update"}));

    b1->onUpdate = [&] { fsm.ChangeToState(a); };
    fsm.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"b1.update", "b1.exit", "late.exit", "a1.enter", "a2.enter"}));
    // The state holds a plain pointer to this local probe, so it is taken out before the probe
    // goes out of scope. The second removal finds nothing and reports false.
    EXPECT_TRUE(b->RemoveAction(&late));
    EXPECT_FALSE(b->RemoveAction(&late));
}

TEST_F(FsmTest, EventsAndTransitions) {
    a->AddTransition(7, b);
    fsm.Start(0);
    EXPECT_EQ(fsm.ResolveTransition(7), b);
    EXPECT_EQ(fsm.GetCurrentState(), 0) << "resolving does not move";
    Take();
    a->SendEvent(7);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a1.exit", "a2.exit", "b1.enter"}));
    LogCapture log;
    // The machine now stands in b, and the transition for 7 was added to a alone, so the event
    // only produces a warning.
    fsm.SendEvent(7);
    EXPECT_EQ(fsm.GetCurrentState(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "The current state 1 of FSM Test FSM has no transition for event 7"), 1);
}

TEST_F(FsmTest, EveryMisuseIsLoggedAndLeavesTheMachineAsItWas) {
    LogCapture log;
    // This first transition is valid and logs nothing. It is here so that the later one for the
    // same event collides with it.
    a->AddTransition(7, b);
    EXPECT_EQ(fsm.AddState(0), nullptr);
    EXPECT_EQ(a->GetActions().size(), 2u) << "the existing state keeps its actions";
    fsm.Start(42);
    a->AddTransition(7, a);
    EXPECT_EQ(a->GetTransition(7), b) << "the first transition stays";
    a->AddAction(a1.get());
    Probe stranger(b, "stranger", j);
    a->AddAction(&stranger);

    // The five lines follow the order of the five misuses: state 0 added twice, start in unknown
    // state 42, second transition for 7, a1 added again, and an action owned by b given to a.
    const auto& lines = log.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "The FSM already contains: 0");
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "The FSM doesn't contain: 42");
    EXPECT_EQ(lines[2].text, "state 0 already contains transition for 7");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[3].text, "This state already contains Probe");
    EXPECT_EQ(lines[4].text, "This state doesn't own Probe");
    // Three actions are a1, a2 and stranger: the repeated a1 was refused, while the foreign one
    // drew a message but went in.
    EXPECT_EQ(a->GetActions().size(), 3u) << "an action owned elsewhere is added all the same";
    EXPECT_EQ(fsm.CurrentState(), nullptr);
}

}  // namespace
