#include "game/ui/pause/pause_menu.h"

#include "engine/input/controls.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/pause_controller.h"
#include "game/hud/ui_art.h"
#include "game/ui/menus/setting_controller.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

constexpr engine::Color kGold = engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D);

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        if (o->activeSelf() != shown) o->SetActive(shown);
}

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

// A wide captioned button of the card.
engine::ui::Button* CardButton(engine::World& world, engine::Transform* parent, const char* name, const char* colour,
                               const char* icon, const char* caption, float y) {
    using namespace ui_art;
    auto* rect = Element(world, parent, name, {0.5f, 0}, {0, y}, {640, 150});
    engine::ui::Image* face = AddImage(rect, ButtonSprite(colour, 420, 150), engine::Color::White(), true);
    AddImage(Element(world, &rect->transform(), "Icon", {0, 0.5f}, {60, -6}, {100, 100}),
             Sprite(std::string("icon:") + icon + ":128"))
        ->raycastTarget = false;
    AddText(Element(world, &rect->transform(), "Label", {0, 0.5f}, {190, -6}, {420, 120}), caption, 70,
            engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft)
        ->raycastTarget = false;
    auto* button = rect->gameObject()->AddComponent<engine::ui::Button>();
    button->targetGraphic = face;
    return button;
}

}  // namespace

void PauseMenu::Awake() {
    if (!world().services().Register(this)) {
        engine::Log::Warning("A second PauseMenu was built; it removes itself");
        world().Destroy(gameObject());
    }
}

void PauseMenu::OnDestroy() {
    if (world().services().Get<PauseMenu>() == this) world().services().Unregister(this);
}

void PauseMenu::Start() {
    if (engine::ui::Button* b = btnPause.Get()) b->onClick.Subscribe([this] { Open(); }, this);
    if (engine::ui::Button* b = btnResume.Get()) b->onClick.Subscribe([this] { Resume(); }, this);
    if (engine::ui::Button* b = btnSettings.Get()) b->onClick.Subscribe([this] { OpenSettings(); }, this);
    if (engine::ui::Button* b = btnHome.Get()) b->onClick.Subscribe([this] { Home(); }, this);
}

bool PauseMenu::MatchInPlay() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->IsLevelLoading() || !gm->GameStateController().HasState()) return false;
    const GameState state = gm->GameStateController().CurrentGameState();
    if (state != GameState::IN_GAME && state != GameState::REVIVE) return false;
    LevelManager* level = LevelManager::SharedInstance();
    if (!level || level->Result() != LevelResult::NotDecided) return false;
    // Not behind the start cover: the match has not begun yet.
    UiController* ui = gm->uiController.Get();
    engine::GameObject* cover = ui ? ui->Loading.Get() : nullptr;
    return !(cover && cover->activeInHierarchy());
}

bool PauseMenu::IsOpen() const {
    const engine::GameObject* o = overlay.Get();
    return o && o->activeSelf();
}

void PauseMenu::Update() {
    const bool inPlay = MatchInPlay();
    const bool open = IsOpen();
    PauseController* pause = PauseController::Instance();
    if (open && !inPlay) {
        // The match went away under the overlay (a level load): nothing is left to resume.
        Resume();
        return;
    }
    // Escape (or B) that a screen already took as its Back this frame is not read again here;
    // the Pause action (P, pad Start unless rebound) toggles too; neither while a control takes
    // the keys (a key being rebound).
    const bool escape = engine::Input::GetKeyDown(engine::Key::Escape) &&
                        !engine::ui::FocusNavigator::BackTakenThisFrame();
    const bool toggle = (escape || engine::Controls::Pressed(engine::Action::Pause)) &&
                        !engine::ui::EventSystem::Selected();
    if (open) {
        if (toggle) {
            engine::GameObject* panel = settings ? settings->gameObject() : nullptr;
            if (panel && panel->activeSelf())
                panel->SetActive(false);  // Escape backs out of Settings first
            else
                Resume();
        }
    } else if (inPlay) {
        // Away from the window, or the player asked: the match waits behind the overlay.
        if (toggle || (pause && pause->Has(PauseReason::Focus))) Open();
    }
    SetShown(pauseButton, inPlay && !IsOpen());
}

void PauseMenu::Open() {
    if (IsOpen() || !MatchInPlay()) return;
    SetShown(overlay, true);
    SetShown(pauseButton, false);
    if (PauseController* pause = PauseController::Instance()) pause->Set(PauseReason::Overlay, true);
    ButtonSound();
}

void PauseMenu::Resume() {
    if (SettingController* panel = settings.Get()) panel->gameObject()->SetActive(false);
    const bool wasOpen = IsOpen();
    SetShown(overlay, false);
    if (PauseController* pause = PauseController::Instance()) pause->Set(PauseReason::Overlay, false);
    if (wasOpen) ButtonSound();
}

void PauseMenu::OpenSettings() {
    SettingController* panel = settings.Get();
    if (!panel) return;
    panel->gameObject()->SetActive(true);
    if (!settingsReady_) {
        panel->Init();
        settingsReady_ = true;
    }
    ButtonSound();
}

void PauseMenu::Home() {
    Resume();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The match is left where it stands: the level scene loads again and the lobby follows.
    gm->retry = false;
    gm->LoadLevel();
}

PauseMenu* BuildPauseMenu(engine::World& world) {
    using namespace ui_art;
    engine::GameObject* root = world.CreateGameObject("PauseCanvas");
    engine::ui::RectTransform::Ensure(root);
    root->AddComponent<engine::ui::Canvas>()->sortingOrder = kPauseSortingOrder;
    auto* menu = root->AddComponent<PauseMenu>();

    // Top-left of the match, where the lobby's gear sits (the top bar is hidden in a match).
    auto* button = Element(world, &root->transform(), "PauseButton", {0, 0}, {36, 56}, {112, 112});
    AddImage(button, Sprite("iconbutton:purple:pause:128"));
    menu->btnPause = button->gameObject()->AddComponent<engine::ui::Button>();
    menu->pauseButton = button->gameObject();
    button->gameObject()->SetActive(false);

    engine::ui::RectTransform* dim = Fill(world, &root->transform(), "Overlay");
    AddImage(dim, {}, engine::Color{0.03f, 0.03f, 0.1f, 0.78f});  // catches every press behind it
    auto* card = Element(world, &dim->transform(), "Card", {0.5f, 0.5f}, {0, -40}, {820, 860});
    AddImage(card, PanelSprite("dark", 480, 500), engine::Color::White(), true);
    AddText(Element(world, &card->transform(), "Title", {0.5f, 0}, {0, 50}, {760, 140}), "PAUSED", 104, kGold);
    menu->btnResume = CardButton(world, &card->transform(), "Resume", "green", "play", "RESUME", 250);
    menu->btnSettings = CardButton(world, &card->transform(), "Settings", "blue", "settings", "SETTINGS", 440);
    menu->btnHome = CardButton(world, &card->transform(), "Home", "orange", "home", "HOME", 630);
    menu->settings = BuildSettingPanel(world, &dim->transform());
    menu->overlay = dim->gameObject();
    // Keys and controllers start on Resume; Back resumes (the settings panel over it takes its
    // own Back first).
    auto* scope = dim->gameObject()->AddComponent<engine::ui::NavigationScope>();
    scope->defaultSelectable = menu->btnResume.Get();
    scope->onBack = [menu] { menu->Resume(); };
    dim->gameObject()->SetActive(false);
    return menu;
}

}  // namespace game
