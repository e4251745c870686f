/*
 * Builds a vertical track of level rewards, shows how far the player has come along it and pays a
 * step when its button is pressed. The steps are read at build time into the screen's
 * LevelRewardData, and the markers and cards are created in the same order, so SetSteps can pair
 * view j with step j. Opening the screen either settles the bar at once through Init or runs
 * Tween, which fills it and then calls Init. The cards take their look from the player level and
 * the stored claims, and OnClickBtnClaim reads both again before it pays.
 */
#include "game/rewards/level_rewards.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/data/asset_path.h"
#include "game/data/json_fields.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "game/rewards/popup_reward_end_game.h"
#include "game/rewards/rewards_art.h"
#include "game/rewards/rewards_common.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/ui/results/match_results.h"
#include "game/hud/ui_art.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {
constexpr const char* kGoldSource = "level_reward";

// Accepts a gift by its exact upper-case name or by the integer value of the enum. Unknown names
// and other JSON kinds, such as a fraction or a boolean, give nullopt, which makes
// ParseLevelRewards skip the entry.
std::optional<TypeGift> GiftOf(const nlohmann::json& v) {
    static constexpr std::pair<const char*, TypeGift> kNames[] = {
        {"GOLD", TypeGift::GOLD}, {"MINI_CEW", TypeGift::MINI_CEW}, {"X5_GOLD", TypeGift::X5_GOLD},
        {"FLAG", TypeGift::FLAG}, {"SKIN", TypeGift::SKIN},         {"PET", TypeGift::PET}};
    for (auto [name, type] : kNames) {
        if (v.is_string() && v.get<std::string>() == name) return type;
        if (v.is_number_integer() && v.get<int>() == static_cast<int>(type)) return type;
    }
    return std::nullopt;
}
}  // namespace

std::vector<DataLevelRewardItem> ParseLevelRewards(const nlohmann::json& j, std::string_view source) {
    std::vector<DataLevelRewardItem> out;
    const auto list = j.is_object() ? j.find("listDataLevelReward") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        engine::Log::Error(std::string(source) + ": no list \"listDataLevelReward\"; the level track is empty");
        return out;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        DataLevelRewardItem item;
        using json_fields::Field;
        // Looking up an absent key in a const nlohmann::json object is undefined, so contains has
        // to come before e["type"].
        std::optional<TypeGift> type = e.is_object() && e.contains("type") ? GiftOf(e["type"]) : std::nullopt;
        // The level must be read, as it decides when the step opens and which claim is recorded.
        // The other two numbers reject the entry only on Field::Bad; otherwise it is kept, and
        // they start from 0.
        if (!e.is_object() || json_fields::ReadInt(e, "level", item.level) != Field::Read || !type ||
            json_fields::ReadInt(e, "idType", item.idType) == Field::Bad ||
            json_fields::ReadInt(e, "coinReplace", item.coinReplace) == Field::Bad) {
            engine::Log::Warning(std::string(source) + ": level reward " + std::to_string(i) + " is damaged; skipped");
            continue;
        }
        item.type = *type;
        // A step's place on the track is its index here, not its level: if the second of three
        // entries is skipped, the third moves up to index 1. The list is not sorted, and steps
        // with the same level would share one claim record.
        out.push_back(item);
    }
    return out;
}

std::vector<DataLevelRewardItem> LoadLevelRewards() {
    constexpr std::string_view name = "data/level_rewards.json";
    auto j = ReadAssetJson(name);
    return j ? ParseLevelRewards(*j, name) : std::vector<DataLevelRewardItem>{};
}

void UiController::OpenUiProgressReward(bool tween) {
    // UiController has a handle with the same name as the class, so the type needs its game::
    // prefix.
    game::UiProgressReward* screen = UiProgressReward.Get();
    if (!screen) {
        engine::Log::Warning("The level-reward track is not built");
        return;
    }
    screen->Show(true, true);
    if (tween)
        screen->StartCoroutine(screen->Tween(1.0f));
    else
        screen->Init();
}

// --- ItemLevelReward ----------------------------------------------------------------------------

void ItemLevelReward::OnCreate() {
    // Init calls this on every refresh of the card, so the flag keeps the click handler from being
    // subscribed again each time.
    if (bound_) return;
    bound_ = true;
    if (engine::ui::Button* b = btnClaim.Get()) b->onClick.Subscribe([this] { OnClickBtnClaim(); }, this);
}

// Used both when a refresh finds the step already claimed and straight after a payout. The sprite
// comes through the UiProgressReward handle, so Init has to set that handle first.
void ItemLevelReward::ShowClaimed() {
    engine::ui::Button* claim = btnClaim.Get();
    if (!claim) return;
    claim->interactable = false;
    // The label is taken to be the button's first child; a child placed ahead of it would leave
    // the old text standing.
    if (engine::Transform* first = claim->transform().childCount() > 0 ? claim->transform().GetChild(0) : nullptr)
        if (auto* text = first->gameObject()->GetComponent<engine::ui::Text>()) text->text = "CLAIMED";
    const game::UiProgressReward* screen = UiProgressReward.Get();
    if (auto* image = claim->gameObject()->GetComponent<engine::ui::Image>();
        image && screen && screen->DataLevelReward.ClaimRewards.size() >= 2)
        image->sprite = screen->DataLevelReward.ClaimRewards[1];
}

// Can run repeatedly on the same card. The open look is written first, then the locked or claimed
// look replaces what differs; without that reset, a card that once read LOCKED would keep the word
// after the player reached its level.
void ItemLevelReward::Init(const DataLevelRewardItem& item, game::UiProgressReward& screen) {
    OnCreate();
    data = item;
    UiProgressReward = &screen;
    const int L = ProfileHelper::GetPlayerLevel();
    const LevelRewardData& look = screen.DataLevelReward;
    if (engine::ui::Image* image = icon.Get()) {
        switch (item.type) {
            case TypeGift::FLAG: image->sprite = rewards_art::ItemIcon(TypeEquipment::FLAG, item.idType); break;
            case TypeGift::SKIN: image->sprite = rewards_art::ItemIcon(TypeEquipment::SKIN, item.idType); break;
            default: image->sprite = rewards_art::CoinIcon(); break;
        }
        rewards::FitIcon(*image, 110);
    }
    if (engine::ui::Text* level = txtLevel.Get()) level->text = "LV " + std::to_string(item.level);
    if (engine::ui::Text* amount = txtAmount.Get()) {
        // For a face or skin this number is the gold paid when the item is already owned, so it is
        // filled in but kept hidden.
        amount->text = std::to_string(item.coinReplace);
        amount->gameObject()->SetActive(item.type == TypeGift::GOLD);
    }
    engine::ui::Button* claim = btnClaim.Get();
    if (claim) {
        if (auto* image = claim->gameObject()->GetComponent<engine::ui::Image>(); image && look.ClaimRewards.size() >= 2)
            image->sprite = look.ClaimRewards[0];
        if (engine::Transform* first = claim->transform().childCount() > 0 ? claim->transform().GetChild(0) : nullptr)
            if (auto* text = first->gameObject()->GetComponent<engine::ui::Text>()) text->text = "CLAIM";
    }
    // Parity picks the pair of backgrounds and the lock state picks within it: level 7 uses index
    // 2 while locked and 3 once open. The builder gives both pairs the same two panels, so odd and
    // even cards look alike until that art is changed.
    const bool odd = item.level % 2 != 0;
    auto setBg = [&](std::size_t index) {
        if (engine::ui::Image* b = bg.Get(); b && index < look.BgRewards.size()) b->sprite = look.BgRewards[index];
    };
    // A step opens on reaching its own level: at player level 5 the step for 5 can be claimed and
    // the step for 6 is locked.
    if (L < item.level) {
        setBg(odd ? 2 : 0);
        if (claim) {
            claim->interactable = false;
            if (engine::Transform* first = claim->transform().childCount() > 0 ? claim->transform().GetChild(0)
                                                                               : nullptr)
                if (auto* text = first->gameObject()->GetComponent<engine::ui::Text>()) text->text = "LOCKED";
            if (auto* image = claim->gameObject()->GetComponent<engine::ui::Image>();
                image && look.ClaimRewards.size() >= 2)
                image->sprite = look.ClaimRewards[1];
        }
        return;
    }
    setBg(odd ? 3 : 1);
    // With no store the button stays live, but a press does nothing because OnClickBtnClaim
    // returns first.
    const PlayerDataManager* store = rewards::Data();
    if (store && store->IsClaimLevelReward(item.level))
        ShowClaimed();
    else if (claim)
        claim->interactable = true;
}

void ItemLevelReward::OnClickBtnClaim() {
    PlayerDataManager* store = rewards::Data();
    if (!store) return;
    // Only an open, unclaimed step pays (a press can slip through a button turned off this frame).
    if (ProfileHelper::GetPlayerLevel() < data.level || store->IsClaimLevelReward(data.level)) return;
    switch (data.type) {
        case TypeGift::FLAG:
        case TypeGift::SKIN: {
            const TypeEquipment category = data.type == TypeGift::FLAG ? TypeEquipment::FLAG : TypeEquipment::SKIN;
            if (rewards::IsOwned(category, data.idType)) {
                rewards::AddGold(data.coinReplace, kGoldSource);
                rewards::PlayReward();
            } else {
                RewardEndGame prize;
                prize.Type = category;
                prize.Id = data.idType;
                if (UiController* ui = rewards::Ui()) ui->OpenPopupReward(prize, TypeDialogReward::NEW_LEVEL);
                // Ownership is recorded outside the UI check, so the item is kept even when there
                // is no UiController to show the popup.
                rewards::MarkOwned(category, data.idType);
            }
            break;
        }
        case TypeGift::GOLD:
            rewards::AddGold(data.coinReplace, kGoldSource);
            rewards::PlayReward();
            break;
        default: break;
    }
    // This record is what the test at the top reads, so a second press on the same step finds it
    // claimed and pays nothing.
    store->ClaimReward(data.level);
    ShowClaimed();
}

// --- UiProgressReward ---------------------------------------------------------------------------

UiProgressReward::UiProgressReward() {
    isDisableWhenClosed = true;
    isAutoSetSortingLayer = true;
}

void UiProgressReward::OnCreate() {
    if (engine::ui::Button* b = btnBack.Get()) b->onClick.Subscribe([this] { OnBackPressed(); }, this);
}

// The caller's isHideMain is dropped: the Show(true, true) in OpenUiProgressReward reaches
// UICanvas with false.
void UiProgressReward::Show(bool _isShown, bool isHideMain) {
    (void)isHideMain;
    UICanvas::Show(_isShown, false);
}

// Marker j counts as passed when j + 1 is below the argument: with 5, markers 0 to 3 are lit and
// marker 4 is not. The cards are refreshed in the same pass, but from the real player level,
// whatever the argument is.
void UiProgressReward::SetSteps(int passedBelow) {
    const auto& steps = DataLevelReward.listDataLevelReward;
    for (std::size_t j = 0; j < lvlImages.size(); ++j) {
        if (engine::ui::Image* marker = lvlImages[j].Get(); marker && DataLevelReward.BgLevels.size() >= 2)
            marker->sprite = DataLevelReward.BgLevels[static_cast<int>(j) + 1 < passedBelow ? 1 : 0];
        // The builder makes one card even for an empty list, so a card may have no step behind it.
        if (j < items.size() && j < steps.size())
            if (ItemLevelReward* view = items[j].Get()) view->Init(steps[j], *this);
    }
}

void UiProgressReward::Init() {
    const int L = ProfileHelper::GetPlayerLevel();
    SetSteps(L);
    // Level 1 is an empty bar, level 5 fills 0.4 and level 11 fills it; higher levels are held at
    // 1.
    if (engine::ui::Image* bar = lvlProgress.Get()) bar->fillAmount = std::clamp((L - 1) * kStep, 0.0f, 1.0f);
}

void UiProgressReward::InitTween() { StartCoroutine(Tween(1)); }

// Fills the bar from the level before the level-up to the current one, in a straight line over
// duration seconds. Going from level 3 to 5 starts at 0.2, passes 0.3 halfway and ends at 0.4, the
// same value Init then writes.
engine::Routine UiProgressReward::Tween(float duration) {
    float t = 0;
    const int L = ProfileHelper::GetPlayerLevel();
    int old = engine::Prefs::GetInt(results::kLevelUpEventKey, L - 2);
    // The stored level must lie between 1 and the current level, or the bar would start outside
    // its range or run backwards. The fallback is one level below the current one, but at least 1.
    if (old < 1 || old > L) {
        engine::Log::Warning("The stored level-up (" + std::to_string(old) + ") does not lie below the player level " +
                             std::to_string(L) + "; the track fills from level " + std::to_string(std::max(1, L - 1)));
        old = std::max(1, L - 1);
    }
    // Cleared before the first wait, so a fill that is cut short is not played again from the same
    // event.
    engine::Prefs::SetInt(results::kLevelUpEventKey, 0);
    // One level short on purpose: the last marker stays dark while the bar moves, and Init lights
    // it at the end.
    SetSteps(L - 1);
    while (true) {
        t += engine::Time::DeltaTime();
        // The handle is looked up again after each wait, since the bar could go away between
        // frames.
        if (engine::ui::Image* bar = lvlProgress.Get())
            bar->fillAmount =
                std::clamp((old - 1) * kStep + (L - old) * kStep * std::min(1.0f, t / duration), 0.0f, 1.0f);
        if (t >= duration) break;
        co_await engine::NextFrame{};
    }
    Init();
}

// --- layout -------------------------------------------------------------------------------------

void BuildUiProgressReward(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("The screen canvas has no Screens object; the level-reward track is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "UiProgressReward");
    root->gameObject()->SetActive(false);
    AddImage(root, {}, engine::Color::FromRGBA8(0x14, 0x16, 0x38, 240));
    auto* screen = root->gameObject()->AddComponent<UiProgressReward>();
    AddText(Element(world, &root->transform(), "Title", {0.5f, 0}, {0, 175}, {800, 120}), "LEVEL REWARDS", 80,
            lobby_art::kGold);
    AddText(Element(world, &root->transform(), "Hint", {0.5f, 0}, {0, 295}, {900, 60}), "Level up to open a reward", 42,
            lobby_art::kCream, false);
    screen->btnBack = lobby_art::RoundIconButton(world, &root->transform(), "Back", {1, 0}, {-30, 170}, 120, "red",
                                                 "icon:close:128", "");

    LevelRewardData& look = screen->DataLevelReward;
    look.listDataLevelReward = LoadLevelRewards();
    // Open steps light up in teal; locked ones stay dark.
    look.BgRewards = {PanelSprite("dark", 790, 130, 30), PanelSprite("teal", 790, 130, 30),
                      PanelSprite("dark", 790, 130, 30), PanelSprite("teal", 790, 130, 30)};
    look.BgLevels = {rewards_art::TrackNode(false), rewards_art::TrackNode(true)};
    look.ClaimRewards = {ButtonSprite("green", 240, 96), ButtonSprite("grey", 240, 96)};

    // The track runs down the left: a bar from the first step to the last, a marker per step.
    constexpr float kTop = 400, kSpacing = 136;
    // At least 1, so that an empty list does not give the track a negative height.
    const int steps = std::max(1, static_cast<int>(look.listDataLevelReward.size()));
    // The bar spans the gaps between steps, while a level always adds kStep of fill. The two agree
    // at 11 steps: ten gaps of 136 pixels, each a tenth of the height.
    auto* track = Element(world, &root->transform(), "Track", {0, 0}, {136, kTop + 40}, {28, kSpacing * (steps - 1)});
    AddImage(track, PanelSprite("dark", 28, 200, 9), engine::Color::White(), true)->raycastTarget = false;
    engine::ui::Image* fill =
        AddImage(Fill(world, &track->transform(), "Fill"), {}, engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D));
    fill->type = engine::ui::ImageType::Filled;
    fill->fillMethod = engine::ui::FillMethod::Vertical;
    fill->fillOrigin = engine::ui::FillOrigin::Top;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    screen->lvlProgress = fill;
    for (int j = 0; j < steps; ++j) {
        const float y = kTop + kSpacing * static_cast<float>(j);
        auto* marker = Element(world, &root->transform(), "Step" + std::to_string(j), {0, 0}, {102, y}, {96, 96});
        engine::ui::Image* node = AddImage(marker, look.BgLevels[0]);
        node->raycastTarget = false;
        screen->lvlImages.push_back(node);

        // The offset of 17 is half the difference between the card's height of 130 and the
        // marker's 96, which puts their centres on one line.
        auto* card = Element(world, &root->transform(), "Reward" + std::to_string(j), {0, 0}, {240, y - 17}, {790, 130});
        // Drawn at its own size (the card is exactly the picture): no slicing seams.
        engine::ui::Image* bg = AddImage(card, look.BgRewards[0]);
        bg->raycastTarget = false;
        engine::ui::Text* level = AddText(Element(world, &card->transform(), "Level", {0, 0.5f}, {26, 0}, {170, 80}),
                                          "LV 2", 46, lobby_art::kGold, true, engine::ui::TextAnchor::MiddleLeft);
        auto* iconRect = Element(world, &card->transform(), "Icon", {0, 0.5f}, {200, 0}, {110, 110});
        engine::ui::Image* icon = AddImage(iconRect, rewards_art::CoinIcon());
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        engine::ui::Text* amount = AddText(Element(world, &card->transform(), "Amount", {0, 0.5f}, {320, 0}, {200, 80}),
                                           "300", 46, lobby_art::kGold, true, engine::ui::TextAnchor::MiddleLeft);
        engine::ui::Button* claim = lobby_art::LabelButton(world, &card->transform(), "Claim", {1, 0.5f}, {-20, 0},
                                                           {240, 96}, "green", "CLAIM", 34);
        auto* view = card->gameObject()->AddComponent<ItemLevelReward>();
        view->bg = bg;
        view->icon = icon;
        view->txtLevel = level;
        view->txtAmount = amount;
        view->btnClaim = claim;
        screen->items.push_back(view);
    }
    // Set last: if the builder returns early, the handle is left as it was and
    // OpenUiProgressReward can report that there is no track.
    controller.UiProgressReward = screen;
}

}  // namespace game
