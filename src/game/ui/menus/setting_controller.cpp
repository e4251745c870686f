/*
 * Builds the settings panel and handles its tabs, its pages and the General page's switches. A
 * press on a tab goes from SettingTab to SettingController::ActiveContent, which initialises and
 * shows the page at that index and hides the others. The building code here only creates and links
 * the parts, so the controller's Init must run before a press has an effect. Tabs and pages are
 * matched by position alone: tabs[i], contents[i] and typeSetting must agree. The switches keep no
 * state of their own; they read the stored value from PlayerDataManager, flip it and write it
 * back.
 */
#include "game/ui/menus/setting_controller.h"

#include <string>

#include "engine/log.h"
#include "engine/ui/focus_navigator.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/player_data_manager.h"
#include "game/hud/ui_art.h"
#include "game/services/build_settings.h"
#include "game/ui/menus/background_content.h"
#include "game/ui/menus/controls_content.h"
#include "game/ui/menus/display_content.h"
#include "game/ui/menus/in_app_review.h"
#include "game/ui/menus/menus_art.h"

namespace game {

namespace {

constexpr engine::Color kInk = engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A);
constexpr engine::Color kRowShade = engine::Color::FromRGBA8(0xF2, 0xE4, 0xCC);
constexpr engine::Color kMuted = engine::Color::FromRGBA8(0x8A, 0x80, 0x70);

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

// Gives access to the stored settings, which stay with the GameManager. Without one it logs a
// warning and returns null; the callers then stop before changing a picture or a setting.
PlayerDataManager* PlayerData() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::Log::Warning("The settings were touched but there is no GameManager; nothing is stored");
        return nullptr;
    }
    return &gm->PlayerDataManager();
}

}  // namespace

// --- SettingTab ----------------------------------------------------------------------------

void SettingTab::Init() {
    // Init may run again, and a second subscription would make one press act twice. bound_ is set
    // only once a button was found, so a call made too early can be repeated.
    if (bound_) return;
    engine::ui::Button* button = btnTab.Get();
    if (!button) return;
    button->onClick.Subscribe([this] { OnClickBtnTab(); }, this);
    bound_ = true;
}

void SettingTab::OnClickBtnTab() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundPopup();
    // The member SettingController hides the class of the same name in this scope, hence the
    // game:: in front.
    if (game::SettingController* panel = SettingController.Get()) panel->ActiveContent(typeSetting);
}

// --- SettingController ---------------------------------------------------------------------

void SettingController::Init() {
    // Only the binding happens once. ActiveContent(0) runs on each call, so calling Init again
    // brings the panel back to its first tab.
    if (!bound_) {
        if (engine::ui::Button* back = backBtn.Get()) back->onClick.Subscribe([this] { OnClickBtnBack(); }, this);
        for (const auto& tab : tabs)
            if (SettingTab* t = tab.Get()) t->Init();
        bound_ = true;
    }
    ActiveContent(0);
}

void SettingController::ActiveContent(int index) {
    if (index < 0 || index >= static_cast<int>(contents.size())) {
        engine::Log::Warning("The settings have no tab " + std::to_string(index));
        return;
    }
    activeIndex_ = index;
    for (int i = 0; i < static_cast<int>(contents.size()); ++i) {
        const bool chosen = i == index;
        if (Content* content = contents[static_cast<std::size_t>(i)].Get()) {
            if (chosen) {
                // Init comes before SetActive, so the page already has its stored values when it
                // appears. It runs at each selection, even of the page that is already open, so a
                // page's Init must bear repeating.
                content->Init();
                content->gameObject()->SetActive(true);
            } else {
                content->gameObject()->SetActive(false);
            }
        }
        // Fewer tabs than pages, or fewer than two pictures, only skips the highlight; the page
        // still changes. imgBtn holds the resting look at 0 and the chosen one at 1.
        if (i < static_cast<int>(tabs.size()) && imgBtn.size() >= 2) {
            if (SettingTab* tab = tabs[static_cast<std::size_t>(i)].Get()) {
                if (auto* image = tab->gameObject()->GetComponent<engine::ui::Image>())
                    image->sprite = imgBtn[chosen ? 1 : 0];
            }
        }
    }
}

// Hides the whole panel and nothing more: the General page's switches have stored their values at
// each press, and the game is not resumed here, unlike in SettingContent::Close.
void SettingController::OnClickBtnBack() { gameObject()->SetActive(false); }

// --- SettingContent ------------------------------------------------------------------------

void SettingContent::Init() {
    if (!bound_) {
        if (auto* b = btnMusic.Get()) b->onClick.Subscribe([this] { ToggleMusic(); }, this);
        if (auto* b = btnSound.Get()) b->onClick.Subscribe([this] { ToggleSound(); }, this);
        if (auto* b = btnVibration.Get()) b->onClick.Subscribe([this] { ToggleVibration(); }, this);
        if (auto* b = btnRateUs.Get()) b->onClick.Subscribe([this] { Rate(); }, this);
        bound_ = true;
    }
    RestoreSettings();
}

void SettingContent::ShowState(engine::ui::Image* image, bool isOn) const {
    if (!image || btnOnOff.size() < 2) return;
    image->sprite = btnOnOff[isOn ? 1 : 0];
}

void SettingContent::RestoreSettings() {
    PlayerDataManager* data = PlayerData();
    if (!data) return;
    ShowState(imageMusic.Get(), data->GetMusicSetting());
    ShowState(imageSound.Get(), data->GetSoundSetting());
    ShowState(imageVibration.Get(), data->GetVibrationSetting());
}

// The new state comes from the stored value, not from the picture on screen. The same state then
// goes to the picture, the store and the SoundManager. With no GameManager nothing changes, not
// even the picture.
void SettingContent::ToggleMusic() {
    PlayerDataManager* data = PlayerData();
    if (!data) return;
    const bool isOn = !data->GetMusicSetting();
    ShowState(imageMusic.Get(), isOn);
    data->SetMusicSetting(isOn);
    PlayButtonSound();
    if (SoundManager* sound = SoundManager::Instance()) sound->SettingMusic(isOn);
}

void SettingContent::ToggleSound() {
    PlayerDataManager* data = PlayerData();
    if (!data) return;
    const bool isOn = !data->GetSoundSetting();
    ShowState(imageSound.Get(), isOn);
    data->SetSoundSetting(isOn);
    // The click is asked for before SettingFxSound passes on the new state; moving it after that
    // call could change whether this press is heard.
    PlayButtonSound();
    if (SoundManager* sound = SoundManager::Instance()) sound->SettingFxSound(isOn);
}

void SettingContent::ToggleVibration() {
    PlayerDataManager* data = PlayerData();
    if (!data) return;
    const bool isOn = !data->GetVibrationSetting();
    ShowState(imageVibration.Get(), isOn);
    data->SetVibrationSettings(isOn);
    PlayButtonSound();
    // The level copies the setting when a match starts; a match resumed after a revive must not
    // keep the old choice.
    if (LevelManager* level = LevelManager::SharedInstance()) level->enableVibration = isOn;
}

// OpenStorePage logs its own failures, so its result is not used.
void SettingContent::Rate() { OpenStorePage(); }

// Open pauses the game and Close resumes it, so they belong in pairs. ActiveContent and the
// panel's back button switch the objects directly and do neither.
void SettingContent::Open() {
    gameObject()->SetActive(true);
    if (GameManager* gm = GameManager::Instance()) gm->Pause();
    PlayButtonSound();
}

void SettingContent::Close() {
    gameObject()->SetActive(false);
    if (GameManager* gm = GameManager::Instance()) gm->Resume();
    PlayButtonSound();
}

// --- the panel -----------------------------------------------------------------------------

namespace {

using namespace ui_art;

struct SwitchRow {
    engine::ui::Button* button;
    engine::ui::Image* image;
};

// Adds one row: name is the object's name, label the text the player reads, and icon becomes part
// of a sprite name such as "iconbutton:blue:music:128". y is measured from the top of the page.
// The row's own picture does not take presses, so only the switch at the right end reacts.
SwitchRow BuildSwitchRow(engine::World& world, engine::Transform* page, const char* name, const char* icon,
                         const char* label, float y) {
    auto* row = Element(world, page, name, {0.5f, 0}, {0, y}, {840, 170});
    AddImage(row, PanelSprite("cream", 480, 170), kRowShade, true)->raycastTarget = false;
    AddImage(Element(world, &row->transform(), "Icon", {0, 0.5f}, {24, 0}, {124, 124}),
             Sprite(std::string("iconbutton:blue:") + icon + ":128"))
        ->raycastTarget = false;
    AddText(Element(world, &row->transform(), "Label", {0, 0.5f}, {176, 0}, {400, 110}), label, 62, kInk, true,
            engine::ui::TextAnchor::MiddleLeft);
    auto* toggle = Element(world, &row->transform(), "Switch", {1, 0.5f}, {-30, 0}, {200, 100});
    // Shown as on only until SettingContent::RestoreSettings puts in the stored state.
    engine::ui::Image* image = AddImage(toggle, menus_art::SwitchSprite(true));
    auto* button = toggle->gameObject()->AddComponent<engine::ui::Button>();
    return {button, image};
}

SettingContent* BuildSettingContent(engine::World& world, engine::Transform* parent) {
    auto* page = Fill(world, parent, "General");
    auto* content = page->gameObject()->AddComponent<SettingContent>();
    const SwitchRow music = BuildSwitchRow(world, &page->transform(), "Music", "music", "Music", 40);
    const SwitchRow sound = BuildSwitchRow(world, &page->transform(), "Sound", "sound", "Sound", 240);
    const SwitchRow vibration = BuildSwitchRow(world, &page->transform(), "Vibration", "vibration", "Vibration", 440);
    content->btnMusic = music.button;
    content->imageMusic = music.image;
    content->btnSound = sound.button;
    content->imageSound = sound.image;
    content->btnVibration = vibration.button;
    content->imageVibration = vibration.image;
    content->btnOnOff = {menus_art::SwitchSprite(false), menus_art::SwitchSprite(true)};

    AddText(Element(world, &page->transform(), "Enjoying", {0.5f, 0}, {0, 680}, {840, 80}), "Enjoying Wriggle Arena?",
            50, kInk, false);
    auto* rate = Element(world, &page->transform(), "RateUs", {0.5f, 0}, {0, 780}, {560, 150});
    AddImage(rate, ButtonSprite("green", 400, 140), engine::Color::White(), true);
    AddImage(Element(world, &rate->transform(), "Star", {0, 0.5f}, {50, -6}, {96, 96}), Sprite("icon:star:96"))
        ->raycastTarget = false;
    AddText(Element(world, &rate->transform(), "Label", {0.5f, 0.5f}, {40, -6}, {380, 110}), "RATE US", 66,
            engine::Color::White());
    content->btnRateUs = rate->gameObject()->AddComponent<engine::ui::Button>();

    AddText(Element(world, &page->transform(), "Version", {0.5f, 1}, {0, -10}, {840, 60}),
            "Version " + std::string(build::kVersionName), 38, kMuted, false);
    // Starts hidden, since the pages share one area; ActiveContent turns on the chosen one.
    page->gameObject()->SetActive(false);
    return content;
}

}  // namespace

// Builds the panel hidden and returns its controller. Init still has to be called to connect the
// buttons and open the first page, and the panel's object has to be activated to be seen.
SettingController* BuildSettingPanel(engine::World& world, engine::Transform* parent) {
    auto* root = Fill(world, parent, "SettingPanel");
    // The dim takes the presses meant for what lies behind the panel.
    AddImage(Fill(world, &root->transform(), "Dim"), {}, engine::Color{0.03f, 0.03f, 0.1f, 0.66f});
    auto* controller = root->gameObject()->AddComponent<SettingController>();

    auto* card = Element(world, &root->transform(), "Card", {0.5f, 0.5f}, {0, 20}, {960, 1520});
    // The card keeps inside the screen, below the top bar's gold, at a large interface scale.
    card->gameObject()->AddComponent<FitToParent>()->top = 190;
    AddImage(card, PanelSprite("cream", 480, 360), engine::Color::White(), true);
    auto* header = Element(world, &card->transform(), "Header", {0.5f, 0}, {0, -50}, {620, 130});
    AddImage(header, PanelSprite("teal", 480, 130), engine::Color::White(), true)->raycastTarget = false;
    AddText(Fill(world, &header->transform(), "Title"), "SETTINGS", 72, engine::Color::White());

    auto* close = Element(world, &card->transform(), "Close", {1, 0}, {30, -40}, {130, 130});
    AddImage(close, Sprite("iconbutton:red:close:128"));
    controller->backBtn = close->gameObject()->AddComponent<engine::ui::Button>();

    controller->imgBtn = {ButtonSprite("grey", 280, 112), ButtonSprite("orange", 280, 112)};
    // Two rows: the looks of the game above, how it is played and shown below.
    const char* tabNames[] = {"GENERAL", "ARENA", "FOOD", "CONTROLS", "DISPLAY"};
    constexpr int kTabs = 5;
    for (int i = 0; i < kTabs; ++i) {
        const bool upper = i < 3;
        // Three tabs at -300, 0 and 300, then two at -150 and 150; at 280 wide they stand 20
        // apart. The rows start at 120 and 238, and the second ends at 342, above the pages at
        // 370.
        const float x = upper ? static_cast<float>(i - 1) * 300.0f : (i == 3 ? -150.0f : 150.0f);
        auto* tabRect = Element(world, &card->transform(), std::string("Tab") + std::to_string(i), {0.5f, 0},
                                {x, upper ? 120.0f : 238.0f}, {280, 104});
        AddImage(tabRect, controller->imgBtn[0], engine::Color::White(), true);
        AddText(Element(world, &tabRect->transform(), "Label", {0.5f, 0.5f}, {0, -5}, {256, 84}), tabNames[i], 42,
                engine::Color::White())
            ->bestFit = true;
        auto* tab = tabRect->gameObject()->AddComponent<SettingTab>();
        // This is the index ActiveContent receives, so tabNames must list the tabs in the order
        // the pages are pushed below.
        tab->typeSetting = i;
        tab->btnTab = tabRect->gameObject()->AddComponent<engine::ui::Button>();
        tab->SettingController = controller;
        controller->tabs.push_back(tab);
    }

    auto* pages = Element(world, &card->transform(), "Pages", {0.5f, 0}, {0, 370}, {880, 1120});
    // A page added here needs a name at the same position in tabNames and a higher kTabs; the x
    // positions above allow for three tabs over two.
    controller->contents.push_back(BuildSettingContent(world, &pages->transform()));
    controller->contents.push_back(BuildBackgroundContent(world, &pages->transform()));
    controller->contents.push_back(BuildFoodContent(world, &pages->transform()));
    controller->contents.push_back(BuildControlsContent(world, &pages->transform()));
    controller->contents.push_back(BuildDisplayContent(world, &pages->transform()));
    // Keys and controllers: the panel is a screen of its own, starting on its first tab; Back
    // presses its close button.
    auto* scope = root->gameObject()->AddComponent<engine::ui::NavigationScope>();
    scope->backButton = controller->backBtn;
    // Has to come after the loop, which creates the tabs and fills in their btnTab.
    if (!controller->tabs.empty()) scope->defaultSelectable = controller->tabs.front()->btnTab.Get();
    root->gameObject()->SetActive(false);
    return controller;
}

}  // namespace game
