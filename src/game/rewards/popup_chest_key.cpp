/*
 * Runs a popup in which each opened chest costs one key and pays gold or the one grand prize of
 * the round. PopupChestKey keeps the round's state (the prize, the number of videos watched and
 * whether the prize is out), and the chests read that state through a handle to it.
 * BuildPopupChestKey has to run first; OpenPopupChestKey then shows the popup and calls Init,
 * which resets the round and every chest. A tap on a chest pays out, spends the key and calls
 * SetLayoutKey, which decides from the remaining keys and the video count whether the video or the
 * Done button appears. The key balance itself lives behind the rewards functions, not in the
 * popup.
 */
#include "game/rewards/popup_chest_key.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/data/player_data_manager.h"
#include "game/rewards/rewards_art.h"
#include "game/rewards/rewards_common.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/hud/ui_art.h"
#include "game/ui/ui_controller.h"

namespace game {

void UiController::OpenPopupChestKey(RewardEndGame reward) {
    // The type needs its namespace here because the controller's own member PopupChestKey hides
    // the class name.
    game::PopupChestKey* popup = PopupChestKey.Get();
    if (!popup) {
        engine::Log::Warning("The chest-key popup is not built");
        return;
    }
    popup->Show(true, true);
    popup->Init(reward);
    // The lobby state opens it as the lobby comes up, and the lobby then shows itself on top:
    // the popup comes to the front again once that frame is over.
    popup->StartCoroutine(popup->ComeToFront());
}

engine::Routine PopupChestKey::ComeToFront() {
    co_await engine::NextFrame{};
    // The popup may have been closed during the waited frame, and showing it without this check
    // would bring it back. Only Show runs again, not Init, so the round is not reset.
    if (IsShow()) Show(true, true);
}

// --- ItemChest ----------------------------------------------------------------------------------

void ItemChest::Bind() {
    // Both the popup's OnCreate and ItemChest::Init call this, so the flag keeps one tap from
    // running the handler twice. The flag is set even when the button is empty, so btnChest must
    // be assigned before the first call.
    if (bound_) return;
    bound_ = true;
    if (engine::ui::Button* b = btnChest.Get()) b->onClick.Subscribe([this] { OnClickBtnChest(); }, this);
}

// The closed chest's button doubles as the state: once it is switched off, the chest counts as
// opened. It reads the button's own flag rather than the parents', so hiding the whole popup does
// not make chests look opened. A chest without a button reads as not opened.
bool ItemChest::IsOpened() const {
    const engine::ui::Button* b = btnChest.Get();
    return b && !b->gameObject()->activeSelf();
}

void ItemChest::Init(game::PopupChestKey& popup, const RewardEndGame& prize) {
    Bind();
    popupChestKey = &popup;
    _reward = prize;
    if (engine::ui::Button* b = btnChest.Get()) {
        b->gameObject()->SetActive(true);
        b->transform().SetLocalScale({1, 1, 1});
    }
    if (engine::GameObject* o = objOpened.Get()) o->SetActive(false);
    if (engine::GameObject* o = objRewardCoin.Get()) o->SetActive(false);
    if (engine::ui::Text* t = txtAmountCoin.Get()) t->gameObject()->SetActive(false);
    if (engine::ui::Image* i = imgIconReward.Get()) i->gameObject()->SetActive(false);
    // This clears the flag for the whole popup, so calling Init on a single chest in the middle of
    // a round would make the grand prize available a second time.
    popup.IsOpenPrize = false;
}

void ItemChest::OnClickBtnChest() {
    game::PopupChestKey* popup = popupChestKey.Get();
    if (!popup || IsOpened()) return;
    // Without a key the chest stays closed and nothing is spent or paid.
    if (rewards::Keys() <= 0) {
        rewards::ShowMessage("Not Enough Key");
        return;
    }
    rewards::PlayReward();
    // Must come before SetLayoutKey, because the flight starts at the last mark still lit. With
    // three keys that is the third mark; after the redraw it would be the second.
    popup->FlyKeyTo(transform());
    // From here on IsOpened returns true, so a further tap on this chest is ignored.
    if (engine::ui::Button* b = btnChest.Get()) b->gameObject()->SetActive(false);
    if (engine::GameObject* o = objOpened.Get()) {
        o->SetActive(true);
        o->transform().SetLocalScale({0.7f, 0.7f, 1});
        engine::Tweens::Scale(o->transform(), {1, 1, 1}, 0.3f).SetEase(engine::Ease::OutBack).SetTarget(o);
    }
    engine::ui::Text* amount = txtAmountCoin.Get();
    engine::ui::Image* prize = imgIconReward.Get();
    // Chests pay random gold until a video has been watched, and again once the prize is out.
    // Starting with three keys, chests one to three give gold, the first chest after the video
    // gives the prize, and those after it give gold. The choice depends on the order of opening,
    // not on which chest is tapped.
    if (popup->NumberWatchVideo < 1 || popup->IsOpenPrize) {
        const int g = Helper::GetRandomGoldReward();
        if (engine::GameObject* coin = objRewardCoin.Get()) coin->SetActive(true);
        if (amount) {
            amount->text = "+" + std::to_string(g);
            amount->gameObject()->SetActive(true);
        }
        if (prize) prize->gameObject()->SetActive(false);
        rewards::AddGold(g, game::PopupChestKey::kSource);
    } else {
        if (engine::GameObject* coin = objRewardCoin.Get()) coin->SetActive(false);
        // Set at once, so the next chest takes the gold branch.
        popup->IsOpenPrize = true;
        // Ownership is tested when the chest opens, before MarkOwned below changes the answer. An
        // item already owned pays its replacement gold and shows the coin icon in the item's
        // place.
        if (rewards::IsOwned(_reward.Type, _reward.Id)) {
            if (prize) prize->sprite = rewards_art::CoinIcon();
            if (amount) {
                amount->text = "+" + std::to_string(_reward.NumberCoinReplace);
                amount->gameObject()->SetActive(true);
            }
            rewards::AddGold(_reward.NumberCoinReplace, game::PopupChestKey::kSource);
        } else {
            if (amount) amount->gameObject()->SetActive(false);
            if (prize) prize->sprite = rewards_art::ItemIcon(_reward.Type, _reward.Id);
            rewards::MarkOwned(_reward.Type, _reward.Id);
        }
        if (prize) {
            prize->gameObject()->SetActive(true);
            // Runs after the sprite is chosen, since the fit is for that picture; 150 is the side
            // of the Item rect made in BuildPopupChestKey.
            rewards::FitIcon(*prize, 150);
        }
        if (PlayerDataManager* data = rewards::Data())
            data->SetCurrentIndexRewardEndGame(std::max(0, data->GetCurrentIndexRewardEndGame()) + 1);
    }
    // The key has to be spent before SetLayoutKey, which reads the balance afresh.
    rewards::AddKey(-1, game::PopupChestKey::kSource);
    popup->SetLayoutKey();
}

// --- PopupChestKey ------------------------------------------------------------------------------

void PopupChestKey::OnCreate() {
    if (engine::ui::Button* b = btnClose.Get()) b->onClick.Subscribe([this] { OnClickBtnClose(); }, this);
    if (engine::ui::Button* b = btnVideo.Get()) b->onClick.Subscribe([this] { OnClickBtnVideo(); }, this);
    if (engine::ui::Button* b = btnDone.Get()) b->onClick.Subscribe([this] { OnClickBtnDone(); }, this);
    for (auto& chest : listChest)
        if (ItemChest* c = chest.Get()) c->Bind();
}

void PopupChestKey::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // Tested after the base call, so it sees the new state: only hiding goes on to wake the main
    // lobby.
    if (IsShow()) return;
    UiController* ui = rewards::Ui();
    if (UiMainLobby* lobby = ui ? ui->UiMainLobby.Get() : nullptr) lobby->ActiveMainLobby();
}

// Starts a new round: no videos watched, prize not out, both bottom buttons hidden, every chest
// closed. It grants no keys and only displays the balance it finds.
void PopupChestKey::Init(RewardEndGame prize) {
    rewards::PlayReward();
    IsOpenPrize = false;
    if (engine::ui::Button* b = btnDone.Get()) b->gameObject()->SetActive(false);
    reward = prize;
    NumberWatchVideo = 0;
    if (engine::ui::Button* b = btnVideo.Get()) b->gameObject()->SetActive(false);
    for (auto& mark : listObjKeys)
        if (engine::GameObject* m = mark.Get()) m->SetActive(true);
    if (engine::ui::Image* icon = imgIconReward.Get()) {
        // An owned item is announced as a coin, matching the gold that its chest will pay.
        icon->sprite = rewards::IsOwned(prize.Type, prize.Id) ? rewards_art::CoinIcon()
                                                              : rewards_art::ItemIcon(prize.Type, prize.Id);
        rewards::FitIcon(*icon, 200);
    }
    for (auto& chest : listChest)
        if (ItemChest* c = chest.Get()) c->Init(*this, prize);
    if (engine::ui::Text* count = txtKeys.Get()) count->text = "x" + std::to_string(std::max(0, rewards::Keys()));
}

// Redraws marks, buttons and count from the current balance, so call it after the balance has
// changed. With two keys, marks 0 and 1 are lit and the next key flies from mark 1.
void PopupChestKey::SetLayoutKey() {
    for (auto& mark : listObjKeys)
        if (engine::GameObject* m = mark.Get()) m->SetActive(false);
    const int k = rewards::Keys();
    // This test also keeps a negative balance away from the unsigned cast below, where it would
    // become a huge number and light every mark.
    if (k > 0) {
        // More keys than marks: every mark shows, the count says the rest.
        const std::size_t shown = std::min(static_cast<std::size_t>(k), listObjKeys.size());
        for (std::size_t i = 0; i < shown; ++i)
            if (engine::GameObject* m = listObjKeys[i].Get()) m->SetActive(true);
    } else if (engine::ui::Button* b = btnVideo.Get()) {
        // Another video is offered only when the keys have run out.
        b->gameObject()->SetActive(true);
    }
    // Must follow the block above, because it overrides it. At zero keys after one video the video
    // button stays; after two it is switched on above, then hidden here in favour of Done.
    if (NumberWatchVideo > 1) {
        if (engine::ui::Button* b = btnDone.Get()) b->gameObject()->SetActive(true);
        if (engine::ui::Button* b = btnVideo.Get()) b->gameObject()->SetActive(false);
    }
    if (engine::ui::Text* count = txtKeys.Get()) count->text = "x" + std::to_string(std::max(0, k));
}

void PopupChestKey::OnClickBtnVideo() {
    // The ad finishes later, so the callback holds a handle and does nothing if the popup is gone
    // by then.
    engine::Handle<PopupChestKey> self(this);
    rewards::ShowRewardedAd(
        [self](int) {
            if (PopupChestKey* popup = self.Get()) popup->OnRewardedVideo(1);
        },
        kSource, true);
    rewards::PlayButton();
}

void PopupChestKey::OnRewardedVideo(int result) {
    if (result <= 0 && !isShow) return;
    rewards::AddKey(kKeysPerVideo, kSource);
    for (auto& mark : listObjKeys)
        if (engine::GameObject* m = mark.Get()) m->SetActive(true);
    // The first increment makes the next chest the grand prize; the second makes SetLayoutKey
    // bring up Done at the next opened chest. Only Init sets the count back to zero.
    NumberWatchVideo += 1;
    if (engine::ui::Button* b = btnVideo.Get()) b->gameObject()->SetActive(false);
    if (engine::ui::Text* count = txtKeys.Get()) count->text = "x" + std::to_string(std::max(0, rewards::Keys()));
}

void PopupChestKey::OnClickBtnClose() {
    const int keys = rewards::Keys();
    // Closing forfeits the unspent keys: with two left it adds -2, which brings the balance to
    // zero.
    if (keys != 0) rewards::AddKey(-keys, kSource);
    OnBackPressed();
    rewards::PlayButton();
}

// Unlike the close button, this leaves the key balance as it is.
void PopupChestKey::OnClickBtnDone() {
    OnBackPressed();
    rewards::PlayButton();
}

// Purely visual: one shared key object travels to the chest, and the balance is not touched here.
// If no mark is lit, it starts from wherever that object last was.
void PopupChestKey::FlyKeyTo(engine::Transform& chest) {
    engine::ui::RectTransform* key = flyKey.Get();
    if (!key) return;
    // From the last key mark still shown.
    engine::Vec3 from = key->transform().position();
    for (auto it = listObjKeys.rbegin(); it != listObjKeys.rend(); ++it)
        if (engine::GameObject* m = it->Get(); m && m->activeSelf()) {
            from = m->transform().position();
            break;
        }
    key->gameObject()->SetActive(true);
    key->transform().SetPosition(from);
    key->transform().SetLocalScale({1, 1, 1});
    engine::GameObject* object = key->gameObject();
    // Stops a flight still running from the previous chest, so that two moves do not pull on the
    // same key. It finds the tween through the object given to SetTarget below.
    engine::Tweens::Kill(object);
    engine::Tweens::Move(key->transform(), chest.position(), 0.35f)
        .SetEase(engine::Ease::InQuad)
        .SetTarget(object)
        .OnComplete([handle = engine::Handle<engine::GameObject>(object)] {
            // The handle covers the case that the key object is destroyed before the flight ends.
            if (engine::GameObject* o = handle.Get()) o->SetActive(false);
        });
}

// --- layout -------------------------------------------------------------------------------------

void BuildPopupChestKey(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("The screen canvas has no Screens object; the chest-key popup is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "PopupChestKey");
    // Stays hidden until OpenPopupChestKey shows it.
    root->gameObject()->SetActive(false);
    AddImage(root, {}, engine::Color::FromRGBA8(0x14, 0x16, 0x38, 250));
    auto* popup = root->gameObject()->AddComponent<PopupChestKey>();

    AddText(Element(world, &root->transform(), "Title", {0.5f, 0}, {0, 175}, {860, 120}), "TREASURE CHESTS", 74,
            lobby_art::kGold);
    popup->btnClose = lobby_art::RoundIconButton(world, &root->transform(), "Close", {1, 0}, {-40, 170}, 120, "red",
                                                 "icon:close:128", "");

    // The grand prize.
    auto* prize = Element(world, &root->transform(), "Prize", {0.5f, 0}, {0, 320}, {880, 300});
    AddImage(prize, PanelSprite("teal", 480, 300), engine::Color::White(), true)->raycastTarget = false;
    AddImage(Element(world, &prize->transform(), "Rays", {0, 0.5f}, {10, 0}, {300, 300}), rewards_art::Rays())
        ->raycastTarget = false;
    auto* iconRect = Element(world, &prize->transform(), "Icon", {0, 0.5f}, {60, 0}, {200, 200});
    engine::ui::Image* prizeIcon = AddImage(iconRect, rewards_art::CoinIcon());
    prizeIcon->raycastTarget = false;
    prizeIcon->preserveAspect = true;
    popup->imgIconReward = prizeIcon;
    AddText(Element(world, &prize->transform(), "Label", {0, 0}, {320, 50}, {540, 90}), "GRAND PRIZE", 64,
            engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft);
    AddText(Element(world, &prize->transform(), "Hint", {0, 0}, {320, 150}, {540, 100}),
            "Watch a video: the next chest holds it!", 36, lobby_art::kCream, false, engine::ui::TextAnchor::UpperLeft);

    // The keys.
    auto* keys = Element(world, &root->transform(), "Keys", {0.5f, 0}, {0, 660}, {560, 130});
    AddImage(keys, PanelSprite("dark", 480, 130), engine::Color::White(), true)->raycastTarget = false;
    for (int i = 0; i < 3; ++i) {
        // The marks sit at x 30, 150 and 270 and are stored from left to right, so they go out
        // from the right as keys are spent.
        auto* mark = Element(world, &keys->transform(), "Key" + std::to_string(i), {0, 0.5f},
                             {30.0f + static_cast<float>(i) * 120.0f, 0}, {110, 110});
        AddImage(mark, lobby_art::KeyIcon(true))->raycastTarget = false;
        popup->listObjKeys.push_back(mark->gameObject());
    }
    popup->txtKeys = AddText(Element(world, &keys->transform(), "Count", {1, 0.5f}, {-24, 0}, {150, 100}), "x3", 60,
                             lobby_art::kGold, true, engine::ui::TextAnchor::MiddleRight);

    // Nine chests.
    auto* grid = Element(world, &root->transform(), "Chests", {0.5f, 0}, {0, 830}, {900, 780});
    for (int i = 0; i < 9; ++i) {
        // The column is the remainder and the row the quotient: chest 5 lands at x 600, y 260, the
        // third column of the second row. Three steps of 300 by 260 fill the 900 by 780 grid
        // exactly.
        const float x = static_cast<float>(i % 3) * 300.0f, y = static_cast<float>(i / 3) * 260.0f;
        auto* slot = Element(world, &grid->transform(), "Chest" + std::to_string(i), {0, 0}, {x, y}, {300, 260});
        auto* opened = Element(world, &slot->transform(), "Opened", {0.5f, 0.5f}, {0, 0}, {240, 240});
        // The centred pivot makes the opening scale grow from the middle of the chest rather than
        // from an edge.
        opened->pivot = {0.5f, 0.5f};
        AddImage(opened, Sprite("chest:open:192"))->raycastTarget = false;
        // Coin, item and amount are children of Opened, so they stay invisible while it is off,
        // whatever their own flags say.
        auto* coinRect = Element(world, &opened->transform(), "Coin", {0.5f, 0.5f}, {0, -40}, {110, 110});
        coinRect->pivot = {0.5f, 0.5f};
        AddImage(coinRect, Sprite("coin:96"))->raycastTarget = false;
        auto* itemRect = Element(world, &opened->transform(), "Item", {0.5f, 0.5f}, {0, -40}, {150, 150});
        itemRect->pivot = {0.5f, 0.5f};
        engine::ui::Image* item = AddImage(itemRect, rewards_art::CoinIcon());
        item->raycastTarget = false;
        item->preserveAspect = true;
        auto* amountRect = Element(world, &opened->transform(), "Amount", {0.5f, 1}, {0, 10}, {260, 70});
        engine::ui::Text* amount = AddText(amountRect, "+100", 52, lobby_art::kGold);
        auto* closed = Element(world, &slot->transform(), "Closed", {0.5f, 0.5f}, {0, 0}, {230, 230});
        closed->pivot = {0.5f, 0.5f};
        AddImage(closed, Sprite("chest:closed:192"));
        auto* chest = slot->gameObject()->AddComponent<ItemChest>();
        // The button sits on the closed picture's own object, so switching that object off hides
        // the closed chest, stops its taps and marks it opened in one step.
        chest->btnChest = closed->gameObject()->AddComponent<engine::ui::Button>();
        chest->objOpened = opened->gameObject();
        chest->objRewardCoin = coinRect->gameObject();
        chest->imgIconReward = item;
        chest->txtAmountCoin = amount;
        popup->listChest.push_back(chest);
    }

    auto* videoRect = Element(world, &root->transform(), "Video", {0.5f, 1}, {0, -110}, {560, 160});
    AddImage(videoRect, ButtonSprite("orange", 560, 160), engine::Color::White(), true);
    AddImage(Element(world, &videoRect->transform(), "Icon", {0, 0.5f}, {40, -6}, {100, 100}), Sprite("icon:video:128"))
        ->raycastTarget = false;
    // The number is fixed text, so it has to be changed together with kKeysPerVideo.
    AddText(Element(world, &videoRect->transform(), "Label", {0, 0.5f}, {160, -6}, {240, 110}), "+3", 70,
            engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft);
    AddImage(Element(world, &videoRect->transform(), "Key", {1, 0.5f}, {-60, -6}, {110, 110}), lobby_art::KeyIcon(true))
        ->raycastTarget = false;
    popup->btnVideo = videoRect->gameObject()->AddComponent<engine::ui::Button>();
    // Done uses the same anchor and offset as the video button, so the two must not be shown
    // together; SetLayoutKey hides the video button when it shows Done.
    popup->btnDone = lobby_art::LabelButton(world, &root->transform(), "Done", {0.5f, 1}, {0, -110}, {480, 160},
                                            "green", "DONE", 72);

    auto* fly = Element(world, &root->transform(), "FlyKey", {0.5f, 0.5f}, {0, 0}, {110, 110});
    fly->pivot = {0.5f, 0.5f};
    AddImage(fly, lobby_art::KeyIcon(true))->raycastTarget = false;
    fly->gameObject()->SetActive(false);
    popup->flyKey = fly;
    // OpenPopupChestKey finds the popup through this handle. After the early return above it is
    // not set here, and opening then only logs a warning.
    controller.PopupChestKey = popup;
}

}  // namespace game
