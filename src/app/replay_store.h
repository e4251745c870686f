#pragma once
// Where the recorded matches are kept: `replays/` in the data folder. Each match is one file
// (match-<time>-<n>.wreplay, written to a temporary name and renamed, so a crash or a kill leaves
// no half file under a name that is offered); the newest `kKeptReplays` are kept, and the match
// with the best score so far is pinned as best.wreplay, whatever its age.
//
// ReplayWriter does that on a thread of its own: the frame a match ends only copies the match
// into buffers reserved when the writer is made; encoding, writing, pinning and pruning follow
// off the frame. The app waits for a pending write before it quits (and before Watch plays the
// file).
//
//   app::ReplayWriter writer(dataFolder / "replays", buildId);
//   recorder.onMatchRecorded = [&](game::replay::MatchRecording& r) { writer.Submit(r); };
//   ...
//   writer.Wait();  // the last match is on disk, or its failure logged

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/replay/replay_format.h"
#include "game/replay/match_recorder.h"

namespace app {

inline constexpr int kKeptReplays = 20;

// Stores the replay file `bytes` (of a match that scored `score`) in `folder` (created when
// missing), pins it when it beats the pinned best, and prunes old ones and the temporary files
// a killed write left; the file written, or empty after one log line when it cannot be written.
std::optional<std::filesystem::path> StoreReplay(const std::filesystem::path& folder, std::string_view bytes, int score,
                                                 const std::string& buildId);

class ReplayWriter {
public:
    // `capacityBytes`: the frames a match can hold (the recorder's buffer).
    ReplayWriter(std::filesystem::path folder, std::string buildId, std::size_t capacityBytes = 2u << 20);
    // Waits for a pending write.
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Copies the match into the writer's buffers and hands it to the thread: no file work here
    // and, once the buffers have held a match like it, no allocation. A write still pending
    // (matches seconds apart) is waited for first.
    void Submit(game::replay::MatchRecording& recording);
    // Until no write is pending.
    void Wait();
    // The file of the last finished write; empty when it failed or none was written.
    std::optional<std::filesystem::path> LastFile() const;
    // Matches handed over so far.
    int Submitted() const;

private:
    void Run();

    struct Job {
        engine::replay::Header header;
        std::string frameBytes;
        std::vector<engine::replay::Event> events;
        std::vector<std::uint64_t> hashes;
    };

    const std::filesystem::path folder_;
    const std::string buildId_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Job job_;
    bool pending_ = false;  // job_ holds a match not yet written
    bool stop_ = false;
    int submitted_ = 0;
    std::optional<std::filesystem::path> lastFile_;
    // The thread's own: the encoded file and the header's scratch.
    std::string bytes_;
    std::string headScratch_;
    std::thread thread_;  // last: starts once the rest is made
};

}  // namespace app
