#include "platform/url/open_url.h"

#include <SDL.h>

#include <string>

#include "engine/log.h"

namespace platform {
namespace {

constexpr std::size_t kMaxUrlLength = 4096;

UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A short, printable form of a refused URL for the log line.
std::string ForLog(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 120)) {
        unsigned char u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    if (url.size() > 120) out += "...";
    return out;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        // Control characters have no place in a link (a line break could forge a second one).
        if (u < 0x20 || u == 0x7F) return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "market://"))
        rest = url.substr(9);
    else
        return false;
    // Something must follow the scheme: a host, or the store's page ("details?id=...").
    return !rest.empty() && rest.front() != '/';
}

bool OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("url: refused to open \"" + ForLog(url) + "\" (only https:// and market:// links open)");
        return false;
    }
    std::string copy(url);
    bool opened = Opener() ? Opener()(copy.c_str()) : SDL_OpenURL(copy.c_str()) == 0;
    if (!opened) engine::Log::Warning("url: the system could not open " + ForLog(url));
    return opened;
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

}  // namespace platform
