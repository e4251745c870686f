#pragma once
// PopupLastChance: the revive offer after the player's worm died. For six seconds (the ring
// empties, the label counts 6, 5, ... 1) it offers a revive after a rewarded video, a revive for
// 2000 gold (only when the player has that much as the offer opens), or Skip. A revive comes
// 0.2 s after the choice (GameManager::Revive, the match goes on); Skip or the end of the
// countdown opens the lose screen. A video that cannot be shown ("No Video!", "No Internet!")
// freezes the countdown: the offer stays until the player skips or pays. Every death opens a
// fresh offer (full six seconds, new gold check); closing the popup ends its routines.
//
//   controller.OpenPopupLastChance();      // the end-game state, on a Lose
//
// BuildPopupLastChance lays it out under the controller's Screens:
//
//   PopupLastChance   (PopupLastChance) dim backdrop, Title "ONE MORE CHANCE?"
//     Countdown       Track ring, Ring (imageProgress, radial fill), Head, Seconds (txtCountDownSecond)
//     Panel           cream card: Hint, Revive (btnRevive: video), ReviveCoin (btnReviveCoin: 2000)
//     Skip            (btnSkip) "No, thanks"

#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;

class PopupLastChance : public UICanvas {
public:
    static constexpr float kCountdownSeconds = 6;
    static constexpr int kReviveGold = 2000;
    static constexpr float kWaitRevive = 0.2f;
    static constexpr const char* kPlacement = "video_reward_revive";
    static constexpr const char* kGoldLabel = "revive_by_coin";

    // Binds the three buttons (first show).
    void OnCreate() override;
    // A fresh offer: full ring, the gold check, the countdown, the one-more-chance sound.
    void OnEnable() override;

    void OnClickBtnRevive();
    void OnClickbtnReviveCoin();
    void OnClickBtnSkip();

    // The label for `t` seconds into a countdown of `duration`: whole seconds left, 6 ... 1.
    static std::string CountdownText(float duration, float t);
    // Whether a revive is on its way (the 0.2 s wait runs); the offer takes no other choice then.
    bool IsWaitingRevive() const { return waitingRevive_; }
    // What a tap on either revive button does to the offer: its countdown stops.
    void HoldOffer();
    // The revive is paid for: after a short wait the worm comes back. A replay calls both on
    // the frames they were recorded on.
    void StartWaitRevive();

    engine::Handle<engine::ui::Button> btnRevive;
    engine::Handle<engine::ui::Button> btnReviveCoin;
    engine::Handle<engine::ui::Button> btnSkip;
    engine::Handle<engine::ui::Image> imageProgress;
    engine::Handle<engine::ui::Text> txtCountDownSecond;
    engine::Handle<UiController> controller;
    // Seconds since the offer opened, for the ring.
    float time = 0;

private:
    engine::Routine LastChanceCountdown(float duration);
    engine::Routine IEWaitRevive();

    bool waitingRevive_ = false;
};

// The popup under controller.Screens (inactive), set as controller.PopupLastChance.
void BuildPopupLastChance(engine::World& world, UiController& controller);

}  // namespace game
