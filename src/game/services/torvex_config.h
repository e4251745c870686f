#pragma once
// Constants of the build the game reads at run time (the version code reported to analytics,
// the store page link of the rate button) and the rest of the app's store identity.

#include <string_view>

#include "game/services/build_settings.h"

namespace game {

struct TorvexConfig {
    static constexpr std::string_view VersionName = build::kVersionName;
    static constexpr int versionCode = build::kVersionCode;
    static constexpr std::string_view package_name = build::kPackageName;
    static constexpr std::string_view OPEN_LINK_RATE = build::kOpenLinkRate;
    static constexpr std::string_view default_cp = build::kDefaultCampaign;
};

}  // namespace game
