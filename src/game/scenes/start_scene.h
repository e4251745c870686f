#pragma once
// The start scene, loaded once at launch and kept for the whole run:
//
//   GameManager      the game's root, with the level progression settings (bonus start 1,
//                    tutorial start 3, level start 4, loop minimum 5, bonus steps [5])
//   Main Camera      tag "MainCamera", orthographic (CameraController beside it), clear colour
//                    of the arena's night sky
//   Background       the arena floor and the global light (BackgroundController)
//   JoystickCanvas   a canvas holding the floating joystick "Movement"
//   Canvas           the screens (UiController: loading cover, tutorial hand, coin counter)
//   AdManager        AdManager with its MaxMediationController (interstitial, banner, rewarded),
//                    each pointing at the other; GameManager initialises them and asks for the
//                    banner when it starts
//   GameService      the cloud services' start-up (remote values, analytics)
//   LoadingStartCanvas  the start-up loading screen (LoadingStartManager: bar, fade, the first
//                    app-open ad and one on each return from the background); its cover
//                    "LoadingStart" fades and goes, the canvas object stays for the whole run
//
// The UI event system needs no object: it is the engine's static ui::EventSystem.

namespace engine {
class World;
}

namespace game {

class GameManager;

GameManager* BuildStartScene(engine::World& world);

// Orthographic size of the main camera in the lobby: far enough out that the lobby worm's loop
// fits the open floor between the level title and the Play button.
inline constexpr float kLobbyCameraSize = 12.0f;
// The start-up loading screen draws over every screen of the game (the shown ads draw above it).
inline constexpr int kLoadingStartSortingOrder = 1000;

}  // namespace game
