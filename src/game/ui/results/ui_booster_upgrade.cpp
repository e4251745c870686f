/*
 * Runs the booster upgrade screen on one shared index: the booster type is also the position in
 * the button, duration label and bar lists. The builder fills those lists while the screen is
 * inactive, and OnCreate later binds a click to each button. Init takes the player data, and
 * UpdateUIButton redraws the rows from level and gold. A click hands the price to the purchase
 * code, whose callbacks run the same redraw, so the screen keeps no levels or prices of its own.
 */
#include "game/ui/results/ui_booster_upgrade.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "game/hud/ui_art.h"
#include "game/ui/results/booster_purchase.h"
#include "game/ui/results/results_art.h"
#include "game/ui/ui_controller.h"
#include "game/worm/skin_character_controller.h"

namespace game {

namespace {

// Gives null both for an index outside the list and for a handle whose object is gone, so a row
// may lack a label or bar and the rest still updates.
template <class T>
T* At(const std::vector<engine::Handle<T>>& list, int i) {
    return (i >= 0 && i < static_cast<int>(list.size())) ? list[static_cast<std::size_t>(i)].Get() : nullptr;
}

// The index is a child position, so it depends on the mark order given to UpgradeButton when the
// row was built; a missing child is skipped.
void SetChildShown(engine::ui::Button* button, std::size_t index, bool shown) {
    if (engine::Transform* child = button->transform().GetChild(index)) child->gameObject()->SetActive(shown);
}

}  // namespace

void UiBoosterUpgrade::OnCreate() {
    for (std::size_t i = 0; i < btnUpgrade.size(); ++i)
        if (engine::ui::Button* button = btnUpgrade[i].Get()) {
            // Copied into the lambda by value, so each click handler keeps its own booster type
            // after the loop has moved on.
            const int type = static_cast<int>(i);
            button->onClick.Subscribe([this, type] { OnClickBtnUpgradeBooster(type); }, this);
        }
    if (engine::ui::Button* back = btnBack.Get()) back->onClick.Subscribe([this] { OnClickBtnBack(); }, this);
}

void UiBoosterUpgrade::Show(bool _isShown, bool /*isHideMain*/) { UICanvas::Show(_isShown, false); }

void UiBoosterUpgrade::Init() {
    GameManager* gm = GameManager::Instance();
    // Set before UpdateUIButton, which reads levels through it. With no game manager it is null:
    // levels then come from booster_upgrade::GetLevel, gold counts as 0 and the picture is not
    // dressed.
    playerData = gm ? &gm->PlayerDataManager() : nullptr;
    UpdateUIButton();
    if (SkinCharacterController* preview = skinCharacterController.Get()) preview->Init();
    if (results_art::UiWormPicture* picture = wormPicture.Get(); picture && playerData)
        picture->Show(playerData->GetIdEquipSkin(TypeEquipment::SKIN), playerData->GetIdEquipSkin(TypeEquipment::MASK));
}

void UiBoosterUpgrade::OnClickBtnBack() { Show(false, true); }

void UiBoosterUpgrade::OnClickBtnUpgradeBooster(int type) {
    // The price is worked out from the level at the moment of the click, not read back from the
    // button's label. Both callbacks redraw all rows, since a change in gold can switch the other
    // rows between price and ad.
    const int price = booster_upgrade::UpgradePrice(booster_upgrade::GetLevel(type));
    booster_upgrade::Purchase(
        type, price, engine::Handle<engine::Component>(this), [this] { UpdateUIButton(); },
        [this] { UpdateUIButton(); });
}

void UiBoosterUpgrade::UpdateUIButton() {
    GameManager* gm = GameManager::Instance();
    const int gold = gm ? gm->Profile().GetGold() : 0;
    for (int i = 0; i < static_cast<int>(btnUpgrade.size()); ++i) {
        const int level = playerData ? playerData->GetBoosterLevel(i) : booster_upgrade::GetLevel(i);
        const int price = booster_upgrade::UpgradePrice(level);
        if (engine::ui::Text* label = At(txtUpgrade, i))
            label->text = "Duration: " + std::to_string(booster_upgrade::DurationSeconds(level)) + " sec.";
        // Level 10 is a full bar: level 3 fills 0.3, and a level of 12 is clamped to 1.
        if (engine::ui::Image* bar = At(imgProgressBooster, i))
            bar->fillAmount = std::clamp(static_cast<float>(level) / 10.0f, 0.0f, 1.0f);
        engine::ui::Button* button = At(btnUpgrade, i);
        if (!button) continue;
        engine::ui::Text* text = results_art::ButtonText(button);
        // Ad mode is tested first, so the hiding below touches only a button in gold mode; at
        // level 4 the ad mark shows even when the gold would cover the price.
        if (booster_upgrade::IsAdMode(level, gold, price)) {
            if (text) text->text = "UPGRADE";
            SetChildShown(button, 1, true);
            SetChildShown(button, 2, false);
        } else if (level < 10) {
            if (text) text->text = std::to_string(price);
            SetChildShown(button, 1, false);
            SetChildShown(button, 2, true);
        } else {
            // Only the button goes; the row stays, at level 10 with 30 sec. (2 x 10 + 10) and a
            // full bar.
            button->gameObject()->SetActive(false);
        }
    }
}

// --- building ---------------------------------------------------------------------------------

void BuildUiBoosterUpgrade(engine::World& world, UiController& controller) {
    using namespace ui_art;
    namespace ra = results_art;
    using ra::Mark;
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("BuildUiBoosterUpgrade: the controller has no Screens object");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "UiBoosterUpgrade");
    // Must come before the component is added: OnCreate then waits for the first activation and
    // finds the lists filled.
    root->gameObject()->SetActive(false);
    engine::Transform* t = &root->transform();
    AddImage(root, {}, engine::Color{0.05f, 0.06f, 0.16f, 0.9f});

    constexpr float kPanelW = 1000;
    // Clear of the top bar above and of the banner below.
    auto* panel = Element(world, t, "Panel", {0.5f, 0}, {0, 230}, {kPanelW, 1460});
    AddImage(panel, PanelSprite("cream", 480, 360), engine::Color::White(), true)->raycastTarget = false;
    engine::Transform* p = &panel->transform();
    auto* header = Element(world, p, "Header", {0.5f, 0}, {0, -50}, {760, 140});
    AddImage(header, PanelSprite("teal", 480, 120), engine::Color::White(), true)->raycastTarget = false;
    AddText(Fill(world, &header->transform(), "Title"), "BOOSTERS", 80, engine::Color::White());

    auto* back = Element(world, p, "BtnBack", {0, 0}, {4, -40}, {116, 116});
    AddImage(back, Sprite("iconbutton:red:back:128"));
    auto* backButton = back->gameObject()->AddComponent<engine::ui::Button>();

    // The player's worm, dressed as equipped, showing off.
    auto* stage = Element(world, p, "Stage", {0.5f, 0}, {0, 110}, {kPanelW - 80, 210});
    AddImage(stage, PanelSprite("dark", 360, 200), engine::Color::White(), true)->raycastTarget = false;
    AddImage(Element(world, &stage->transform(), "Glow", {0.5f, 0.5f}, {0, 0}, {700, 200}), Sprite("glow:256"),
             engine::Color::FromRGBA8(0x4D, 0x96, 0xFF, 120))
        ->raycastTarget = false;
    ra::UiWormPicture* picture = ra::BuildWormPicture(world, &stage->transform(), {0.5f, 0.5f}, {0, 0}, 84, 9);
    AddText(Element(world, p, "Hint", {0.5f, 0}, {0, 332}, {kPanelW - 60, 56}),
            "Upgrade a booster to make it last longer", 32, ra::kInkSoft, false);

    auto* screen = root->gameObject()->AddComponent<UiBoosterUpgrade>();
    constexpr float kRowH = 160;
    for (int i = 0; i < booster_upgrade::kBoosterCount; ++i) {
        // Rows step by 170: 400, 570 and so on, so row 5 starts at 1250 and ends at 1410, inside
        // the panel's 1460.
        const float y = 400 + static_cast<float>(i) * (kRowH + 10);
        auto* row = Element(world, p, "Booster" + std::to_string(i), {0.5f, 0}, {0, y}, {kPanelW - 60, kRowH});
        AddImage(row, PanelSprite("cream", 480, 160), engine::Color::FromRGBA8(0xF2, 0xDD, 0xBB), true)->raycastTarget =
            false;
        engine::Transform* r = &row->transform();
        ra::BoosterBadge(world, r, i, {0, 0.5f}, {22, 0}, 128);
        AddText(Element(world, r, "Name", {0, 0}, {176, 14}, {360, 56}), std::string(ra::BoosterName(i)), 48, ra::kInk,
                true, engine::ui::TextAnchor::MiddleLeft);
        engine::ui::Text* duration = AddText(Element(world, r, "Duration", {0, 0}, {176, 68}, {380, 42}), "", 36,
                                             ra::kInkSoft, false, engine::ui::TextAnchor::MiddleLeft);
        engine::ui::Image* bar = ra::LevelBar(world, r, {0, 0}, {176, 116}, {380, 28});
        // Text, Ad, Price gives children 0, 1 and 2, the positions UpdateUIButton switches;
        // another order here would show the wrong mark.
        engine::ui::Button* button = ra::UpgradeButton(world, r, "BtnUpgrade", {1, 0.5f}, {-22, 0}, {320, 112},
                                                       {Mark::Text, Mark::Ad, Mark::Price});
        screen->btnUpgrade.emplace_back(button);
        screen->txtUpgrade.emplace_back(duration);
        screen->imgProgressBooster.emplace_back(bar);
    }
    screen->btnBack = backButton;
    screen->wormPicture = picture;
    controller.UiBoosterUpgrade = screen;
}

}  // namespace game
