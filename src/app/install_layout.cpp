/*
 * Finds the data folder by a relative step from the executable's own folder, turning filesystem
 * errors into an empty result.
 */
#include "app/install_layout.h"

#include <system_error>

#ifndef WRIGGLE_INSTALLED_DATA
#define WRIGGLE_INSTALLED_DATA "../share/wriggle-arena"
#endif

namespace app {

std::optional<std::filesystem::path> InstalledDataFolder(const std::filesystem::path& executable) {
    if (executable.empty()) return std::nullopt;
    std::error_code ec;
    // /usr/bin/wriggle gives /usr/share/wriggle-arena; a folder that doesn't exist is no error
    // here, so the next check must catch it.
    std::filesystem::path folder =
        std::filesystem::weakly_canonical(executable.parent_path() / WRIGGLE_INSTALLED_DATA, ec);
    if (ec || !std::filesystem::is_directory(folder / "data", ec)) return std::nullopt;
    return folder;
}

std::filesystem::path RunningExecutable() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // InstalledDataFolder takes this empty path and returns nullopt.
    return ec ? std::filesystem::path() : self;
}

}  // namespace app
