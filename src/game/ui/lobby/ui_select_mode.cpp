/*
 * Runs the panel on which a player picks a game mode, and builds its widgets in code. Each showing
 * resets the start boosters and picks the face of the treasure and co-op cards from the saved
 * first-time keys and the gold. A press on a card then leads to a free entry, a gold payment or a
 * rewarded ad. Endless, time and treasure end in StartMode, which sets up the level before
 * starting it, while co-op goes on to the role selection. BuildUISelectMode must have filled the
 * widget fields before OnCreate binds them and SetUp reads them.
 */
#include "game/ui/lobby/ui_select_mode.h"

#include <string>

#include "content/art/art_cache.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/tween.h"
#include "engine/ui/text_format.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/profile.h"
#include "game/hud/ui_art.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/ui/lobby/lobby_flow.h"
#include "game/ui/lobby/ui_select_role.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

// An empty handle is skipped, so a layout without one of the faces still works.
void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Without a game manager the balance counts as 0.
int Gold() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->Profile().GetGold() : 0;
}

constexpr const char* kTreasurePlacement = "video_treasure_gamemode";
constexpr const char* kCoopPlacement = "video_pvp_gamemode";
constexpr const char* kBoosterStartPlacement = "video_booster_start";

}  // namespace

void UISelectMode::OnCreate() {
    // A second pass would subscribe every handler again, and one press would then run it twice,
    // for instance paying for a mode two times.
    if (bound_) return;
    bound_ = true;
    // Takes a member function so that the seven plain buttons share one null check; a button the
    // layout lacks is left unbound.
    auto bind = [this](const engine::Handle<engine::ui::Button>& button, void (UISelectMode::*handler)()) {
        if (engine::ui::Button* b = button.Get()) b->onClick.Subscribe([this, handler] { (this->*handler)(); }, this);
    };
    bind(btnEndless, &UISelectMode::OnClickBtnEndless);
    bind(btnTime, &UISelectMode::OnClickBtnTime);
    bind(btnBack, &UISelectMode::OnClickBtnBack);
    bind(btnTreasure, &UISelectMode::OnClickBtnTreasure);
    bind(btnCoop, &UISelectMode::OnClickBtnCoop);
    bind(btnInvincibility, &UISelectMode::OnClickBtnInvicibility);
    bind(btnLonger, &UISelectMode::OnClickBtnLonger);
    // The count is written before the button is checked, so a label is filled even where its
    // button is missing. The lambda copies i, which ties each button to its own booster index.
    for (int i = 0; i < static_cast<int>(btnBooster.size()); ++i) {
        UpdateBoosterCount(i);
        if (engine::ui::Button* b = btnBooster[static_cast<std::size_t>(i)].Get())
            b->onClick.Subscribe([this, i] { OnClickBtnBooster(i); }, this);
    }
}

void UISelectMode::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // Hiding ends here. What follows is for a panel that is now visible, so the booster choices
    // stay as they are until the next showing.
    if (!IsShow()) return;
    SetUp();
    // The panel pops in.
    if (engine::Transform* panel = transform().Find("Panel")) {
        // The scale is put back to 0.9 on every showing, since the last tween left it at 1 and
        // there would be nothing to animate. OutBack overshoots 1 slightly before settling.
        panel->SetLocalScale({0.9f, 0.9f, 1});
        engine::Tweens::Scale(*panel, {1, 1, 1}, 0.25f).SetEase(engine::Ease::OutBack).SetTarget(panel->gameObject());
    }
}

// Start boosters last for one showing: both flags are dropped here and the buttons that
// TakeStartBooster disabled become usable again.
void UISelectMode::SetUp() {
    IsInvincible = false;
    IsLonger = false;
    for (const auto* booster : {&btnInvincibility, &btnLonger})
        if (engine::ui::Button* b = booster->Get()) {
            b->interactable = true;
            if (auto* image = b->gameObject()->GetComponent<engine::ui::Image>()) image->sprite = bgBtn[1];
        }
    // The three conditions exclude each other, so one face per card is visible: free while the key
    // is 0, then the price if the gold covers it, else the video. With the key at 1 and gold
    // exactly equal to kModePrice, the coin face shows. This is a snapshot; the click handlers
    // read the gold and the keys again.
    const bool canPay = Gold() >= kModePrice;
    const bool treasureFree = engine::Prefs::GetInt(kTreasureFirstTimeKey, 0) == 0;
    SetShown(playBtn, treasureFree);
    SetShown(coinBtnTreasure, !treasureFree && canPay);
    SetShown(joinBtn, !treasureFree && !canPay);
    const bool coopFree = engine::Prefs::GetInt(kCoopFirstTimeKey, 0) == 0;
    SetShown(playCoop, coopFree);
    SetShown(coinCoop, !coopFree && canPay);
    SetShown(joinCoop, !coopFree && !canPay);
}

// Reads the stored stock each time instead of keeping a copy here, so call it after every change
// to that stock. An index without a label is ignored, and a missing game manager shows 0.
void UISelectMode::UpdateBoosterCount(int i) {
    if (i < 0 || i >= static_cast<int>(btnBoosterCount.size())) return;
    const GameManager* gm = GameManager::Instance();
    if (engine::ui::Text* count = btnBoosterCount[static_cast<std::size_t>(i)].Get())
        count->text = std::to_string(gm ? gm->PlayerDataManager().GetBoosterStartGame(i) : 0);
}

void UISelectMode::OnClickBtnBack() {
    Show(false, true);
    lobby_flow::BackToLobby();
}

// Shared end of the endless, time and treasure paths. The mode and the two booster flags are
// handed over before StartCurrentLevel, so the level starts with them in place. The played-games
// count rises only past the guard; if the guard fails, the panel stays open.
void UISelectMode::StartMode(GameplayMode mode) {
    lobby_flow::ButtonSound();
    GameManager* gm = GameManager::Instance();
    LevelManager* level = LevelManager::SharedInstance();
    if (!gm || !level) {
        engine::Log::Warning("A mode was chosen but no level is loaded; the match does not start");
        return;
    }
    gm->currentGameMode = mode;
    level->SetupGameplay(static_cast<int>(mode), IsInvincible, IsLonger);
    gm->StartCurrentLevel();
    ProfileHelper::SetGamesPlayed(ProfileHelper::GetGamesPlayed() + 1);
    Show(false, true);
}

void UISelectMode::OnClickBtnEndless() { StartMode(GameplayMode::Endless); }

void UISelectMode::OnClickBtnTime() { StartMode(GameplayMode::Time); }

void UISelectMode::OpenTreasureMode() { StartMode(GameplayMode::Treasure); }

// Tests run from cheapest to dearest for the player: a high enough level, the one free entry, then
// gold or an ad. Because the level comes first, such a player enters without using up the free
// entry.
void UISelectMode::OnClickBtnTreasure() {
    if (ProfileHelper::GetPlayerLevel() >= kTreasureFreeLevel) {
        OpenTreasureMode();
        return;
    }
    if (engine::Prefs::GetInt(kTreasureFirstTimeKey, 0) == 0) {
        // Any value other than 0 marks the free entry as spent. SetUp reads the same key, so the
        // next showing no longer offers the FREE face.
        engine::Prefs::SetInt(kTreasureFirstTimeKey, 1);
        OpenTreasureMode();
        return;
    }
    if (Gold() < kModePrice) {
        // The ad's callback may run after this screen is gone, so it holds a handle and checks it,
        // not a raw this. It goes straight to OpenTreasureMode, which skips the gold test and
        // charges nothing.
        engine::Handle<UISelectMode> self = this;
        lobby_flow::ShowRewardedAd(
            [self](int) {
                if (UISelectMode* screen = self.Get()) screen->OpenTreasureMode();
            },
            kTreasurePlacement, true);
        return;
    }
    // The check above guarantees at least kModePrice here, so the balance cannot drop below zero;
    // a player with exactly the price ends at 0.
    if (GameManager* gm = GameManager::Instance()) gm->Profile().AddGold(-kModePrice, "Treasure_mode");
    OpenTreasureMode();
}

// Same order as treasure but without the level exemption: the first entry is free, later ones cost
// gold, or an ad when the gold falls short.
void UISelectMode::OnClickBtnCoop() {
    if (engine::Prefs::GetInt(kCoopFirstTimeKey, 0) == 0) {
        engine::Prefs::SetInt(kCoopFirstTimeKey, 1);
        OpenCoopMode();
        return;
    }
    if (Gold() < kModePrice) {
        engine::Handle<UISelectMode> self = this;
        lobby_flow::ShowRewardedAd(
            [self](int) {
                if (UISelectMode* screen = self.Get()) screen->OpenCoopMode();
            },
            kCoopPlacement, true);
        return;
    }
    if (GameManager* gm = GameManager::Instance()) gm->Profile().AddGold(-kModePrice, "Co_op_mode");
    OpenCoopMode();
}

// Starts no match itself: it neither sets up the level nor counts a played game, but passes
// control to the role selection and closes this panel.
void UISelectMode::OpenCoopMode() {
    lobby_flow::ButtonSound();
    // The top bar stays hidden.
    if (UiController* ui = lobby_flow::Controller()) ui->OpenUiSelectRole();
    Show(false, true);
}

// One routine for both start boosters, with the flag choosing which. The callback only records the
// choice; it takes effect when StartMode passes it to SetupGameplay, and the next SetUp clears it.
void UISelectMode::TakeStartBooster(bool invincible) {
    engine::Handle<UISelectMode> self = this;
    lobby_flow::ShowRewardedAd(
        [self, invincible](int) {
            UISelectMode* screen = self.Get();
            if (!screen) return;
            (invincible ? screen->IsInvincible : screen->IsLonger) = true;
            if (engine::ui::Button* b = (invincible ? screen->btnInvincibility : screen->btnLonger).Get()) {
                // Disabling the button limits the booster to one ad per showing; bgBtn[0] is the
                // grey look for a booster already taken.
                b->interactable = false;
                if (auto* image = b->gameObject()->GetComponent<engine::ui::Image>()) image->sprite = screen->bgBtn[0];
            }
        },
        kBoosterStartPlacement, true);
}

void UISelectMode::OnClickBtnInvicibility() { TakeStartBooster(true); }

void UISelectMode::OnClickBtnLonger() { TakeStartBooster(false); }

// Unlike the start boosters, these charges go into the player's stored data and the button stays
// enabled, so further ads add more. With 2 in stock, the callback stores 3 and the label then
// reads 3 back.
void UISelectMode::OnClickBtnBooster(int i) {
    engine::Handle<UISelectMode> self = this;
    lobby_flow::ShowRewardedAd(
        [self, i](int) {
            GameManager* gm = GameManager::Instance();
            if (!gm) return;
            // The charge is stored before the screen is looked up, so the player gets it even if
            // the panel no longer exists; only the label update is skipped then.
            PlayerDataManager& data = gm->PlayerDataManager();
            data.SetBoosterStartGame(i, data.GetBoosterStartGame(i) + 1);
            if (UISelectMode* screen = self.Get()) screen->UpdateBoosterCount(i);
        },
        kBoosterStartPlacement, true);
}

// --- layout -----------------------------------------------------------------------------------

namespace {

using namespace ui_art;

constexpr engine::Vec2 kCardSize{470, 500};

// One face of a paid mode's button: a strip at the bottom of its card.
engine::GameObject* Face(engine::World& world, engine::Transform* card, std::string name, std::string_view colour,
                         std::string_view iconKey, std::string label) {
    // The strip and its icon take no raycasts, leaving the card beneath as the click target
    // whichever face is visible.
    auto* face = Element(world, card, std::move(name), {0.5f, 1}, {0, -26}, {380, 104});
    AddImage(face, ButtonSprite(colour, 380, 104), engine::Color::White(), true)->raycastTarget = false;
    // An empty iconKey gives a text-only face with the label centred; with an icon the label moves
    // 36 to the right to make room.
    const bool withIcon = !iconKey.empty();
    if (withIcon)
        AddImage(Element(world, &face->transform(), "Icon", {0, 0.45f}, {28, 0}, {72, 72}), Sprite(iconKey))
            ->raycastTarget = false;
    AddText(Element(world, &face->transform(), "Label", {0.5f, 0.45f}, {withIcon ? 36.0f : 0.0f, 0}, {280, 80}),
            std::move(label), 54);
    return face->gameObject();
}

// What the builder needs from a finished card: the rect to hang pictures and faces on, and the
// button to store in the screen.
struct Card {
    engine::ui::RectTransform* rect;
    engine::ui::Button* button;
};

Card ModeCard(engine::World& world, engine::Transform* parent, std::string name, engine::Vec2 offset, std::string title,
              std::string subtitle) {
    auto* card = Element(world, parent, std::move(name), {0.5f, 0}, offset, kCardSize);
    // The sprite is requested at 470 x 500, the same numbers as kCardSize; change both together.
    AddImage(card, PanelSprite("cream", 470, 500), engine::Color::White(), true);
    AddImage(Element(world, &card->transform(), "Glow", {0.5f, 0}, {0, 10}, {320, 230}), Sprite("glow:256"),
             engine::Color::FromRGBA8(0xFF, 0xD9, 0x3D, 150))
        ->raycastTarget = false;
    AddText(Element(world, &card->transform(), "Title", {0.5f, 0}, {0, 232}, {440, 70}), std::move(title), 60,
            lobby_art::kInk);
    AddText(Element(world, &card->transform(), "Subtitle", {0.5f, 0}, {0, 298}, {440, 44}), std::move(subtitle), 32,
            engine::Color::FromRGBA8(0x6B, 0x5E, 0x7A), false);
    return {card, card->gameObject()->AddComponent<engine::ui::Button>()};
}

// offset.y is the picture's top edge, and half the size is added to reach the centre: offset 30
// with size 190 puts the centre at 125.
void Picture(engine::World& world, engine::Transform* card, std::string name, engine::Vec2 offset, float size,
             const engine::Sprite& sprite, float angle = 0) {
    // Placed by its centre, so a turned picture turns in place.
    auto* rect = Element(world, card, std::move(name), {0.5f, 0}, {offset.x, offset.y + size / 2}, {size, size});
    rect->pivot = {0.5f, 0.5f};
    engine::ui::Image* image = AddImage(rect, sprite);
    image->raycastTarget = false;
    image->preserveAspect = true;
    if (angle != 0) rect->transform().SetLocalZAngle(angle);
}

}  // namespace

// Needs controller.Screens to be set first. Without it, an error is logged and
// controller.UISelectMode is left untouched.
void BuildUISelectMode(engine::World& world, UiController& controller) {
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("The mode selection needs the screens' parent; it is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "UISelectMode");
    auto* screen = root->gameObject()->AddComponent<UISelectMode>();
    AddImage(Fill(world, &root->transform(), "Dim"), {}, lobby_art::kDim);

    // Show looks this child up by the name "Panel" to animate it, so renaming it would silently
    // drop the pop-in. The dim layer and the back button hang on the root instead and do not
    // scale.
    auto* panel = Fill(world, &root->transform(), "Panel");
    AddText(Element(world, &panel->transform(), "Title", {0.5f, 0}, {0, 100}, {700, 120}), "SELECT MODE", 80,
            lobby_art::kGold);

    // The four modes, two by two.
    auto* modes = Element(world, &panel->transform(), "Modes", {0.5f, 0}, {0, 250}, {1000, 1040});
    Card endless = ModeCard(world, &modes->transform(), "Endless", {-250, 0}, "ENDLESS", "Grow without limit");
    Picture(world, &endless.rect->transform(), "Picture", {0, 30}, 190, Sprite(content::art::HeadKey(3, 256)), 90);
    // The returned object is dropped because this face never changes; endless and time have no
    // price.
    Face(world, &endless.rect->transform(), "Play", "green", "icon:play:96", "PLAY");
    Card timed = ModeCard(world, &modes->transform(), "Time", {250, 0}, "TIME", "Beat the clock");
    Picture(world, &timed.rect->transform(), "Picture", {0, 30}, 190, lobby_art::StopwatchIcon());
    Face(world, &timed.rect->transform(), "Play", "green", "icon:play:96", "PLAY");

    Card treasure = ModeCard(world, &modes->transform(), "Treasure", {-250, 520}, "TREASURE", "Grab the gold chests");
    Picture(world, &treasure.rect->transform(), "Picture", {0, 26}, 200, Sprite("chest:closed:256"));
    // The three faces occupy the same place on the card and are stored so that SetUp can switch
    // between them.
    screen->playBtn = Face(world, &treasure.rect->transform(), "Play", "green", "icon:play:96", "FREE");
    screen->joinBtn = Face(world, &treasure.rect->transform(), "Join", "blue", "icon:video:96", "WATCH");
    // The label comes from kModePrice, the constant the click handler charges, so the shown and
    // the paid price agree.
    screen->coinBtnTreasure =
        Face(world, &treasure.rect->transform(), "Coin", "orange", "coin:96", engine::ui::FormatNumber(kModePrice));

    Card coop = ModeCard(world, &modes->transform(), "Coop", {250, 520}, "CO-OP", "Team up to win");
    Picture(world, &coop.rect->transform(), "PictureB", {60, 50}, 150, Sprite(content::art::HeadKey(12, 256)), 90);
    Picture(world, &coop.rect->transform(), "PictureA", {-55, 30}, 170, Sprite(content::art::HeadKey(7, 256)), 90);
    screen->playCoop = Face(world, &coop.rect->transform(), "Play", "green", "icon:play:96", "FREE");
    screen->joinCoop = Face(world, &coop.rect->transform(), "Join", "blue", "icon:video:96", "WATCH");
    screen->coinCoop =
        Face(world, &coop.rect->transform(), "Coin", "orange", "coin:96", engine::ui::FormatNumber(kModePrice));
    screen->btnEndless = endless.button;
    screen->btnTime = timed.button;
    screen->btnTreasure = treasure.button;
    screen->btnCoop = coop.button;

    // Start boosters for one match, one ad each.
    screen->bgBtn = {ButtonSprite("grey", 300, 150), ButtonSprite("blue", 300, 150)};
    auto* start = Element(world, &panel->transform(), "Start", {0.5f, 0}, {0, 1300}, {1000, 230});
    AddText(Element(world, &start->transform(), "Caption", {0.5f, 0}, {0, 0}, {900, 56}), "START BOOSTERS", 44,
            lobby_art::kCream);
    auto startBooster = [&](std::string name, float x, const engine::Sprite& icon, std::string label) {
        auto* rect = Element(world, &start->transform(), std::move(name), {0.5f, 0}, {x, 70}, {440, 150});
        AddImage(rect, screen->bgBtn[1], engine::Color::White(), true);
        auto* pic = Element(world, &rect->transform(), "Icon", {0, 0.45f}, {20, 0}, {104, 104});
        AddImage(pic, icon)->raycastTarget = false;
        AddText(Element(world, &rect->transform(), "Label", {0, 0.3f}, {134, 0}, {286, 60}), std::move(label), 44,
                engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft);
        auto* ad = Element(world, &rect->transform(), "Video", {0, 0.72f}, {134, 0}, {286, 46});
        AddImage(Element(world, &ad->transform(), "Icon", {0, 0.5f}, {0, 0}, {46, 46}), Sprite("icon:video:96"))
            ->raycastTarget = false;
        AddText(Element(world, &ad->transform(), "Label", {0, 0.5f}, {56, 0}, {230, 46}), "FREE", 34, lobby_art::kCream,
                true, engine::ui::TextAnchor::MiddleLeft);
        return rect->gameObject()->AddComponent<engine::ui::Button>();
    };
    screen->btnInvincibility = startBooster("Invincibility", -240, lobby_art::InvincibleBoosterIcon(), "INVINCIBLE");
    screen->btnLonger = startBooster("Longer", 240, lobby_art::LongerBoosterIcon(), "LONGER");

    // Booster charges for the match's booster buttons: speed, magnet, zoom, score.
    auto* stock = Element(world, &panel->transform(), "Stock", {0.5f, 0}, {0, 1535}, {1000, 220});
    AddText(Element(world, &stock->transform(), "Caption", {0.5f, 0}, {0, 0}, {900, 56}), "STOCK UP", 44,
            lobby_art::kCream);
    // The position in this list is the booster index under which OnClickBtnBooster stores charges,
    // so reordering the icons would put them on the wrong stock.
    const std::array<const char*, 4> icons{"powerup:speed:128", "powerup:magnet:128", "powerup:zoom:128",
                                           "powerup:x2:128"};
    // (i * 2 - 3) * 110 centres the row: x is -330, -110, 110 and 330, so buttons of 140 stand 80
    // apart.
    for (int i = 0; i < 4; ++i) {
        engine::ui::Button* b = lobby_art::RoundIconButton(world, &stock->transform(), "Booster" + std::to_string(i),
                                                           {0.5f, 0}, {static_cast<float>((i * 2 - 3) * 110), 70}, 140,
                                                           "purple", icons[static_cast<std::size_t>(i)], "");
        auto* badge = Element(world, &b->transform(), "Count", {1, 0}, {14, -10}, {64, 64});
        AddImage(badge, Sprite("roundbutton:red:128"))->raycastTarget = false;
        // The text starts at "0"; OnCreate replaces it with the stored count.
        engine::ui::Text* count = AddText(Fill(world, &badge->transform(), "Value"), "0", 34, engine::Color::White());
        auto* plus = Element(world, &b->transform(), "Video", {1, 1}, {10, 6}, {56, 56});
        AddImage(plus, Sprite("icon:video:96"))->raycastTarget = false;
        // Both lists grow together, so one index reaches a button and its own count label.
        screen->btnBooster.push_back(b);
        screen->btnBoosterCount.push_back(count);
    }

    screen->btnBack = lobby_art::RoundIconButton(world, &root->transform(), "Back", {0, 0}, {40, 100}, 130, "red",
                                                 "icon:back:128", "");

    // The finished screen starts inactive and appears only once it is shown.
    root->gameObject()->SetActive(false);
    controller.UISelectMode = screen;
}

}  // namespace game
