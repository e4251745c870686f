#pragma once
// The bot brain's frame: the states' names and stages, the state base with its
// enter/update/exit protocol, the head commands, and the pieces the states share (the three
// feelers, the smoothed turn rate, the one-second dash).
//
// A state runs once per frame through Process(): ENTER calls Enter(), UPDATE calls Update(),
// EXIT calls Exit() and hands over to nextState. A state leaves by setting nextState to a fresh
// state and stage to EXIT inside its Update, so a change of state takes three frames: the frame
// that decides, one that runs the old state's Exit and one that runs the new state's Enter (the
// head does not move in the last two).
//
// States are made once per brain and reused: a state leaving for another takes that state's
// object from its brain's BotStatePool (reset as if new) and the brain gives the old one back,
// so a bot changing state every few seconds for a whole match allocates nothing. A state run by
// hand, without a pool, makes its next state fresh.

#include <array>
#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics2d.h"
#include "engine/routine.h"
#include "game/worm/worm_manager.h"

namespace game {

// What a state is. FLOATING and ATTACK are declared but have no state.
enum class STATE { PATROL = 0, FLOATING = 1, ATTACK = 2, ESCAPE = 3, FAR = 4 };
// Where a state is in its life.
enum class EVENT { ENTER = 0, UPDATE = 1, EXIT = 2 };

// A head command: turns the head (the state moves the chain afterwards).
class Command {
public:
    virtual ~Command() = default;
    bool IsFinished = false;
    virtual void Execute(engine::Transform* obj) = 0;
};

// Turns the head toward `destination` at the worm's turn rate; finished once the head is
// within kArriveDistance of it.
class MoveCommand : public Command {
public:
    static constexpr float kArriveDistance = 1.5f;

    explicit MoveCommand(engine::Vec3 dest) : destination(dest) {}
    void Execute(engine::Transform* obj) override;
    engine::Vec3 GetDestination() const { return destination; }

    engine::Vec3 destination;
    float angle = 0;  // the last heading computed toward the destination, degrees
};

class BotState;

// The states one brain is not running right now, one slot per STATE: a state leaving for
// another takes it from here, and the brain gives back the one that left.
class BotStatePool {
public:
    // The spare state named `name`; null when there is none (the first change to it).
    std::unique_ptr<BotState> Take(STATE name);
    // Keeps `state` for its next turn (a slot already taken keeps the one it has).
    void Give(std::unique_ptr<BotState> state);
    // Makes each state a brain runs (far, patrol, escape) that the pool does not hold yet, so a
    // bot's first change to each allocates nothing: the brain stocks its pool when it starts.
    void Stock(WormManager* worm);

private:
    std::array<std::unique_ptr<BotState>, 5> spare_;
};

class BotState {
public:
    explicit BotState(WormManager* worm) : wormManager(worm) {}
    virtual ~BotState() = default;
    BotState(const BotState&) = delete;
    BotState& operator=(const BotState&) = delete;

    // Runs this frame's part of the state; the state to run next frame (this one, or nextState
    // once this one has left).
    BotState* Process();

    virtual void Enter() { stage = EVENT::UPDATE; }
    virtual void Exit() { stage = EVENT::EXIT; }
    virtual void Update() { stage = EVENT::UPDATE; }
    // Puts the state back as a new one made for `worm` would be, ready to enter again.
    virtual void Reset(WormManager* worm);

    STATE name = STATE::PATROL;
    EVENT stage = EVENT::ENTER;
    engine::Handle<WormManager> wormManager;
    std::unique_ptr<BotState> nextState;
    // Where the next state comes from (the brain's pool); null: next states are made fresh.
    BotStatePool* pool = nullptr;

protected:
    // The bot's head (segment 0 of its chain); null once the worm is gone.
    engine::Transform* Head() const;
    MassManager* Chain() const;
    // Leaves for a state of type `Next` (Process runs Exit next frame): the pool's, reset, or a
    // new one.
    template <class Next>
    void LeaveFor(WormManager* worm) {
        std::unique_ptr<BotState> next = pool ? pool->Take(Next::kName) : nullptr;
        if (next)
            next->Reset(worm);
        else
            next = std::make_unique<Next>(worm);
        next->pool = pool;
        nextState = std::move(next);
        stage = EVENT::EXIT;
    }
};

// The command queue the patrol and far states steer by.
class CommandState : public BotState {
public:
    // Made with its queue's room and the two moves it steers by (the one being run and the one
    // queued behind it), so a bot's first destinations allocate nothing either.
    explicit CommandState(WormManager* worm);
    // No commands; a finished move is kept to be reused.
    void Reset(WormManager* worm) override;

    std::unique_ptr<Command> currentCommand;
    // First in, first out; it holds at most a command or two, so a vector with its room kept
    // serves without allocating.
    std::vector<std::unique_ptr<Command>> commandQueue;

    // Dequeues when needed and executes the current command on the head.
    void ProcessCommand();

protected:
    // No command at all, or the current one finished: a new destination is due.
    bool NeedsCommand() const;
    // Queues a move to `destination`, reusing the last finished move rather than making one:
    // a bot picks a new destination every second or so, its whole life long.
    void QueueMove(engine::Vec3 destination);

private:
    static constexpr std::size_t kSpareMoves = 2;
    // Moves not in use, for QueueMove to fill in.
    std::vector<std::unique_ptr<Command>> spareMoves_;
    // Keeps a move that is done with for the next QueueMove (beyond kSpareMoves it is let go).
    void KeepMove(std::unique_ptr<Command> command);
};

// Feelers: rays of kFeelerLength from the head against the bodies, heads and the bound.
struct Feeler {
    static constexpr float kLength = 2.5f;
    static constexpr float kSideAngle = 70.0f;

    // The three feelers, in the order they are probed.
    enum class Side { Ahead, Left, Right };

    // The layers a feeler sees: bodies, heads and the bound.
    static engine::LayerMask Mask();
    // The ray of one feeler of `worm`'s head; hit.collider is null when it met nothing.
    static engine::RaycastHit2D Cast(const WormManager& worm, Side side);
    // A 2D ray from `head`'s position plus `offset` along `rayDirection`; the first hit.
    static engine::RaycastHit2D Raycast(const engine::Transform& head, engine::Vec2 offset, engine::Vec2 rayDirection,
                                        float length, engine::LayerMask mask);
    // A hit blocks unless it is nothing, or neither the bound nor another worm's body or head.
    static bool Blocks(const WormManager& worm, const engine::RaycastHit2D& hit);
    // The first blocked feeler of the three (Ahead, Left, Right); false when all are clear.
    static bool FirstBlocked(const WormManager& worm, Side& side, engine::RaycastHit2D& hit);
};

// One critically damped spring step of `current` toward `target` over `smoothTime` seconds,
// keeping its rate of change in `velocity`; never overshoots, no speed limit.
float SmoothDampStep(float current, float target, float& velocity, float smoothTime, float deltaTime);

// A one-second dash on `worm` (speed, glow, faster breathing, food shedding). Runs on the worm,
// so its death ends it. A dash started while another runs lets each end its flags after its own
// second; the effects are switched on and off only once however the dashes overlap.
engine::Routine MadUp(engine::Handle<WormManager> worm);
// Starts MadUp on `worm`'s object.
void StartMadUp(WormManager& worm);

// The player's worm of the running match (null when there is none).
WormManager* MatchPlayer();

}  // namespace game
