#pragma once
// FarState: a bot away from the player. Its body is hidden (parked away from the player) and only
// its head wanders, acting on even frames only (so at half speed on average), until the head
// comes on screen or within 100 pixels of it; then it goes to patrol, which shows the body again.
// Every bot starts here. A worm piloted for the player keeps its body shown.

#include "engine/math.h"
#include "engine/object.h"
#include "game/bots/bot_state.h"

namespace game {

class FarState : public CommandState {
public:
    static constexpr float kScreenMargin = 100.0f;  // reference-canvas pixels
    static constexpr float kWanderDistance = 10.0f;

    static constexpr STATE kName = STATE::FAR;

    explicit FarState(WormManager* worm);

    void Reset(WormManager* worm) override;
    void Enter() override;
    void Update() override;
    void Exit() override;
    // A point kWanderDistance from the head in a random direction.
    engine::Vec3 GetNewDestination() const;
    // Whether a world point projects on screen or within kScreenMargin of it (false without a
    // camera: nothing is drawn, so nothing needs showing).
    static bool NearScreen(engine::Vec3 world);

    engine::Transform* headWorm = nullptr;
    engine::Handle<engine::GameObject> playerHeadTransform;
};

}  // namespace game
