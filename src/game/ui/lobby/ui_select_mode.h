#pragma once
// UISelectMode: the mode selection between the lobby's Play button and the match.
//
//   Endless, Time   start at once
//   Treasure        free from player level 8; below it the first try is free ("treasure_first_time"),
//                   then 1000 gold (exactly 1000 pays) or, below 1000 gold, a rewarded ad
//   Coop            the first try free ("coop_first_time"), then 1000 gold or a rewarded ad; goes on
//                   to the role selection (UISelectRole), which starts the match
//
// The Treasure and Coop buttons each show one of three faces: free play, watch a video, pay 1000
// gold (chosen from the flags and the gold; the player level is not considered). Two start boosters
// (invincibility, a longer body) are taken for one match by watching an ad; they are cleared on
// every show, so Back and Play again drops them. The booster buttons stock one charge per ad for
// the match's booster buttons ("BoosterStartgame" + index). Back returns to the lobby.
//
// BuildUISelectMode lays it out under controller.Screens:
//
//   UISelectMode
//     Dim, Panel/Title
//     Panel/Modes/Endless, Time, Treasure (Play | Join | Coin), Coop (Play | Join | Coin)
//     Panel/Start/Invincibility, Longer        the start boosters
//     Panel/Stock/Booster0..Booster3/Count     speed, magnet, zoom, score charges
//     Back

#include <array>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/data/types.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;

class UISelectMode : public UICanvas {
public:
    // Binds the buttons and fills the booster counts.
    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;

    void UpdateBoosterCount(int i);
    void OnClickBtnBack();
    void OnClickBtnEndless();
    void OnClickBtnTime();
    void OnClickBtnTreasure();
    void OpenTreasureMode();
    void OnClickBtnCoop();
    void OpenCoopMode();
    void OnClickBtnInvicibility();
    void OnClickBtnLonger();
    // Booster button i: one more stocked charge of booster i for an ad.
    void OnClickBtnBooster(int i);

    engine::Handle<engine::ui::Button> btnEndless, btnTime, btnTreasure, btnCoop, btnBack;
    // Faces of the Treasure button: free first play, watch a video, pay 1000 gold.
    engine::Handle<engine::GameObject> playBtn, joinBtn, coinBtnTreasure;
    // The same for Coop.
    engine::Handle<engine::GameObject> playCoop, joinCoop, coinCoop;
    // Start-booster backgrounds: [0] taken, [1] available.
    std::array<engine::Sprite, 2> bgBtn;
    engine::Handle<engine::ui::Button> btnInvincibility, btnLonger;
    std::vector<engine::Handle<engine::ui::Button>> btnBooster;
    std::vector<engine::Handle<engine::ui::Text>> btnBoosterCount;

    // The start boosters taken for the next match.
    bool IsInvincible = false;
    bool IsLonger = false;

private:
    void SetUp();
    void StartMode(GameplayMode mode);
    void TakeStartBooster(bool invincible);
    bool bound_ = false;
};

// Stored first-try flags (0: the free try is still to come).
inline constexpr const char* kTreasureFirstTimeKey = "treasure_first_time";
inline constexpr const char* kCoopFirstTimeKey = "coop_first_time";
// Price of a Treasure or Coop match after the free try, and the level from which Treasure is free.
inline constexpr int kModePrice = 1000;
inline constexpr int kTreasureFreeLevel = 8;

void BuildUISelectMode(engine::World& world, UiController& controller);

}  // namespace game
