#pragma once
// A program run beside the game, such as the game itself playing a replay in a window of its
// own: started with its arguments and this process's environment, its output going where the
// game's goes. Ask Running() each frame, or Wait() for it; a child still running when its object
// goes is waited for, so none is left behind.
//
//   std::string why;
//   std::optional<platform::ChildProcess> child =
//       platform::ChildProcess::Start(program, {"--replay", file.string(), "--watch"}, why);
//   if (child && !child->Running()) ... child->ExitCode() ...

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ChildProcess {
public:
    // Empty, with `why` saying what failed, when the program could not be started.
    static std::optional<ChildProcess> Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                             std::string& why);
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // False once the program has ended (its exit code is then known).
    bool Running();
    // Blocks until the program ends; its exit code (128 + the signal when a signal ended it).
    int Wait();
    int ExitCode() const { return exitCode_; }

private:
    explicit ChildProcess(int pid) : pid_(pid) {}
    void Reap(int status);

    int pid_ = -1;
    int exitCode_ = -1;
};

// The running game becomes `program` with `args` (the same process, a fresh start): how a replay
// seeks back, by playing again from the match's start. Returns only when that failed (`why`).
void ReplaceProcess(const std::filesystem::path& program, const std::vector<std::string>& args, std::string& why);

}  // namespace platform
