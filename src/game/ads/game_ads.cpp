#include "game/ads/game_ads.h"

#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/ui/floating_joystick.h"
#include "engine/world.h"
#include "game/ads/ad_manager.h"
#include "game/ads/analytics_revenue_ads.h"
#include "game/ads/max_mediation_controller.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/services/torvex_remote_config.h"
#include "game/worm/player_controller.h"

namespace game {

namespace {

// Whether the mediation adapter has an interstitial ready (false while there is no ad layer).
// Made before the game starts, so an interstitial offered in the middle of a match makes no text.
const std::string kShowInterAds = "config_show_inter_ads";

bool InterstitialReady() {
    AdManager* ads = AdManager::Instance();
    MaxMediationController* mediation = ads ? ads->MaxMediation.Get() : nullptr;
    return mediation && mediation->IsLoadInterstitial();
}

}  // namespace

void PeriodicInterstitial::OnEnter() {
    timeShowAds = TorvexRemoteConfig::GetFloatConfig("config_time_show_ad_worm", 30);
    if (!(timeShowAds > 0)) {
        // A zero or negative interval would offer an interstitial every frame.
        engine::Log::Warning("config_time_show_ad_worm is not a positive number of seconds; 30 is used");
        timeShowAds = 30;
    }
    IsLoadedInter = InterstitialReady();
    timeCount = 0;
    // An ad shown in the match adds its revenue under a key of its format; a first one made now
    // keeps that first write out of the match's frames (a missing key reads as 0 all the same).
    for (AdFormat format : {AdFormat::interstitial, AdFormat::video_rewarded, AdFormat::banner})
        if (!engine::Prefs::HasKey(AnalyticsRevenueAds::RevenueKey(format)))
            AnalyticsRevenueAds::SetRevenueCache(format, 0);
}

bool PeriodicInterstitial::AdvanceAdTimer(float delta) {
    timeCount += delta;
    if (timeCount < timeShowAds) return false;
    timeCount -= timeShowAds;
    return true;
}

void PeriodicInterstitial::OnLateUpdate() {
    // Each due interval offers the periodic interstitial (when one is ready); the interval
    // restarts either way.
    if (!AdvanceAdTimer(engine::Time::DeltaTime())) return;
    if (!IsLoadedInter) IsLoadedInter = InterstitialReady();
    if (!IsLoadedInter) return;
    if (engine::GameObject* stick = gameManager->world().Find("Movement")) {
        // The game's stick also forgets its boost fingers; a plain engine stick only its steering.
        if (auto* boost = stick->GetComponent<BoostJoystick>())
            boost->Reset();
        else if (auto* joystick = stick->GetComponent<engine::ui::FloatingJoystick>())
            joystick->Reset();
    }
    ShowInterAds("ingame_inter");
}

void ConnectGameAds(GameManager& gameManager) {
    GameManager* gm = &gameManager;  // the event dies with the game manager
    gm->OnGameStarting.Subscribe([gm] {
        if (AdManager* ads = AdManager::Instance()) ads->Init();
        if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(1);
        // The machine is the game manager's from its Awake on; a match comes after this.
        GameFSM& machine = gm->GameStateController();
        machine.AdoptAction(std::make_unique<PeriodicInterstitial>(gm, machine.StateOf(GameState::IN_GAME)));
    });
}

void ShowInterAds(const std::string& placement) {
    if (!TorvexRemoteConfig::GetBoolConfig(kShowInterAds, true)) return;
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial(placement, AdManager::kInterstitial);
}

}  // namespace game
