#pragma once
// Where the recorded matches are kept: `replays/` in the data folder. Each match is one file
// (match-<time>-<n>.wreplay, written to a temporary name and renamed, so a crash leaves no half
// file); the newest `kKeptReplays` are kept, and the match with the best score so far is pinned
// as best.wreplay, whatever its age.

#include <filesystem>
#include <optional>

#include "game/replay/match_recorder.h"

namespace app {

inline constexpr int kKeptReplays = 20;

// Stores `recording` in `folder` (created when missing) and prunes old ones; the file written,
// or empty after a log line when the folder cannot be written.
std::optional<std::filesystem::path> StoreReplay(const std::filesystem::path& folder,
                                                 const game::replay::MatchRecording& recording,
                                                 const std::string& buildId);

}  // namespace app
