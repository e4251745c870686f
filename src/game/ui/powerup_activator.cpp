/*
 * Runs four booster buttons of which two are shown in a match. Start draws the hidden pair, fills
 * in the counts and stacks the remaining buttons; Update turns the two power-up actions into
 * presses of the shown buttons. A press asks for a rewarded ad, and only its reward callback
 * reaches GrantBooster, which applies the power-up to the player's worm. The button index doubles
 * as the BoosterType value all the way through, so the order of icons and handles must follow that
 * enum.
 */
#include "game/ui/powerup_activator.h"

#include <array>
#include <string>

#include "content/art/ui.h"
#include "engine/input/controls.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_manager.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/match_grants.h"
#include "game/core/level_manager.h"
#include "game/data/player_data_manager.h"
#include "game/hud/ui_art.h"
#include "game/match/gameplay_manager.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/worm/worm_manager.h"

namespace game {

void PowerupActivator::Start() {
    const GameManager* gm = GameManager::Instance();
    for (int i = 0; i < kButtons; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // The count is read once here and shows 0 without a game manager; nothing in this class
        // refreshes it later.
        if (engine::ui::Text* label = btnActivatorCount[slot].Get())
            label->text = std::to_string(gm ? gm->PlayerDataManager().GetBoosterStartGame(i) : 0);
        if (engine::ui::Button* button = btnActivator[slot].Get())
            button->onClick.Subscribe([this, i] { OnClickBtnActivator(i); }, this);
    }
    // Draws two different indices: b is drawn again until it differs from a, so exactly two of the
    // four stay shown.
    const int a = engine::Random::Range(0, kButtons);
    int b = engine::Random::Range(0, kButtons);
    while (b == a) b = engine::Random::Range(0, kButtons);
    hidden_ = {a, b};
    float y = stackTop;
    for (int i = 0; i < kButtons; ++i) {
        engine::ui::Button* button = btnActivator[static_cast<std::size_t>(i)].Get();
        if (!button) continue;
        const bool shown = i != a && i != b;
        button->gameObject()->SetActive(shown);
        // Only shown buttons use up a step, which leaves no gap for the hidden ones. With 1 and 3
        // hidden, a top of 190 and a step of -180, button 0 goes to y 190 and button 2 to y 10. A
        // step of 0 keeps the positions the buttons were built with.
        if (!shown || stackSpacing == 0) continue;
        if (auto* rect = engine::ui::RectTransform::Of(button->gameObject())) rect->anchoredPosition.y = y;
        y += stackSpacing;
    }
}

void PowerupActivator::Update() {
    const bool first = engine::Controls::Pressed(engine::Action::PowerUp1);
    const bool second = engine::Controls::Pressed(engine::Action::PowerUp2);
    if (!first && !second) return;
    // Not while a control takes the keys (a binding being made) or a menu is over the match (the
    // pause, the revive offer): there the keys are the menu's.
    if (engine::ui::EventSystem::Selected() || engine::ui::FocusNavigator::Look(world()).scope) return;
    // Counts the active buttons met so far: the one with the lowest index answers PowerUp1, the
    // next PowerUp2. With 0 and 2 hidden these are buttons 1 and 3.
    int shown = 0;
    for (int i = 0; i < kButtons && shown < 2; ++i) {
        engine::ui::Button* button = btnActivator[static_cast<std::size_t>(i)].Get();
        if (!button || !button->isActiveAndEnabled()) continue;
        // The counter moves on even if the button is not interactable, so a disabled first button
        // never passes its key to the second. When both keys are pressed in one frame, both
        // buttons are handled.
        const bool pressed = shown++ == 0 ? first : second;
        if (pressed && button->IsInteractable()) button->Submit();
    }
}

void PowerupActivator::OnDestroy() {
    // The buttons are separate objects and their handlers hold this, so they are detached before
    // the component goes away.
    for (const auto& handle : btnActivator)
        if (engine::ui::Button* button = handle.Get()) button->onClick.Unsubscribe(this);
}

void PowerupActivator::OnClickBtnActivator(int i) {
    // Played at the press, before it is known whether an ad can be shown.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundCollectible(TypeSoundIngame::ITEM);
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        engine::Log::Warning("PowerupActivator: no ad manager; the booster button does nothing");
        return;
    }
    // The ad may end after the match interface is gone. The outcome is still noted then, but no
    // booster is granted.
    engine::Handle<PowerupActivator> self(this);
    const RewardAdStatus status = ads->ShowAdsReward(
        [self, i](int) {
            MatchGrants::Note(MatchGrant::AdOutcome, 1);
            if (PowerupActivator* activator = self.Get()) activator->GrantBooster(i);
        },
        kPlacement, true);
    // Notes 0 for an ad that could not be shown, the counterpart of the 1 noted in the reward
    // callback. Other statuses are not noted here.
    if (status == RewardAdStatus::NoVideoNoInterstitialReward || status == RewardAdStatus::NoInternet)
        MatchGrants::Note(MatchGrant::AdOutcome, 0);
    if (status == RewardAdStatus::NoVideoNoInterstitialReward) {
        if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance()) dialog->Show("No Video!");
    } else if (status == RewardAdStatus::NoInternet) {
        if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance()) dialog->Show("No Internet!");
    }
}

void PowerupActivator::GrantBooster(int i) {
    // Each link from level to match to worm can be missing, and the worm can be inactive; the
    // reward is then dropped without a note, so PowerUp is noted only when it is really applied.
    const LevelManager* level = LevelManager::SharedInstance();
    const MatchController* match = level ? level->GetGameplayManager() : nullptr;
    WormManager* worm = match ? match->playerManager.Get() : nullptr;
    if (!worm || !worm->gameObject()->activeInHierarchy()) return;
    MatchGrants::Note(MatchGrant::PowerUp, i);
    worm->GetUtil(static_cast<BoosterType>(i));
}

void BuildBoosterButtons(engine::World& w, engine::Transform* canvas) {
    using namespace ui_art;
    // A column at the bottom-right; the two shown buttons are packed upwards from its bottom.
    auto* column = Element(w, canvas, "BoosterButtons", {1, 1}, {-36, -170},
                           {kBoosterButtonSize + 20, 2 * kBoosterButtonSize + 40});
    auto* activator = column->gameObject()->AddComponent<PowerupActivator>();
    // With a side of 150 the first button sits at y 190 and the second 180 less, at y 10. The
    // first one then ends at 190 + 150 = 340, the full height of the column.
    activator->stackTop = kBoosterButtonSize + 40;
    activator->stackSpacing = -(kBoosterButtonSize + 30);
    // Indexed by button number, as are the colours below, so both lists must keep the BoosterType
    // order: speed, magnet, zoom, score.
    const std::array<const char*, 4> icons{"powerup:speed:96", "powerup:magnet:96", "powerup:zoom:96", "powerup:x2:96"};
    const std::array<const char*, 4> colours{"orange", "red", "blue", "yellow"};
    for (int i = 0; i < PowerupActivator::kButtons; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        auto* rect = Element(w, &column->transform(), "Booster" + std::to_string(i), {0.5f, 0}, {0, 0},
                             {kBoosterButtonSize, kBoosterButtonSize});
        AddImage(rect, Sprite(std::string("roundbutton:") + colours[slot] + ":160"));
        auto* button = rect->gameObject()->AddComponent<engine::ui::Button>();
        AddImage(Element(w, &rect->transform(), "Icon", {0.5f, 0.5f}, {0, -6}, {96, 96}), Sprite(icons[slot]))
            ->raycastTarget = false;
        // The rewarded-ad badge and the booster count.
        AddImage(Element(w, &rect->transform(), "Video", {0, 0}, {-8, -8}, {58, 58}),
                 Sprite("iconbutton:green:video:64"))
            ->raycastTarget = false;
        auto* pill = Element(w, &rect->transform(), "Count", {1, 1}, {8, 6}, {64, 44});
        AddImage(pill, Sprite("panel:dark:120:96:18", Border(content::art::PanelSlices(18))), engine::Color::White(),
                 true)
            ->raycastTarget = false;
        engine::ui::Text* count = AddText(Fill(w, &pill->transform(), "Text"), "0", 28, engine::Color::White());
        // Start reads these arrays to label, wire and place the buttons, so they have to be filled
        // before it runs.
        activator->btnActivator[slot] = button;
        activator->btnActivatorCount[slot] = count;
    }
}

}  // namespace game
