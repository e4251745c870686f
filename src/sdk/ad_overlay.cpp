/*
 * Shows simulated ads through one tree of UI objects that is built on first need and reused from
 * show to show. EnsureViews builds the tree hidden and keeps handles to it in the shared views;
 * preparing, showing and colouring call it first and do nothing without a world. A show sets the
 * owner, picture and title, then activates the full-screen branch, whose view component refreshes
 * the countdown texts. Presses travel the other way, to the SDK that owns the ad on screen, and
 * the overlay stays up until HideFullScreen is called.
 */
#include "sdk/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "sdk/app_open.h"
#include "sdk/runtime.h"

namespace sdk::overlay {

namespace {

namespace ui = engine::ui;

// A soft diagonal gradient with a few bright rings: the "creative" of the simulated ads.
engine::Sprite AdPicture(AdKind kind) {
    // One picture per kind, painted on first use and then kept, so PrepareFullScreen can pay for
    // the pixel loop before the ad appears. The enum's value is the index, so the kinds must run
    // from 0 to kAdKindCount - 1.
    static engine::Sprite cache[kAdKindCount];
    engine::Sprite& sprite = cache[static_cast<int>(kind)];
    if (sprite.valid()) return sprite;
    constexpr int kSize = 256;
    engine::Image image(kSize, kSize);
    const float hue = 0.13f * static_cast<float>(static_cast<int>(kind) + 1);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            // Distance from a point near the middle, measured in picture sides. The ring term
            // repeats every 2 pi / 40 = 0.157 of a side, about 40 pixels, and the glow falls from
            // 1 at that point to 0 at 1 / 2.2, about 0.45.
            const float d = std::hypot(u - 0.5f, v - 0.45f);
            const float ring = 0.5f + 0.5f * std::cos(d * 40.0f);
            const float glow = std::max(0.0f, 1.0f - d * 2.2f);
            std::uint8_t* p = image.Pixel(x, y);
            // The clamp keeps each sum within a byte before the cast. Near the bright point hue is
            // 0.13 for kind 0, so red is about 60 + 150 * 0.5 * 0.13 + 80 = 149.75, stored as 149.
            p[0] = static_cast<std::uint8_t>(std::clamp(60 + 150 * u * hue + 80 * glow * ring, 0.0f, 255.0f));
            p[1] = static_cast<std::uint8_t>(std::clamp(40 + 120 * v + 60 * glow, 0.0f, 255.0f));
            p[2] = static_cast<std::uint8_t>(std::clamp(120 + 100 * (1 - u) + 35 * ring, 0.0f, 255.0f));
            p[3] = 255;
        }
    }
    sprite = engine::Sprite::FromImage(std::move(image), "sdk_ad_" + std::string(ToString(kind)));
    return sprite;
}

engine::GameObject* Child(engine::World& world, engine::GameObject* parent, const char* name) {
    engine::GameObject* go = world.CreateGameObject(name, &parent->transform());
    ui::RectTransform::Ensure(go);
    return go;
}

ui::Text* Label(engine::World& world, engine::GameObject* parent, const char* name, float size) {
    engine::GameObject* go = Child(world, parent, name);
    auto* text = go->AddComponent<ui::Text>();
    text->fontSize = size;
    text->bold = true;
    text->alignment = ui::TextAnchor::MiddleCenter;
    text->color = engine::Color::White();
    // Labels lie on top of the strip and the close button, so they must not take the touch meant
    // for what is under them.
    text->raycastTarget = false;
    return text;
}

// Keeps the two changing texts in step with the time the owner still demands. EnsureViews fills in
// the label handles; ShowFullScreen sets owner and rewardedKind before it activates the object.
class FullScreenView : public engine::Component {
public:
    FullScreenOwner owner = FullScreenOwner::Mediation;
    bool rewardedKind = false;
    engine::Handle<ui::Text> countdown;
    engine::Handle<ui::Text> closeLabel;

    void Update() override {
        const float left = owner == FullScreenOwner::Mediation ? Mediation::Get().CloseCountdown()
                                                               : AppOpenAds::CloseCountdown();
        // Rounded up, so the text never counts 0 while time remains: 4.2 s left reads "Close in 5
        // s" and 0.3 s left reads "Close in 1 s".
        const int seconds = static_cast<int>(std::ceil(left));
        if (ui::Text* t = countdown.Get())
            t->text = left > 0 ? (rewardedKind ? "Reward in " : "Close in ") + std::to_string(seconds) + " s"
                               : (rewardedKind ? std::string("Reward earned!") : std::string());
        if (ui::Text* c = closeLabel.Get()) c->text = left > 0 ? (rewardedKind ? "Skip" : "...") : "Close";
    }
};

// What the functions below need to find the tree again. The world pointer is only compared with
// the current world and never followed, so it may outlive the world it names.
struct Views {
    engine::World* world = nullptr;
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::GameObject> fullScreen;
    engine::Handle<FullScreenView> fullView;
    engine::Handle<ui::Text> title;
    engine::Handle<ui::Image> picture;
    engine::Handle<engine::GameObject> banner;
    engine::Handle<ui::Image> bannerBack;
    engine::Handle<ui::Text> bannerText;
};

Views views;

// Passes the press to the SDK that owns the ad, even while the countdown runs. The overlay is not
// hidden here.
void OnClose() {
    if (!views.fullView) return;
    if (views.fullView->owner == FullScreenOwner::Mediation)
        Mediation::Get().CloseShownAd();
    else
        AppOpenAds::CloseShownAd();
}

// A press on the picture counts for mediation ads only; on an app-open ad it does nothing.
void OnClick() {
    if (views.fullView && views.fullView->owner == FullScreenOwner::Mediation) Mediation::Get().ClickShownAd();
}

// Builds the overlay in the current world once; null without a world.
bool EnsureViews() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return false;
    // The tree is reused only when it belongs to the current world and its root still exists.
    // Otherwise all handles are dropped before building, so none is left over from the former
    // tree.
    if (views.world == world && views.root) return true;
    views = {};
    views.world = world;
    engine::GameObject* root = world->CreateGameObject("SdkAdOverlay");
    world->DontDestroyOnLoad(root);
    ui::RectTransform::Ensure(root);
    root->AddComponent<ui::Canvas>()->sortingOrder = kOverlaySortingOrder;
    views.root = root;

    // The banner: a strip along the bottom edge, under any full-screen ad (drawn first).
    engine::GameObject* banner = Child(*world, root, "Banner");
    auto* bannerRect = ui::RectTransform::Of(banner);
    // Anchored to both lower corners with the pivot on its own lower edge, the strip spans the
    // full width (a width delta of 0) and rises 150 units from the bottom.
    bannerRect->SetAnchors({0, 1}, {1, 1});
    bannerRect->pivot = {0.5f, 1};
    bannerRect->sizeDelta = {0, 150};
    bannerRect->anchoredPosition = {0, 0};
    auto* bannerBack = banner->AddComponent<ui::Image>();
    bannerBack->color = engine::Color{0.12f, 0.14f, 0.22f, 0.92f};
    views.banner = banner;
    views.bannerBack = bannerBack;
    ui::Text* bannerText = Label(*world, banner, "Label", 40);
    ui::RectTransform::Of(bannerText->gameObject())->Stretch();
    views.bannerText = bannerText;
    banner->SetActive(false);

    // Full screen: a dark backdrop that swallows every touch, the picture, texts, two buttons.
    engine::GameObject* full = Child(*world, root, "FullScreenAd");
    ui::RectTransform::Of(full)->Stretch();
    auto* backdrop = full->AddComponent<ui::Image>();
    backdrop->color = engine::Color{0.04f, 0.05f, 0.09f, 0.96f};
    // The view has to exist before the texts below, because the countdown and close labels are
    // stored in it.
    views.fullView = full->AddComponent<FullScreenView>();
    views.fullScreen = full;

    engine::GameObject* pic = Child(*world, full, "Picture");
    auto* picRect = ui::RectTransform::Of(pic);
    // Offsets grow downwards. With centred pivots the picture covers -550 to 310, the title ends
    // at -630, the countdown starts at 375 and the close button at 580, so nothing overlaps.
    picRect->sizeDelta = {860, 860};
    picRect->anchoredPosition = {0, -120};
    auto* picture = pic->AddComponent<ui::Image>();
    auto* clickArea = pic->AddComponent<ui::Button>();
    clickArea->onClick.Subscribe([] { OnClick(); });
    views.picture = picture;

    ui::Text* title = Label(*world, full, "Title", 64);
    ui::RectTransform::Of(title->gameObject())->sizeDelta = {900, 120};
    ui::RectTransform::Of(title->gameObject())->anchoredPosition = {0, -690};
    views.title = title;

    ui::Text* countdown = Label(*world, full, "Countdown", 48);
    ui::RectTransform::Of(countdown->gameObject())->sizeDelta = {900, 90};
    ui::RectTransform::Of(countdown->gameObject())->anchoredPosition = {0, 420};
    countdown->color = engine::Color{1.0f, 0.86f, 0.3f, 1.0f};
    views.fullView->countdown = countdown;

    engine::GameObject* close = Child(*world, full, "Close");
    auto* closeRect = ui::RectTransform::Of(close);
    closeRect->sizeDelta = {360, 120};
    closeRect->anchoredPosition = {0, 640};
    auto* closeBack = close->AddComponent<ui::Image>();
    closeBack->color = engine::Color{0.95f, 0.32f, 0.38f, 1.0f};
    auto* closeButton = close->AddComponent<ui::Button>();
    closeButton->onClick.Subscribe([] { OnClose(); });
    ui::Text* closeLabel = Label(*world, close, "Label", 52);
    ui::RectTransform::Of(closeLabel->gameObject())->Stretch();
    views.fullView->closeLabel = closeLabel;
    // Left inactive like the banner, so building ahead of a show puts nothing on the screen.
    full->SetActive(false);

    return true;
}

bool IsRewardedKind(AdKind kind) { return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial; }

// The title names the kind of ad and its network; written in place, so the label keeps its
// text's capacity from one show to the next.
void WriteTitle(AdKind kind, const std::string& networkName) {
    ui::Text* t = views.title.Get();
    if (!t) return;
    const char* what = kind == AdKind::AppOpen ? "Welcome back - sponsored"
                       : IsRewardedKind(kind)  ? "Rewarded video"
                                               : "Advertisement";
    // Assign and append reuse the string's storage. For a network called "Net" a rewarded kind
    // gives "Rewarded video  (Net)".
    t->text.assign(what).append("  (").append(networkName).append(")");
}

}  // namespace

// May run while another ad is on screen. The picture is then still painted into the cache, but the
// title is left alone, because the single label belongs to the visible ad.
void PrepareFullScreen(AdKind kind, const std::string& networkName) {
    if (!EnsureViews()) return;
    AdPicture(kind);
    // The hidden overlay's title gets its room for this kind's text now; a show writes it again.
    if (!IsFullScreenShown()) WriteTitle(kind, networkName);
}

void ShowFullScreen(const ShownAd& ad, FullScreenOwner owner) {
    if (!EnsureViews()) return;
    views.fullView->owner = owner;
    views.fullView->rewardedKind = IsRewardedKind(ad.kind);
    if (ui::Image* p = views.picture.Get()) p->sprite = AdPicture(ad.kind);
    WriteTitle(ad.kind, ad.info.networkName);
    // Refreshes the texts once by hand before activation, so the overlay does not appear with the
    // previous ad's countdown. Owner and rewardedKind must already be set, since Update reads
    // both.
    views.fullView->Update();
    views.fullScreen->SetActive(true);
}

// Never builds anything, and touches the object only if it was made in the current world.
void HideFullScreen() {
    if (views.fullScreen && views.world == engine::World::CurrentOrNull()) views.fullScreen->SetActive(false);
}

bool IsFullScreenShown() { return views.fullScreen && views.fullScreen->activeSelf(); }

void ShowBanner(bool shown, const std::string& networkName) {
    if (!shown) {
        // Hiding a banner that was never built must not create the tree, so this path skips
        // EnsureViews.
        if (views.banner && views.world == engine::World::CurrentOrNull()) views.banner->SetActive(false);
        return;
    }
    if (!EnsureViews()) return;
    if (ui::Text* t = views.bannerText.Get()) t->text = "Ad  |  " + networkName + "  |  Play more, worm more!";
    views.banner->SetActive(true);
}

bool IsBannerShown() { return views.banner && views.banner->activeSelf(); }

// Builds the tree if needed, so the colour can be set before the first show. It is stored only in
// the strip's image; without a world the call has no effect.
void SetBannerBackground(engine::Color color) {
    if (!EnsureViews()) return;
    // A fully transparent background keeps the strip readable with a faint wash.
    engine::Color c = color;
    // The caller's red, green and blue are dropped too: any colour with alpha 0 becomes the
    // strip's default tint at 0.55.
    if (c.a <= 0) c = engine::Color{0.12f, 0.14f, 0.22f, 0.55f};
    if (ui::Image* back = views.bannerBack.Get()) back->color = c;
}

}  // namespace sdk::overlay
