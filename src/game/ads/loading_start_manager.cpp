#include "game/ads/loading_start_manager.h"

#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/settings_store.h"
#include "engine/tween.h"
#include "engine/ui/ui_tweens.h"
#include "game/ads/app_open_ad_manager.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 0.2f;
}

bool LoadingStartManager::TakeFirstLaunch() {
    const bool first = engine::Prefs::GetInt(kLaunchedKey, 0) == 0;
    if (first) engine::Prefs::SetInt(kLaunchedKey, 1);
    return first;
}

void LoadingStartManager::Start() {
    // The fade switches the group's object off; were that this object (or one above it), the
    // returns from the background would go unheard for the rest of the run.
    if (engine::ui::CanvasGroup* g = group.Get())
        WR_ASSERT(!transform().IsChildOf(&g->transform()),
                  "the loading screen's canvas group must sit below the LoadingStartManager's object");
    // A first launch has nobody to welcome back: its run asks for no app-open ad at all, so a
    // newcomer meets the game before any ad.
    firstLaunch_ = TakeFirstLaunch();
    if (!firstLaunch_) AppOpenAdManager::Instance().LoadAd();
    engine::ui::Image* bar = imgLoading.Get();
    if (!bar) {
        fading_ = true;  // no bar to fill: nothing holds the screen
        return;
    }
    engine::Handle<LoadingStartManager> self(this);
    engine::ui::Tweens::Fill(*bar, 1, timeLoading).SetEase(engine::Ease::Linear).SetTarget(gameObject()).OnComplete([self] {
        LoadingStartManager* me = self.Get();
        if (!me) return;
        me->filled_ = true;
        if (engine::Textures::LoadingWarmBudget() <= engine::Textures::LoadingWarmBudget().zero() ||
            (engine::Textures::WaitingCount() == 0 && (me->prewarmDone_ || !me->prewarm)))
            me->FadeOut();
    });
}

void LoadingStartManager::Update() {
    if (fading_) return;
    const auto budget = engine::Textures::LoadingWarmBudget();
    if (budget <= budget.zero()) return;
    // The pictures on a worker, while this thread fills the pools; without a worker, the
    // pictures first, a budget a frame.
    const bool onWorker = engine::Textures::WarmOnWorker();
    if (!onWorker && engine::Textures::WaitingCount() > 0)
        picturesWarmed_ += engine::Textures::WarmDeferred(budget);
    else if (!prewarmDone_)
        prewarmDone_ = !prewarm || prewarm(budget);
    if (filled_ && engine::Textures::WaitingCount() == 0 && prewarmDone_) FadeOut();
}

void LoadingStartManager::FadeOut() {
    fading_ = true;
    engine::ui::CanvasGroup* g = group.Get();
    if (!g) return;
    engine::Handle<engine::GameObject> object = g->gameObject();
    engine::ui::Tweens::Fade(*g, 0, kFadeSeconds).SetEase(engine::Ease::Linear).OnComplete([object] {
        if (engine::GameObject* o = object.Get()) o->SetActive(false);
    });
}

void LoadingStartManager::OnApplicationPause(bool paused) {
    if (!paused) AppOpenAdManager::Instance().OnApplicationResumed();
}

}  // namespace game
