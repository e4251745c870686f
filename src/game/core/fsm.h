#pragma once
// A small finite-state machine. States are integers; each state holds an ordered list of actions
// (enter, update, late-update, fixed-update and exit handlers) and a map from event ids to
// destination states. The game's own state machine is built on it.
//
// A handler that changes the machine's state ends the pass over the remaining actions of the
// state it was in; an action appended during a pass is processed in the same pass.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Common::FSM {

class FSM;
class FSMState;

class FSMAction {
public:
    explicit FSMAction(FSMState* owner) : owner_(owner) {}
    virtual ~FSMAction() = default;
    FSMAction(const FSMAction&) = delete;
    FSMAction& operator=(const FSMAction&) = delete;

    FSMState* GetOwner() const { return owner_; }

    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnExit() {}

    // The action's text form in log lines: its class name.
    virtual std::string ToString() const;

private:
    FSMState* owner_;
};

// Applies one kind of handler to an action.
using StateActionProcessor = std::function<void(FSMAction&)>;

class FSMState {
public:
    FSMState(int id, FSM* owner) : id_(id), owner_(owner) {}
    FSMState(const FSMState&) = delete;
    FSMState& operator=(const FSMState&) = delete;

    void AddTransition(int key, FSMState* destinationState);
    FSMState* GetTransition(int eventId) const;
    void AddAction(FSMAction* action);
    bool RemoveAction(FSMAction* action);
    std::vector<FSMAction*>& GetActions() { return actions_; }
    void SendEvent(int eventId);
    int GetId() const { return id_; }
    FSM* GetOwner() const { return owner_; }

private:
    int id_;
    FSM* owner_;
    std::map<int, FSMState*> transitionMap_;
    std::vector<FSMAction*> actions_;
};

class FSM {
public:
    explicit FSM(std::string name);
    virtual ~FSM() = default;
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    const std::string& Name() const { return name_; }

    // Null (with a warning) when the id is taken.
    FSMState* AddState(int id);
    void Start(int stateId);
    // Exit handlers of the current state, then enter handlers of `state` (even when it is the same).
    void ChangeToState(FSMState* state);
    void Update();
    void LateUpdate();
    void FixedUpdate();
    void SendEvent(int eventId);
    FSMState* ResolveTransition(int eventId) const;
    // Only valid once a state has been entered.
    int GetCurrentState() const { return currentState_->GetId(); }
    FSMState* CurrentState() const { return currentState_; }

private:
    void ProcessStateActions(FSMState* state, const StateActionProcessor& processor);

    std::string name_;
    FSMState* currentState_ = nullptr;
    std::map<int, std::unique_ptr<FSMState>> stateMap_;
    // Made once and reused so the per-tick passes allocate nothing.
    StateActionProcessor onEnter_;
    StateActionProcessor onUpdate_;
    StateActionProcessor onLateUpdate_;
    StateActionProcessor onFixedUpdate_;
};

}  // namespace Common::FSM
