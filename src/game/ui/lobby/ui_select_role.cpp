/*
 * Builds the Coop role screen and turns one press on a role into a running match. The builder lays
 * out two teams of buttons and fills the skin lists, UISelectRole::Init then deals each button a
 * skin and a team number, and BtnRole reads those two values when it is pressed. The press sets
 * the mode, prepares and starts the level, and after that hands the role to the level's Coop
 * controller, because the controller is looked up from the prepared level. Init has to run before
 * a press, since an undealt button still stands for skin 0 of team 0.
 */
#include "game/ui/lobby/ui_select_role.h"

#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/profile.h"
#include "game/hud/ui_art.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/ui/lobby/lobby_flow.h"
#include "game/ui/ui_controller.h"
#include "game/worm/worm_manager.h"

namespace game {

// --- BtnRole ----------------------------------------------------------------------------------

void BtnRole::Awake() {
    // A second subscription would make one press start the match twice and count two games.
    if (bound_) return;
    bound_ = true;
    if (engine::ui::Button* b = btnRole.Get()) b->onClick.Subscribe([this] { OnClickBtnRole(); }, this);
}

// May run again at any time: the press handler reads skinId and teamId when it fires, so new
// values need no new binding.
void BtnRole::Init(int id, int team) {
    skinId = id;
    teamId = team;
    if (engine::ui::Image* image = icon.Get()) {
        image->sprite = lobby_art::SkinIcon(id);
        // Has to follow the sprite assignment, since the size is taken from the sprite just set.
        image->SetNativeSize();
    }
}

void BtnRole::OnClickBtnRole() {
    GameManager* gm = GameManager::Instance();
    LevelManager* level = LevelManager::SharedInstance();
    // Both are checked before anything changes, so a failed press leaves the game mode and the
    // games count as they were and the screen open.
    if (!gm || !level) {
        engine::Log::Warning("A Coop role was chosen but no level is loaded; the match does not start");
        return;
    }
    // The mode is in place before the level is set up and started, so code run by either call
    // already sees Coop.
    gm->currentGameMode = GameplayMode::Coop;
    // No start boosters in Coop.
    level->SetupGameplay(static_cast<int>(GameplayMode::Coop), false, false);
    gm->StartCurrentLevel();
    // The game is counted when it starts, not when it ends, so a match given up early counts too.
    ProfileHelper::SetGamesPlayed(ProfileHelper::GetGamesPlayed() + 1);

    // The cast gives null both when there is no controller and when it belongs to another mode.
    // The match is already running by then, so the role is dropped with a log line and the screen
    // still closes.
    auto* coop = dynamic_cast<GameplayCoop*>(level->GetGameplayManager());
    if (!coop) {
        engine::Log::Error("The Coop match has no Coop controller; the role is not applied");
    } else {
        // 0 is team A and 1 is team B, as dealt by UISelectRole::Init.
        coop->playerTeam = teamId;
        // A worm left from an earlier match of this scene is dressed for the role at once; a new
        // one is built under the chosen team when the match comes out from behind its cover.
        if (WormManager* worm = coop->playerManager.Get()) {
            worm->Init();
            // The player always wears its own team's colour, ColorTeamA, whichever team it joined.
            worm->OutlineColor = coop->coopData.ColorTeamA;
            worm->ChangeSkin(skinId);
            engine::Transform* team = nullptr;
            // The team number doubles as a child index: the first child of botParent must be team
            // A's object and the second team B's. Reordering those children would put the player's
            // worm under the wrong team.
            if (engine::GameObject* bots = coop->botParent.Get()) team = bots->transform().GetChild(teamId);
            if (team)
                worm->transform().SetParent(team);
            else
                engine::Log::Warning("The Coop bots have no object for team " + std::to_string(teamId));
        }
        // The match dresses the worm in the role's skin as it comes out from behind its cover.
        coop->playerSkin = skinId;
    }
    // Reached whether or not the role could be applied; only the early return above keeps the
    // screen open.
    if (UiController* ui = lobby_flow::Controller())
        if (game::UISelectRole* screen = ui->UISelectRole.Get()) screen->Show(false, true);
}

// --- UISelectRole -----------------------------------------------------------------------------

void UISelectRole::OnCreate() {
    if (bound_) return;
    bound_ = true;
    if (engine::ui::Button* b = btnBack.Get()) b->onClick.Subscribe([this] { OnClickBtnBack(); }, this);
}

// Deals skins by position: button i of a team gets entry i of that team's list. With the lists set
// in BuildUISelectRole, team A's three buttons get skins 0, 2 and 4 and team B's get 1, 3 and 5.
void UISelectRole::Init() {
    auto give = [](const std::vector<engine::Handle<BtnRole>>& buttons, const std::vector<int>& skins, int team) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            BtnRole* button = buttons[i].Get();
            if (!button) continue;
            if (i >= skins.size()) {
                engine::Log::Warning("Coop team " + std::to_string(team) +
                                     " has more role buttons than skins; button " + std::to_string(i) + " is hidden");
                button->gameObject()->SetActive(false);
                continue;
            }
            // Brings back a button that an earlier call hid, in case the skin list has grown
            // since.
            button->gameObject()->SetActive(true);
            button->Init(skins[i], team);
        }
    };
    // The numbers 0 and 1 end up in BtnRole::teamId, where they pick the team object, so they must
    // keep matching the order of the teams there.
    give(BtnRolesSuperhero, coopData.teamASkins, 0);
    give(BtnRolesTeamB, coopData.teamBSkins, 1);
}

void UISelectRole::OnClickBtnBack() {
    UICanvas::Show(false, true);
    lobby_flow::BackToLobby();
}

// --- layout -----------------------------------------------------------------------------------

namespace {

using namespace ui_art;

// The skin lists below hold five entries a team, so the last two of each get no button. Raising
// this number also needs wider panels or closer slots.
constexpr int kRolesPerTeam = 3;

// Appends the new buttons to out from left to right. That order matters, because Init matches
// buttons to skins by index.
void BuildTeam(engine::World& world, engine::Transform* parent, const char* name, float y, const char* title,
               std::string_view panelColour, std::vector<engine::Handle<BtnRole>>& out) {
    auto* team = Element(world, parent, name, {0.5f, 0}, {0, y}, {980, 560});
    AddImage(team, PanelSprite("cream", 490, 280), engine::Color::White(), true);
    auto* header = Element(world, &team->transform(), "Header", {0.5f, 0}, {0, 28}, {560, 100});
    AddImage(header, ButtonSprite(panelColour, 560, 100), engine::Color::White(), true)->raycastTarget = false;
    AddText(Element(world, &header->transform(), "Title", {0.5f, 0.45f}, {0, 0}, {520, 80}), title, 56);
    for (int i = 0; i < kRolesPerTeam; ++i) {
        // The three slots sit at x = -300, 0 and 300. At 260 wide they leave gaps of 40 and reach
        // 430 to each side, inside the panel's 490.
        auto* slot = Element(world, &team->transform(), "Role" + std::to_string(i), {0.5f, 0},
                             {static_cast<float>((i - 1) * 300), 170}, {260, 330});
        AddImage(slot, PanelSprite("teal", 260, 330), engine::Color::White(), true);
        AddImage(Element(world, &slot->transform(), "Glow", {0.5f, 0}, {0, 10}, {240, 230}), Sprite("glow:256"),
                 engine::Color::FromRGBA8(0xFF, 0xF6, 0xE5, 140))
            ->raycastTarget = false;
        auto* pic = Element(world, &slot->transform(), "Icon", {0.5f, 0}, {0, 115}, {150, 150});
        pic->pivot = {0.5f, 0.5f};  // turns in place
        engine::ui::Image* image = AddImage(pic, {});
        // The glow, the icon and the green Pick image let the pointer through, so a press anywhere
        // on them reaches the slot, which carries the Button.
        image->raycastTarget = false;
        image->preserveAspect = true;
        pic->transform().SetLocalZAngle(90);  // the head art faces +x; the button shows it looking up
        auto* pick = Element(world, &slot->transform(), "Pick", {0.5f, 1}, {0, -22}, {210, 84});
        AddImage(pick, ButtonSprite("green", 210, 84))->raycastTarget = false;
        AddText(Element(world, &pick->transform(), "Label", {0.5f, 0.45f}, {0, 0}, {190, 64}), "PICK", 44);
        auto* role = slot->gameObject()->AddComponent<BtnRole>();
        role->icon = image;
        role->btnRole = slot->gameObject()->AddComponent<engine::ui::Button>();
        out.push_back(role);
    }
}

}  // namespace

void BuildUISelectRole(engine::World& world, UiController& controller) {
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("The role selection needs the screens' parent; it is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "UISelectRole");
    auto* screen = root->gameObject()->AddComponent<UISelectRole>();
    AddImage(Fill(world, &root->transform(), "Dim"), {}, lobby_art::kDim);
    AddText(Element(world, &root->transform(), "Title", {0.5f, 0}, {0, 100}, {760, 120}), "PICK YOUR TEAM", 72,
            lobby_art::kGold);
    // No skin number is in both lists, so the two teams never offer the same look.
    screen->coopData.teamASkins = {0, 2, 4, 6, 8};
    screen->coopData.teamBSkins = {1, 3, 5, 7, 9};
    screen->coopData.ColorTeamA = engine::Color::FromRGBA8(0x3A, 0x9B, 0xFF);
    screen->coopData.ColorTeamB = engine::Color::FromRGBA8(0xFF, 0x5A, 0x5F);
    // Team A's panel runs from 300 to 860, the VS text from 880 to 990, and team B's panel starts
    // at 1010. A change to the panel height in BuildTeam means moving all three.
    BuildTeam(world, &root->transform(), "TeamA", 300, "TEAM A", "blue", screen->BtnRolesSuperhero);
    AddText(Element(world, &root->transform(), "Versus", {0.5f, 0}, {0, 880}, {400, 110}), "VS", 90, lobby_art::kCream);
    BuildTeam(world, &root->transform(), "TeamB", 1010, "TEAM B", "red", screen->BtnRolesTeamB);
    screen->btnBack = lobby_art::RoundIconButton(world, &root->transform(), "Back", {0, 0}, {40, 100}, 130, "red",
                                                 "icon:back:128", "");
    root->gameObject()->SetActive(false);
    controller.UISelectRole = screen;
}

}  // namespace game
