#pragma once
// LoadingStartManager: the start-up loading screen. When it starts it asks for the first app-open
// ad, fills its loading bar over timeLoading seconds, then fades out in 0.2 s and switches its
// screen (the group's object) off. Each time the game comes back from the background, for the
// whole run, it shows an app-open ad, unless the game is just returning from a rewarded video or
// an interstitial; so the group sits on an object below this component's, never on its own.
// A first launch (the stored "app_launched" not yet set) asks for no app-open ad: the ad's text
// welcomes the player back, and a newcomer has not been here before.
//
// While the bar fills, a worker thread draws the waiting pictures (the art of every screen,
// registered deferred), so that no screen opened later draws its art in front of the player;
// meanwhile each frame spends up to Textures::LoadingWarmBudget on `prewarm`, the other work a
// match would otherwise do in front of the player (filling the arena's pools). Should either
// still be busy when the bar is full, the screen stays until both are done and only then fades:
// the frames keep their cadence throughout. Without a worker thread the pictures are drawn here,
// a budget a frame, before the prewarm. All of it only when the budget is set (a window).

#include <chrono>
#include <functional>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace game {

class LoadingStartManager : public engine::Component {
public:
    engine::Handle<engine::ui::CanvasGroup> group;
    engine::Handle<engine::ui::Image> imgLoading;
    float timeLoading = 5;
    // Work done while the screen shows, a budget a frame; true once it is finished. Runs only
    // when pictures are drawn ahead (a window), after the last of them.
    std::function<bool(std::chrono::steady_clock::duration budget)> prewarm;

    static constexpr const char* kLaunchedKey = "app_launched";

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    // Whether this run is the installation's first (and marks it launched).
    static bool TakeFirstLaunch();
    bool IsFirstLaunch() const { return firstLaunch_; }
    // Pictures this screen drew itself (without a worker); whether it waits, bar full, for the
    // pictures or the prewarm.
    int picturesWarmed() const { return picturesWarmed_; }
    bool holdingForPictures() const { return filled_ && !fading_; }
    bool prewarmDone() const { return prewarmDone_; }

private:
    void FadeOut();

    bool firstLaunch_ = false;
    bool filled_ = false;
    bool fading_ = false;
    bool prewarmDone_ = false;
    int picturesWarmed_ = 0;
};

}  // namespace game
