#pragma once
// PauseMenu: the match's pause button and the pause overlay (Resume, Settings, Home).
//
// The overlay opens on the pause button (top-left of the match), on Escape or a controller's
// Start, and by itself when the window loses its focus or is minimised while a match is played
// (IN_GAME or REVIVE, the start cover gone, the match not yet decided). While it is open the
// PauseController holds the Overlay reason, so the match stays paused until the player presses
// Resume (or Escape / Start again), whatever else comes and goes meanwhile. Settings opens the
// settings panel over it; Home leaves the match for the lobby (no ad on the way).
//
// BuildPauseMenu lays it out on a canvas of its own above the match and the screens, below the
// dialogs and the shown ads:
//
//   PauseCanvas       (PauseMenu)
//     PauseButton     the round pause button shown during a match
//     Overlay         dim backdrop, Card: Title "PAUSED", Resume, Settings, Home (inactive)
//       Settings panel (SettingController, inactive)

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/services.h"
#include "engine/ui/selectable.h"

namespace engine {
class World;
}

namespace game {

class SettingController;

inline constexpr int kPauseSortingOrder = 30;

class PauseMenu : public engine::Component {
public:
    static PauseMenu* Instance() { return engine::CurrentService<PauseMenu>(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Whether a match is being played that the overlay may pause.
    static bool MatchInPlay();
    bool IsOpen() const;
    void Open();
    void Resume();
    void OpenSettings();
    void Home();

    engine::Handle<engine::GameObject> pauseButton;
    engine::Handle<engine::GameObject> overlay;
    engine::Handle<engine::ui::Button> btnPause, btnResume, btnSettings, btnHome;
    engine::Handle<SettingController> settings;

private:
    bool settingsReady_ = false;
};

PauseMenu* BuildPauseMenu(engine::World& world);

}  // namespace game
