/*
 * Obtains the list of promoted games, keeps it for the run and prepares the files and choices the
 * panels need. Load takes text from the server, the settings store or the caller's default, and
 * each path ends in OnLoadAdData, which parses it, replaces the shared list and raises the loaded
 * event. List, event, web client and the "already asked" flag sit in one shared object, so panels
 * see the same state until Reset. Answers arrive only while Poll is being called. The promo_cache
 * functions work apart from the list, from a package id or a path alone.
 */
#include "game/services/more_games.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "platform/files/data_folder.h"
#include "platform/files/desktop_apps.h"
#include "sdk/runtime.h"
#include "sdk/services_config.h"

namespace game {

std::string_view ToString(CreativeType type) {
    switch (type) {
        case CreativeType::Image: return "Image";
        case CreativeType::Gif: return "Gif";
        case CreativeType::Video: return "Video";
    }
    // Reached only by a value outside the enumerators, which C++ allows after a cast; it then
    // reads as an image.
    return "Image";
}

std::string_view ToString(TypeMoreGamePanel type) {
    switch (type) {
        case TypeMoreGamePanel::SceneMainHome: return "SceneMainHome";
        case TypeMoreGamePanel::SceneChoose: return "SceneChoose";
        case TypeMoreGamePanel::Pause_SceneLevel: return "Pause_SceneLevel";
        case TypeMoreGamePanel::EndGame_SceneLevel: return "EndGame_SceneLevel";
        case TypeMoreGamePanel::Reborn_SceneLevel: return "Reborn_SceneLevel";
    }
    return "EndGame_SceneLevel";
}

// Every added parameter starts with '&', so Url must already carry a query part, and nothing is
// escaped here. With Url "U?id=a", campaign "b", the pause panel and a Gif the result is
// "U?id=a&c=b&af_adset=Pause_SceneLevel&af_ad=Gif".
std::string PromotionConfig::OpenURL(std::string_view campaign, TypeMoreGamePanel panel) const {
    return Url + "&c=" + std::string(campaign) + "&af_adset=" + std::string(ToString(panel)) +
           "&af_ad=" + std::string(ToString(Type));
}

// --- the answer -----------------------------------------------------------------------------

namespace {

using nlohmann::json;

// A field of the expected type into `out`; a missing field keeps the default, a field of another
// type is a fault.
bool Text(const json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    // The length is tested after the assignment, so `out` is changed even when the answer is
    // false. 4096 bytes pass, 4097 do not.
    return out.size() <= 4096;
}

template <typename T>
bool Number(const json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    // A number written with a fraction (1.0) or as text ("1") is refused, not converted.
    if (!it->is_number_integer()) return false;
    const auto value = it->get<long long>();
    // Tested before the cast, which would otherwise alter the value: for an int field 2147483648
    // is a fault instead of turning negative.
    if (value < static_cast<long long>(std::numeric_limits<T>::min()) ||
        value > static_cast<long long>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(value);
    return true;
}

// Makes server text fit for one log line: at most 80 bytes, with control characters replaced, so
// "a", newline, "b" is logged as "a?b" and cannot start a line of its own.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 80)) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
    return out;
}

}  // namespace

std::optional<PromotionData> ParsePromotionData(std::string_view text, std::string& error) {
    // The last argument turns parse exceptions off. Malformed text comes back as a discarded
    // value, which is not an object either, so the test below covers both cases.
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_object()) {
        error = "the promotion answer is not a JSON object";
        return std::nullopt;
    }
    PromotionData data;
    // The results are ignored for these outer fields: one of the wrong type keeps its default and
    // the answer is still read, whereas in a game's entry it drops that game.
    Text(j, "PackageName", data.PackageName);
    Text(j, "Name", data.Name);
    Text(j, "Description", data.Description);
    Text(j, "Icon", data.Icon);
    Text(j, "Bonus", data.Bonus);
    Text(j, "Url", data.Url);
    Number(j, "Platform", data.Platform);
    auto apps = j.find("App");
    // An answer without a game list is still a valid answer, with no games in it.
    if (apps == j.end() || !apps->is_array()) return data;
    for (const json& entry : *apps) {
        PromotionConfig c;
        int type = 0;
        // The chain stops at the first bad field. is_object has to come first, because find on a
        // non-object returns end() and every field would count as merely missing. Missing fields
        // do pass: an entry with only a PackageName gets Version 0, Id 0 and Type 0, an image.
        const bool shaped = entry.is_object() && Number(entry, "Version", c.Version) && Number(entry, "Id", c.Id) &&
                            Text(entry, "PackageName", c.PackageName) && Text(entry, "Name", c.Name) &&
                            Text(entry, "Description", c.Description) && Text(entry, "Icon", c.Icon) &&
                            Text(entry, "Bonus", c.Bonus) && Number(entry, "Platform", c.Platform) &&
                            Text(entry, "Url", c.Url) && Text(entry, "Creative", c.Creative) &&
                            Number(entry, "Type", type);
        // The range 0 to 2 matches the enumerators of CreativeType, so the cast further down gives
        // a named value. A new creative type needs this bound raised as well.
        if (!shaped || type < 0 || type > 2) {
            engine::Log::Warning("cross-promotion: a game of the answer is not of the expected shape; skipped");
            continue;
        }
        if (!platform::IsValidPackageId(c.PackageName)) {
            engine::Log::Warning("cross-promotion: the package id '" + Printable(c.PackageName) +
                                 "' is not a plain id; skipped");
            continue;
        }
        c.Type = static_cast<CreativeType>(type);
        data.App.push_back(std::move(c));
    }
    return data;
}

// --- the cache --------------------------------------------------------------------------------

namespace promo_cache {

// The order is xor, then multiply, with the product wrapping modulo 2^64. Reading bytes as
// unsigned char keeps values from 0x80 up from being sign-extended into the hash. "a" gives
// "af63dc4c8601ec8c". Changing any of this renames the files, and those already cached would no
// longer be found.
std::string SafeName(std::string_view packageName) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : packageName) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen digits and the terminator; the zero padding gives every name the same length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::optional<std::filesystem::path> ImageFolder() { return platform::DataPath("AppPromotion/Image"); }
std::optional<std::filesystem::path> VideoFolder() { return platform::DataPath("AppPromotion/Video"); }

// The Id is part of the name, so two image entries of one package keep separate files.
std::optional<std::filesystem::path> ImagePath(const PromotionConfig& config) {
    auto folder = ImageFolder();
    if (!folder || !platform::IsValidPackageId(config.PackageName)) return std::nullopt;
    return *folder / (SafeName(config.PackageName) + "_" + std::to_string(config.Id));
}

// No Id here: all video entries of one package share a single file, and a later one overwrites it.
std::optional<std::filesystem::path> VideoPath(const PromotionConfig& config) {
    auto folder = VideoFolder();
    if (!folder || !platform::IsValidPackageId(config.PackageName)) return std::nullopt;
    return *folder / (SafeName(config.PackageName) + ".mp4");
}

std::string VersionKey(std::string_view packageName) {
    return std::string(kVersionKeyPrefix) + std::string(packageName);
}
int StoredVersion(std::string_view packageName) { return engine::Prefs::GetInt(VersionKey(packageName), 0); }
void StoreVersion(std::string_view packageName, int version) {
    engine::Prefs::SetInt(VersionKey(packageName), version);
}

bool WriteFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    std::error_code ec;
    // A folder that already exists is not an error for create_directories, so this can run before
    // every write.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The suffix is appended, not exchanged: "x.mp4" becomes "x.mp4.part". Staying in the same
    // folder keeps the rename within one file system.
    std::filesystem::path temp = file;
    temp += ".part";
    {
        // A failed open leaves the stream in a failed state, which the test after the write also
        // catches. The enclosing block closes the file before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);  // replaces the old file in one step
    if (ec) {
        // The message is built before the clean-up, because remove overwrites `ec`.
        error = "cannot keep " + file.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace promo_cache

// --- the shared list ----------------------------------------------------------------------------

namespace {

// `requested` stays set after a failed request too, so only Reset allows another attempt. `data`
// is empty until a text has parsed.
struct Shared {
    std::optional<PromotionData> data;
    bool requested = false;
    std::unique_ptr<platform::WebClient> web;
    engine::Event<> loaded;
};

// Built on the first call, so it does not depend on the order in which static objects of different
// source files are initialised.
Shared& S() {
    static Shared shared;
    return shared;
}

platform::WebClient& Web() {
    Shared& s = S();
    if (!s.web) s.web = std::make_unique<platform::WebClient>();
    return *s.web;
}

}  // namespace

// The pointer leads into the shared object. The next successful OnLoadAdData replaces the contents
// behind it and Reset destroys them, so use it at once and do not store it or references to its
// entries.
const PromotionData* MoreGames::Data() { return S().data ? &*S().data : nullptr; }

void MoreGames::OnLoadAdData(const std::string& jsonData) {
    if (jsonData.empty()) return;
    std::string error;
    std::optional<PromotionData> parsed = ParsePromotionData(jsonData, error);
    if (!parsed) {
        engine::Log::Warning("cross-promotion: " + error);
        return;
    }
    // The list is in place before the event is raised, so a handler can read Data() straight away.
    // A text that fails to parse gets here neither way: the former list stays and no event is
    // raised.
    S().data = std::move(parsed);
    S().loaded.Invoke();
}

std::string MoreGames::Campaign() { return sdk::Config().promoCampaign; }

std::string MoreGames::RequestUrl() {
    const std::string& host = sdk::Config().promoHost;
    if (host.empty()) return {};
    return "https://" + host + "/api/cross_promotion?PackageName=" + Campaign() + "&Platform=0";
}

platform::WebRequestLimits MoreGames::Limits(std::size_t maxBytes) {
    platform::WebRequestLimits limits;
    limits.totalTimeoutMs = static_cast<long>(sdk::Config().promoTimeoutSeconds * 1000);
    // Connecting may never take longer than the whole request: a total of 3000 ms gives 3000, a
    // total of 20000 ms gives 5000.
    limits.connectTimeoutMs = std::min(5000L, limits.totalTimeoutMs);
    limits.maxRedirects = 3;
    limits.maxBodyBytes = maxBytes;
    limits.caFile = sdk::Config().promoCaFile;
    return limits;
}

void MoreGames::Load(const std::string& promoteDefault) {
    Shared& s = S();
    if (s.data || s.requested) return;
    // Set before the paths divide, so the offline path also counts as the one attempt of the run.
    s.requested = true;
    const std::string url = RequestUrl();
    if (sdk::Network::IsReachable() && !url.empty()) {
        Web().Get(url, Limits(kPromoAnswerMaxBytes), [](const platform::WebResponse& response) {
            if (!response.ok()) {
                engine::Log::Warning("cross-promotion: the list could not be fetched: " + response.error);
                return;
            }
            // Kept only once it reads as an answer, so a broken reply never replaces a good copy.
            std::string error;
            if (!ParsePromotionData(response.body, error)) {
                engine::Log::Warning("cross-promotion: " + error);
                return;
            }
            engine::Prefs::SetString(promo_cache::kJsonCacheKey, response.body);
            OnLoadAdData(engine::Prefs::GetString(promo_cache::kJsonCacheKey));
        });
        // Once a request is sent, the stored answer and the default are not used; if the request
        // fails, the list stays as it was.
        return;
    }
    if (url.empty() && sdk::Network::IsReachable())
        engine::Log::Info("cross-promotion: no promotion server is set; showing what was cached");
    const std::string cached = engine::Prefs::GetString(promo_cache::kJsonCacheKey);
    // With both texts empty OnLoadAdData returns at once, so Data() stays null and no event is
    // raised.
    OnLoadAdData(cached.empty() ? promoteDefault : cached);
}

// Creates no client of its own; before the first request there is nothing to run.
void MoreGames::Poll() {
    if (S().web) S().web->Poll();
}

void MoreGames::Download(const std::string& url, std::size_t maxBytes, platform::WebClient::Handler done) {
    Web().Get(url, Limits(maxBytes), std::move(done));
}

std::size_t MoreGames::Pending() { return S().web ? S().web->Pending() : 0; }

std::vector<PromotionConfig> MoreGames::PickForSlots(const std::vector<PromotionConfig>& games, std::size_t slots,
                                                     const std::function<bool(const std::string&)>& isInstalled) {
    std::vector<PromotionConfig> left = games;
    // The test comes before the decrement, so the body sees size-1 down to 0 and the unsigned
    // index never wraps inside it. Going backwards, an erase shifts only entries already tested.
    // An empty isInstalled keeps all games.
    for (std::size_t i = left.size(); i-- > 0;)
        if (isInstalled && isInstalled(left[i].PackageName)) left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
    std::vector<PromotionConfig> picked;
    // Ends at whichever runs out first. Five games with two installed leave three, so four slots
    // receive three different games and the result is shorter than `slots`.
    for (std::size_t slot = 0; slot < slots && !left.empty(); ++slot) {
        // The services' own generator: the panel's draws never shift the game's random sequence.
        const int index = sdk::ServicesRng().Range(0, static_cast<int>(left.size()));
        picked.push_back(std::move(left[static_cast<std::size_t>(index)]));
        // Removes the moved-from entry, so no later slot can draw it.
        left.erase(left.begin() + index);
    }
    return picked;
}

bool MoreGames::CheckInstalled(const std::string& packageName) { return platform::HasDesktopLauncher(packageName); }

engine::Event<>& MoreGames::onDataLoaded() { return S().loaded; }

// Subscribers are cleared along with the list, so a panel that lives on must subscribe again to
// hear of the next load.
void MoreGames::Reset() {
    Shared& s = S();
    s.web.reset();
    s.data.reset();
    s.requested = false;
    s.loaded.Clear();
}

}  // namespace game
