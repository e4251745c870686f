#include "app/replay_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/files/read_file.h"

namespace app {

namespace {

constexpr const char* kBestName = "best.wreplay";

bool WriteWhole(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

// The score of the pinned best match; none when there is none or it does not read.
std::optional<int> PinnedScore(const std::filesystem::path& file, const std::string& buildId) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string why;
    std::optional<std::string> bytes = platform::ReadBoundedFile(file, engine::replay::kMaxReplayBytes, why);
    if (!bytes) return std::nullopt;
    std::optional<engine::replay::Replay> replay = engine::replay::Parse(*bytes, buildId, why);
    if (!replay) return std::nullopt;
    return replay->header.score;
}

}  // namespace

std::optional<std::filesystem::path> StoreReplay(const std::filesystem::path& folder,
                                                 const game::replay::MatchRecording& recording,
                                                 const std::string& buildId) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    static int sequence = 0;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    char name[64];
    std::snprintf(name, sizeof name, "match-%012lld-%04d.wreplay", static_cast<long long>(seconds), ++sequence % 10000);
    const std::filesystem::path file = folder / name;
    if (!WriteWhole(file, recording.bytes)) {
        engine::Log::Warning("replay: could not write " + file.string() + "; this match is not kept");
        return std::nullopt;
    }
    // A better match than the pinned one (or a pinned one of another build) takes its place.
    const std::filesystem::path best = folder / kBestName;
    if (std::optional<int> pinned = PinnedScore(best, buildId); !pinned || recording.header.score > *pinned)
        if (!WriteWhole(best, recording.bytes)) engine::Log::Warning("replay: could not pin the best match");

    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string n = entry.path().filename().string();
        if (n.starts_with("match-") && n.ends_with(".wreplay")) kept.push_back(entry.path());
    }
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + kKeptReplays < kept.size(); ++i) std::filesystem::remove(kept[i], ec);
    return file;
}

}  // namespace app
