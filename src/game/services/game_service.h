#pragma once
// GameService: brings up the app's cloud services at start. It has the services' dependencies
// checked (the answer may come on a worker thread and only writes the check's state), then a
// main-thread routine polls that state once a frame and, once the services are usable, sets up
// the remote configuration, starts its fetch and sets up analytics (user properties
// "last_login", "app_version", "current_level"; a 30-minute session timeout).
//
// Without usable services the game plays on with default remote values and silent analytics.

#include <atomic>
#include <memory>

#include "engine/routine.h"
#include "engine/scene.h"
#include "game/core/singleton.h"

namespace game {

enum class VerifyServices : int { Verifying = 0, Done = 1, Error = 2 };

class GameService : public Singleton<GameService> {
public:
    static constexpr SingletonAttribute singletonAttribute{"GameService", true};
    // Registers the object template the singleton is built from on first use.
    static void RegisterTemplate(engine::Templates& templates);

    GameService();

    void Start() override;
    void InitData();
    engine::Routine InitServices();
    void InitializeServices();

    // The dependency check's answer (written by the check's thread, read here).
    VerifyServices servicesReady() const { return servicesReady_->load(); }

    bool ServicesInitialized = false;
    bool IsLoadRemoteConfigSucces = false;

private:
    std::shared_ptr<std::atomic<VerifyServices>> servicesReady_;
};

}  // namespace game
