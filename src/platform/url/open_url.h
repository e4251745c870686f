#pragma once
// Opening links in the player's browser or store app. Only https:// links and the store's own
// market:// links are opened; anything else (http, file, javascript, a bare word, text with
// control characters) is refused with one log line. The URL goes to SDL_OpenURL, which starts
// the desktop's opener directly with the URL as one argument: no shell ever sees it, so shell
// metacharacters inside a link are just characters.

#include <functional>
#include <string_view>

namespace platform {

// Whether OpenUrl would hand this URL on.
bool IsOpenableUrl(std::string_view url);

// Opens the URL; false when it was refused or the system could not open it.
bool OpenUrl(std::string_view url);

// Replaces what actually opens an accepted URL (tests record instead of launching a browser).
// An empty function restores SDL_OpenURL. Returns the previous opener.
using UrlOpener = std::function<bool(const char* url)>;
UrlOpener SetUrlOpener(UrlOpener opener);

}  // namespace platform
