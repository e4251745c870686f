/*
 * Each frame, Update works out whether there is a live worm under the player's control and drives
 * three cues from that answer: the tutorial hand, the refused-boost hint and the footstep loop.
 * The hand and the footsteps are switched only when their state changes, while the hint runs on a
 * countdown kept between frames. The builder puts the component on a canvas that stays active and
 * hides just the hint text, so Update can bring it back.
 */
#include "game/ui/match/match_guide.h"

#include <cmath>

#include "engine/input/controls.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pause_controller.h"
#include "game/data/data_level.h"
#include "game/hud/ui_art.h"
#include "game/ui/pause/pause_menu.h"
#include "game/ui/ui_controller.h"
#include "game/worm/player_controller.h"

namespace game {

namespace {

constexpr int kGuideSortingOrder = 6;  // above the match's interface (5), below the screens
constexpr float kHandSwayPixels = 150;
constexpr float kSteerThreshold = PlayerController::kSteerThreshold;

// Walks the whole subtree, because a single child graphic still catching the pointer would take
// the finger meant for steering. Objects without a graphic are passed over, but their children are
// still visited.
void NoRaycast(engine::Transform& t) {
    if (engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(&t))
        if (engine::ui::Graphic* g = rt->graphic()) g->raycastTarget = false;
    for (engine::Transform* child : t.children()) NoRaycast(*child);
}

// Whether the player is steering right now: a finger on the stick, or the keys or pad stick.
bool Steering(const PlayerController& pc) {
    // A finger resting on the stick counts even if it does not move. Keys and pad must exceed the
    // player controller's own threshold, so slight stick drift makes no footsteps.
    const BoostJoystick* stick = pc.joystick.Get();
    if (stick && stick->isActiveAndEnabled() && stick->IsPressed()) return true;
    return engine::Input::KeyboardStick().Magnitude() > kSteerThreshold ||
           engine::Input::PadStick().Magnitude() > kSteerThreshold;
}

}  // namespace

void MatchGuide::ShowHand(bool shown) {
    // Update calls this every frame; the early return keeps the tree walk and the text lookup to
    // the frames where the state changes.
    if (shown == handShown_) return;
    handShown_ = shown;
    GameManager* gm = GameManager::Instance();
    UiController* ui = gm ? gm->uiController.Get() : nullptr;
    if (!ui) return;
    if (shown)
        if (engine::GameObject* hand = ui->ObjTutHand.Get()) {
            // The pointer setting and the wording are renewed on each showing, so a stick mode
            // changed since the last one is picked up.
            NoRaycast(hand->transform());
            // A fixed stick answers only a finger on it (the player's control settings).
            if (engine::Transform* hint = hand->transform().Find("Hint"))
                if (auto* text = hint->gameObject()->GetComponent<engine::ui::Text>())
                    text->text = engine::Controls::Settings().stickMode == engine::StickMode::Fixed
                                     ? "Press the stick to steer"
                                     : "Drag anywhere to steer";
        }
    ui->ActiveTutHand(shown);
}

void MatchGuide::Update() {
    GameManager* gm = GameManager::Instance();
    const PauseController* pause = PauseController::Instance();
    const bool paused = pause && pause->IsPaused();
    const bool inPlay = gm && PauseMenu::MatchInPlay();
    PlayerController* pc = inPlay ? PlayerController::SharedInstanced() : nullptr;
    // From here on a null pc means there is nobody to guide: it hides the hand, clears the boost
    // hint at once and stops the footsteps.
    if (pc && !pc->isActiveAndEnabled()) pc = nullptr;  // dead, or flown by autoplay

    // The tutorial hand: the tutorial level, until the first steer.
    const bool tutorial = gm && gm->DataLevel().levelType == LevelType::Tutorial;
    ShowHand(tutorial && pc && !pc->HasSteered());
    // The hand is shown only with a tutorial level and a pc, and both need gm, so gm is not null
    // inside this block.
    if (handShown_) {
        UiController* ui = gm->uiController.Get();
        engine::GameObject* hand = ui ? ui->ObjTutHand.Get() : nullptr;
        engine::Transform* touch = hand ? hand->transform().Find("Touch") : nullptr;
        if (auto* rt = touch ? engine::ui::RectTransform::Of(touch) : nullptr)
            rt->anchoredPosition.x = kHandSwayPixels * std::sin(static_cast<float>(world().clock().realTime) * 2.5f);
    }

    // The boost a short worm cannot do.
    if (pc && !paused && pc->IsBoostRefused())
        hintLeft_ = kHintLingerSeconds;
    else if (!pc)
        hintLeft_ = 0;
    else if (!paused)
        hintLeft_ -= engine::Time::UnscaledDeltaTime();
    // A refused boost refills hintLeft_ to 1.2 seconds every frame, and letting go starts the
    // countdown. During a pause the time is neither refilled nor used up, so the hint stays as it
    // was.
    if (engine::ui::Text* hint = boostHint.Get()) {
        const bool shown = hintLeft_ > 0;
        if (hint->gameObject()->activeSelf() != shown) hint->gameObject()->SetActive(shown);
        if (shown) {
            // A gentle pulse that draws the eye without shouting.
            const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(world().clock().realTime) * 8.0f);
            // The first factor fades the text over its last 0.3 seconds. With 0.15 seconds left it
            // is 0.5, and the pulse then moves the alpha between 0.375 and 0.5.
            hint->color.a = std::min(1.0f, hintLeft_ / 0.3f) * (0.75f + 0.25f * pulse);
        }
    }

    // The footstep loop follows the steering.
    SoundManager* sound = SoundManager::Instantiated() ? SoundManager::Instance() : nullptr;
    // Leaves the whole method, so a cue that needs no sound has to be placed above this line.
    if (!sound) return;
    const bool steps = pc && !paused && Steering(*pc);
    // The sound manager's own flag is compared first, so the loop is started once and not
    // restarted on every frame of steering.
    if (steps && !sound->isPlayFootStep)
        sound->PlayFootStep();
    else if (!steps && sound->isPlayFootStep)
        sound->StopFootStep();
}

MatchGuide* BuildMatchGuide(engine::World& world) {
    using namespace ui_art;
    engine::GameObject* root = world.CreateGameObject("GuideCanvas");
    engine::ui::RectTransform::Ensure(root);
    root->AddComponent<engine::ui::Canvas>()->sortingOrder = kGuideSortingOrder;
    auto* guide = root->AddComponent<MatchGuide>();
    auto* rect = Element(world, &root->transform(), "BoostHint", {0.5f, 0}, {0, 560}, {900, 90});
    engine::ui::Text* hint =
        AddText(rect, "Too short to boost: eat to grow!", 50, engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D));
    // A finger put down on the text must still steer.
    hint->raycastTarget = false;
    guide->boostHint = hint;
    rect->gameObject()->SetActive(false);
    return guide;
}

}  // namespace game
