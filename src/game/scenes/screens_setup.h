#pragma once
// The start scene's screens and popups: every screen's builder adds its panel under the screen
// canvas's "Screens" object and sets its field on the UiController.

namespace engine {
class World;
}

namespace game {

class UiController;

void BuildScreens(engine::World& world, UiController& controller);

}  // namespace game
