#pragma once
// MatchGuide: what tells a player how their worm is doing while a match runs.
//
// - The tutorial hand ("Drag anywhere to steer", a finger swaying on a stick) is shown in the
//   tutorial level's match from the moment the start cover lifts until the player first steers;
//   it catches no pointer, so a finger put down on it steers.
// - Boosting a worm too short to boost shows "Too short to boost: eat to grow!" under the top of
//   the screen while the boost is held, and a moment after.
// - The footstep loop plays while the player steers (a finger on the stick, the keys or a
//   controller's stick) and stops when the steering, the match or the pause stops it.
//
// BuildMatchGuide puts it on a canvas of its own just above the match's interface.

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/text.h"

namespace engine {
class World;
}

namespace game {

class MatchGuide : public engine::Component {
public:
    // Seconds the boost hint stays after the boost is let go.
    static constexpr float kHintLingerSeconds = 1.2f;

    void Update() override;

    engine::Handle<engine::ui::Text> boostHint;
    bool IsTutorialHandShown() const { return handShown_; }

private:
    void ShowHand(bool shown);

    bool handShown_ = false;
    float hintLeft_ = 0;
};

MatchGuide* BuildMatchGuide(engine::World& world);

}  // namespace game
