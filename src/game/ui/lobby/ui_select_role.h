#pragma once
// UISelectRole: the Coop team and skin choice after the mode selection. Each role button
// (BtnRole) stands for one skin of one team; pressing it starts the Coop match with the player in
// that team (its worm moved under the team's object) wearing that skin, outlined in the colour
// of the player's own team (ColorTeamA, whichever team was picked). Back returns to the lobby.
//
// BuildUISelectRole lays it out under controller.Screens:
//
//   UISelectRole
//     Dim, Title
//     TeamA/Role0..Role2     team A's role buttons (BtnRolesSuperhero)
//     TeamB/Role0..Role2     team B's role buttons (BtnRolesTeamB)
//     Back

#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/match/gameplay_modes.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;

class BtnRole : public engine::Component {
public:
    // Binds OnClickBtnRole to btnRole.
    void Awake() override;
    // The skin and the team this button stands for; the icon shows the skin.
    void Init(int id, int teamId);
    // Starts the Coop match in this button's team and skin.
    void OnClickBtnRole();

    engine::Handle<engine::ui::Image> icon;
    engine::Handle<engine::ui::Button> btnRole;
    int teamId = 0;
    // The skin this button stands for (`Id` of the role; the engine's objects already own Id()).
    int skinId = 0;

private:
    bool bound_ = false;
};

class UISelectRole : public UICanvas {
public:
    // Binds OnClickBtnBack.
    void OnCreate() override;
    // Gives each role button its team's skin (a button beyond its team's skin list is hidden).
    void Init();
    void OnClickBtnBack();

    // The teams' skins (the role buttons' looks).
    CoopData coopData;
    engine::Handle<engine::ui::Button> btnBack;
    std::vector<engine::Handle<BtnRole>> BtnRolesSuperhero;
    std::vector<engine::Handle<BtnRole>> BtnRolesTeamB;

private:
    bool bound_ = false;
};

void BuildUISelectRole(engine::World& world, UiController& controller);

}  // namespace game
