/*
 * Turns asset names into paths and parsed JSON. The root is worked out anew on every call, so
 * SetInstalledAssetRoot affects only reads made after it, and a non-empty environment variable
 * still wins over it. ReadAssetJson builds on AssetPath and reports its failures as an empty
 * optional.
 */
#include "game/data/asset_path.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/log.h"

#ifndef WRIGGLE_ASSET_DIR
#define WRIGGLE_ASSET_DIR "assets"
#endif

namespace game {
namespace {

// A function-local static is built on first use, so the folder can be set or read even while other
// statics are being initialised.
std::filesystem::path& InstalledRoot() {
    static std::filesystem::path root;
    return root;
}

}  // namespace

std::filesystem::path AssetRoot() {
    if (const char* env = std::getenv("WRIGGLE_ASSETS"); env && *env) return std::filesystem::path(env);
    if (!InstalledRoot().empty()) return InstalledRoot();
    return std::filesystem::path(WRIGGLE_ASSET_DIR);
}

void SetInstalledAssetRoot(const std::filesystem::path& folder) { InstalledRoot() = folder; }

std::filesystem::path AssetPath(std::string_view name) { return AssetRoot() / std::filesystem::path(name); }

std::optional<nlohmann::json> ReadAssetJson(std::string_view name) {
    const std::filesystem::path path = AssetPath(name);
    // With an error code the file test answers false instead of throwing; a directory of that name
    // counts as missing too.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        engine::Log::Error("Asset " + path.string() + " is missing; using defaults");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Asset " + path.string() + " cannot be read; using defaults");
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The false turns parse exceptions off: malformed text comes back as a discarded value, tested
    // next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        engine::Log::Error("Asset " + path.string() + " is not valid JSON; using defaults");
        return std::nullopt;
    }
    return j;
}

}  // namespace game
