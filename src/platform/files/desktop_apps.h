#pragma once
// Whether a game is installed on this desktop: the XDG application folders
// ($XDG_DATA_HOME/applications, by default ~/.local/share/applications, then each
// $XDG_DATA_DIRS entry + /applications, by default /usr/local/share and /usr/share) hold a
// launcher for it. A package id "com.maker.game" matches the launcher "com.maker.game.desktop"
// (the reverse-DNS name freedesktop launchers are given), in any of those folders or
// one level below (vendor folders such as applications/kde4/), compared exactly, or ignoring
// case. Ids are outside input (a promotion server sends them): only letters, digits, '.', '_' and
// '-' are looked up, never a path, and anything else is "not installed".

#include <string_view>

namespace platform {

bool IsValidPackageId(std::string_view id);
bool HasDesktopLauncher(std::string_view packageId);

}  // namespace platform
