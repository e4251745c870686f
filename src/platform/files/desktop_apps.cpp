/*
 * Looks for a launcher file by name in the desktop's application folders. HasDesktopLauncher first
 * checks the id, then turns it into a lower-case file name and has FolderHas search each folder
 * from ApplicationFolders, stopping at the first match. The environment is read anew on each call
 * and nothing is cached. Folders that are missing or unreadable count as holding no match.
 */
#include "platform/files/desktop_apps.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

namespace {

std::vector<std::filesystem::path> ApplicationFolders() {
    std::vector<std::filesystem::path> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty or relative XDG_DATA_HOME is ignored, as the XDG rules say.
    if (dataHome && dataHome[0] == '/')
        folders.emplace_back(std::filesystem::path(dataHome) / "applications");
    else if (home && home[0] == '/')
        folders.emplace_back(std::filesystem::path(home) / ".local/share/applications");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    // An empty XDG_DATA_DIRS is treated like an unset one.
    std::string dirs = dataDirs && dataDirs[0] ? dataDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // For "/a:/b" (5 characters) the pieces are 0-2 and 3-5; start then becomes 6 and the loop
    // ends. Clamping `end` to the size handles the last piece, which has no colon after it. Empty
    // and relative pieces are skipped.
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/') folders.emplace_back(std::filesystem::path(dir) / "applications");
        start = end + 1;
    }
    return folders;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower needs a value in the unsigned char range; a negative char would be undefined.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// `depth` is how many levels below may still be entered: 1 covers the folder and its direct
// subfolders. Each folder is read up to 5000 entries, so a huge one cannot hold the game up; a
// read error ends the scan of that folder.
bool FolderHas(const std::filesystem::path& folder, const std::string& wanted, int depth) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (int seen = 0; !ec && it != end && seen < 5000; it.increment(ec), ++seen) {
        const std::filesystem::path& p = it->path();
        std::error_code typeError;
        if (depth > 0 && it->is_directory(typeError)) {
            if (FolderHas(p, wanted, depth - 1)) return true;
            continue;
        }
        // The name is compared first, so the file type is asked only for a match.
        if (Lower(p.filename().string()) == wanted && it->is_regular_file(typeError)) return true;
    }
    return false;
}

}  // namespace

bool IsValidPackageId(std::string_view id) {
    // "com.maker.game" passes; ".hidden" and "a..b" do not. The character test below also leaves
    // out '/', so an id cannot name another folder.
    if (id.empty() || id.size() > 255 || id.front() == '.' || id.find("..") != std::string_view::npos) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

bool HasDesktopLauncher(std::string_view packageId) {
    if (!IsValidPackageId(packageId)) return false;
    const std::string wanted = Lower(packageId) + ".desktop";
    for (const std::filesystem::path& folder : ApplicationFolders())
        if (FolderHas(folder, wanted, 1)) return true;
    return false;
}

}  // namespace platform
