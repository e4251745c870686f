/*
 * Shows the player's stored statistics, name and worn skin on one card, and takes a new name typed
 * there. BuildUiProfile lays the card out once, gives the UiProfile component handles to the
 * widgets that change later, and leaves the screen inactive with sample figures in its labels.
 * Init replaces those from ProfileHelper; Show alone leaves the old figures standing. A rename
 * goes from the edit button to the field, then to the profile store, and last to the lobby's card,
 * which is told to refresh itself.
 */
#include "game/ui/menus/ui_profile.h"

#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_format.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/profile.h"
#include "game/hud/ui_art.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

constexpr engine::Color kInk = engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A);
constexpr engine::Color kRowShade = engine::Color::FromRGBA8(0xF2, 0xE4, 0xCC);
constexpr engine::Color kGold = engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D);
constexpr engine::Color kHint = engine::Color::FromRGBA8(0x9C, 0xA3, 0xD6);

void SetText(const engine::Handle<engine::ui::Text>& label, std::string text) {
    if (engine::ui::Text* t = label.Get()) t->text = std::move(text);
}

// The lobby's player card, on the lobby's profile button.
ProfileLobby* FindLobbyCard() {
    // Walks from the game manager down to the profile button and gives null as soon as one link is
    // missing; the caller then leaves the lobby as it is.
    GameManager* gm = GameManager::Instance();
    UiController* ui = gm ? gm->uiController.Get() : nullptr;
    UiMainLobby* lobby = ui ? ui->UiMainLobby.Get() : nullptr;
    engine::ui::Button* button = lobby ? lobby->btnProfile.Get() : nullptr;
    return button ? button->gameObject()->GetComponentInChildren<ProfileLobby>(true) : nullptr;
}

// Art key for the worn skin's head: skin 7 gives "head:7:256". A negative id, or no game manager,
// falls back to skin 0.
std::string AvatarKey() {
    GameManager* gm = GameManager::Instance();
    const int skin = gm ? gm->PlayerDataManager().GetIdEquipSkin(TypeEquipment::SKIN) : 0;
    return "head:" + std::to_string(skin < 0 ? 0 : skin) + ":256";
}

}  // namespace

// The text passed along at the end of an edit is ignored, because OnSubmitName reads the field
// itself. A button or field whose handle is empty is passed over.
void UiProfile::OnCreate() {
    if (auto* b = btnBack.Get()) b->onClick.Subscribe([this] { OnClickBtnBack(); }, this);
    if (auto* b = btnEditName.Get()) b->onClick.Subscribe([this] { OnClickBtnEditName(); }, this);
    if (auto* field = txtName.Get()) field->onEndEdit.Subscribe([this](const std::string&) { OnSubmitName(); }, this);
}

void UiProfile::Show(bool _isShown, bool isHideMain) { UICanvas::Show(_isShown, isHideMain); }

void UiProfile::Init() {
    SetText(txtBestScore, engine::ui::FormatNumber(ProfileHelper::GetBestScore()));
    SetText(txtBestSurvivalTime, ParseTimeToString(ProfileHelper::GetBestSurvivalTime()));
    SetText(txtKills, std::to_string(ProfileHelper::GetCumulativeKills()));
    SetText(txtGamesPlayed, std::to_string(ProfileHelper::GetGamesPlayed()));
    SetText(txtTotalPlayTime, ParseTimeToString(ProfileHelper::GetTotalPlayTime()));
    SetText(txtLevel, "LEVEL " + std::to_string(ProfileHelper::GetPlayerLevel()));
    // Set without notifying, so that filling in the stored name does not count as an edit by the
    // player.
    if (engine::ui::InputField* field = txtName.Get()) field->SetTextWithoutNotify(ProfileHelper::GetPlayerName());
    if (engine::ui::Image* avatar = playerAvatar.Get()) avatar->sprite = ui_art::Sprite(AvatarKey());
}

// Takes whole seconds. 60 already uses the longer form and gives "1m 0s"; 125 gives 125 / 60 = 2
// and 125 % 60 = 5, so "2m 5s".
std::string UiProfile::ParseTimeToString(int time) {
    if (time < 60) return std::to_string(time) + "s";
    return std::to_string(time / 60) + "m " + std::to_string(time % 60) + "s";
}

void UiProfile::OnClickBtnBack() { Show(false, true); }

void UiProfile::OnClickBtnEditName() {
    engine::ui::InputField* field = txtName.Get();
    if (!field) return;
    // The field stays locked outside a rename, so it is unlocked before it is given the focus;
    // OnSubmitName locks it again.
    field->interactable = true;
    field->ActivateInputField();
}

void UiProfile::OnSubmitName() {
    engine::ui::InputField* field = txtName.Get();
    if (!field) return;
    // Stored before the lobby's card is refreshed: UpdateNameAndLevel is handed no name, so the
    // new one has to be in the store by then.
    ProfileHelper::SetPlayerName(field->text);
    field->interactable = false;
    // Looked up at the first rename and kept in the handle. If nothing is found, the handle stays
    // empty and the next rename searches again.
    if (!profileBtnLobby) profileBtnLobby = FindLobbyCard();
    if (ProfileLobby* card = profileBtnLobby.Get()) card->UpdateNameAndLevel();
}

// --- the screen ----------------------------------------------------------------------------

void BuildUiProfile(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("The profile needs the screens' parent; it is not built");
        return;
    }
    auto* root = Fill(world, &screens->transform(), "UiProfile");
    // Made before the card, so the card, a later sibling, draws over it.
    AddImage(Fill(world, &root->transform(), "Dim"), {}, engine::Color{0.03f, 0.03f, 0.1f, 0.66f});
    auto* profile = root->gameObject()->AddComponent<UiProfile>();

    auto* card = Element(world, &root->transform(), "Card", {0.5f, 0.5f}, {0, 70}, {940, 1420});
    AddImage(card, PanelSprite("cream", 480, 360), engine::Color::White(), true);
    auto* header = Element(world, &card->transform(), "Header", {0.5f, 0}, {0, -50}, {600, 130});
    AddImage(header, PanelSprite("teal", 480, 130), engine::Color::White(), true)->raycastTarget = false;
    AddText(Fill(world, &header->transform(), "Title"), "PROFILE", 72, engine::Color::White());
    auto* close = Element(world, &card->transform(), "Back", {1, 0}, {30, -40}, {130, 130});
    AddImage(close, Sprite("iconbutton:red:close:128"));
    profile->btnBack = close->gameObject()->AddComponent<engine::ui::Button>();

    // The player's worm in a gold ring.
    auto* avatar = Element(world, &card->transform(), "Avatar", {0.5f, 0}, {0, 120}, {240, 240});
    AddImage(avatar, Sprite("roundbutton:yellow:256"))->raycastTarget = false;
    auto* head = Element(world, &avatar->transform(), "Head", {0.5f, 0.5f}, {0, -8}, {170, 170});
    profile->playerAvatar = AddImage(head, Sprite(AvatarKey()));
    profile->playerAvatar.Get()->raycastTarget = false;
    head->transform().SetLocalZAngle(90);  // the head art faces +x; the card shows it looking up

    // Name: a field that takes typing only after the edit button.
    auto* nameBox = Element(world, &card->transform(), "Name", {0.5f, 0}, {-70, 400}, {600, 120});
    AddImage(nameBox, PanelSprite("dark", 480, 120), engine::Color::White(), true);
    engine::ui::Text* nameText = AddText(Element(world, &nameBox->transform(), "Text", {0.5f, 0.5f}, {0, 0}, {540, 96}),
                                         "", 60, engine::Color::White());
    nameText->bestFit = true;
    nameText->minFontSize = 30;
    engine::ui::Text* hint =
        AddText(Element(world, &nameBox->transform(), "Placeholder", {0.5f, 0.5f}, {0, 0}, {540, 96}), "Your name", 54,
                kHint, false);
    auto* field = nameBox->gameObject()->AddComponent<engine::ui::InputField>();
    field->textComponent = nameText;
    field->placeholder = hint;
    field->characterLimit = 16;
    field->caretColor = kGold;
    field->interactable = false;
    // Not editable is the field's normal look, not a greyed-out one.
    field->colors.disabledColor = engine::Color::White();
    profile->txtName = field;
    // The name box is centred at -70 and 600 wide, so it ends at 230. This button is centred at
    // 330 and 170 wide, so it starts at 245, which leaves a gap of 15.
    auto* edit = Element(world, &card->transform(), "EditName", {0.5f, 0}, {330, 405}, {170, 110});
    AddImage(edit, ButtonSprite("orange", 170, 110), engine::Color::White(), true);
    AddText(Element(world, &edit->transform(), "Label", {0.5f, 0.5f}, {0, -5}, {150, 80}), "EDIT", 46,
            engine::Color::White());
    profile->btnEditName = edit->gameObject()->AddComponent<engine::ui::Button>();

    auto* level = Element(world, &card->transform(), "Level", {0.5f, 0}, {0, 550}, {360, 96});
    AddImage(level, PanelSprite("dark", 360, 96), engine::Color::FromRGBA8(0xB8, 0x8C, 0xFF), true)->raycastTarget =
        false;
    profile->txtLevel = AddText(Fill(world, &level->transform(), "Text"), "LEVEL 1", 56, kGold);

    // One line of the statistics list. value points at the handle inside UiProfile, so the loop
    // can store each new label straight into the member that Init fills later.
    struct Row {
        const char* name;
        const char* label;
        engine::Handle<engine::ui::Text>* value;
    };
    const Row rows[] = {{"BestScore", "Best score", &profile->txtBestScore},
                        {"BestSurvivalTime", "Best survival time", &profile->txtBestSurvivalTime},
                        {"Kills", "Kills", &profile->txtKills},
                        {"GamesPlayed", "Games played", &profile->txtGamesPlayed},
                        {"TotalPlayTime", "Total play time", &profile->txtTotalPlayTime}};
    float y = 700;
    // Rows are 120 high and 135 apart, which leaves 15 between them. They are placed at 700, 835,
    // 970, 1105 and 1240; a sixth, at 1375, would run past the end of the 1420 high card.
    for (const Row& row : rows) {
        auto* rect = Element(world, &card->transform(), row.name, {0.5f, 0}, {0, y}, {820, 120});
        AddImage(rect, PanelSprite("cream", 820, 120), kRowShade)->raycastTarget = false;
        AddText(Element(world, &rect->transform(), "Label", {0, 0.5f}, {40, 0}, {480, 90}), row.label, 48, kInk, false,
                engine::ui::TextAnchor::MiddleLeft);
        *row.value = AddText(Element(world, &rect->transform(), "Value", {1, 0.5f}, {-40, 0}, {320, 90}), "0", 54, kInk,
                             true, engine::ui::TextAnchor::MiddleRight);
        y += 135;
    }

    root->gameObject()->SetActive(false);
    // The controller gets the screen only here, when its widgets are all in place.
    controller.UiProfile = profile;
}

}  // namespace game
