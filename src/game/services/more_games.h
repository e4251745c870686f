#pragma once
// The maker's other games for the cross-promotion panel: the promotion server's answer, its
// cache, the creatives' cache files and the choice of games for the panel's slots. The panel
// itself (MoreGamePanel, AppInfoItem) is in game/ui/promo.
//
// The list is fetched at most once a run, over https from the promotion server set in the
// services' settings (`promo_host`; none by default) at /api/cross_promotion?PackageName=
// {campaign}&Platform=0, and kept in the settings store ("TorvexPromoJsonCache") for runs without
// network. Everything the server sends is outside input:
//   - the answer and every creative are size-capped and time-limited (platform/curl), and a
//     failure of any kind is one log line; the panel then stays as it was;
//   - only games whose package id is a plain reverse-DNS name (letters, digits, '.', '_', '-')
//     are kept — "../../x" or "/etc/x" are dropped when the answer is read;
//   - cache files are named by a hash of the package id, inside <data folder>/AppPromotion/Image
//     and /Video, never by the id itself;
//   - store links open only as https or the store's own scheme (platform/url).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "platform/curl/web_request.h"

namespace game {

enum class CreativeType { Image = 0, Gif = 1, Video = 2 };
enum class TypeMoreGamePanel {
    SceneMainHome = 0,
    SceneChoose = 1,
    Pause_SceneLevel = 2,
    EndGame_SceneLevel = 3,
    Reborn_SceneLevel = 4,
};
std::string_view ToString(CreativeType type);
std::string_view ToString(TypeMoreGamePanel type);

struct PromotionConfig {
    int Version = 0;
    int Id = 0;
    std::string PackageName;
    std::string Name;
    std::string Description;
    std::string Icon;
    std::string Bonus;
    long long Platform = 0;
    std::string Url;
    std::string Creative;
    CreativeType Type = CreativeType::Image;

    // The store link with the campaign: "{Url}&c={campaign}&af_adset={panel}&af_ad={creative}".
    std::string OpenURL(std::string_view campaign, TypeMoreGamePanel panel) const;
    bool operator==(const PromotionConfig&) const = default;
};

struct PromotionData {
    std::string PackageName, Name, Description, Icon, Bonus, Url;
    long long Platform = 0;
    std::vector<PromotionConfig> App;
};

// Reads an answer. Empty (with the reason) when it is not a JSON object; entries of the "App"
// list that are not objects, have fields of the wrong type, an unknown creative type or an
// unsafe package id are dropped, one log line each.
std::optional<PromotionData> ParsePromotionData(std::string_view json, std::string& error);

// Where a creative is cached; empty without a data folder or for an unsafe package id.
namespace promo_cache {
inline constexpr std::string_view kJsonCacheKey = "TorvexPromoJsonCache";
inline constexpr std::string_view kVersionKeyPrefix = "TorvexPromoVersion_";
// 16 hex digits of a 64-bit FNV-1a hash of the package id.
std::string SafeName(std::string_view packageName);
std::optional<std::filesystem::path> ImageFolder();
std::optional<std::filesystem::path> VideoFolder();
// <ImageFolder>/<hash>_<Id> (images and animated images).
std::optional<std::filesystem::path> ImagePath(const PromotionConfig& config);
// <VideoFolder>/<hash>.mp4
std::optional<std::filesystem::path> VideoPath(const PromotionConfig& config);
// "TorvexPromoVersion_" + package id, the stored version of the cached creative (default 0).
std::string VersionKey(std::string_view packageName);
int StoredVersion(std::string_view packageName);
void StoreVersion(std::string_view packageName, int version);
// Writes bytes to `file` through a temporary file in the same folder (creating the folder),
// replacing the old file only once the new one is complete; false and `error` otherwise.
bool WriteFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);
}  // namespace promo_cache

// Size caps of what the server sends.
inline constexpr std::size_t kPromoAnswerMaxBytes = 256 * 1024;
inline constexpr std::size_t kPromoImageMaxBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kPromoVideoMaxBytes = 16 * 1024 * 1024;

// The shared list of the run and the requests behind it.
class MoreGames {
public:
    // The parsed list, shared by every panel; null until one was read.
    static const PromotionData* Data();
    // Parses `jsonData` into the shared list and raises onDataLoaded; empty text does nothing.
    static void OnLoadAdData(const std::string& jsonData);
    // The first panel's start-up: nothing when the list is loaded or was asked for; else, with
    // network and a server set, the request (its answer is stored, then read); else the stored
    // answer or, with none, `promoteDefault`.
    static void Load(const std::string& promoteDefault);
    // Runs the answers of finished requests (once a frame, from the panels).
    static void Poll();
    // A creative: GET `url` capped at `maxBytes`, answered at a later Poll.
    static void Download(const std::string& url, std::size_t maxBytes, platform::WebClient::Handler done);
    // Requests on their way.
    static std::size_t Pending();

    // The address asked for the list; empty without a server.
    static std::string RequestUrl();
    // The campaign package id (the services' `promo_campaign` setting).
    static std::string Campaign();
    static platform::WebRequestLimits Limits(std::size_t maxBytes);

    // The games for `slots` slots: the list without installed games (tested from its last entry
    // to its first), then for each slot in order an entry drawn uniformly and taken out.
    static std::vector<PromotionConfig> PickForSlots(const std::vector<PromotionConfig>& games, std::size_t slots,
                                                     const std::function<bool(const std::string&)>& isInstalled);
    // Whether this desktop has the game: a launcher for its package id (platform/files/desktop_apps).
    static bool CheckInstalled(const std::string& packageName);

    // Raised when the shared list was read.
    static engine::Event<>& onDataLoaded();
    // Forgets the list and drops requests on their way (tests; a new run).
    static void Reset();
};

}  // namespace game
