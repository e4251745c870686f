#pragma once
// Every generated picture by name, made on first use and kept.
//
// A key names a generator and its arguments, separated by ':' — for example "head:12:128",
// "body:3:128:48", "face:57:96", "mask:crown:128", "food:2:4:48", "icon:settings:96",
// "button:green:240:96", "background:hexes:256". The README lists every kind and its arguments.
// Data tables and scene templates refer to pictures by these keys, so a designer can change a
// sprite without touching code. The cache is for the main thread only (no locking).

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.h"

namespace content::art {

// Builds the picture a key names. A malformed key, an unknown kind or name, or a size outside
// 1..2048 logs a warning and gives a small transparent picture (so a typo shows up in the log,
// not as a crash or a garish block on screen).
engine::Image MakeArt(std::string_view key);
// True when the key parses and names a known picture (nothing is drawn).
bool IsArtKey(std::string_view key);

// A picture's size in pixels.
struct ArtSize {
    int width = 0;
    int height = 0;
    bool operator==(const ArtSize&) const = default;
};
// The size of the picture MakeArt(key) draws, worked out without drawing it (sizes too small for
// a generator are brought up to its smallest, as drawing does); nullopt when the key is not valid.
// Lets a screen register a picture it may never show without paying for it.
std::optional<ArtSize> ArtPictureSize(std::string_view key);

// The pictures the game uses, at the sizes it draws them: all skins, faces, masks, pets, food,
// items, obstacles, backgrounds and interface pieces. Used to warm the cache and for contact sheets.
std::vector<std::string> StandardArtKeys();

class ArtCache {
public:
    // The picture for `key`, generated on the first call. The reference stays valid until Clear().
    const engine::Image& Get(std::string_view key);
    // The same for a picture made by the caller's own function (for one-off composites).
    const engine::Image& Get(std::string_view key, const std::function<engine::Image()>& make);

    bool Contains(std::string_view key) const;
    std::size_t Count() const { return images_.size(); }
    // Pixel memory held, in bytes.
    std::size_t Bytes() const;
    void Clear() { images_.clear(); }

private:
    std::map<std::string, std::unique_ptr<engine::Image>, std::less<>> images_;
};

// Key builders, so code does not spell keys by hand.
std::string HeadKey(int skin, int size);
std::string BodyKey(int skin, int length, int thickness);
std::string SegmentKey(int skin, int size);
std::string FaceKey(int face, int size);
std::string FoodKey(int set, int piece, int size);

}  // namespace content::art
