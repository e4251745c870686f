#pragma once
// The player's data folder: the settings database, its backup, web caches and
// anything else the game keeps between runs live here.
//
// Where it is, first match wins:
//   1. the folder the app was given (SetDataFolderOverride: --data-dir, or a
//      headless run's folder of its own),
//   2. $WRIGGLE_DATA_DIR,
//   3. the per-user folder SDL_GetPrefPath("Wriggle Studio", "WriggleArena")
//      names ($XDG_DATA_HOME/Wriggle Studio/WriggleArena on Linux). An empty or
//      relative XDG_DATA_HOME is ignored, as the XDG rules say, and
//      $HOME/.local/share is used instead.
// The folder is created on first use. When it cannot be found or created the
// calls return an empty optional and one line is logged; the failure is kept
// (no log flood) until the override changes or ResetDataFolder() is called.
// All functions are safe to call from any thread (the web worker names its
// cache files here).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kDataFolderOrganisation = "Wriggle Studio";
inline constexpr const char* kDataFolderApplication = "WriggleArena";

// The folder given on the command line; an empty path clears it. Relative paths
// are taken from the current directory. The next DataFolder() resolves again.
// `source` is what the log line naming the folder says it came from ("--data-dir"
// only when the player gave that option).
void SetDataFolderOverride(const std::filesystem::path& folder, std::string_view source = "the program");
std::filesystem::path DataFolderOverride();
// Where the override came from, as given to SetDataFolderOverride.
std::string DataFolderOverrideSource();

// The data folder (absolute, created if missing), or empty when there is none.
std::optional<std::filesystem::path> DataFolder();

// A file inside the data folder, e.g. DataPath("settings.db"). `fileName` must be
// relative; the file itself is not created.
std::optional<std::filesystem::path> DataPath(std::string_view fileName);

// Forgets the resolved folder so the next call looks again (after the
// environment changed).
void ResetDataFolder();

// Goes up every time the folder may have moved (the override set or cleared, ResetDataFolder):
// a file kept open in the folder compares it to know when to reopen, without building its path
// on every write.
std::uint64_t DataFolderGeneration();

// Points the data folder at `folder` while alive and restores the previous
// override afterwards. Tests use it to keep their files in a temp folder.
class ScopedDataFolder {
public:
    explicit ScopedDataFolder(const std::filesystem::path& folder);
    ~ScopedDataFolder();
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

private:
    std::filesystem::path previous_;
    std::string previousSource_;
};

}  // namespace platform
