/*
 * Runs the state machine: an event is looked up in the current state's transitions, and a match
 * runs the exit handlers of the old state and the enter handlers of the new one. All handler kinds
 * go through ProcessStateActions, which watches the current state to notice a change made by a
 * handler. The machine owns its states, while states hold plain pointers to their actions. Until
 * Start has entered a state, the update calls do nothing.
 */
#include "game/core/fsm.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/log.h"

namespace Common::FSM {

std::string FSMAction::ToString() const {
    // Because the class is virtual, typeid gives the derived action's type. A demangled
    // "game::RunAction" is cut after the last "::" to "RunAction"; if demangling fails, the raw
    // name is used.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // __cxa_demangle allocates with malloc, so the buffer needs free, which also accepts null.
    std::free(demangled);
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// --- FSMState -----------------------------------------------------------------------------

void FSMState::AddTransition(int key, FSMState* destinationState) {
    // The first destination registered for an event stays; a later one is logged and dropped.
    if (transitionMap_.count(key)) {
        engine::Log::Error("state " + std::to_string(id_) + " already contains transition for " + std::to_string(key));
        return;
    }
    transitionMap_[key] = destinationState;
}

FSMState* FSMState::GetTransition(int eventId) const {
    auto it = transitionMap_.find(eventId);
    return it == transitionMap_.end() ? nullptr : it->second;
}

void FSMState::AddAction(FSMAction* action) {
    if (std::find(actions_.begin(), actions_.end(), action) != actions_.end()) {
        engine::Log::Warning("This state already contains " + action->ToString());
        return;
    }
    // A foreign owner only earns a warning and the action is still added. The list does not own
    // it, so it must outlive its use here.
    if (action->GetOwner() != this) engine::Log::Warning("This state doesn't own " + action->ToString());
    actions_.push_back(action);
}

bool FSMState::RemoveAction(FSMAction* action) {
    auto it = std::find(actions_.begin(), actions_.end(), action);
    if (it == actions_.end()) return false;
    actions_.erase(it);
    return true;
}

// The event goes to the machine, which resolves it against its current state, even if that is not
// this one.
void FSMState::SendEvent(int eventId) { owner_->SendEvent(eventId); }

// --- FSM ----------------------------------------------------------------------------------

FSM::FSM(std::string name)
    : name_(std::move(name)),
      onEnter_([](FSMAction& a) { a.OnEnter(); }),
      onUpdate_([](FSMAction& a) { a.OnUpdate(); }),
      onLateUpdate_([](FSMAction& a) { a.OnLateUpdate(); }),
      onFixedUpdate_([](FSMAction& a) { a.OnFixedUpdate(); }) {}

FSMState* FSM::AddState(int id) {
    if (stateMap_.count(id)) {
        engine::Log::Warning("The FSM already contains: " + std::to_string(id));
        return nullptr;
    }
    auto state = std::make_unique<FSMState>(id, this);
    // The map keeps ownership; the returned pointer stays valid as long as the machine, since
    // states are not removed.
    FSMState* raw = state.get();
    stateMap_[id] = std::move(state);
    return raw;
}

void FSM::Start(int stateId) {
    auto it = stateMap_.find(stateId);
    if (it == stateMap_.end()) {
        engine::Log::Warning("The FSM doesn't contain: " + std::to_string(stateId));
        return;
    }
    // Starting again while a state is active runs that state's exit handlers first.
    ChangeToState(it->second.get());
}

void FSM::ProcessStateActions(FSMState* state, const StateActionProcessor& processor) {
    FSMState* startedIn = currentState_;
    std::vector<FSMAction*>& actions = state->GetActions();
    // The count is read again after every action: actions appended meanwhile run in this pass.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // If an enter handler of state 2 switches to 3, that whole change runs inside the call.
        // Back here the current state is 3, not 2, so the remaining enter handlers of 2 are
        // skipped.
        if (currentState_ != startedIn) return;
        processor(*actions[i]);
    }
}

void FSM::ChangeToState(FSMState* state) {
    if (currentState_) {
        // The exit pass remembers the state being left, so it gets its own processor.
        FSMState* leaving = currentState_;
        StateActionProcessor onExit = [leaving](FSMAction& a) {
            (void)leaving;
            a.OnExit();
        };
        ProcessStateActions(currentState_, onExit);
    }
    // Switched between the two passes, so exit handlers still see the old state as current and
    // enter handlers see the new one.
    currentState_ = state;
    ProcessStateActions(state, onEnter_);
}

void FSM::Update() {
    if (currentState_) ProcessStateActions(currentState_, onUpdate_);
}

void FSM::LateUpdate() {
    if (currentState_) ProcessStateActions(currentState_, onLateUpdate_);
}

void FSM::FixedUpdate() {
    if (currentState_) ProcessStateActions(currentState_, onFixedUpdate_);
}

void FSM::SendEvent(int eventId) {
    FSMState* next = currentState_ ? currentState_->GetTransition(eventId) : nullptr;
    if (next) {
        ChangeToState(next);
        return;
    }
    // An unmatched event leaves the state as it is; -1 in the message means no state has been
    // entered.
    engine::Log::Warning("The current state " + std::to_string(currentState_ ? currentState_->GetId() : -1) +
                         " of FSM " + name_ + " has no transition for event " + std::to_string(eventId));
}

FSMState* FSM::ResolveTransition(int eventId) const {
    // Only looks up where the event would lead, without running handlers or logging.
    return currentState_ ? currentState_->GetTransition(eventId) : nullptr;
}

}  // namespace Common::FSM
