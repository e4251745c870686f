/*
 * Draws two booster-upgrade views and passes their presses on to booster_upgrade, which supplies
 * levels, the strip's prices, the choice between gold and ad, and the purchase itself. Each view
 * keeps parallel lists in which index i stands for booster i, and its refresh method turns the
 * current level and gold into label text and visible marks. The strip is redrawn by Init() and
 * after a purchase, while the panel also follows gold changes on the profile. The refresh methods
 * find the marks by child index, so the mark order given in the builders has to match them.
 */
#include "game/ui/results/upgrade_endgame.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "game/hud/ui_art.h"
#include "game/ui/results/booster_purchase.h"
#include "game/ui/results/results_art.h"

namespace game {

namespace {

using booster_upgrade::kBoosterCount;

// Gives null for a missing button or a missing child, which lets SetChildShown() do nothing in
// either case.
engine::GameObject* ChildObject(engine::ui::Button* button, std::size_t index) {
    engine::Transform* child = button ? button->transform().GetChild(index) : nullptr;
    return child ? child->gameObject() : nullptr;
}

void SetChildShown(engine::ui::Button* button, std::size_t index, bool shown) {
    if (engine::GameObject* child = ChildObject(button, index)) child->SetActive(shown);
}

void SetChildText(engine::ui::Button* button, const std::string& text) {
    if (engine::ui::Text* label = results_art::ButtonText(button)) label->text = text;
}

// Counts as no gold when there is no game manager.
int Gold() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->Profile().GetGold() : 0;
}

// Level 3 fills 0.3 of the bar and level 12 is held at 1. The cast comes before the division, as
// dividing ints would give 0 for every level from 1 to 9.
float LevelFill(int level) { return std::clamp(static_cast<float>(level) / 10.0f, 0.0f, 1.0f); }

// Looks up entry i, with null for an index out of range or an empty handle. The sign is tested
// before the cast, because a negative int would turn into a huge size_t.
template <class T>
T* At(const std::vector<engine::Handle<T>>& list, int i) {
    return (i >= 0 && i < static_cast<int>(list.size())) ? list[static_cast<std::size_t>(i)].Get() : nullptr;
}

}  // namespace

// --- the lose screen's strip -----------------------------------------------------------------

void UiUpgradeEndgame::Awake() {
    // Binds only the buttons already in the list when it runs; one added later would get no
    // handler.
    for (std::size_t i = 0; i < upgradeButton.size(); ++i)
        if (engine::ui::Button* button = upgradeButton[i].Get()) {
            // A fresh copy for each pass, so every handler keeps its own booster index.
            const int type = static_cast<int>(i);
            button->onClick.Subscribe([this, type] { OnClickBtnUpgrade(type); }, this);
        }
}

void UiUpgradeEndgame::Init() {
    GameManager* gm = GameManager::Instance();
    // Until Init() has run this pointer is null, and UpdateUIBooster() asks booster_upgrade for
    // the level instead.
    playerData = gm ? &gm->PlayerDataManager() : nullptr;
    for (int i = 0; i < static_cast<int>(upgradeButton.size()); ++i) UpdateUIBooster(i);
}

void UiUpgradeEndgame::OnClickBtnUpgrade(int type) {
    // The price comes from the level at the moment of the press, not from the text on the button,
    // which may date from an earlier refresh.
    const int price = booster_upgrade::UpgradePrice(booster_upgrade::GetLevel(type));
    // Both callbacks redraw the same cell, so whichever one Purchase runs, the level, bar and
    // price are read afresh.
    booster_upgrade::Purchase(
        type, price, engine::Handle<engine::Component>(this), [this, type] { UpdateUIBooster(type); },
        [this, type] { UpdateUIBooster(type); });
}

void UiUpgradeEndgame::UpdateUIBooster(int type) {
    engine::ui::Button* button = At(upgradeButton, type);
    if (!button) {
        engine::Log::Warning("Upgrade strip: no button for booster " + std::to_string(type));
        return;
    }
    const int level = playerData ? playerData->GetBoosterLevel(type) : booster_upgrade::GetLevel(type);
    const int price = booster_upgrade::UpgradePrice(level);
    // The label and bar are set before the mode is chosen, so a cell whose button gets hidden
    // below still shows its level: at level 10 that is "LV10" and a full bar.
    if (engine::ui::Text* label = At(levelUpgradeText, type)) label->text = "LV" + std::to_string(level);
    if (engine::ui::Image* bar = At(levelUpgradeProgress, type)) bar->fillAmount = LevelFill(level);
    if (!booster_upgrade::IsAdMode(level, Gold(), price)) {
        if (level >= 10) {
            button->gameObject()->SetActive(false);
            return;
        }
        // Both branches set both marks, because a cell can change between gold and ad mode from
        // one refresh to the next. Setting only the mark to show would leave the old one beside
        // it.
        SetChildText(button, std::to_string(price));
        SetChildShown(button, 1, true);
        SetChildShown(button, 2, false);
        return;
    }
    SetChildText(button, "UPGRADE");
    SetChildShown(button, 1, false);
    SetChildShown(button, 2, true);
}

// --- the compact panel ------------------------------------------------------------------------

void UpgradePowerup::Awake() {
    for (std::size_t i = 0; i < btnPowerupUpgrade.size(); ++i)
        if (engine::ui::Button* button = btnPowerupUpgrade[i].Get()) {
            const int type = static_cast<int>(i);
            button->onClick.Subscribe([this, type] { OnClickUpgradePowerup(type); }, this);
        }
    // The first drawing of the buttons happens here, as the handlers added in OnEnable() run only
    // when gold changes.
    for (int i = 0; i < static_cast<int>(btnPowerupUpgrade.size()); ++i) UpdateImageButton(i);
}

void UpgradePowerup::OnEnable() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Clear first: however often the panel is switched on, each button has one handler.
    gm->Profile().OnAddGold.Unsubscribe(this);
    // Every button listens, not just the one last pressed: the balance is part of each button's
    // gold or ad choice, so spending on one booster can switch the others.
    for (int i = 0; i < static_cast<int>(btnPowerupUpgrade.size()); ++i)
        gm->Profile().OnAddGold.Subscribe([this, i] { UpdateImageButton(i); }, this);
}

void UpgradePowerup::OnDisable() { Unsubscribe(); }

void UpgradePowerup::OnDestroy() { Unsubscribe(); }

// The handlers capture this, so they must leave the profile before the component goes away.
// OnDisable() and OnDestroy() both come here, and removing twice is harmless.
void UpgradePowerup::Unsubscribe() {
    if (GameManager* gm = GameManager::Instance()) gm->Profile().OnAddGold.Unsubscribe(this);
}

void UpgradePowerup::OnClickUpgradePowerup(int type) {
    // Uses the flat price field, where the strip works its price out from the level. The first
    // callback rewrites only the level label; the second redraws label and marks through
    // UpdateImageButton().
    booster_upgrade::Purchase(
        type, price, engine::Handle<engine::Component>(this),
        [this, type] {
            // The gold-change handlers already refreshed every button; the label shows the new level.
            if (engine::ui::Text* label = At(btnPowerupUpgradeText, type))
                label->text = "LV" + std::to_string(booster_upgrade::GetLevel(type));
        },
        [this, type] { UpdateImageButton(type); });
}

void UpgradePowerup::UpdateImageButton(int type) {
    engine::ui::Button* button = At(btnPowerupUpgrade, type);
    if (!button) {
        engine::Log::Warning("Upgrade panel: no button for booster " + std::to_string(type));
        return;
    }
    const int level = booster_upgrade::GetLevel(type);
    if (engine::ui::Text* label = At(btnPowerupUpgradeText, type)) label->text = "LV" + std::to_string(level);
    const bool adMode = booster_upgrade::IsAdMode(level, Gold(), price);
    // The marks are children 2 and 3 here, one further along than in the strip, because the
    // booster badge sits at index 1. The opposite flags leave exactly one of them showing.
    SetChildShown(button, 2, !adMode);
    SetChildShown(button, 3, adMode);
}

// --- building ---------------------------------------------------------------------------------

UiUpgradeEndgame* BuildUpgradeEndgame(engine::World& world, engine::Transform* parent, float y) {
    using namespace ui_art;
    using results_art::Mark;
    constexpr float kWidth = 980, kHeight = 530;
    auto* card = Element(world, parent, "UiUpgradeEndgame", {0.5f, 0}, {0, y}, {kWidth, kHeight});
    // Built switched off so the strip binds its buttons only once they are all there.
    card->gameObject()->SetActive(false);
    AddImage(card, PanelSprite("dark", 360, 200), engine::Color::White(), true)->raycastTarget = false;
    AddText(Element(world, &card->transform(), "Title", {0.5f, 0}, {0, 16}, {kWidth - 60, 64}), "UPGRADE BOOSTERS", 46,
            results_art::kGold);
    auto* strip = card->gameObject()->AddComponent<UiUpgradeEndgame>();
    constexpr float kCellW = 300, kCellH = 218;
    for (int i = 0; i < kBoosterCount; ++i) {
        // Three columns around the card's centre line: i % 3 - 1 is -1, 0 or 1, times 314. Rows
        // are 230 apart. Booster 4 is in column 1 of row 1, so it lands at x = 0, y = 86 + 230 =
        // 316.
        const float x = (static_cast<float>(i % 3) - 1.0f) * (kCellW + 14);
        const float cy = 86 + static_cast<float>(i / 3) * (kCellH + 12);
        auto* cell =
            Element(world, &card->transform(), "Booster" + std::to_string(i), {0.5f, 0}, {x, cy}, {kCellW, kCellH});
        AddImage(cell, PanelSprite("teal", 300, 218), engine::Color::White(), true)->raycastTarget = false;
        results_art::BoosterBadge(world, &cell->transform(), i, {0, 0}, {16, 12}, 88);
        engine::ui::Text* level = AddText(Element(world, &cell->transform(), "Level", {1, 0}, {-18, 10}, {170, 52}),
                                          "LV0", 46, engine::Color::White(), true, engine::ui::TextAnchor::MiddleRight);
        AddText(Element(world, &cell->transform(), "Name", {1, 0}, {-18, 60}, {170, 38}),
                std::string(results_art::BoosterName(i)), 32, results_art::kCream, false,
                engine::ui::TextAnchor::MiddleRight);
        engine::ui::Image* bar = results_art::LevelBar(world, &cell->transform(), {0.5f, 0}, {0, 110}, {264, 22});
        // The order of the marks fixes the child indexes: UpdateUIBooster() shows child 1 for the
        // price and child 2 for the ad. Reordering this list means changing those numbers too.
        engine::ui::Button* button = results_art::UpgradeButton(world, &cell->transform(), "BtnUpgrade", {0.5f, 1},
                                                                {0, -12}, {264, 80},
                                                                {Mark::Text, Mark::Price, Mark::Ad});
        // The three lists grow together in booster order, which keeps one index valid for all of
        // them.
        strip->upgradeButton.emplace_back(button);
        strip->levelUpgradeText.emplace_back(level);
        strip->levelUpgradeProgress.emplace_back(bar);
    }
    // Init() is left to the screen that owns the strip; until it is called the cells keep their
    // "LV0" text.
    card->gameObject()->SetActive(true);
    return strip;
}

UpgradePowerup* BuildUpgradePowerup(engine::World& world, engine::Transform* parent, float y) {
    using namespace ui_art;
    using results_art::Mark;
    constexpr float kWidth = 980, kHeight = 300;
    auto* card = Element(world, parent, "UpgradePowerup", {0.5f, 0}, {0, y}, {kWidth, kHeight});
    // Built switched off so the panel binds and refreshes its buttons once they are all there.
    card->gameObject()->SetActive(false);
    AddImage(card, PanelSprite("dark", 360, 200), engine::Color::White(), true)->raycastTarget = false;
    auto* panel = card->gameObject()->AddComponent<UpgradePowerup>();
    for (int i = 0; i < kBoosterCount; ++i) {
        // The same three-column layout, moved 40 to the right: x is -270, 40 or 350, and the rows
        // start at 24 and 160. Booster 5 lands at x = 350, y = 160.
        const float x = (static_cast<float>(i % 3) - 1.0f) * 310 + 40;
        const float by = 24 + static_cast<float>(i / 3) * 136;
        // Here a badge follows the text, which puts the price at child 2 and the ad at child 3, as
        // UpdateImageButton() expects. The last argument is the booster index.
        engine::ui::Button* button =
            results_art::UpgradeButton(world, &card->transform(), "BtnUpgrade" + std::to_string(i), {0.5f, 0}, {x, by},
                                       {200, 116}, {Mark::Text, Mark::Badge, Mark::Price, Mark::Ad}, i);
        panel->btnPowerupUpgrade.emplace_back(button);
        // The level is written on the button's own text, so there is no separate label to create.
        panel->btnPowerupUpgradeText.emplace_back(results_art::ButtonText(button));
    }
    card->gameObject()->SetActive(true);
    return panel;
}

}  // namespace game
