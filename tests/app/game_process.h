#pragma once
// The built game as a child process, for tests that drive it only from outside: its command line,
// its environment, its data folder, its files, and signals. Standard output and error come back
// merged, read as the game writes them.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace app_test {

inline const char* GameBinary() { return WRIGGLE_EXECUTABLE; }

class GameProcess {
public:
    // Starts the game with `args`; `env` entries ("NAME=value") are added to this process's
    // environment (an entry "NAME=" sets it empty).
    GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        std::vector<std::string> argv{GameBinary()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> argp;
        for (std::string& a : argv) argp.push_back(a.data());
        argp.push_back(nullptr);
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            bool replaced = false;
            for (const std::string& mine : env)
                if (entry.substr(0, entry.find('=') + 1) == std::string_view(mine).substr(0, mine.find('=') + 1))
                    replaced = true;
            if (!replaced) envs.emplace_back(entry);
        }
        envs.insert(envs.end(), env.begin(), env.end());
        std::vector<char*> envp;
        for (std::string& e : envs) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, GameBinary(), &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~GameProcess() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (out_ >= 0) close(out_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Reads what the game wrote for up to `timeout`, until `fragment` shows up (true) or the
    // game's output ends or the time runs out (false).
    bool WaitForOutput(std::string_view fragment, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (output_.find(fragment) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
        }
        return true;
    }

    // Waits for the game to end by itself (killing it after `timeout`); its exit code, or
    // 128 + the signal that ended it.
    int Finish(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                timedOut_ = true;
                break;
            }
            if (!ReadSome(static_cast<int>(left.count()))) break;
        }
        if (timedOut_) kill(pid_, SIGKILL);
        return Wait();
    }

    // Keeps reading the game's output for `duration` (a game whose output nobody reads would
    // stop at its next line once the pipe is full).
    void Pump(std::chrono::milliseconds duration) { WaitForOutput("\x01never written\x01", duration); }

    void Kill() {
        if (pid_ > 0 && !status_) kill(pid_, SIGKILL);
    }
    int Wait() {
        if (status_) return *status_;
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return *(status_ = -1);
        while (ReadSome(0)) {
        }
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return *status_;
    }

    const std::string& Output() const { return output_; }
    bool TimedOut() const { return timedOut_; }
    // Lines of the output that contain `fragment`.
    int Lines(std::string_view fragment) const {
        int n = 0;
        for (std::size_t at = 0; at < output_.size();) {
            std::size_t end = output_.find('\n', at);
            if (end == std::string::npos) end = output_.size();
            if (std::string_view(output_).substr(at, end - at).find(fragment) != std::string_view::npos) ++n;
            at = end + 1;
        }
        return n;
    }

private:
    // One read of what is there (waiting up to `waitMs`); false at the end of the output.
    bool ReadSome(int waitMs) {
        if (out_ < 0) return false;
        pollfd p{out_, POLLIN, 0};
        const int ready = poll(&p, 1, waitMs);
        if (ready <= 0) return ready == 0 && waitMs > 0 ? true : false;
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
    std::optional<int> status_;
    bool timedOut_ = false;
};

}  // namespace app_test
