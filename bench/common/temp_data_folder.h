#pragma once
// A data folder of the benchmark's own under the system temp folder, removed at the end. The
// game's phone services keep files in the data folder (event log, remote values' cache, device
// id); a benchmark must never write those into the player's folder.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files/data_folder.h"

namespace bench {

class TempDataFolder {
public:
    TempDataFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "wriggle-bench-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) path_ = pattern;
        // Without a temp folder the services keep nothing rather than touch the player's folder.
        platform::SetDataFolderOverride(path_.empty() ? std::filesystem::path("/nonexistent/wriggle-bench") : path_,
                                        "the benchmark's own folder");
    }
    ~TempDataFolder() {
        platform::SetDataFolderOverride({});
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

private:
    std::filesystem::path path_;
};

}  // namespace bench
