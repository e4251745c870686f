#pragma once
// TimerLabel: draws the match timer of the Time and Treasure modes — its "2m 00s" text and the
// background colour it flashes over the last ten seconds.

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class Timer;

class TimerLabel : public engine::Component {
public:
    void LateUpdate() override;

    engine::Handle<Timer> timer;
    engine::Handle<engine::ui::Text> text;
    engine::Handle<engine::ui::Image> background;
};

}  // namespace game
