#pragma once
// The two small booster-upgrade views.
//
// UiUpgradeEndgame: the strip on the lose screen, one cell per booster (level label "LV{0}", a
// level bar, an upgrade button). The lose screen calls Init() each time it is shown. Upgrade
// button children: 0 the text, 1 the gold-price mark, 2 the ad mark.
//
// UpgradePowerup: the compact panel (a flat price of 500 at every level) that a screen can hold.
// While enabled it keeps exactly one gold-change handler per button on the profile. Upgrade
// button children: 0 the level text "LV{0}", 1 the booster badge, 2 the price mark, 3 the ad mark.

#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace game {

class PlayerDataManager;

class UiUpgradeEndgame : public engine::Component {
public:
    // Binds every upgrade button to OnClickBtnUpgrade(i).
    void Awake() override;
    // Takes the player data store and refreshes every cell.
    void Init();
    // Buys the next level of booster `type` (gold at the doubling price, else a rewarded ad).
    void OnClickBtnUpgrade(int type);
    // Shows the cell's level and, on its button, the price (gold mode) or "UPGRADE" (ad mode); a
    // gold-mode button at level 10 or more is hidden.
    void UpdateUIBooster(int type);

    std::vector<engine::Handle<engine::ui::Button>> upgradeButton;
    std::vector<engine::Handle<engine::ui::Text>> levelUpgradeText;
    std::vector<engine::Handle<engine::ui::Image>> levelUpgradeProgress;
    PlayerDataManager* playerData = nullptr;
};

class UpgradePowerup : public engine::Component {
public:
    // Binds every button to OnClickUpgradePowerup(i) and refreshes them all.
    void Awake() override;
    // One refresh handler per button on the profile's gold change, removed when disabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnClickUpgradePowerup(int type);
    // "LV{0}" on the button; the price mark in gold mode (gold >= 500 and not a milestone level),
    // the ad mark otherwise.
    void UpdateImageButton(int type);

    std::vector<engine::Handle<engine::ui::Button>> btnPowerupUpgrade;
    std::vector<engine::Handle<engine::ui::Text>> btnPowerupUpgradeText;
    int price = 500;

private:
    void Unsubscribe();
};

// The lose screen's strip: a card of six booster cells under `parent`.
UiUpgradeEndgame* BuildUpgradeEndgame(engine::World& world, engine::Transform* parent, float y);
// A compact panel of six buttons under `parent` (which screen holds one is up to the scene).
UpgradePowerup* BuildUpgradePowerup(engine::World& world, engine::Transform* parent, float y);

}  // namespace game
