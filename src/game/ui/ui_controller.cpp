/*
 * Builds the start scene's screen canvas and opens the screens on request. CreateUiController
 * makes the canvas with an empty Screens parent; the handles the Open functions read stay empty
 * until each screen's builder has set them. An Open function that finds its handle empty logs a
 * warning and opens nothing. Some screens are also given their data here, before or after Show
 * depending on the screen.
 */
#include "game/ui/ui_controller.h"

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "game/hud/ui_art.h"
#include "game/ui/lobby/ui_select_mode.h"
#include "game/ui/lobby/ui_select_role.h"
#include "game/ui/menus/ui_profile.h"
#include "game/ui/menus/ui_top_chart.h"
#include "game/ui/popup_quest.h"
#include "game/ui/results/ui_booster_upgrade.h"
#include "game/ui/results/ui_lose.h"
#include "game/ui/results/ui_win.h"
#include "game/ui/revive/popup_last_chance.h"
#include "game/ui/ui_widgets.h"

namespace game {

namespace {

// An empty handle is skipped without a log, so the cover, the hand and the coin counter may be
// switched before they exist.
void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

constexpr engine::Color kCoverTop = engine::Color::FromRGBA8(0x1B, 0x1F, 0x4B);
constexpr engine::Color kGold = engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D);
constexpr engine::Color kCream = engine::Color::FromRGBA8(0xFF, 0xF6, 0xE5);

engine::GameObject* BuildLoadingCover(engine::World& world, engine::Transform* parent) {
    using namespace ui_art;
    engine::ui::RectTransform* cover = Fill(world, parent, "Loading");
    AddImage(cover, {}, kCoverTop);  // a plain rectangle: covers the level being built
    // A soft glow band behind the title.
    AddImage(Element(world, &cover->transform(), "Glow", {0.5f, 0.36f}, {0, 0}, {1000, 420}), Sprite("glow:256"),
             engine::Color::FromRGBA8(0x4D, 0x96, 0xFF, 110));
    auto* head = Element(world, &cover->transform(), "Head", {0.5f, 0.27f}, {0, 0}, {220, 220});
    AddImage(head, Sprite("head:5:256"));
    head->transform().SetLocalZAngle(90);  // the head art faces +x; the cover shows it looking up
    AddText(Element(world, &cover->transform(), "Title", {0.5f, 0.38f}, {0, 0}, {1000, 180}), "WRIGGLE", 150, kGold);
    AddText(Element(world, &cover->transform(), "Subtitle", {0.5f, 0.46f}, {0, 0}, {1000, 110}), "A R E N A", 72,
            kCream);

    auto* spinner = Element(world, &cover->transform(), "Spinner", {0.5f, 0.66f}, {0, 0}, {150, 150});
    AddImage(spinner, Sprite("icon:retry:192"));
    spinner->gameObject()->AddComponent<UiSpinner>();

    auto* frame = Element(world, &cover->transform(), "Bar", {0.5f, 0.76f}, {0, 0}, {640, 44});
    AddImage(frame, Sprite("progress_frame:640:44"));
    auto* fillRect = Fill(world, &frame->transform(), "Fill");
    engine::ui::Image* fill = AddImage(fillRect, Sprite("progress_fill:640:44:yellow"));
    // fillAmount crops the image only in Filled mode. The 0.05 equals
    // LoadingCover::ProgressAfter(0), so the bar does not jump on its first update; after one
    // second it stands at about 0.88.
    fill->type = engine::ui::ImageType::Filled;
    fill->fillMethod = engine::ui::FillMethod::Horizontal;
    fill->fillAmount = 0.05f;
    engine::ui::Text* label = AddText(Element(world, &cover->transform(), "Label", {0.5f, 0.81f}, {0, 0}, {640, 70}),
                                      "Loading", 44, kCream, false);
    auto* behaviour = cover->gameObject()->AddComponent<LoadingCover>();
    behaviour->bar = fill;
    behaviour->label = label;
    // Each later activation runs LoadingCover::OnEnable, which sets the shown time back to zero,
    // so every load starts with a nearly empty bar.
    cover->gameObject()->SetActive(false);
    return cover->gameObject();
}

engine::GameObject* BuildCoinFront(engine::World& world, engine::Transform* parent) {
    using namespace ui_art;
    auto* pill = Element(world, parent, "CoinFront", {1, 0}, {-36, 60}, {330, 100});
    // The pill lies over the screens, so its images let taps through to the controls below.
    AddImage(pill, PanelSprite("dark", 330, 100), engine::Color::White(), true)->raycastTarget = false;
    AddImage(Element(world, &pill->transform(), "Icon", {0, 0.5f}, {10, 0}, {92, 92}), Sprite("coin:96"))->raycastTarget =
        false;
    engine::ui::Text* amount = AddText(Element(world, &pill->transform(), "Amount", {1, 0.5f}, {-26, 0}, {210, 80}),
                                       "0", 50, kGold, true, engine::ui::TextAnchor::MiddleRight);
    // The counter replaces the "0" on its first update that finds a game manager.
    pill->gameObject()->AddComponent<CoinCounter>()->label = amount;
    return pill->gameObject();
}

engine::GameObject* BuildTutHand(engine::World& world, engine::Transform* parent) {
    using namespace ui_art;
    auto* hand = Element(world, parent, "TutHand", {0.5f, 0.7f}, {0, 0}, {600, 260});
    auto* ring = Element(world, &hand->transform(), "Touch", {0.5f, 0}, {0, 0}, {150, 150});
    // Neither joystick image takes raycasts, so a drag that starts on the picture is not caught by
    // it.
    AddImage(ring, Sprite("joystick_base:220"))->raycastTarget = false;
    AddImage(Element(world, &ring->transform(), "Knob", {0.5f, 0.5f}, {0, 0}, {70, 70}), Sprite("joystick_handle:110"))
        ->raycastTarget = false;
    AddText(Element(world, &hand->transform(), "Hint", {0.5f, 1}, {0, 0}, {600, 80}), "Drag anywhere to steer", 44,
            kCream);
    hand->gameObject()->SetActive(false);
    return hand->gameObject();
}

}  // namespace

void UiController::OpenLoading(bool isLoading) { SetShown(Loading, isLoading); }

void UiController::ActiveTutHand(bool isActive) { SetShown(ObjTutHand, isActive); }

void UiController::ShowCoinFront(bool isShown) { SetShown(textCoinFront, isShown); }

void UiController::OpenUISelectMode() {
    // Inside this class the member UISelectMode hides the class of the same name, so the type
    // needs the game:: prefix; the other screens follow the same pattern.
    if (game::UISelectMode* screen = UISelectMode.Get())
        screen->Show(true, true);
    else
        engine::Log::Warning("OpenUISelectMode: the mode selection was not built");
}

void UiController::OpenUiSelectRole() {
    game::UISelectRole* screen = UISelectRole.Get();
    if (!screen) {
        engine::Log::Warning("OpenUiSelectRole: the role selection was not built");
        return;
    }
    // The qualified call runs the base Show directly, even if the screen has an override. Init
    // comes after it, once the panel has been activated.
    screen->UICanvas::Show(true, true);
    screen->Init();
}

void UiController::OpenUIProfile() {
    game::UiProfile* profile = UiProfile.Get();
    if (!profile) {
        engine::Log::Warning("The profile was asked for but it is not built");
        return;
    }
    profile->Show(true, true);
    // Init runs on every call, also when the profile is already open and Show has only brought it
    // to the front.
    profile->Init();
}

// Showing the hidden popup activates its object, and OnEnable then starts the new offer. When the
// offer is already open, Show only moves it to the front and the countdown goes on.
void UiController::OpenPopupLastChance() {
    if (game::PopupLastChance* popup = PopupLastChance.Get())
        popup->Show(true, true);
    else
        engine::Log::Warning("The revive offer is not built; it cannot be shown");
}

// IsShow turns false as soon as the popup is closed, so the next call after that sets its own
// amount.
void UiController::OpenPopupQuest(int reward) {
    game::PopupQuest* popup = PopupQuest.Get();
    if (!popup) {
        engine::Log::Warning("The quest reward popup is not built; the reward is not offered");
        return;
    }
    if (popup->IsShow()) return;  // the offer on screen keeps its amount
    popup->Show(true, true);
    popup->Init(reward);
}

void UiController::OpenUiLose() {
    if (game::UiLose* screen = UiLose.Get())
        screen->Show(true, true);
    else
        engine::Log::Warning("UiController: there is no lose screen to open");
}

void UiController::OpenUiBoosterUpgrade() {
    game::UiBoosterUpgrade* screen = UiBoosterUpgrade.Get();
    if (!screen) {
        engine::Log::Warning("UiController: there is no booster upgrade screen to open");
        return;
    }
    // Init runs before Show, so the screen is filled in before it appears. On a first opening it
    // may therefore run before OnCreate, and must not rely on what that hook sets up.
    screen->Init();
    screen->Show(true, true);
}

void UiController::OpenUiWin(int /*gold*/) {
    if (game::UiWin* screen = UiWin.Get())
        screen->Show(true, true);
    else
        engine::Log::Warning("UiController: there is no win screen to open");
}

// Siblings draw in the order they are created here: the screens, then the coin counter and the
// tutorial hand, then the cover. Adding a child after the cover would put it on top of a loading
// level.
UiController* CreateUiController(engine::World& world, engine::GameObject* joystick) {
    engine::GameObject* root = world.CreateGameObject("Canvas");
    engine::ui::RectTransform::Ensure(root);
    root->AddComponent<engine::ui::Canvas>()->sortingOrder = kScreensSortingOrder;
    auto* controller = root->AddComponent<UiController>();
    controller->Screens = ui_art::Fill(world, &root->transform(), "Screens")->gameObject();
    // Only the screens are fitted to the portrait column; the coin counter, the hand and the cover
    // hang on the root and keep the full canvas. On a 1920 x 1080 canvas the scale is
    // min(1920/1080, 1080/1920) = 0.5625, a column about 608 wide.
    controller->Screens->AddComponent<PortraitColumn>();
    controller->textCoinFront = BuildCoinFront(world, &root->transform());
    controller->ObjTutHand = BuildTutHand(world, &root->transform());
    // The cover is the last child: it draws over every screen while a level loads.
    controller->Loading = BuildLoadingCover(world, &root->transform());
    if (joystick) controller->ObjJoyStick = joystick;
    return controller;
}

void UiController::OpenUiTopChart() {
    game::UiTopChart* chart = UiTopChart.Get();
    if (!chart) {
        engine::Log::Warning("UiController: there is no top chart to open");
        return;
    }
    // The tab is chosen before the chart appears, so a reopened chart starts on the first tab
    // whichever one was left open.
    chart->ShowTab(0);
    chart->Show(true, true);
}

}  // namespace game
