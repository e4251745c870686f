/*
 * Returns the services to a fresh start: the dependency check is joined and pending notifications
 * are outdated before the individual resets, and the new settings are applied last.
 */
#include "sdk/analytics_sdk.h"
#include "sdk/app_open.h"
#include "sdk/full_screen.h"
#include "sdk/local_notifications.h"
#include "sdk/mediation.h"
#include "sdk/remote_config.h"
#include "sdk/runtime.h"
#include "sdk/services_config.h"

namespace sdk {

void ResetServices(const ServicesConfig& config) {
    CloudServices::Join();
    detail::BumpGeneration();
    Mediation::Get().Reset();
    AppOpenAds::Reset();
    FullScreenAds::Reset();
    AnalyticsSdk::Reset();
    Attribution::Reset();
    RemoteConfigService::Get().Reset();
    LocalNotifications::Reset();
    Configure(config);
}

}  // namespace sdk
