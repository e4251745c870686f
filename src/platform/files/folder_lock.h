#pragma once
// One game per data folder. Two games writing one settings store take turns overwriting each
// other's progress, so the first one to start takes an advisory lock in the folder and every
// later one is told so and stops. The lock is flock(2) on the file "wriggle.lock" in the folder
// (the folder itself when no file can be made there, e.g. a read-only folder): the system lets
// go of it the moment the holder ends, crashed or killed, so a stale lock never shuts a player out.
//
//   std::string why;
//   std::optional<platform::FolderLock> lock = platform::FolderLock::Acquire(folder, why);
//   if (!lock) { log why; exit }   // why says whether another game holds it

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

inline constexpr const char* kFolderLockFile = "wriggle.lock";

class FolderLock {
public:
    enum class Failure { None, HeldByAnother, Unavailable };

    // The lock of `folder`, or empty when it cannot be had: `failure` says whether another
    // process holds it (then `error` names it, with its process id when known) or the lock
    // cannot be taken at all (the folder is missing or the system refuses).
    static std::optional<FolderLock> Acquire(const std::filesystem::path& folder, std::string& error,
                                             Failure* failure = nullptr);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace platform
