/*
 * Starts the dependency check and carries its answer back to the main thread. Start calls
 * InitData, which launches the check and then the InitServices routine; the two share only the
 * atomic servicesReady_. Once that leaves Verifying, the routine either runs InitializeServices or
 * logs that the services stay off.
 */
#include "game/services/game_service.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/helper.h"
#include "game/data/player_data_manager.h"
#include "game/services/analytics.h"
#include "game/services/torvex_config.h"
#include "game/services/torvex_remote_config.h"
#include "sdk/analytics_sdk.h"
#include "sdk/remote_config.h"

namespace game {

namespace {

constexpr std::int64_t kSessionTimeoutSeconds = 30 * 60;

// Counts from 1: 1 January gives 0 days + 1 = 1, and 1 February gives 31 + 1 = 32.
int DayOfYear(LocalTime now) {
    using namespace std::chrono;
    const local_days today = floor<days>(now);
    const year_month_day ymd{today};
    const local_days firstOfYear{ymd.year() / January / 1};
    return static_cast<int>((today - firstOfYear).count()) + 1;
}

// Before a GameManager exists, the level is read through a temporary PlayerDataManager instead.
int CurrentLevel() {
    if (GameManager* manager = GameManager::Instance()) return manager->DataLevel().level;
    PlayerDataManager data;
    return data.GetDataLevel().level;
}

}  // namespace

void GameService::RegisterTemplate(engine::Templates& templates) {
    templates.Register(std::string(singletonAttribute.Name), [](engine::World& world, engine::Transform* parent) {
        engine::GameObject* object = world.CreateGameObject(std::string(singletonAttribute.Name), parent);
        object->AddComponent<GameService>();
        return object;
    });
}

// Begins as Verifying, which is what keeps InitServices polling until an answer is stored.
GameService::GameService() : servicesReady_(std::make_shared<std::atomic<VerifyServices>>(VerifyServices::Verifying)) {}

void GameService::Start() {
    if (IsDestroy()) return;
    InitData();
}

void GameService::InitData() {
    // The check's answer may come on another thread: it only writes the shared state, which
    // outlives this component if the check ends after it.
    std::shared_ptr<std::atomic<VerifyServices>> state = servicesReady_;
    try {
        sdk::CloudServices::CheckAndFixDependenciesAsync([state](sdk::DependencyStatus status) {
            state->store(status == sdk::DependencyStatus::Available ? VerifyServices::Done : VerifyServices::Error);
        });
    } catch (const std::exception& e) {
        // Without this the state would stay Verifying and the routine started below would poll
        // forever.
        state->store(VerifyServices::Error);
        engine::Log::Error(std::string("The services' dependency check could not start: ") + e.what());
    }
    StartCoroutine(InitServices());
}

engine::Routine GameService::InitServices() {
    while (servicesReady() == VerifyServices::Verifying) co_await engine::NextFrame();
    if (servicesReady() == VerifyServices::Done) {
        InitializeServices();
    } else {
        engine::Log::Error("Could not resolve all the services' dependencies: remote values and analytics are off");
    }
}

void GameService::InitializeServices() {
    try {
        // Has to come before the SetUserProperty calls: Analytics::Enabled() reads this flag, and
        // they would do nothing while it is false.
        ServicesInitialized = true;
        TorvexRemoteConfig::RemoteConfigInit();
        TorvexRemoteConfig::FetchData();
        sdk::AnalyticsSdk::SetAnalyticsCollectionEnabled(true);
        Analytics::SetUserProperty("last_login", std::to_string(DayOfYear(Helper::Now())));
        Analytics::SetUserProperty("app_version", std::to_string(TorvexConfig::versionCode));
        Analytics::SetUserProperty("current_level", std::to_string(CurrentLevel()));
        sdk::AnalyticsSdk::SetSessionTimeoutDuration(kSessionTimeoutSeconds);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The services' set-up failed: ") + e.what());
        // Takes back the flag set at the top of the try block, so Analytics goes silent again.
        ServicesInitialized = false;
        // FetchComplete sets this too, whatever the fetch's outcome, so true means that loading is
        // over, not that values arrived.
        IsLoadRemoteConfigSucces = true;
    }
}

}  // namespace game
