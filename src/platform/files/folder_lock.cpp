/*
 * Takes an exclusive lock on a folder without waiting and holds it through an open descriptor.
 * Acquire opens the lock file, or the folder itself where writing is refused, then asks for the
 * lock, and only the winner writes its process id into the file. A later process that is turned
 * away reads that id for its message. The FolderLock object owns the descriptor, so the lock lasts
 * as long as the object does.
 */
#include "platform/files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace platform {

namespace {

// The holder's process id as it wrote it into the lock file, or empty.
std::string HolderOf(int fd) {
    // At most 31 bytes are read. "4321\n" gives "4321"; text with anything but digits gives an
    // empty id, so stray content does not reach the message.
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string id(text, static_cast<std::size_t>(n));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return {};
    return id;
}

}  // namespace

std::optional<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder, std::string& error, Failure* failure) {
    auto fail = [&](Failure why, std::string text) -> std::optional<FolderLock> {
        if (failure) *failure = why;
        error = std::move(text);
        return std::nullopt;
    };
    const std::filesystem::path file = folder / kFolderLockFile;
    bool ownFile = true;
    // O_CLOEXEC matters for the lock: a started program inheriting this descriptor would keep the
    // lock alive after the game ended. It also frees the lock when the process replaces itself.
    // O_NOFOLLOW refuses a symbolic link in place of the file.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A folder the game may only read: its own directory entry carries the lock.
        ownFile = false;
        // flock does not need write access, so a read-only descriptor of the folder is enough.
        fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0)
        return fail(Failure::Unavailable,
                    "cannot lock the data folder '" + folder.string() + "': " + std::strerror(errno));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because reading the id and closing the file can change errno.
        const int code = errno;
        const std::string holder = ownFile ? HolderOf(fd) : std::string();
        close(fd);
        if (code == EWOULDBLOCK)
            return fail(Failure::HeldByAnother, "another game" + (holder.empty() ? "" : " (process " + holder + ")") +
                                                    " is using the data folder '" + folder.string() + "'");
        return fail(Failure::Unavailable,
                    "cannot lock the data folder '" + folder.string() + "': " + std::strerror(code));
    }
    if (ownFile) {
        const std::string id = std::to_string(getpid()) + "\n";
        // Emptied first, since a shorter id would leave old digits behind: "99\n" over "12345\n"
        // would read "99\n45\n". The id only serves the message, so failing to write it does not
        // cost the lock.
        if (ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written = pwrite(fd, id.data(), id.size(), 0);
        }
    }
    if (failure) *failure = Failure::None;
    return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // The lock held until now is given up before the other one is taken over.
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    // Closing the descriptor lets go of the lock; the file stays for the next game.
    if (fd_ >= 0) close(fd_);
}

}  // namespace platform
