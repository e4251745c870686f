/*
 * Shows cross-promotion creatives in a row of slots and opens the promoted game's link on a tap.
 * The panel waits for the promotion data, picks games for its slots and picks again whenever its
 * timer runs out. Each slot takes its picture, animation or video from the cache if the stored
 * version matches, and downloads it otherwise. Its state runs from None over Loading to Playing,
 * and its content stays hidden until there is something to show. A serial number, raised when a
 * slot changes games, makes late downloads for the previous game fall away.
 */
#include "game/ui/promo/more_game_panel.h"

#include "engine/log.h"
#include "engine/world.h"
#include "game/ads/sdk_manager.h"
#include "game/hud/ui_art.h"
#include "platform/files/read_file.h"
#include "platform/url/open_url.h"
#include "sdk/runtime.h"

namespace game {

namespace {

// The more-games slot of the SDK's registry, filled by the first panel.
class MoreGamesService : public IService, public IMoreGamesManager {};

void RegisterMoreGamesService() {
    // Static, so the registered pointer outlives any single panel. Every panel's Start comes
    // through here and registers the same object again.
    static MoreGamesService service;
    SdkManager::Instance().RegisterService(ServiceType::MORE_GAME, &service);
}

// Reads a cached file of at most maxBytes. A missing file is the normal first-time case and gives
// nullopt silently; a file that exists but cannot be read also gives nullopt, with a logged error.
std::optional<std::string> ReadCache(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string why;
    std::optional<std::string> bytes = platform::ReadBoundedFile(file, maxBytes, why);
    if (!bytes) engine::Log::Error("cache load error. " + why);
    return bytes;
}

}  // namespace

// --- AppInfoItem ------------------------------------------------------------------------------

void AppInfoItem::Awake() {
    // A slot without an assigned icon draws on the Image of its own object, if it has one.
    if (!Icon) Icon = GetComponent<engine::ui::Image>();
    if (!videoPlayer) videoPlayer = std::make_unique<platform::VideoDecoder>();
    if (engine::ui::Button* b = button.Get()) b->onClick.Subscribe([this] { OnOpenButtonClick(); }, this);
}

// Does nothing before LoadInfo has set a game. Afterwards it starts a load that was put off, or
// ended by OnDisable, while the slot was hidden.
void AppInfoItem::OnEnable() { LoadData(); }

void AppInfoItem::OnDisable() {
    // A hidden slot decodes nothing; the next enable loads again from the cache.
    if (videoPlayer && videoPlayer->IsOpen()) {
        videoPlayer->Close();
        waitingForVideo_ = false;
        if (nowState != State::None) nowState = State::None;
        // Makes download callbacks from before the hide fail IsCurrent, so they cannot touch the
        // load that the next enable starts.
        ++serial_;
    }
}

void AppInfoItem::OnDestroy() {
    videoPlayer.reset();
    // The slot registered this texture in SetPicture and has to remove it itself; the handle is
    // cleared so that it cannot be used again.
    if (texture_) engine::Textures::Remove(texture_);
    texture_ = {};
}

void AppInfoItem::ShowContent(bool shown) {
    if (engine::GameObject* frame = gAds.Get()) frame->SetActive(shown);
    if (engine::ui::Text* t = Name.Get()) t->gameObject()->SetActive(shown);
    if (engine::ui::Text* t = Des.Get()) t->gameObject()->SetActive(shown);
    if (engine::ui::Image* i = Icon.Get()) i->gameObject()->SetActive(shown);
}

// Switches the slot to another game. The serial goes up first, so downloads for the previous one
// are ignored, and the state returns to None, without which LoadData would refuse to start. The
// old video and animation are dropped too, or Update would go on drawing them over the new
// creative.
void AppInfoItem::LoadInfo(const PromotionConfig& info, TypeMoreGamePanel panelType) {
    ++serial_;
    nowState = State::None;
    config = info;
    ShowContent(false);
    if (engine::ui::Text* t = Name.Get()) t->text = info.Name;
    if (engine::ui::Text* t = Des.Get()) t->text = info.Description;
    typeMoreGamePanel = panelType;
    if (videoPlayer) videoPlayer->Close();
    waitingForVideo_ = false;
    animation_ = {};
    LoadData();
}

void AppInfoItem::LoadData() {
    // Starts a load only for an idle, visible slot with a game. For a hidden slot the config is
    // kept, and OnEnable calls here again.
    if (!config || nowState != State::None || !gameObject()->activeInHierarchy()) return;
    switch (config->Type) {
        case CreativeType::Video: PlayVideo(); break;
        case CreativeType::Image:
        case CreativeType::Gif: LoadImage(); break;
    }
}

void AppInfoItem::SetPicture(engine::Image image) {
    // One texture serves the slot for its whole life: the first picture creates it and later ones,
    // such as video or animation frames, replace its contents.
    if (!texture_)
        texture_ = engine::Textures::Add(std::move(image));
    else
        engine::Textures::Update(texture_, std::move(image));
    if (engine::ui::Image* icon = Icon.Get()) {
        icon->sprite = engine::Sprite::FromTexture(texture_);
        icon->color = engine::Color::White();
        icon->preserveAspect = true;
    }
}

void AppInfoItem::OnLoadImageComplete(engine::Image image) {
    ShowContent(true);
    SetPicture(std::move(image));
    nowState = State::Playing;
}

// Tries the cache first, then the network. The state is set to Loading at once, so a second call
// before the result arrives returns without a second download.
void AppInfoItem::LoadImage() {
    if (!config || nowState != State::None) return;
    nowState = State::Loading;
    const bool animated = config->Type == CreativeType::Gif;
    const std::optional<std::filesystem::path> path = promo_cache::ImagePath(*config);
    // Shows the bytes as this slot's creative; false when they are no picture.
    auto show = [this, animated](std::string_view bytes) {
        std::string error;
        if (animated) {
            std::optional<platform::AnimatedImage> frames = platform::DecodeAnimation(bytes, error);
            if (!frames) {
                engine::Log::Warning("cross-promotion: " + error);
                return false;
            }
            animation_ = std::move(*frames);
            animationFrame_ = 0;
            animationClock_ = 0;
            // Passes a copy, so animation_ keeps its first frame for when Update comes round to it
            // again.
            OnLoadImageComplete(animation_.frames[0]);
            return true;
        }
        std::optional<engine::Image> image = platform::DecodeImage(bytes, error);
        if (!image) {
            engine::Log::Warning("cross-promotion: " + error);
            return false;
        }
        OnLoadImageComplete(std::move(*image));
        return true;
    };
    // A cached file counts only if its recorded version is the configured one: with version 2
    // stored and version 3 configured, the creative is downloaded again. If the file is missing or
    // unreadable, control also goes on to the download.
    if (path && promo_cache::StoredVersion(config->PackageName) == config->Version)
        if (std::optional<std::string> cached = ReadCache(*path, kPromoImageMaxBytes)) {
            if (!show(*cached)) {
                engine::Log::Error("cache load error. the cached creative is not a picture");
                nowState = State::None;
            }
            return;
        }
    if (config->Creative.empty()) {
        engine::Log::Info("URL is nothing.");
        return;
    }
    // The callback keeps its own serial and config, because the slot may have been given another
    // game by the time the response arrives.
    const int serial = serial_;
    const engine::Handle<AppInfoItem> self(this);
    const PromotionConfig asked = *config;
    MoreGames::Download(asked.Creative, kPromoImageMaxBytes, [self, serial, asked, show](const platform::WebResponse& r) {
        // This check has to come before any use of show, which holds a plain this pointer: a live
        // handle proves that the slot behind it still exists.
        AppInfoItem* slot = self.Get();
        if (!slot || !slot->IsCurrent(serial)) return;  // the slot moved on to another game
        if (!r.ok()) {
            engine::Log::Warning("File load error. " + r.error);
            slot->nowState = State::None;
            return;
        }
        // The picture is shown before it is cached, so a failed write costs only a new download
        // later. Bytes that do not decode are never written.
        if (!show(r.body)) {
            slot->nowState = State::None;
            return;
        }
        std::string error;
        // The version is recorded only after the file was written. In the other order, a failed
        // write would leave an older file marked as current.
        if (const auto file = promo_cache::ImagePath(asked); file && promo_cache::WriteFile(*file, r.body, error))
            promo_cache::StoreVersion(asked.PackageName, asked.Version);
        else
            engine::Log::Error("File write error " + error);
    });
}

// Works like LoadImage, except that the decoder opens a file: a download must be written to the
// cache before it can play, and a failed write ends the attempt.
void AppInfoItem::PlayVideo() {
    if (!videoPlayer || !config || nowState != State::None) {
        engine::Log::Info("Already loading. | " + std::string(config ? config->Name : "no game"));
        return;
    }
    nowState = State::Loading;
    const std::optional<std::filesystem::path> path = promo_cache::VideoPath(*config);
    auto play = [this](const std::filesystem::path& file) {
        std::string error;
        // The decoder is given the largest width and height to deliver. A successful open does not
        // mean a frame is ready, so the slot stays in Loading until Update sees the decoder
        // prepared.
        if (!videoPlayer->Open(file, maxCreativeWidth, maxCreativeHeight, error)) {
            engine::Log::Warning("cross-promotion: " + error);
            nowState = State::None;
            return;
        }
        waitingForVideo_ = true;
    };
    std::error_code ec;
    // The file is not read here, only checked for existence and version; the decoder opens it by
    // path.
    if (path && std::filesystem::is_regular_file(*path, ec) &&
        promo_cache::StoredVersion(config->PackageName) == config->Version) {
        play(*path);
        return;
    }
    if (config->Creative.empty()) {
        engine::Log::Info("URL is nothing.");
        return;
    }
    const int serial = serial_;
    const engine::Handle<AppInfoItem> self(this);
    const PromotionConfig asked = *config;
    MoreGames::Download(asked.Creative, kPromoVideoMaxBytes, [self, serial, asked, play](const platform::WebResponse& r) {
        AppInfoItem* slot = self.Get();
        // As with images, a slot that is gone or has moved on drops the response, here before
        // anything is written to the cache.
        if (!slot || !slot->IsCurrent(serial)) return;
        if (!r.ok()) {
            engine::Log::Warning("File load error. " + r.error);
            slot->nowState = State::None;
            return;
        }
        std::string error;
        const auto file = promo_cache::VideoPath(asked);
        if (!file || !promo_cache::WriteFile(*file, r.body, error)) {
            engine::Log::Error("File write error " + error);
            slot->nowState = State::None;
            return;
        }
        promo_cache::StoreVersion(asked.PackageName, asked.Version);
        play(*file);
    });
}

void AppInfoItem::OnVideoReady() {
    waitingForVideo_ = false;
    nowState = State::Playing;
    ShowContent(true);
}

void AppInfoItem::Update() {
    if (videoPlayer && videoPlayer->IsOpen()) {
        // Checked before TakeFrame, so a video that has just become ready can show its first frame
        // in the same update.
        if (waitingForVideo_ && videoPlayer->Prepared()) OnVideoReady();
        if (nowState == State::Playing && videoPlayer->TakeFrame(videoFrame_)) {
            // The texture keeps its own copy; the decoder's buffer comes back at the next swap.
            SetPicture(videoFrame_);
            ++videoFramesShown_;
        }
    }
    // Steps multi-frame animations only; a single frame was already drawn when it loaded.
    if (nowState == State::Playing && animation_.frames.size() > 1) {
        // Counts milliseconds of unscaled time, so the animation keeps its speed when game time is
        // slowed or stopped.
        animationClock_ += engine::Time::UnscaledDeltaTime() * 1000.0f;
        const float delay = static_cast<float>(animation_.delaysMs[animationFrame_]);
        if (animationClock_ >= delay) {
            // Keeps the remainder, so that frame times do not drift: at 106 ms with a delay of
            // 100, 6 ms count towards the next frame. At most one frame is advanced per update.
            animationClock_ -= delay;
            animationFrame_ = (animationFrame_ + 1) % animation_.frames.size();
            SetPicture(animation_.frames[animationFrame_]);
        }
    }
}

void AppInfoItem::OnOpenButtonClick() {
    if (!config) return;
    // Built at the tap, so it uses the current campaign and the panel type last given to LoadInfo.
    const std::string url = config->OpenURL(MoreGames::Campaign(), typeMoreGamePanel);
    if (!platform::OpenUrl(url)) engine::Log::Warning("cross-promotion: the store link could not be opened: " + url);
}

// --- MoreGamePanel ----------------------------------------------------------------------------

void MoreGamePanel::Start() {
    RegisterMoreGamesService();
    type = TypeMoreGamePanel::EndGame_SceneLevel;
    // Slots stay hidden until HandleData has a game for them, so without data the panel shows
    // nothing.
    for (auto& slot : listGames)
        if (AppInfoItem* s = slot.Get()) s->gameObject()->SetActive(false);
    untilReshuffle_ = timeToLoadPromo;
    // Data loaded earlier, for example by another panel, is used at once without subscribing or
    // loading again.
    if (MoreGames::Data()) {
        HandleData();
        return;
    }
    // Through a handle: a panel gone with its world reads as empty and is skipped.
    const engine::Handle<MoreGamePanel> self(this);
    MoreGames::onDataLoaded().Subscribe(
        [self] {
            if (MoreGamePanel* panel = self.Get()) panel->HandleData();
        },
        this);
    // Subscribed before Load, so data that arrives during that call is not missed. The flag lets
    // OnDestroy unsubscribe only if this path was taken.
    subscribed_ = true;
    MoreGames::Load(PromoteDefault);
}

void MoreGamePanel::OnDestroy() {
    if (subscribed_) MoreGames::onDataLoaded().Unsubscribe(this);
}

void MoreGamePanel::Update() {
    MoreGames::Poll();
    untilReshuffle_ -= engine::Time::UnscaledDeltaTime();
    // The timer restarts whether or not there is data; without any, HandleData returns at once and
    // the next round tries again.
    if (untilReshuffle_ <= 0) {
        untilReshuffle_ = timeToLoadPromo;
        HandleData();
    }
}

void MoreGamePanel::OnLoadAdData(const std::string& jsonData) { MoreGames::OnLoadAdData(jsonData); }

bool MoreGamePanel::IntenetAvaiable() { return sdk::Network::IsReachable(); }

// Gives the picked games to the slots in order. It can be called at any time, since missing or
// empty data leaves the slots as they are. If fewer games than slots are picked, the remaining
// slots keep their present state.
void MoreGamePanel::HandleData() {
    const PromotionData* data = MoreGames::Data();
    if (!data || data->App.empty()) return;
    const std::vector<PromotionConfig> picked = MoreGames::PickForSlots(
        data->App, listGames.size(), [](const std::string& id) { return MoreGames::CheckInstalled(id); });
    for (std::size_t i = 0; i < picked.size(); ++i)
        if (AppInfoItem* slot = listGames[i].Get()) {
            // Activated before LoadInfo, because LoadData ignores a slot that is not active in the
            // hierarchy.
            slot->gameObject()->SetActive(true);
            slot->LoadInfo(picked[i], type);
        }
}

// --- building -----------------------------------------------------------------------------------

namespace {

constexpr engine::Color kCream = engine::Color::FromRGBA8(0xFF, 0xF6, 0xE5);
constexpr engine::Color kGold = engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D);

// Builds one 250 by 300 slot and connects its parts to an AppInfoItem. The button sits on the
// slot's root, and the badge, picture and texts take no raycasts, so they do not catch taps meant
// for it.
AppInfoItem* BuildSlot(engine::World& world, engine::Transform* parent, const std::string& name, PromoSlotPlace place) {
    using namespace ui_art;
    auto* rect = Element(world, parent, name, place.anchor, place.offset, {250, 300});
    auto* slot = rect->gameObject()->AddComponent<AppInfoItem>();
    // The frame: a dark card with a gold "PLAY" ribbon; hidden until the creative shows.
    auto* frame = Fill(world, &rect->transform(), "Frame");
    AddImage(frame, PanelSprite("dark", 250, 300, 40), engine::Color::White(), true);
    auto* badge = Element(world, &frame->transform(), "Badge", {0.5f, 1}, {0, -12}, {170, 56});
    AddImage(badge, ButtonSprite("green", 170, 56), engine::Color::White(), true)->raycastTarget = false;
    AddText(Fill(world, &badge->transform(), "Label"), "PLAY", 34, engine::Color::White())->raycastTarget = false;
    slot->gAds = frame->gameObject();
    slot->button = rect->gameObject()->AddComponent<engine::ui::Button>();

    auto* icon = Element(world, &rect->transform(), "Icon", {0.5f, 0}, {0, 14}, {222, 125});
    slot->Icon = AddImage(icon, {}, engine::Color::White());
    slot->Icon.Get()->raycastTarget = false;
    engine::ui::Text* title =
        AddText(Element(world, &rect->transform(), "Name", {0.5f, 0}, {0, 144}, {230, 42}), "", 32, kGold, true);
    // Long names shrink from 32 down to 20 on one line and do not wrap into the description below.
    title->bestFit = true;
    title->minFontSize = 20;
    title->wrap = false;
    title->raycastTarget = false;
    slot->Name = title;
    engine::ui::Text* line =
        AddText(Element(world, &rect->transform(), "Des", {0.5f, 0}, {0, 188}, {230, 34}), "", 22, kCream, false);
    line->bestFit = true;
    line->minFontSize = 14;
    line->wrap = false;  // one line, shrunk to fit
    line->raycastTarget = false;
    slot->Des = line;
    // Left inactive; HandleData activates the slot once it has a game for it.
    rect->gameObject()->SetActive(false);
    return slot;
}

}  // namespace

MoreGamePanel* BuildMoreGamePanel(engine::World& world, engine::Transform* parent,
                                  const std::vector<PromoSlotPlace>& places) {
    using namespace ui_art;
    auto* root = Fill(world, parent, "MoreGamePanel");
    // The panel itself takes no touches: only its slots do.
    auto* panel = root->gameObject()->AddComponent<MoreGamePanel>();
    panel->isAutoSetSortingLayer = false;
    // listGames follows the order of places, so the first picked game goes to the first place
    // given.
    for (std::size_t i = 0; i < places.size(); ++i)
        panel->listGames.push_back(BuildSlot(world, &root->transform(), "Game" + std::to_string(i), places[i]));
    return panel;
}

// Places two slots as mirror images, 26 units in from the left and right edges and 300 from the
// top. Without a lose screen nothing is built and the result is null.
MoreGamePanel* BuildLoseScreenPromo(engine::World& world, engine::Transform* loseScreen) {
    if (!loseScreen) return nullptr;
    // Either side of the place badge, below the title and above the statistics.
    return BuildMoreGamePanel(world, loseScreen, {{{0, 0}, {26, 300}}, {{1, 0}, {-26, 300}}});
}

}  // namespace game
