#pragma once
// The phone services as a headless run of the app has them, from a fresh start: shown ads close
// by themselves, and no app-open ad covers the first screens. Put back to the defaults after the
// game is gone (hold it in the fixture before the game's world).

#include "sdk/services_config.h"

namespace game_test {

struct FreshServices {
    FreshServices() {
        sdk::ServicesConfig config;
        config.seed = 3;
        config.autoFinish = true;
        config.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = 0;
        sdk::ResetServices(config);
    }
    ~FreshServices() { sdk::ResetServices(); }
};

}  // namespace game_test
