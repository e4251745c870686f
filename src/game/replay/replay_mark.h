#pragma once
// The "REPLAY" mark a replay shows over the game, top left, above every screen: so nobody takes
// a replay for a live match. It also says how fast the replay plays and whether it is paused.
//
//   game::replay::ReplayMark* mark = game::replay::CreateReplayMark(world);
//   mark->Show(0.25, false);   // "REPLAY  x0.25"

#include <string>

#include "engine/game_object.h"

namespace engine::ui {
class Text;
}

namespace game::replay {

class ReplayMark : public engine::Component {
public:
    engine::ui::Text* label = nullptr;
    void Show(double speed, bool paused);

private:
    std::string shown_;
};

ReplayMark* CreateReplayMark(engine::World& world);

}  // namespace game::replay
