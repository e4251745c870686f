#pragma once
// Where the game's data tables (JSON) are found.
//
// The asset folder is $WRIGGLE_ASSETS when that is set and not empty, else the folder the app
// found next to an installed game (SetInstalledAssetRoot), else the folder the build was
// configured with (WRIGGLE_ASSET_DIR, the repository's assets/). Names are relative to it:
// AssetPath("data/lucky_wheel.json").

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

std::filesystem::path AssetRoot();
// The data folder of an installed game (share/wriggle-arena); empty forgets it.
void SetInstalledAssetRoot(const std::filesystem::path& folder);
std::filesystem::path AssetPath(std::string_view name);

// Reads and parses one JSON asset. A missing, unreadable or malformed file gives an empty result
// and one error line naming the file; the caller then keeps its defaults.
std::optional<nlohmann::json> ReadAssetJson(std::string_view name);

}  // namespace game
