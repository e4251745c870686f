#pragma once
// The in-game SDK's service registry and the interfaces it hands out. The ad manager registers
// itself as the ADVERTISEMENT service; the bubble-ad and more-games slots stay empty.

#include <functional>
#include <string>

#include "game/data/types.h"

namespace game {

enum class ServiceType : int {
    SDK_MANAGER = 0,
    ADVERTISEMENT = 1,
    BUBBLE_ADVERTISEMENT = 2,
    MORE_GAME = 3,
    AUTHENTICATION = 4,
    LEADERBOARD = 5,
    PAYMENT = 6,
    REMOTE_DATA = 7,
    PLAYER_DATA = 8,
    TRACKING = 9,
    LOCATION = 10,
};

// The marker every registered service carries.
class IService {
public:
    virtual ~IService() = default;
};

class IAdsManager {
public:
    using Callback = std::function<void()>;
    using RewardCallback = std::function<void(int)>;
    virtual ~IAdsManager() = default;
    virtual void RegisterInterstitialListener(Callback onOpened, Callback onClosed, Callback onLeavingApplication,
                                              RewardCallback onGetReward) = 0;
    virtual void LoadInterstitial(int adsId, bool isRefresh) = 0;
    virtual bool ShowInterstitial(const std::string& _placement, int adsId) = 0;
    virtual bool ShowInterstitial(const std::string& _placement, int adsId, Callback onOpened, Callback onClosed,
                                  Callback onLeavingApplication, RewardCallback onGetReward) = 0;
    virtual bool HideInterstitial(int adsId) = 0;
    virtual bool IsInterstitialLoaded(int adsId) = 0;
    virtual void OnBack() = 0;
    virtual RewardAdStatus ShowAdsReward(RewardCallback OnRewarded, const std::string& _placement, bool isAutoLog) = 0;
    virtual void RegisterBannerListener(Callback onOpened, Callback onClosed, Callback onLeavingApplication) = 0;
    virtual bool ShowBanner(int bannerId) = 0;
    virtual bool HideBanner(int bannerId) = 0;
    virtual float GetBannerWidth() = 0;
    virtual float GetBannerHeight() = 0;
};

class IBubbleAdManager {
public:
    virtual ~IBubbleAdManager() = default;
};

class IMoreGamesManager {
public:
    virtual ~IMoreGamesManager() = default;
};

class SdkManager {
public:
    static SdkManager& Instance();

    static inline std::string clientKey;
    static inline bool isSandbox = true;

    IAdsManager* AdsManager = nullptr;
    IMoreGamesManager* MoreGamesManager = nullptr;
    IBubbleAdManager* BubbleAdManager = nullptr;

    // Fills an empty slot of ADVERTISEMENT, BUBBLE_ADVERTISEMENT or MORE_GAME with `service` seen
    // through the slot's interface; never replaces a registered service.
    void RegisterService(ServiceType serviceType, IService* service);
    // Empties the slot if it holds exactly `service`.
    void UnregisterService(ServiceType serviceType, IService* service);

    static void Init(const std::string& _clientKey, bool _isSandbox);
    static bool IsSandbox() { return isSandbox; }
    static std::string GetServerUrl();
};

}  // namespace game
