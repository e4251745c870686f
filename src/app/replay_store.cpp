#include "app/replay_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "platform/files/read_file.h"

namespace app {

namespace {

constexpr const char* kBestName = "best.wreplay";
constexpr std::string_view kTempSuffix = ".tmp";

bool WriteWhole(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path temp = file;
    temp += kTempSuffix;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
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

std::optional<std::filesystem::path> StoreReplay(const std::filesystem::path& folder, std::string_view bytes, int score,
                                                 const std::string& buildId) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    static int sequence = 0;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    char name[64];
    std::snprintf(name, sizeof name, "match-%012lld-%04d.wreplay", static_cast<long long>(seconds), ++sequence % 10000);
    const std::filesystem::path file = folder / name;
    if (!WriteWhole(file, bytes)) {
        engine::Log::Warning("replay: could not write " + file.string() + "; this match is not kept");
        return std::nullopt;
    }
    // A better match than the pinned one (or a pinned one of another build) takes its place.
    const std::filesystem::path best = folder / kBestName;
    if (std::optional<int> pinned = PinnedScore(best, buildId); !pinned || score > *pinned)
        if (!WriteWhole(best, bytes)) engine::Log::Warning("replay: could not pin the best match");

    // Only this writer writes here (one game per data folder), so a temporary file is what a
    // killed write left behind.
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string n = entry.path().filename().string();
        if (n.starts_with("match-") && n.ends_with(".wreplay")) kept.push_back(entry.path());
        if (n.ends_with(kTempSuffix)) std::filesystem::remove(entry.path(), ec);
    }
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + kKeptReplays < kept.size(); ++i) std::filesystem::remove(kept[i], ec);
    return file;
}

ReplayWriter::ReplayWriter(std::filesystem::path folder, std::string buildId, std::size_t capacityBytes)
    : folder_(std::move(folder)), buildId_(std::move(buildId)) {
    job_.frameBytes.reserve(capacityBytes);
    job_.events.reserve(256);
    job_.hashes.reserve(engine::replay::HashCount(engine::replay::kMaxReplayFrames) + 1);
    job_.header.stored.reserve(256);
    job_.header.remoteValues.reserve(16);
    bytes_.reserve(capacityBytes + (64u << 10));
    headScratch_.reserve(64u << 10);
    thread_ = std::thread([this] { Run(); });
}

ReplayWriter::~ReplayWriter() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pending_; });
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ReplayWriter::Submit(game::replay::MatchRecording& recording) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    // The header is taken whole (the recorder makes a new one at the next match's start); the
    // rest is assigned into what the buffers already hold, whose capacity is kept from match to
    // match.
    std::swap(job_.header, recording.header);
    job_.frameBytes.assign(recording.frameBytes);
    job_.events.assign(recording.events.begin(), recording.events.end());
    job_.hashes.assign(recording.hashes.begin(), recording.hashes.end());
    pending_ = true;
    ++submitted_;
    lock.unlock();
    changed_.notify_all();
}

void ReplayWriter::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
}

std::optional<std::filesystem::path> ReplayWriter::LastFile() const {
    std::lock_guard lock(mutex_);
    return lastFile_;
}

int ReplayWriter::Submitted() const {
    std::lock_guard lock(mutex_);
    return submitted_;
}

void ReplayWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stop_; });
        if (!pending_) return;  // stopping, nothing left
        lock.unlock();
        // job_ is the thread's while pending_ holds: Submit waits for it to clear.
        engine::replay::SerializeInto(bytes_, headScratch_, job_.header, job_.frameBytes, job_.events, job_.hashes);
        std::optional<std::filesystem::path> file = StoreReplay(folder_, bytes_, job_.header.score, buildId_);
        lock.lock();
        lastFile_ = std::move(file);
        pending_ = false;
        changed_.notify_all();
    }
}

}  // namespace app
