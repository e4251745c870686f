#pragma once
// UiBoosterUpgrade: the booster upgrade screen, opened from the lobby over it. One row per
// booster: its badge and name, "Duration: {0} sec." (2 x level + 10), a level bar and an upgrade
// button showing the gold price, or "UPGRADE" with an ad sign when the level is a milestone
// (4, 9, ...) or the gold does not suffice. A gold-mode button at level 10 or more is hidden.
// Upgrade button children: 0 the text, 1 the ad mark, 2 the price mark.
//
//   controller.OpenUiBoosterUpgrade();   // Init, then Show

#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;
class PlayerDataManager;
class SkinCharacterController;
namespace results_art {
class UiWormPicture;
}

class UiBoosterUpgrade : public UICanvas {
public:
    UiBoosterUpgrade() {
        isDisableWhenClosed = true;
        isAutoSetSortingLayer = true;
    }

    // Binds the upgrade buttons and Back.
    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;
    // Takes the player data store, refreshes the rows and dresses the preview.
    void Init();
    void OnClickBtnBack();
    void OnClickBtnUpgradeBooster(int type);
    void UpdateUIButton();

    std::vector<engine::Handle<engine::ui::Button>> btnUpgrade;
    std::vector<engine::Handle<engine::ui::Text>> txtUpgrade;
    std::vector<engine::Handle<engine::ui::Image>> imgProgressBooster;
    // A world preview worm when the scene gives one; the screen draws its own picture as well.
    engine::Handle<game::SkinCharacterController> skinCharacterController;
    engine::Handle<results_art::UiWormPicture> wormPicture;
    engine::Handle<engine::ui::Button> btnBack;
    PlayerDataManager* playerData = nullptr;
};

// Builds the screen (hidden) under the controller's Screens and sets UiController::UiBoosterUpgrade.
void BuildUiBoosterUpgrade(engine::World& world, UiController& controller);

}  // namespace game
