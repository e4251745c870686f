#include "game/scenes/screens_setup.h"

#include "engine/world.h"
#include "game/ui/ui_controller.h"

namespace game {

void BuildScreens(engine::World& world, UiController& controller) {
    // Order here is the screens' first draw order (a screen that is shown moves to the front).
    (void)world;
    (void)controller;
}

}  // namespace game
