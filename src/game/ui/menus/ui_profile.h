#pragma once
// UiProfile: the player's card over the lobby — name (editable), player level and the lifetime
// statistics: best score, best survival time, kills, games played, total play time. Filled each
// time it opens (UiController::OpenUIProfile shows it, then Init()).
//
// Renaming: the edit button makes the name field editable and focuses it; ending the edit
// stores the text as it is — an empty name is stored as empty — and refreshes the lobby's
// player card.

#include <string>

#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class ProfileLobby;
class UiController;

class UiProfile : public UICanvas {
public:
    // Binds the back and edit buttons and the end of the name edit.
    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;
    // Fills every label from the stored statistics.
    void Init();
    // "59s" below a minute, else "{m}m {s}s" (no hours: 3725 gives "62m 5s").
    static std::string ParseTimeToString(int time);

    void OnClickBtnBack();
    void OnClickBtnEditName();
    void OnSubmitName();

    engine::Handle<engine::ui::Button> btnBack, btnEditName;
    engine::Handle<engine::ui::Text> txtBestScore, txtBestSurvivalTime, txtKills, txtGamesPlayed, txtTotalPlayTime,
        txtLevel;
    engine::Handle<engine::ui::InputField> txtName;
    // The head of the worm the player wears, redrawn at every opening.
    engine::Handle<engine::ui::Image> playerAvatar;
    // The lobby's player card; looked up on the lobby when not set.
    engine::Handle<ProfileLobby> profileBtnLobby;
};

// Builds the profile screen under controller.Screens (inactive) and sets controller.UiProfile.
void BuildUiProfile(engine::World& world, UiController& controller);

}  // namespace game
