#include "game/ads/loading_start_manager.h"

#include "engine/log.h"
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
    if (!bar) return;
    engine::Handle<engine::ui::CanvasGroup> screen = group;
    engine::ui::Tweens::Fill(*bar, 1, timeLoading).SetEase(engine::Ease::Linear).SetTarget(gameObject()).OnComplete([screen] {
        engine::ui::CanvasGroup* g = screen.Get();
        if (!g) return;
        engine::Handle<engine::GameObject> object = g->gameObject();
        engine::ui::Tweens::Fade(*g, 0, kFadeSeconds).SetEase(engine::Ease::Linear).OnComplete([object] {
            if (engine::GameObject* o = object.Get()) o->SetActive(false);
        });
    });
}

void LoadingStartManager::OnApplicationPause(bool paused) {
    if (!paused) AppOpenAdManager::Instance().OnApplicationResumed();
}

}  // namespace game
