/*
 * Works out one folder for the whole process and remembers the answer. DataFolder() asks Resolve
 * on the first call, which lets Locate pick a path and its source, creates the folder and logs the
 * outcome; later calls return the stored result. SetDataFolderOverride and ResetDataFolder throw
 * that result away and raise the generation, so the next call starts over. The shared state sits
 * behind one mutex, apart from the generation counter, which is atomic and read without it.
 */
#include "platform/files/data_folder.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "engine/log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// `resolved` is kept apart from `folder` because an empty folder has two meanings: not looked for
// yet, or looked for and not available. The mutex is not recursive, so a function holding it must
// not call another one here that locks it.
struct FolderState {
    std::mutex mutex;
    fs::path override;
    std::string overrideSource;
    bool resolved = false;
    std::optional<fs::path> folder;
    std::atomic<std::uint64_t> generation{0};
};

// A local static is built on first use, and the language makes that safe between threads, so it
// also works when called during the start-up of other globals.
FolderState& State() {
    static FolderState state;
    return state;
}

// An environment variable, or empty when unset.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// "a/b/" and "a/b" name the same folder; keep the form without the trailing slash.
fs::path WithoutTrailingSeparator(fs::path path) {
    while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

struct Candidate {
    fs::path path;
    std::string source;
};

// Where the folder should be, or an explanation of why there is none.
std::optional<Candidate> Locate(const fs::path& override, const std::string& overrideSource, std::string& whyNot) {
    // The error_code form of fs::absolute reports failure through ec instead of throwing.
    std::error_code ec;
    if (!override.empty()) return Candidate{fs::absolute(override, ec).lexically_normal(), overrideSource};

    if (std::string env = Env("WRIGGLE_DATA_DIR"); !env.empty())
        return Candidate{fs::absolute(env, ec).lexically_normal(), "WRIGGLE_DATA_DIR"};

    // The XDG rules: XDG_DATA_HOME counts only when it is an absolute path. SDL would take an
    // empty or relative value as it is (a folder under / or under the current directory), so
    // in that case the default $HOME/.local/share is built here instead of asking SDL.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset variable skips this branch and goes to SDL; a set but empty one enters it, since an
    // empty path is not absolute. With XDG_DATA_HOME "data" and HOME "/home/ann" the result is
    // /home/ann/.local/share/Wriggle Studio/WriggleArena.
    if (xdg && !fs::path(xdg).is_absolute()) {
        fs::path home = Env("HOME");
        if (home.empty() || !home.is_absolute()) {
            whyNot = "XDG_DATA_HOME is not an absolute path and HOME is not set to one";
            return std::nullopt;
        }
        return Candidate{
            (home / ".local" / "share" / kDataFolderOrganisation / kDataFolderApplication).lexically_normal(),
            "HOME (XDG_DATA_HOME ignored: not absolute)"};
    }

    // SDL hands over a buffer the caller must release with SDL_free, so the path is copied out
    // first. SDL ends it with a separator, which is taken off to match the form the rest of the
    // code uses.
    char* pref = SDL_GetPrefPath(kDataFolderOrganisation, kDataFolderApplication);
    if (!pref) {
        whyNot = std::string("SDL_GetPrefPath failed: ") + SDL_GetError();
        return std::nullopt;
    }
    fs::path path = WithoutTrailingSeparator(fs::path(pref));
    SDL_free(pref);
    return Candidate{path, "SDL_GetPrefPath"};
}

std::optional<fs::path> Resolve(const fs::path& override, const std::string& overrideSource) {
    std::string whyNot;
    std::optional<Candidate> candidate = Locate(override, overrideSource, whyNot);
    if (!candidate) {
        engine::Log::Error("data folder: none available (" + whyNot + "); nothing will be kept between runs");
        return std::nullopt;
    }
    std::error_code ec;
    fs::create_directories(candidate->path, ec);
    // A path can exist without being a folder, so it is tested even when creation reported no
    // error. If ec is clear at that point, the reason given is "not a folder".
    if (ec || !fs::is_directory(candidate->path, ec)) {
        std::string reason = ec ? ec.message() : std::string("not a folder");
        engine::Log::Error("data folder: cannot create '" + candidate->path.string() + "' (from " + candidate->source +
                           "): " + reason + "; nothing will be kept between runs");
        return std::nullopt;
    }
    engine::Log::Info("data folder: " + candidate->path.string() + " (from " + candidate->source + ")");
    return candidate->path;
}

}  // namespace

void SetDataFolderOverride(const fs::path& folder, std::string_view source) {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.override = folder;
    // Clearing the override clears its source as well, so an old name cannot turn up beside an
    // empty path.
    state.overrideSource = folder.empty() ? std::string() : std::string(source);
    state.resolved = false;
    state.folder.reset();
    // Raised while the lock is held and after the old result is gone: a thread that sees the new
    // number and then calls DataFolder() cannot get the old folder.
    ++state.generation;
}

fs::path DataFolderOverride() {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    return state.override;
}

std::string DataFolderOverrideSource() {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    return state.overrideSource;
}

std::optional<fs::path> DataFolder() {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.resolved) {
        // Runs under the lock, so threads arriving together resolve and log once. Nothing called
        // from Resolve may come back to DataFolder(), or it would wait for itself.
        state.folder = Resolve(state.override, state.overrideSource);
        // Set for a failure too, which is what keeps later calls from trying again.
        state.resolved = true;
    }
    return state.folder;
}

std::optional<fs::path> DataPath(std::string_view fileName) {
    fs::path name(fileName);
    // Joining an absolute name would drop the folder altogether: "/data" / "/tmp/x" is "/tmp/x".
    WR_ASSERT(!name.empty() && name.is_relative(), "DataPath takes a file name relative to the data folder");
    std::optional<fs::path> folder = DataFolder();
    if (!folder) return std::nullopt;
    return *folder / name;
}

void ResetDataFolder() {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.resolved = false;
    state.folder.reset();
    ++state.generation;
}

std::uint64_t DataFolderGeneration() { return State().generation.load(); }

// The old override and its source are read in the initialiser list, before the body replaces them.
// Nested objects must end in reverse order, as scopes do, for each to put back what it found.
ScopedDataFolder::ScopedDataFolder(const fs::path& folder)
    : previous_(DataFolderOverride()), previousSource_(DataFolderOverrideSource()) {
    SetDataFolderOverride(folder, "a test's folder");
}

// An empty previous path means there was no override, and setting it clears the test's one.
ScopedDataFolder::~ScopedDataFolder() { SetDataFolderOverride(previous_, previousSource_); }

}  // namespace platform
