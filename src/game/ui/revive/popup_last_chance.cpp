/*
 * Runs the timed offer to revive after a defeat. Each time it is enabled it resets itself and
 * starts a countdown, which ends as a skip unless a button is pressed first. The video and gold
 * paths both stop the countdown and meet in StartWaitRevive(), which sets waitingRevive_, waits
 * briefly, then revives and closes. That flag is the guard shared by all the buttons: once it is
 * set, no further press can pay, start a video or lose the match. BuildPopupLastChance() lays out
 * the screen and connects it to the controller.
 */
#include "game/ui/revive/popup_last_chance.h"

#include <cmath>

#include "content/art/canvas.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "game/ads/ad_manager.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/match_grants.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "game/hud/ui_art.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

constexpr engine::Color kInk = engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A);
constexpr engine::Color kGold = engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D);
constexpr engine::Color kCream = engine::Color::FromRGBA8(0xFF, 0xF6, 0xE5);

void ShowMessage(const char* text) {
    if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance()) dialog->Show(text);
}

// With no game manager, the balance comes from a temporary PlayerDataManager.
int PlayerGold() {
    if (GameManager* gm = GameManager::Instance()) return gm->PlayerDataManager().GetGold();
    return PlayerDataManager().GetGold();
}

// A ring of `size` pixels with a band `width` wide: the countdown's track and its fill.
// Drawn when the offer is first shown.
engine::Sprite RingSprite(int size, float width, const content::art::Color& color, const std::string& key) {
    // A known key returns the existing texture whatever size, width or colour is asked for, so
    // each different look needs its own key. That is why the track and the fill do not share one.
    if (engine::TextureId known = engine::Textures::Find(key)) return engine::Sprite::FromTexture(known);
    return engine::Sprite::Deferred(key, size, size, [size, width, color] {
        engine::Image image(size, size);
        content::art::Canvas canvas(image);
        const float half = static_cast<float>(size) / 2;
        // The radius leaves a 2 pixel margin around the band. For size 460 and width 44 it is 230
        // - 22 - 2 = 206, so the band runs from 184 to 228 out of 230.
        canvas.StrokeCircle({half, half}, half - width / 2 - 2, width, color);
        return image;
    });
}

// The countdown's face: a deep navy disc, lighter at the top, that the ring runs round. The
// arena never shows through the middle of the clock.
engine::Sprite FaceSprite(int size, const std::string& key) {
    if (engine::TextureId known = engine::Textures::Find(key)) return engine::Sprite::FromTexture(known);
    return engine::Sprite::Deferred(key, size, size, [size] {
        engine::Image image(size, size);
        content::art::Canvas canvas(image);
        const float half = static_cast<float>(size) / 2;
        // At size 460 the disc's radius is 226, so it reaches under the band, which starts at 184,
        // and leaves no gap between face and ring.
        canvas.FillCircle({half, half}, half - 4,
                          content::art::Paint::Linear({0, 0}, {0, static_cast<float>(size)},
                                                      content::art::Rgb(0x2B3270), content::art::Rgb(0x12143A)));
        return image;
    });
}

}  // namespace

// Counts whole seconds left, rounded up. With a duration of 6, t = 0.4 shows 6, t = 1.2 shows 5
// and t = 5.9 shows 1, so 0 does not appear while the countdown runs.
std::string PopupLastChance::CountdownText(float duration, float t) {
    return std::to_string(static_cast<int>(duration) - static_cast<int>(std::floor(t)));
}

void PopupLastChance::OnCreate() {
    // Subscribed here and not in OnEnable(), which runs again for each new offer and would add
    // another handler every time.
    if (engine::ui::Button* b = btnRevive.Get()) b->onClick.Subscribe([this] { OnClickBtnRevive(); }, this);
    if (engine::ui::Button* b = btnSkip.Get()) b->onClick.Subscribe([this] { OnClickBtnSkip(); }, this);
    if (engine::ui::Button* b = btnReviveCoin.Get()) b->onClick.Subscribe([this] { OnClickbtnReviveCoin(); }, this);
}

void PopupLastChance::OnEnable() {
    time = 0;
    // Left set by the previous revive; without this reset every button of a second offer would
    // ignore presses.
    waitingRevive_ = false;
    if (engine::ui::Image* ring = imageProgress.Get()) ring->fillAmount = 1;
    if (engine::ui::Text* label = txtCountDownSecond.Get()) label->text = CountdownText(kCountdownSeconds, 0);
    // Checked once per offer. The press itself compares the balance again, as it may have changed
    // since.
    if (engine::ui::Button* coin = btnReviveCoin.Get()) coin->interactable = PlayerGold() >= kReviveGold;
    StartCoroutine(LastChanceCountdown(kCountdownSeconds));
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundOneMoreChance();
}

// Keeps two clocks: t drives the number and the end of the loop, while the time field drives the
// ring. The field is advanced before drawing and t after the wait, so the ring runs about one
// frame ahead of the number.
engine::Routine PopupLastChance::LastChanceCountdown(float duration) {
    float t = 0;
    while (t < duration) {
        time += engine::Time::DeltaTime();
        // The ring's clock can pass the duration on the last frame: 6.1 of 6 seconds would give a
        // negative fill, which is held at 0.
        if (engine::ui::Image* ring = imageProgress.Get()) ring->fillAmount = std::max(0.0f, 1 - time / duration);
        if (engine::ui::Text* label = txtCountDownSecond.Get()) label->text = CountdownText(duration, t);
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
    }
    // Running out of time counts as refusing. The call stops all coroutines of this popup, this
    // one included, so it has to stay the last step.
    OnClickBtnSkip();
}

void PopupLastChance::OnClickBtnRevive() {
    if (waitingRevive_) return;  // a revive is already on its way
    // Stops the countdown before the video is requested, or it could run out and open the lose
    // screen during playback. It is not restarted if no video comes: the offer then stays open,
    // with its buttons still working, until the player chooses.
    HoldOffer();
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        engine::Log::Warning("No ad manager: the revive video cannot be shown");
        ShowMessage("No Video!");
    } else {
        // The reward arrives later, when the popup may no longer exist, so the callback holds a
        // handle and looks it up again instead of capturing this.
        engine::Handle<PopupLastChance> self(this);
        const RewardAdStatus status = ads->ShowAdsReward(
            [self](int) {
                MatchGrants::Note(MatchGrant::AdOutcome, 1);
                // The offer may have been skipped or paid for while the video played.
                PopupLastChance* popup = self.Get();
                // Goes on only if the popup still exists, is shown and is active. The ad's outcome
                // is noted before this test, so it is recorded either way.
                if (popup && popup->IsShow() && popup->gameObject()->activeInHierarchy()) popup->StartWaitRevive();
            },
            kPlacement, true);
        // These two results mean no reward will come, so the outcome is noted as 0 here; the
        // reward callback notes 1.
        if (status == RewardAdStatus::NoVideoNoInterstitialReward || status == RewardAdStatus::NoInternet)
            MatchGrants::Note(MatchGrant::AdOutcome, 0);
        if (status == RewardAdStatus::NoVideoNoInterstitialReward) ShowMessage("No Video!");
        if (status == RewardAdStatus::NoInternet) ShowMessage("No Internet!");
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

void PopupLastChance::OnClickbtnReviveCoin() {
    if (waitingRevive_) return;  // a second press must not pay twice
    // Repeats the test made in OnEnable(), since the button's state reflects the balance at
    // opening and this method can also be called directly.
    if (PlayerGold() < kReviveGold) {
        engine::Log::Warning("A revive for gold was asked for without 2000 gold; it is refused");
        return;
    }
    HoldOffer();
    // Spending is a negative AddGold. Nothing waits between the payment and the flag set in
    // StartWaitRevive(), so a second press cannot slip in between.
    if (GameManager* gm = GameManager::Instance()) gm->Profile().AddGold(-kReviveGold, kGoldLabel);
    StartWaitRevive();
}

// Called only after the guards of both revive buttons, so an ignored or refused press is not noted
// and leaves the countdown running.
void PopupLastChance::HoldOffer() {
    MatchGrants::Note(MatchGrant::ReviveTapped);
    StopAllCoroutines();
}

void PopupLastChance::StartWaitRevive() {
    // Needed even though the buttons check the flag: a video reward can arrive while a revive paid
    // with gold is already waiting, and would otherwise start a second one.
    if (waitingRevive_) return;
    MatchGrants::Note(MatchGrant::Revive);
    waitingRevive_ = true;
    StartCoroutine(IEWaitRevive());
}

engine::Routine PopupLastChance::IEWaitRevive() {
    // The flag stays set throughout this wait and is cleared only when the popup is next enabled.
    co_await engine::WaitForSeconds(kWaitRevive);
    if (GameManager* gm = GameManager::Instance()) gm->Revive();
    OnBackPressed();
}

void PopupLastChance::OnClickBtnSkip() {
    if (waitingRevive_) return;  // the revive is paid for: Skip no longer ends the match
    // Stops a countdown still running, which would otherwise reach its end and skip a second time.
    StopAllCoroutines();
    if (UiController* ui = controller.Get()) ui->OpenUiLose();
    Show(false, true);
}

void BuildPopupLastChance(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("The screen canvas has no Screens object; the revive offer is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "PopupLastChance");
    root->gameObject()->SetActive(false);  // wakes up on its first show, with its fields set
    // The arena stays faintly visible behind, but nothing of it competes with the offer.
    AddImage(root, {}, engine::Color{0.03f, 0.03f, 0.1f, 0.88f});

    AddText(Element(world, &root->transform(), "Title", {0.5f, 0}, {0, 250}, {1040, 130}), "ONE MORE CHANCE?", 86,
            kGold);

    // The pieces are added from back to front: glow, face, track, ring, head, number. The ring has
    // the track's size and width, so the track comes into view exactly where the fill has gone.
    auto* countdown = Element(world, &root->transform(), "Countdown", {0.5f, 0}, {0, 420}, {460, 460});
    AddImage(Element(world, &countdown->transform(), "Glow", {0.5f, 0.5f}, {0, 0}, {640, 640}), Sprite("glow:256"),
             engine::Color::FromRGBA8(0x4D, 0x96, 0xFF, 120))
        ->raycastTarget = false;
    AddImage(Fill(world, &countdown->transform(), "Face"), FaceSprite(460, "revive_ring_face:460"))->raycastTarget =
        false;
    AddImage(Fill(world, &countdown->transform(), "Track"),
             RingSprite(460, 44, content::art::Rgb(0x2A2F66), "revive_ring_track:460"))
        ->raycastTarget = false;
    engine::ui::Image* ring = AddImage(Fill(world, &countdown->transform(), "Ring"),
                                       RingSprite(460, 44, content::art::Rgb(0xFFC83D), "revive_ring:460"));
    // Starts full and empties as LastChanceCountdown() lowers fillAmount from 1 to 0, measured
    // from the top.
    ring->type = engine::ui::ImageType::Filled;
    ring->fillMethod = engine::ui::FillMethod::Radial360;
    ring->fillOrigin = engine::ui::FillOrigin::Top;
    ring->fillClockwise = true;
    ring->raycastTarget = false;
    auto* head = Element(world, &countdown->transform(), "Head", {0.5f, 0.5f}, {0, -70}, {190, 190});
    AddImage(head, Sprite("head:5:256"))->raycastTarget = false;
    head->transform().SetLocalZAngle(90);  // the head art faces +x; here it looks up
    // The "6" is only a starting text; OnEnable() writes the real number before each countdown.
    engine::ui::Text* seconds =
        AddText(Element(world, &countdown->transform(), "Seconds", {0.5f, 0.5f}, {0, 90}, {300, 170}), "6", 150,
                engine::Color::White());

    auto* panel = Element(world, &root->transform(), "Panel", {0.5f, 0}, {0, 960}, {880, 560});
    AddImage(panel, PanelSprite("cream", 480, 360), engine::Color::White(), true);
    AddText(Element(world, &panel->transform(), "Hint", {0.5f, 0}, {0, 40}, {800, 70}), "Continue where you left off!",
            46, kInk, false);

    auto* revive = Element(world, &panel->transform(), "Revive", {0.5f, 0}, {0, 140}, {700, 160});
    AddImage(revive, ButtonSprite("green", 420, 150), engine::Color::White(), true);
    AddImage(Element(world, &revive->transform(), "Icon", {0, 0.5f}, {70, -6}, {110, 110}), Sprite("icon:video:128"))
        ->raycastTarget = false;
    AddText(Element(world, &revive->transform(), "Label", {0, 0.5f}, {210, -6}, {460, 120}), "REVIVE", 76,
            engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft);
    auto* reviveButton = revive->gameObject()->AddComponent<engine::ui::Button>();

    auto* coin = Element(world, &panel->transform(), "ReviveCoin", {0.5f, 0}, {0, 340}, {700, 160});
    engine::ui::Image* coinFace = AddImage(coin, ButtonSprite("orange", 420, 150), engine::Color::White(), true);
    AddImage(Element(world, &coin->transform(), "Icon", {0, 0.5f}, {70, -6}, {110, 110}), Sprite("coin:128"))
        ->raycastTarget = false;
    // Fixed text: the amount charged is kReviveGold, so the two have to be changed together.
    AddText(Element(world, &coin->transform(), "Label", {0, 0.5f}, {210, -6}, {460, 120}), "2,000", 76,
            engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft);
    auto* coinButton = coin->gameObject()->AddComponent<engine::ui::Button>();
    // OnEnable() can make this button non-interactable, and the target graphic is the image that
    // shows its state.
    coinButton->targetGraphic = coinFace;

    auto* skip = Element(world, &root->transform(), "Skip", {0.5f, 0}, {0, 1600}, {460, 110});
    AddImage(skip, PanelSprite("dark", 460, 110), engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF, 200), true);
    AddText(Fill(world, &skip->transform(), "Label"), "No, thanks", 54, kCream, false);
    auto* skipButton = skip->gameObject()->AddComponent<engine::ui::Button>();

    auto* popup = root->gameObject()->AddComponent<PopupLastChance>();
    popup->btnRevive = reviveButton;
    popup->btnReviveCoin = coinButton;
    popup->btnSkip = skipButton;
    popup->backButton = popup->btnSkip;  // Escape / B: "No, thanks" (once it shows)
    popup->imageProgress = ring;
    popup->txtCountDownSecond = seconds;
    // OnClickBtnSkip() opens the lose screen through this handle; without it a skip would only
    // hide the offer.
    popup->controller = &controller;
    controller.PopupLastChance = popup;
}

}  // namespace game
