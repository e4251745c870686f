/*
 * Reads a whole regular file into a string, with the size limit applied twice: to the size the
 * system reports and again while reading. The path is used once, to open the file; type, size and
 * content all come from that descriptor. Each failure fills `error` and returns empty, and the
 * Descriptor object closes the file on every way out.
 */
#include "platform/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Holds -1 until the open succeeds, so a failed open closes nothing.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& error) {
    const std::string name = "'" + file.string() + "'";
    // Non-blocking, so that opening a pipe nobody writes to returns at once; the type is then
    // checked on the descriptor itself, so the path cannot change between check and read.
    Descriptor in;
    in.fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in.fd < 0) {
        error = name + " cannot be opened: " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (fstat(in.fd, &info) != 0) {
        error = name + " cannot be examined: " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = name + " is " + KindOf(info.st_mode) + ", not a file";
        return std::nullopt;
    }
    const std::string tooLarge = name + " is larger than " + std::to_string(maxBytes) + " bytes";
    // The sign is tested before the cast, as a negative size would turn into a huge unsigned one.
    // A file of exactly maxBytes passes.
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = tooLarge;
        return std::nullopt;
    }
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    char spare = 0;
    // For a file of 10 bytes, the first reads fill the 10 and the next asks for one more into
    // `spare`; 0 there means the end. If the file has grown, that byte is appended and the loop
    // goes on one byte at a time until the end or the cap.
    for (;;) {
        // One byte past the size seen: a file that grew meanwhile shows up here.
        char* at = got < text.size() ? text.data() + got : &spare;
        // Never 0: a read of no bytes returns 0 and would be taken for the end of the file.
        const std::size_t room = got < text.size() ? text.size() - got : 1;
        const ssize_t n = read(in.fd, at, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = name + " cannot be read: " + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        if (got >= text.size()) {
            // The text already fills the cap and one more byte has arrived, so the file is over
            // it.
            if (text.size() >= maxBytes) {
                error = tooLarge;
                return std::nullopt;
            }
            text.push_back(spare);
            ++got;
            continue;
        }
        got += static_cast<std::size_t>(n);
    }
    // A file that shrank meanwhile gives fewer bytes than the size seen; this cuts the unused zero
    // bytes at the end.
    text.resize(got);
    return text;
}

}  // namespace platform
