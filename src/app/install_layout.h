#pragma once
// Where an installed game finds its data: the data tables and fonts installed with the game sit
// in <prefix>/share/wriggle-arena beside <prefix>/bin/wriggle, wherever the prefix is (/usr,
// /usr/local, a folder in the player's home). A game run from its build folder has no such
// folder and keeps reading the repository's assets/.

#include <filesystem>
#include <optional>

namespace app {

// The data folder installed with the executable at `executable`, or empty when there is none
// (a build folder, a moved binary).
std::optional<std::filesystem::path> InstalledDataFolder(const std::filesystem::path& executable);

// The running executable's own path (symlinks resolved), or empty when the system will not say.
std::filesystem::path RunningExecutable();

}  // namespace app
