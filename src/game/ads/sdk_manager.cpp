/*
 * Keeps one process-wide registry whose three slots hold plain interface pointers that it never
 * deletes. Callers reach it through Instance(), and the first service to claim a slot keeps it
 * until that same object is unregistered. A service therefore has to unregister before it is
 * destroyed, or its slot goes on pointing at it.
 */
#include "game/ads/sdk_manager.h"

#include "game/services/build_settings.h"

namespace game {

SdkManager& SdkManager::Instance() {
    static SdkManager instance;
    return instance;
}

void SdkManager::RegisterService(ServiceType serviceType, IService* service) {
    if (!service) return;
    switch (serviceType) {
        case ServiceType::ADVERTISEMENT:
            // The slot interfaces do not derive from IService, so the cast crosses over through
            // the object's real type; an object without the interface gives null and leaves the
            // slot open.
            if (!AdsManager) AdsManager = dynamic_cast<IAdsManager*>(service);
            break;
        case ServiceType::BUBBLE_ADVERTISEMENT:
            if (!BubbleAdManager) BubbleAdManager = dynamic_cast<IBubbleAdManager*>(service);
            break;
        case ServiceType::MORE_GAME:
            if (!MoreGamesManager) MoreGamesManager = dynamic_cast<IMoreGamesManager*>(service);
            break;
        default: break;
    }
}

void SdkManager::UnregisterService(ServiceType serviceType, IService* service) {
    if (!service) return;
    switch (serviceType) {
        case ServiceType::ADVERTISEMENT:
            if (AdsManager && AdsManager == dynamic_cast<IAdsManager*>(service)) AdsManager = nullptr;
            break;
        case ServiceType::BUBBLE_ADVERTISEMENT:
            if (BubbleAdManager && BubbleAdManager == dynamic_cast<IBubbleAdManager*>(service))
                BubbleAdManager = nullptr;
            break;
        case ServiceType::MORE_GAME:
            if (MoreGamesManager && MoreGamesManager == dynamic_cast<IMoreGamesManager*>(service))
                MoreGamesManager = nullptr;
            break;
        default: break;
    }
}

void SdkManager::Init(const std::string& _clientKey, bool _isSandbox) {
    // An empty key keeps the earlier one, whereas the sandbox flag is overwritten on every call.
    if (!_clientKey.empty()) clientKey = _clientKey;
    isSandbox = _isSandbox;
}

std::string SdkManager::GetServerUrl() {
    return std::string(isSandbox ? build::kSdkSandboxServerUrl : build::kSdkServerUrl);
}

}  // namespace game
