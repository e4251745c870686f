#pragma once
// UiTop: the top bar of the lobby — the player's gold (counting up or down to a new total in
// 0.3 s, the coin icon popping), the settings gear, and the chest keys, which slide down into
// view for a moment when a single key is won.
//
//   controller.UiTop->Show(false);   // a match starts: the bar goes (the flow shows it again)
//
// The gold is the counter drawn over the lobby (UiController::textCoinFront): the bar takes that
// counter's label and icon over, so the lobby shows one gold figure that counts. The bar's own
// object holds the gear, the key bar and the settings panel; it sits on the screen canvas just
// above the screens, so the lobby and the screens opened over it never hide it.

#include <vector>

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/data/types.h"

namespace engine {
class World;
}

namespace game {

class SettingController;
class UiController;

class UiTop : public engine::Component {
public:
    // Seconds the gold takes to count to a new total.
    static constexpr float kCountSeconds = 0.3f;
    // Key bar heights (reference pixels, y down from the top of the screen): hidden above the
    // screen, shown under the gold.
    static constexpr float kKeyBarHiddenY = -135;
    static constexpr float kKeyBarShownY = 180;

    void Start() override;
    void OnDestroy() override;

    // Coin: the gold at once. Other kinds: nothing.
    void UpdateUiGold(TypeItem type);
    // Key slots: the first min(keys, 3) show a collected key; with isAni the bar slides in,
    // stays a second and slides out.
    void UpdateLayoutKey(bool isAni);
    // The player data's refresh hook: a key slides the bar in; gold counts and pops the coin.
    void UpdateUIHaveAnim(TypeItem type);
    // Counts the shown gold from the figure shown now to `coin`.
    void SetTextCoin(int coin);
    // The coin pop: up to 1.25 in 0.1 s, back to 1 in 0.05 s.
    void PlayAnimationScale(engine::ui::RectTransform& target);
    // Opens the settings panel.
    void OnClickBtnSetting();

    // The flow shows the bar in the lobby and at the end of a match and hides it for play.
    void Show(bool isShown);
    bool IsShown() const;

    engine::Handle<engine::ui::Text> txtGold;
    engine::Handle<engine::ui::Button> btnSetting;
    engine::Handle<engine::ui::RectTransform> transCoin;
    std::vector<engine::Handle<engine::ui::Image>> listImgKeys;
    engine::Handle<engine::ui::RectTransform> objKey;
    engine::Handle<SettingController> UISettings;

    // The figure the counting shows now.
    int tmpCoin = 0;
    engine::TweenHandle tweenCoin;

private:
    bool subscribed_ = false;
};

// Builds the top bar on the screen canvas and sets controller.UiTop.
void BuildUiTop(engine::World& world, UiController& controller);

}  // namespace game
