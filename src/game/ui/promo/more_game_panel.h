#pragma once
// MoreGamePanel: the maker's other games, one per slot (AppInfoItem), each showing its creative —
// a still picture, an animated GIF or a looping video — with the game's name and line; pressing a
// slot opens the game's store link with the campaign parameters. The list, its cache and the
// choice of games are in game/services/more_games.h.
//
// Start-up: the panel type is EndGame_SceneLevel whatever was set, every slot is hidden, then the
// shared list is used if a panel already has it, else fetched (or read from the cache). Every
// timeToLoadPromo real seconds while shown the games are drawn again. A panel with no list (no
// server, no network and nothing cached, every game installed) keeps its slots hidden.
//
// Slots: None -> Loading -> Playing. A creative is taken from the cache when its file is there
// and the stored version equals the game's Version, else downloaded (capped, https only), shown,
// and written to the cache with its version; a failed download logs "File load error." and goes
// back to None, so the next enable tries again. Videos are downloaded whole, then played from
// the cache file (decoded on a worker thread).
//
// The lose screen carries one (BuildLoseScreenPromo): two slots either side of the place badge.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/services/more_games.h"
#include "game/ui/ui_canvas.h"
#include "platform/media/image_decode.h"
#include "platform/media/video_decoder.h"

namespace engine {
class World;
class Transform;
}

namespace game {

class AppInfoItem : public engine::Component {
public:
    enum class State { None = 0, Loading = 1, Playing = 2 };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    void LoadInfo(const PromotionConfig& info, TypeMoreGamePanel typeMoreGamePanel);
    void LoadData();
    void OnOpenButtonClick();

    engine::Handle<engine::GameObject> gAds;
    engine::Handle<engine::ui::Image> Icon;
    engine::Handle<engine::ui::Text> Name;
    engine::Handle<engine::ui::Text> Des;
    engine::Handle<engine::ui::Button> button;
    std::optional<PromotionConfig> config;
    TypeMoreGamePanel typeMoreGamePanel = TypeMoreGamePanel::EndGame_SceneLevel;
    State nowState = State::None;
    // The largest picture a creative is shown at (videos are scaled to fit it on their thread).
    int maxCreativeWidth = 480;
    int maxCreativeHeight = 270;

    // What the slot shows (tests): frames of the animated picture, video frames taken.
    std::size_t AnimationFrames() const { return animation_.frames.size(); }
    int VideoFramesShown() const { return videoFramesShown_; }
    engine::TextureId Texture() const { return texture_; }

private:
    void LoadImage();
    void PlayVideo();
    void OnLoadImageComplete(engine::Image image);
    void OnVideoReady();
    void ShowContent(bool shown);
    void SetPicture(engine::Image image);
    bool IsCurrent(int serial) const { return serial == serial_; }

    std::unique_ptr<platform::VideoDecoder> videoPlayer;
    platform::AnimatedImage animation_;
    std::size_t animationFrame_ = 0;
    float animationClock_ = 0;
    engine::TextureId texture_;
    engine::Image videoFrame_;
    int videoFramesShown_ = 0;
    bool waitingForVideo_ = false;
    int serial_ = 0;  // bumped by every LoadInfo: answers for an earlier game are dropped
};

class MoreGamePanel : public UICanvas {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnLoadAdData(const std::string& jsonData);
    void HandleData();
    static bool IntenetAvaiable();
    void OnClickBack() {}

    std::vector<engine::Handle<AppInfoItem>> listGames;
    std::string PromoteDefault;
    TypeMoreGamePanel type = TypeMoreGamePanel::EndGame_SceneLevel;
    float timeToLoadPromo = 30;

private:
    float untilReshuffle_ = 0;
    bool subscribed_ = false;
};

// Where one slot goes on its parent (anchor and pivot, offset in reference pixels).
struct PromoSlotPlace {
    engine::Vec2 anchor;
    engine::Vec2 offset;
};
// A panel filling `parent` with a slot (250 x 300 reference pixels) at each place.
MoreGamePanel* BuildMoreGamePanel(engine::World& world, engine::Transform* parent,
                                  const std::vector<PromoSlotPlace>& places);
// The lose screen's panel: a slot on each side of the place badge, clear of every control.
MoreGamePanel* BuildLoseScreenPromo(engine::World& world, engine::Transform* loseScreen);

}  // namespace game
