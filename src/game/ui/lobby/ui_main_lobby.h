#pragma once
// UiMainLobby: the screen between matches, over the arena of the loaded level. It shows the
// level ("LEVEL 3"), the player card (name, player level, progress toward the next level), the
// keys collected toward a chest, the gift box, the rotation button and the Play button, which
// hides the top bar and the coin counter, opens the mode selection and hides the lobby.
//
// Every show runs Init(), so the level, the key slots and the card are fresh each time. The game
// screens show the lobby once a level scene is up; a retried match hides it (ShowAniHide).
//
// The gift box asks for a rewarded ad ("video_reward_gift_box") through ActionWatchVideo; its
// reward is a wardrobe item (a skin first, else a flag, never one only the wheel gives: the first
// gift of a run whose box was never opened, then a 20 % chance) or 200–999 gold.
//
// BuildUiMainLobby lays it out on the 1080 x 1920 canvas under controller.Screens:
//
//   UiMainLobby
//     Profile        the player card button (ProfileLobby): Avatar, Name, Level/Value, Progress
//     Level          "LEVEL n" and Keys/Key0..Key2
//     Side           Gift (btnGift), Rotation (btnScreenRotation), Booster (btnBoosterUpgrade)
//     Shops          Wardrobe (btnSkin), Event (btnUiEvent)
//     Play           the Play button (btnHide), pulsing

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/data/types.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;

// The player card on the lobby's profile button.
class ProfileLobby : public engine::Component {
public:
    void Start() override;
    // Name, player level as "{0}", and the fill: accumulated score / that level's threshold.
    void UpdateNameAndLevel();
    // The fill shown for `score` toward a level whose threshold is `threshold` (0 when there is
    // no threshold to reach).
    static float Progress(int score, int threshold);

    engine::Handle<engine::ui::Text> txtPlayerName;
    engine::Handle<engine::ui::Text> txtPlayerLevel;
    engine::Handle<engine::ui::Image> lvlProgress;
    engine::Handle<engine::ui::Image> playerAvatar;
};

class UiMainLobby : public UICanvas {
public:
    UiMainLobby();

    // Binds the buttons, picks up the rotation button's image, then Init().
    void OnCreate() override;
    void OnDisable() override;
    void Show(bool _isShown, bool isHideMain) override;

    // Key slots, "LEVEL {0}" and the player card.
    void Init();
    void SetLayoutKey();

    // Play: nothing while no level is loaded; else the top bar and the coin counter go, the mode
    // selection opens and the lobby hides.
    void OnClickBtnPlay();
    // A retried match hides the lobby at once.
    void ShowAniHide();
    // The chest-key popup brings the lobby back when it closes.
    void ActiveMainLobby();
    // Button sound only: the settings panel opens through the button's own wiring.
    void OnClickBtnSetting();
    // Portrait <-> landscape; the icon shows the orientation being switched to.
    void OnClickScreenRotation();
    void OnClickBtnProfile();
    void OnClickBtnBoosterUpgrade();
    // The top chart over the lobby.
    void OnClickBtnTopChart();
    // The wardrobe (ShopCharacter) and the event shop.
    void OnClickShopSkin();
    void OnClickBtnUiEvent();

    // The gift box: waiting overlay, then the rewarded-ad attempts.
    void OnClickBtnGift();
    // The gift box's reward (the ad's handler; `x` is not used).
    void OnRewardGift(int x);
    // Whether a gift may be offered: never opened (the next gift is then sure to be an item), or
    // at least 600 s since the last opening (which then counts as the new opening time).
    bool IsShowGift();
    // A wardrobe skin / flag to give: not owned and not a wheel-only item; -1 when none is left.
    int GetIdSkin() const;
    int GetIdHat() const;

    engine::ui::Button* BtnPlay() const { return btnHide.Get(); }

    engine::Handle<engine::ui::Button> btnHide;
    engine::Handle<engine::ui::Button> btnSetting;
    engine::Handle<engine::ui::Button> btnGift;
    engine::Handle<engine::ui::Button> btnScreenRotation;
    engine::Handle<engine::ui::Button> btnProfile;
    engine::Handle<engine::ui::Button> btnBoosterUpgrade;
    engine::Handle<engine::ui::Button> btnTopChart;
    engine::Handle<engine::ui::Button> btnSkin;
    engine::Handle<engine::ui::Button> btnUiEvent;
    // Rotation icon: [0] while portrait, [1] while landscape.
    std::vector<engine::Sprite> listSprRotations;
    engine::Handle<engine::GameObject> AnimationLeft;
    engine::Handle<engine::GameObject> AnimationRight;
    std::vector<engine::Handle<engine::ui::Image>> listImgKeys;
    engine::Handle<engine::ui::Text> txtCurentLevel;
    engine::Handle<engine::ui::Image> imgSettingScreenRotation;
    // Set by IsShowGift when no gift was ever opened: the next gift is an item when one is left.
    bool isFistOpen = false;

    // The Play button's breathing (runs while the lobby is shown).
    engine::TweenHandle playPulse;

private:
    void GrantItem(TypeEquipment type, int id);
    void GiveGold();
    bool bound_ = false;
};

// The gift box's rewarded placement.
inline constexpr const char* kGiftBoxPlacement = "video_reward_gift_box";
// Seconds between two gift openings.
inline constexpr int kGiftIntervalSeconds = 600;

// Builds the lobby under controller.Screens (inactive) and sets controller.UiMainLobby.
void BuildUiMainLobby(engine::World& world, UiController& controller);

}  // namespace game
