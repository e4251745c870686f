/*
 * Starts a second program and keeps its process id until the system has handed over its exit
 * status. A positive pid_ means there is still a child to collect. Running() and Wait() both call
 * waitpid, and whichever sees the end first passes the status to Reap, which clears pid_ so that a
 * finished child is not asked for twice. ReplaceProcess starts no child: it swaps the calling
 * process for the program.
 */
#include "platform/files/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace platform {

std::optional<ChildProcess> ChildProcess::Start(const std::filesystem::path& program,
                                                const std::vector<std::string>& args, std::string& why) {
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    // argp points into the strings of argv, so argv must not change or go away before the spawn
    // call.
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, and takes the path as given,
    // without searching PATH.
    const int error = posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, argp.data(), environ);
    if (error != 0) {
        why = "could not start " + argv[0] + ": " + std::strerror(error);
        return std::nullopt;
    }
    return ChildProcess(static_cast<int>(pid));
}

// The source is left with pid -1, so its destructor has nothing to wait for.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), exitCode_(other.exitCode_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child held until now is waited for first, so this assignment can block.
        if (pid_ > 0) Wait();
        pid_ = std::exchange(other.pid_, -1);
        exitCode_ = other.exitCode_;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) Wait();
}

// A program that returns 3 gives 3; one ended by signal 9 gives 128 + 9 = 137.
void ChildProcess::Reap(int status) {
    pid_ = -1;
    if (WIFEXITED(status))
        exitCode_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        exitCode_ = 128 + WTERMSIG(status);
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG a result of 0 means the child exists but has not ended.
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    if (r == pid_)
        Reap(status);
    else
        pid_ = -1;  // not ours to wait for any more (it cannot be asked again)
    return false;
}

int ChildProcess::Wait() {
    while (pid_ > 0) {
        int status = 0;
        // A signal can interrupt the wait with EINTR; pid_ then stays set and the loop waits
        // again.
        const pid_t r = waitpid(pid_, &status, 0);
        if (r == pid_)
            Reap(status);
        else if (r < 0 && errno != EINTR)
            pid_ = -1;
    }
    return exitCode_;
}

void ReplaceProcess(const std::filesystem::path& program, const std::vector<std::string>& args, std::string& why) {
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    // execv returns only on failure, so the line after it needs no test.
    execv(argv[0].c_str(), argp.data());
    why = "could not start " + argv[0] + " again: " + std::strerror(errno);
}

}  // namespace platform
