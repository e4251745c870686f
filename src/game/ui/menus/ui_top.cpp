/*
 * Keeps the gold figure and the key bar in step with the player data, and opens the settings.
 * BuildUiTop creates the objects and fills the handles on UiTop; Start then subscribes to
 * actionUITop and paints the first values without animation. After that each notice goes through
 * UpdateUIHaveAnim, which either slides the key bar or counts the gold to the total in the
 * profile. The count rests on tmpCoin, the figure on show, from which the next count begins.
 */
#include "game/ui/menus/ui_top.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/ui/text_format.h"
#include "engine/ui/ui_tweens.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "game/hud/ui_art.h"
#include "game/ui/menus/menus_art.h"
#include "game/ui/menus/setting_controller.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_widgets.h"

namespace game {

namespace {

constexpr engine::Color kGold = engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D);
constexpr int kKeySlots = 3;

// The icon of a collected or missing key: the data's key icons when the art code gave them,
// otherwise the key picture, bright or as a dark silhouette.
void SetKeyIcon(engine::ui::Image& image, bool isActive) {
    if (GameManager* gm = GameManager::Instance()) {
        if (std::optional<engine::TextureId> icon = gm->PlayerDataManager().DataTexture.GetIconKey(isActive)) {
            image.sprite = engine::Sprite::FromTexture(*icon, 100);
            image.color = engine::Color::White();
            return;
        }
    }
    image.sprite = isActive ? ui_art::Sprite("key:96") : menus_art::MissingKeySprite();
    image.color = engine::Color::White();
}

}  // namespace

// BuildUiTop sets the handles after adding this component, so Start has to run later than that.
// The direct updates fill the bar without waiting for a first notice.
void UiTop::Start() {
    if (engine::ui::Button* button = btnSetting.Get()) button->onClick.Subscribe([this] { OnClickBtnSetting(); }, this);
    if (GameManager* gm = GameManager::Instance()) {
        gm->PlayerDataManager().actionUITop.Subscribe([this](TypeItem type) { UpdateUIHaveAnim(type); }, this);
        subscribed_ = true;
    } else {
        engine::Log::Warning("The top bar found no GameManager: gold and keys will not refresh");
    }
    UpdateUiGold(TypeItem::Coin);
    UpdateLayoutKey(false);
    if (SettingController* settings = UISettings.Get()) settings->Init();
}

// The callback holds a raw this, so it has to be unsubscribed before the component goes. With no
// manager at Start there is nothing to undo.
void UiTop::OnDestroy() {
    if (!subscribed_) return;
    if (GameManager* gm = GameManager::Instance()) gm->PlayerDataManager().actionUITop.Unsubscribe(this);
    subscribed_ = false;
}

void UiTop::UpdateUiGold(TypeItem type) {
    if (type != TypeItem::Coin) return;
    GameManager* gm = GameManager::Instance();
    engine::ui::Text* text = txtGold.Get();
    if (!gm || !text) return;
    tmpCoin = gm->Profile().GetGold();
    text->text = engine::ui::FormatNumber(tmpCoin);
}

void UiTop::UpdateLayoutKey(bool isAni) {
    GameManager* gm = GameManager::Instance();
    const int keys = gm ? std::clamp(gm->Profile().GetKey(), 0, kKeySlots) : 0;
    // All slots are first drawn as missing, then the leading ones are lit: 2 keys light slots 0
    // and 1, 5 are clamped to 3, and a negative count lights none.
    for (const auto& slot : listImgKeys)
        if (engine::ui::Image* image = slot.Get()) SetKeyIcon(*image, false);
    for (int i = 0; i < keys && i < static_cast<int>(listImgKeys.size()); ++i)
        if (engine::ui::Image* image = listImgKeys[static_cast<std::size_t>(i)].Get()) SetKeyIcon(*image, true);
    if (!isAni) return;
    engine::ui::RectTransform* bar = objKey.Get();
    if (!bar) return;
    // A second key while the bar is out starts the slide over from where the bar is.
    engine::Tweens::Kill(bar->gameObject());
    // One second in, one second of waiting, one second out. The way out is created only when the
    // way in completes, and both keep the bar's x position.
    engine::ui::Tweens::MoveAnchored(*bar, {bar->anchoredPosition.x, kKeyBarShownY}, 1.0f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([bar] {
            engine::ui::Tweens::MoveAnchored(*bar, {bar->anchoredPosition.x, kKeyBarHiddenY}, 1.0f)
                .SetEase(engine::Ease::InBack)
                .SetDelay(1.0f);
        });
}

void UiTop::UpdateUIHaveAnim(TypeItem type) {
    if (type == TypeItem::Key) {
        UpdateLayoutKey(true);
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Reached for every kind except Key. For a kind that left the gold alone, the count ends at
    // the unchanged total, but the coin still pops.
    SetTextCoin(gm->Profile().GetGold());
    if (engine::ui::RectTransform* coin = transCoin.Get()) PlayAnimationScale(*coin);
}

void UiTop::SetTextCoin(int coin) {
    if (!tweenCoin.IsActive()) {
        // Built with empty bounds and kept after it finishes (no auto-kill), so later calls only
        // change the bounds and restart it. Its target is the bar's own object, apart from the key
        // bar and the coin icon, whose tweens are killed separately.
        tweenCoin = engine::Tweens::Value(0, 0, kCountSeconds,
                                          [this](float v) {
                                              // The count runs in floats, which skip some whole
                                              // numbers above 16,777,216; completion therefore
                                              // goes through UpdateUiGold, which writes the exact
                                              // stored total.
                                              tmpCoin = static_cast<int>(std::lround(v));
                                              if (engine::ui::Text* text = txtGold.Get())
                                                  text->text = engine::ui::FormatNumber(tmpCoin);
                                          })
                        .SetEase(engine::Ease::Linear)
                        .SetAutoKill(false)
                        .SetTarget(gameObject())
                        .OnComplete([this] { UpdateUiGold(TypeItem::Coin); });
    }
    // With 100 on show and a new total of 150 it runs from 100 to 150; if 200 arrives while 125 is
    // on show, it restarts from 125 without a jump.
    tweenCoin.ChangeValues(static_cast<float>(tmpCoin), static_cast<float>(coin)).Restart();
}

void UiTop::PlayAnimationScale(engine::ui::RectTransform& target) {
    engine::Transform* t = &target.transform();
    // A pop interrupted by another goes on from the scale it had reached; the way back ends at an
    // absolute 1, so repeated pops do not add up.
    engine::Tweens::Kill(target.gameObject());
    engine::Tweens::Scale(*t, {1.25f, 1.25f, 1}, 0.1f).OnComplete([t] { engine::Tweens::Scale(*t, {1, 1, 1}, 0.05f); });
}

void UiTop::OnClickBtnSetting() {
    if (SettingController* settings = UISettings.Get()) settings->gameObject()->SetActive(true);
}

// Acts on the bar's own object. A gold label borrowed from the lobby's counter lies outside it and
// is not switched here.
void UiTop::Show(bool isShown) { gameObject()->SetActive(isShown); }

bool UiTop::IsShown() const { return gameObject()->activeSelf(); }

// --- the bar -------------------------------------------------------------------------------

void BuildUiTop(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    engine::Transform* canvas = screens ? screens->transform().parent() : nullptr;
    if (!canvas) {
        engine::Log::Error("The top bar needs the screen canvas; it is not built");
        return;
    }
    auto* root = Fill(world, canvas, "UiTop");
    // Just above the screens: the lobby and the screens over it never cover the bar, while the
    // coin counter, the tutorial hand and the loading cover still draw over it.
    root->transform().SetSiblingIndex(screens->transform().GetSiblingIndex() + 1);
    auto* top = root->gameObject()->AddComponent<UiTop>();

    auto* gear = Element(world, &root->transform(), "Setting", {0, 0}, {36, 48}, {124, 124});
    AddImage(gear, Sprite("iconbutton:purple:settings:128"));
    top->btnSetting = gear->gameObject()->AddComponent<engine::ui::Button>();

    // The gold: the lobby's coin counter, which the bar counts from now on.
    engine::GameObject* front = controller.textCoinFront.Get();
    engine::Transform* amount = front ? front->transform().Find("Amount") : nullptr;
    engine::Transform* icon = front ? front->transform().Find("Icon") : nullptr;
    if (amount && icon) {
        if (auto* counter = front->GetComponent<CoinCounter>()) counter->SetEnabled(false);
        top->txtGold = amount->gameObject()->GetComponent<engine::ui::Text>();
        top->transCoin = icon->gameObject()->GetComponent<engine::ui::RectTransform>();
    } else {
        // No counter on this canvas: the bar draws its own.
        auto* pill = Element(world, &root->transform(), "Gold", {1, 0}, {-36, 60}, {330, 100});
        AddImage(pill, PanelSprite("dark", 330, 100), engine::Color::White(), true)->raycastTarget = false;
        auto* coin = Element(world, &pill->transform(), "Icon", {0, 0.5f}, {10, 0}, {92, 92});
        AddImage(coin, Sprite("coin:96"))->raycastTarget = false;
        top->transCoin = coin;
        top->txtGold = AddText(Element(world, &pill->transform(), "Amount", {1, 0.5f}, {-26, 0}, {210, 80}), "0", 50,
                               kGold, true, engine::ui::TextAnchor::MiddleRight);
    }

    // At -135 a bar 116 high lies wholly above the top edge of the screen, so it can stay active
    // and still be out of sight.
    auto* keyBar = Element(world, &root->transform(), "Keys", {1, 0}, {-36, UiTop::kKeyBarHiddenY}, {380, 116});
    AddImage(keyBar, PanelSprite("dark", 380, 116), engine::Color::White(), true)->raycastTarget = false;
    for (int i = 0; i < kKeySlots; ++i) {
        // i - 1 puts the slots at -112, 0 and 112 around the bar's middle, 20 apart at 92 wide;
        // another slot count would need a new offset to stay centred.
        auto* slot = Element(world, &keyBar->transform(), "Key" + std::to_string(i), {0.5f, 0.5f},
                             {static_cast<float>(i - 1) * 112.0f, 0}, {92, 92});
        engine::ui::Image* image = AddImage(slot, menus_art::MissingKeySprite());
        image->raycastTarget = false;
        top->listImgKeys.push_back(image);
    }
    top->objKey = keyBar;

    // Added last under the bar's root, so the panel draws over the gear and the keys, and hiding
    // the bar hides it too.
    top->UISettings = BuildSettingPanel(world, &root->transform());
    controller.UiTop = top;
}

}  // namespace game
