/*
 * Turns textual key=value settings into a typed ServicesConfig and holds the one in force. JSON
 * files and command-line pairs both end in ServicesConfig::Apply, which checks a value's form and
 * range before storing it, so the two sources follow the same rules. ConsumeServicesArgs fills a
 * config that the caller owns; nothing takes effect until Configure copies it into the shared
 * instance, reseeds the shared random generator and sets the network switch. Code elsewhere reads
 * the result through Config().
 */
#include "sdk/services_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "platform/files/read_file.h"
#include "sdk/runtime.h"

namespace sdk {

namespace {

// A settings file is a few dozen keys; a larger file is refused before it is read.
constexpr std::size_t kMaxSettingsFileBytes = 256 * 1024;

ServicesConfig& MutableConfig() {
    static ServicesConfig config;
    return config;
}

// A trailing '\r' is dropped as well, so a value from a line with Windows line ends still parses.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool ParseDouble(std::string_view text, double& out) {
    text = Trim(text);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "1.5s" is refused. The finite check is needed because
    // from_chars accepts "inf" and "nan". On failure out keeps its old value.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    // The comma expression stores the value and then returns true for "recognised", so a parsed
    // false is not confused with a failure.
    if (text == "true" || text == "1" || text == "yes" || text == "on") return out = true, true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return out = false, true;
    return false;
}

// "a..b" or one number for both ends.
bool ParseRange(std::string_view text, double& lo, double& hi) {
    // The split comes before any number is parsed: "1..3" becomes "1" and "3". "2" gives 2 for
    // both ends, while "3..1" and "1.." are refused.
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos) {
        double v = 0;
        if (!ParseDouble(text, v)) return false;
        lo = hi = v;
        return true;
    }
    double a = 0, b = 0;
    if (!ParseDouble(text.substr(0, dots), a) || !ParseDouble(text.substr(dots + 2), b) || b < a) return false;
    lo = a;
    hi = b;
    return true;
}

bool Fraction(std::string_view value, float& out) {
    double v = 0;
    if (!ParseDouble(value, v) || v < 0 || v > 1) return false;
    out = static_cast<float>(v);
    return true;
}

bool Seconds(std::string_view value, float& out) {
    double v = 0;
    if (!ParseDouble(value, v) || v < 0 || v > 3600) return false;
    out = static_cast<float>(v);
    return true;
}

struct FillKey {
    std::string_view name;
    AdKind kind;
};
// The names are what follows "fill." in a setting and match the spellings of ToString(AdKind);
// keep the two together when adding a kind.
constexpr FillKey kFillKeys[] = {
    {"interstitial", AdKind::Interstitial},
    {"rewarded", AdKind::Rewarded},
    {"rewarded_interstitial", AdKind::RewardedInterstitial},
    {"banner", AdKind::Banner},
    {"mrec", AdKind::MRec},
    {"app_open", AdKind::AppOpen},
};

}  // namespace

std::string_view ToString(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        case AdKind::RewardedInterstitial: return "rewarded_interstitial";
        case AdKind::Banner: return "banner";
        case AdKind::MRec: return "mrec";
        case AdKind::AppOpen: return "app_open";
    }
    // Reached only by a value outside the listed kinds, such as one made by a cast.
    return "unknown";
}

// On success one key's setting is stored and error is left alone. On failure error holds a
// readable reason and the config is unchanged, since every parser writes its result only after its
// checks have passed.
bool ServicesConfig::Apply(std::string_view key, std::string_view value, std::string& error) {
    key = Trim(key);
    value = Trim(value);
    // Returns false itself, so a branch can fill in the error and leave with one "return
    // bad(...)".
    const auto bad = [&](std::string_view expected) {
        error = "the setting " + std::string(key) + " wants " + std::string(expected) + ", not '" + std::string(value) +
                "'";
        return false;
    };
    if (key == "seed") {
        // Parsed as an integer and not through ParseDouble, because a double cannot hold every
        // whole number above 2^53. A minus sign is refused.
        std::uint64_t v = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || end != value.data() + value.size()) return bad("a whole number");
        seed = v;
        return true;
    }
    // Overwrites the rate of every kind, so it has to come before any "fill.<kind>" setting that
    // should survive it.
    if (key == "fill") {
        float v = 0;
        if (!Fraction(value, v)) return bad("a fraction from 0 to 1");
        fillRate.fill(v);
        return true;
    }
    if (key.starts_with("fill.")) {
        for (const FillKey& f : kFillKeys) {
            if (key.substr(5) != f.name) continue;
            float v = 0;
            if (!Fraction(value, v)) return bad("a fraction from 0 to 1");
            fillRate[static_cast<int>(f.kind)] = v;
            return true;
        }
        error = "no ad kind '" + std::string(key.substr(5)) + "'";
        return false;
    }
    if (key == "latency") {
        double lo = 0, hi = 0;
        if (!ParseRange(value, lo, hi) || lo < 0 || hi > 3600) return bad("seconds or a range a..b");
        loadLatencyMin = static_cast<float>(lo);
        loadLatencyMax = static_cast<float>(hi);
        return true;
    }
    if (key == "revenue") {
        double lo = 0, hi = 0;
        if (!ParseRange(value, lo, hi) || lo < 0) return bad("an amount or a range a..b");
        revenueMin = lo;
        revenueMax = hi;
        return true;
    }
    if (key == "no_network" || key == "services_available" || key == "auto_finish" || key == "watch_to_end" ||
        key == "overlays") {
        bool v = false;
        if (!ParseBool(value, v)) return bad("true or false");
        if (key == "no_network")
            noNetwork = v;
        else if (key == "services_available")
            servicesAvailable = v;
        else if (key == "auto_finish")
            autoFinish = v;
        else if (key == "watch_to_end")
            watchToEnd = v;
        else
            overlays = v;
        return true;
    }
    // Declared inside the method because the table points at the fields of this very object; a new
    // duration setting with the same limits needs only one more row.
    struct SecondsKey {
        std::string_view name;
        float* field;
    };
    const SecondsKey secondsKeys[] = {
        {"init_latency", &initLatency},
        {"fetch_latency", &fetchLatency},
        {"auto_finish_seconds", &autoFinishSeconds},
        {"rewarded_seconds", &rewardedSeconds},
        {"interstitial_close_delay", &interstitialCloseDelay},
        {"app_open_close_delay", &appOpenCloseDelay},
        {"frequency_cap", &frequencyCapSeconds},
    };
    for (const SecondsKey& s : secondsKeys) {
        if (key != s.name) continue;
        if (!Seconds(value, *s.field)) return bad("seconds from 0 to 3600");
        return true;
    }
    if (key == "fetch_throttle") {
        double v = 0;
        // Parsed as a double so that "5.000000", as LoadJsonFile writes a JSON 5.0, is accepted;
        // the floor comparison refuses 2.5. The minimum of 1 also means a throttled fetch has an
        // earlier attempt to count from.
        if (!ParseDouble(value, v) || v < 1 || v > 1000 || v != std::floor(v)) return bad("a count from 1 to 1000");
        fetchThrottlePerHour = static_cast<int>(v);
        return true;
    }
    if (key == "remote") {
        remoteSource = std::string(value);
        return true;
    }
    if (key == "remote_ca") {
        remoteCaFile = std::string(value);
        return true;
    }
    if (key == "promo_host") {
        // A host name or address with an optional port: nothing that could bend the URL.
        const bool ok = value.size() <= 253 && std::all_of(value.begin(), value.end(), [](char c) {
                            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':';
                        });
        if (!ok) return bad("a host name with an optional :port");
        promoHost = std::string(value);
        return true;
    }
    if (key == "promo_timeout") {
        double v = 0;
        if (!ParseDouble(value, v) || v < 0.1 || v > 120) return bad("seconds from 0.1 to 120");
        promoTimeoutSeconds = static_cast<float>(v);
        return true;
    }
    if (key == "promo_ca") {
        promoCaFile = std::string(value);
        return true;
    }
    if (key == "promo_campaign") {
        // The check for empty is needed here because all_of would let an empty value through.
        const bool ok = !value.empty() && value.size() <= 64 && std::all_of(value.begin(), value.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        });
        if (!ok) return bad("letters, digits, '.', '_' or '-'");
        promoCampaign = std::string(value);
        return true;
    }
    if (key == "country" || key == "network") {
        if (value.empty() || value.size() > 32) return bad("a short name");
        (key == "country" ? countryCode : networkName) = std::string(value);
        return true;
    }
    error = "no service setting '" + std::string(key) + "'";
    return false;
}

bool ServicesConfig::ApplyPair(std::string_view pair, std::string& error) {
    // Only the first '=' splits, so "remote=a=b" sets remote to "a=b".
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) {
        error = "a service setting is written key=value, not '" + std::string(pair) + "'";
        return false;
    }
    return Apply(pair.substr(0, eq), pair.substr(eq + 1), error);
}

bool ServicesConfig::LoadJsonFile(const std::filesystem::path& file, std::string& error) {
    std::string why;
    const std::optional<std::string> text = platform::ReadBoundedFile(file, kMaxSettingsFileBytes, why);
    if (!text) {
        error = "cannot read the service settings: " + why;
        return false;
    }
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the service settings " + file.string() + " are not a JSON object";
        return false;
    }
    // The library's default object type iterates in key order, not file order, so "fill" is
    // applied before "fill.banner" wherever they stand in the file.
    for (auto it = json.begin(); it != json.end(); ++it) {
        // Values become text again so that Apply can check them. Unsigned numbers keep their exact
        // digits, which a large seed needs; other numbers get six decimals, so 0.25 becomes
        // "0.250000" and -3 becomes "-3.000000".
        std::string value;
        if (it->is_string())
            value = it->get<std::string>();
        else if (it->is_boolean())
            value = it->get<bool>() ? "true" : "false";
        else if (it->is_number_unsigned())
            value = std::to_string(it->get<std::uint64_t>());
        else if (it->is_number())
            value = std::to_string(it->get<double>());
        else {
            engine::Log::Warning("service settings: '" + it.key() + "' is neither a number, a switch nor a text");
            continue;
        }
        std::string problem;
        // One bad entry is logged and the rest still apply; only an unreadable file or one that is
        // not an object makes the load fail.
        if (!Apply(it.key(), value, problem)) engine::Log::Warning("service settings: " + problem);
    }
    return true;
}

// Files are applied before pairs whatever their order on the command line, so a --sdk pair
// overrides a file. Among files or pairs, the later one wins. A missing value or a failed file
// returns false with args untouched, though earlier files may already have changed config; a bad
// pair is only logged.
bool ConsumeServicesArgs(std::vector<std::string>& args, ServicesConfig& config, std::string& error) {
    std::vector<std::string> rest;
    std::vector<std::string> files;
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--sdk-config" || a == "--sdk") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            (a == "--sdk" ? pairs : files).push_back(args[++i]);
        } else if (a.starts_with("--sdk-config=")) {
            // 13 is the length of "--sdk-config=", and the 6 below is that of "--sdk=".
            files.push_back(a.substr(13));
        } else if (a.starts_with("--sdk=")) {
            pairs.push_back(a.substr(6));
        } else {
            rest.push_back(a);
        }
    }
    for (const std::string& f : files)
        if (!config.LoadJsonFile(f, error)) return false;
    for (const std::string& p : pairs) {
        std::string problem;
        if (!config.ApplyPair(p, problem)) engine::Log::Warning("--sdk: " + problem);
    }
    args = std::move(rest);
    return true;
}

// Reseeding here makes the random sequence start over with each call, so the same seed gives the
// same draws. It also replaces any network state set earlier through SetReachable.
void Configure(const ServicesConfig& config) {
    MutableConfig() = config;
    ServicesRng().Seed(config.seed);
    Network::SetReachable(!config.noNetwork);
}

// The reference is to the shared instance, so a holder sees the values change at the next
// Configure; copy what must stay fixed.
const ServicesConfig& Config() { return MutableConfig(); }

engine::Rng& ServicesRng() {
    // The seed of 1 applies only until Configure sets the one from the settings.
    static engine::Rng rng(1);
    return rng;
}

}  // namespace sdk
