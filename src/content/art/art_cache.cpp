/*
 * Turns text keys such as "head:12:128" into generated pictures and keeps the results. Build is
 * the one place that understands keys: it splits the text, checks the kind and its arguments,
 * works out the picture's size and, when asked, runs the generator. MakeArt, IsArtKey and
 * ArtPictureSize all go through it, so they agree on which keys are valid. ArtCache stores
 * pictures under the exact key text, so "coin:4" and "coin:8" are two entries although both come
 * out 8 pixels square.
 */
#include "content/art/art_cache.h"

#include <array>
#include <charconv>
#include <optional>

#include "content/art/backgrounds.h"
#include "content/art/items.h"
#include "content/art/sizes.h"
#include "content/art/skins.h"
#include "content/art/ui.h"
#include "content/art/wardrobe.h"
#include "engine/log.h"

namespace content::art {
namespace {

// A size above this makes the key invalid, as does one below 1. A size that is merely too small
// for its generator is still accepted and brought up later by Fitted.
constexpr int kMaxSize = 2048;

// The parts are views into the key's text, which must outlive them. Empty pieces are kept: "a::b"
// gives three parts and an empty key gives one empty part. The result therefore has at least one
// element, and Args::Count can subtract one without wrapping round.
std::vector<std::string_view> Split(std::string_view key) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = key.find(':', start);
        parts.push_back(key.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    return parts;
}

// Accepts a whole decimal number and nothing else. "12x" is refused because parsing stops before
// the end; "+5", " 5" and a number too large for int fail inside from_chars. "-3" does pass, so
// callers that need an index check its range themselves.
std::optional<int> ToInt(std::string_view s) {
    int value = 0;
    const auto* end = s.data() + s.size();
    const auto result = std::from_chars(s.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || s.empty()) return std::nullopt;
    return value;
}

// Looks a name up in a list of names, or accepts the index itself.
template <class Enum, class NameFn>
std::optional<Enum> ByName(std::string_view s, int count, NameFn&& name) {
    // Names are tried before numbers. The casts rely on the values running from 0 to count - 1
    // without gaps. A picture can thus be spelled two ways, "chest:open:192" and "chest:1:192",
    // and the cache would hold it once for each spelling.
    for (int i = 0; i < count; ++i) {
        if (name(static_cast<Enum>(i)) == s) return static_cast<Enum>(i);
    }
    if (auto index = ToInt(s); index && *index >= 0 && *index < count) return static_cast<Enum>(*index);
    return std::nullopt;
}

// A parsed key: the kind and its arguments, with helpers that log what is wrong.
class Args {
public:
    explicit Args(std::vector<std::string_view> parts) : parts_(std::move(parts)) {}

    std::string_view Kind() const { return parts_.empty() ? std::string_view{} : parts_[0]; }
    std::size_t Count() const { return parts_.size() - 1; }
    // Index 0 is the first argument after the kind. A missing argument reads as empty text, which
    // Int and Size turn into nullopt, so Build can fetch its arguments first and check how many
    // there were afterwards.
    std::string_view Text(std::size_t i) const { return i + 1 < parts_.size() ? parts_[i + 1] : std::string_view{}; }
    std::optional<int> Int(std::size_t i) const { return ToInt(Text(i)); }
    std::optional<int> Size(std::size_t i) const {
        auto v = Int(i);
        if (!v || *v < 1 || *v > kMaxSize) return std::nullopt;
        return v;
    }

private:
    std::vector<std::string_view> parts_;
};

std::string_view ChestName(int open) { return open ? "open" : "closed"; }

// These are the words a panel key may use. A new style needs a case here and a higher count in the
// panel branch of Build; a value without a case reads as "cream".
std::string_view PanelName(PanelStyle s) {
    switch (s) {
        case PanelStyle::Cream: return "cream";
        case PanelStyle::Teal: return "teal";
        case PanelStyle::Dark: return "dark";
    }
    return "cream";
}

// The size a generator gives for a size it is asked for: it brings the request into
// [minimum, kMaxPictureSize] the way CheckSize does (without the log line, which drawing writes).
int Fitted(int requested, int minimum) {
    if (requested < minimum) return minimum;
    return requested > kMaxPictureSize ? kMaxPictureSize : requested;
}
ArtSize Square(int requested, int minimum) {
    const int side = Fitted(requested, minimum);
    return {side, side};
}

// What a key names: the size of its picture and, when asked for, the picture.
struct Built {
    ArtSize size;
    engine::Image image;
};

// Returns the picture (drawn only when `draw`) with its size, or nullopt when the key is not valid.
std::optional<Built> Build(std::string_view key, bool draw) {
    const Args a(Split(key));
    const std::string_view kind = a.Kind();
    // The size is worked out apart from the picture, and `make` runs only when drawing. The
    // minimum in a branch must therefore equal the one its generator applies, or ArtPictureSize
    // would disagree with the drawn image: "background:hexes:10" gives 16 here, and BackgroundTile
    // also raises 10 to 16. The callbacks pass on the size as requested, leaving the generator to
    // fit it.
    auto out = [&](ArtSize size, auto&& make) -> std::optional<Built> {
        if (!draw) return Built{size, {}};
        return Built{size, make()};
    };
    // The count must match exactly, so a surplus argument makes a key invalid:
    // "icon:settings:96:2" is refused, not shortened.
    auto need = [&](std::size_t n) { return a.Count() == n; };

    if (kind == "head" || kind == "segment") {
        auto skin = a.Int(0);
        auto size = a.Size(1);
        // The order of these tests matters: the optionals are tested for a value before they are
        // dereferenced for the range check.
        if (!need(2) || !skin || !size || *skin < 0 || *skin >= kSkinCount) return std::nullopt;
        return out(Square(*size, 8),
                   [&] { return kind == "head" ? WormHead(*skin, *size) : WormSegment(*skin, *size); });
    }
    if (kind == "body") {
        auto skin = a.Int(0);
        auto length = a.Size(1), thickness = a.Size(2);
        if (!need(3) || !skin || !length || !thickness || *skin < 0 || *skin >= kSkinCount) return std::nullopt;
        // The two sides are fitted independently, so "body:3:128:2" becomes 128 by 4.
        return out({Fitted(*length, 4), Fitted(*thickness, 4)},
                   [&] { return WormBodyStrip(*skin, *length, *thickness); });
    }
    if (kind == "face") {
        auto id = a.Int(0);
        auto size = a.Size(1);
        if (!need(2) || !id || !size || *id < 0 || *id >= kFaceCount) return std::nullopt;
        return out(Square(*size, 8), [&] { return Face(*id, *size); });
    }
    if (kind == "mask") {
        auto m = ByName<MaskKind>(a.Text(0), kMaskCount, MaskName);
        auto size = a.Size(1);
        if (!need(2) || !m || !size) return std::nullopt;
        return out(Square(*size, 8), [&] { return Mask(*m, *size); });
    }
    if (kind == "pet") {
        auto p = ByName<PetKind>(a.Text(0), kPetCount, PetName);
        auto size = a.Size(1);
        if (!need(2) || !p || !size) return std::nullopt;
        return out(Square(*size, 12), [&] { return Pet(*p, *size); });
    }
    if (kind == "food") {
        auto set = a.Int(0), piece = a.Int(1);
        auto size = a.Size(2);
        if (!need(3) || !set || !piece || !size || *set < 0 || *set >= kFoodSetCount || *piece < 0 ||
            *piece >= kFoodPiecesPerSet)
            return std::nullopt;
        return out(Square(*size, 8), [&] { return Food(static_cast<FoodSet>(*set), *piece, *size); });
    }
    if (kind == "chest") {
        // There is no enum for this, so ByName runs over plain ints: 0 is closed and 1 is open.
        auto open = ByName<int>(a.Text(0), 2, ChestName);
        auto size = a.Size(1);
        if (!need(2) || !open || !size) return std::nullopt;
        return out(Square(*size, 16), [&] { return Chest(*open == 1, *size); });
    }
    if (kind == "powerup") {
        auto p = ByName<PowerUpKind>(a.Text(0), kPowerUpCount, PowerUpName);
        auto size = a.Size(1);
        if (!need(2) || !p || !size) return std::nullopt;
        return out(Square(*size, 12), [&] { return PowerUp(*p, *size); });
    }
    if (kind == "obstacle") {
        auto v = a.Int(0);
        auto size = a.Size(1);
        if (!need(2) || !v || !size || *v < 0 || *v >= kObstacleCount) return std::nullopt;
        return out(Square(*size, 16), [&] { return Obstacle(*v, *size); });
    }
    if (kind == "background") {
        auto s = ByName<BackgroundStyle>(a.Text(0), kBackgroundCount, BackgroundName);
        auto size = a.Size(1);
        if (!need(2) || !s || !size) return std::nullopt;
        return out(Square(*size, 16), [&] { return BackgroundTile(*s, *size); });
    }
    if (kind == "panel") {
        auto s = ByName<PanelStyle>(a.Text(0), 3, PanelName);
        auto w = a.Size(1), h = a.Size(2);
        // The corner radius is optional. Leaving it out gives 28, but a fourth argument that is
        // present and malformed makes the key invalid instead of falling back to 28.
        std::optional<int> r = 28;
        if (a.Count() == 4) r = a.Size(3);
        if ((a.Count() != 3 && a.Count() != 4) || !s || !w || !h || !r) return std::nullopt;
        // The fitted radius sets the smallest side, three radii. With the default 28 that is 84,
        // so "panel:teal:50:120" becomes 84 by 120; with a radius of 10 the limit is 30 and the
        // same panel stays 50 wide.
        const int radius = Fitted(*r, 4);
        return out({Fitted(*w, radius * 3), Fitted(*h, radius * 3)}, [&] { return Panel(*s, *w, *h, *r); });
    }
    if (kind == "button") {
        auto c = ByName<ButtonColor>(a.Text(0), kButtonColorCount, ButtonColorName);
        auto w = a.Size(1), h = a.Size(2);
        if (!need(3) || !c || !w || !h) return std::nullopt;
        // Height is settled first because it is also the smallest width: "button:green:40:104"
        // becomes 104 by 104.
        const int height = Fitted(*h, 16);
        return out({Fitted(*w, height), height}, [&] { return Button(*c, *w, *h); });
    }
    if (kind == "roundbutton") {
        auto c = ByName<ButtonColor>(a.Text(0), kButtonColorCount, ButtonColorName);
        auto size = a.Size(1);
        if (!need(2) || !c || !size) return std::nullopt;
        return out(Square(*size, 16), [&] { return RoundButton(*c, *size); });
    }
    if (kind == "iconbutton") {
        auto c = ByName<ButtonColor>(a.Text(0), kButtonColorCount, ButtonColorName);
        auto icon = ByName<IconKind>(a.Text(1), kIconCount, IconName);
        auto size = a.Size(2);
        if (!need(3) || !c || !icon || !size) return std::nullopt;
        return out(Square(*size, 16), [&] { return IconButton(*c, *icon, *size); });
    }
    if (kind == "icon") {
        auto icon = ByName<IconKind>(a.Text(0), kIconCount, IconName);
        auto size = a.Size(1);
        if (!need(2) || !icon || !size) return std::nullopt;
        return out(Square(*size, 8), [&] { return Icon(*icon, *size); });
    }
    if (kind == "progress_frame" || kind == "progress_fill") {
        auto w = a.Size(0), h = a.Size(1);
        // Without a colour argument the fill is green. The frame takes no colour, so a third
        // argument is accepted for "progress_fill" and makes a "progress_frame" key invalid.
        std::optional<ButtonColor> c = ButtonColor::Green;
        if (a.Count() == 3) c = ByName<ButtonColor>(a.Text(2), kButtonColorCount, ButtonColorName);
        if ((a.Count() != 2 && !(a.Count() == 3 && kind == "progress_fill")) || !w || !h || !c) return std::nullopt;
        const bool frame = kind == "progress_frame";
        const int height = Fitted(*h, 8);
        // A frame must be at least twice as wide as it is high, a fill at least as wide as it is
        // high. For a request of 50 by 36 the frame becomes 72 by 36 and the fill stays 50 by 36.
        return out({Fitted(*w, frame ? height * 2 : height), height},
                   [&] { return frame ? ProgressFrame(*w, *h) : ProgressFill(*w, *h, ButtonFace(*c)); });
    }
    // Single-size pictures.
    using Simple = engine::Image (*)(int);
    struct Entry {
        std::string_view name;
        Simple make;
        int minimumSize;  // the smallest picture the generator draws
    };
    // A picture that takes nothing but a size needs only a row here and a larger array count. Its
    // minimum has to match the generator's own.
    static constexpr std::array<Entry, 8> kSimple = {{{"coin", &Coin, 8},
                                                      {"key", &Key, 8},
                                                      {"gem", &Gem, 8},
                                                      {"shield", &ShieldRing, 16},
                                                      {"aura", &InvincibleAura, 16},
                                                      {"glow", &Glow, 2},
                                                      {"joystick_base", &JoystickBase, 16},
                                                      {"joystick_handle", &JoystickHandle, 16}}};
    for (const Entry& e : kSimple) {
        if (kind != e.name) continue;
        auto size = a.Size(0);
        // Once the name matches, a bad size ends the search; no other row could fit.
        if (!need(1) || !size) return std::nullopt;
        return out(Square(*size, e.minimumSize), [&] { return e.make(*size); });
    }
    return std::nullopt;
}

}  // namespace

engine::Image MakeArt(std::string_view key) {
    // The image is a member of a local object, so without the move it would be copied on return.
    if (auto built = Build(key, true)) return std::move(built->image);
    // ArtCache stores the blank picture like any other, so a bad key asked for through the cache
    // logs this once until Clear.
    engine::Log::Warning("art: no picture for key '" + std::string(key) + "'; using a blank one");
    return engine::Image(16, 16);
}

bool IsArtKey(std::string_view key) { return Build(key, false).has_value(); }

std::optional<ArtSize> ArtPictureSize(std::string_view key) {
    if (auto built = Build(key, false)) return built->size;
    return std::nullopt;
}

// Warming helps only where later requests use the same text, size included: having "head:1:128"
// ready does nothing for "head:1:96".
std::vector<std::string> StandardArtKeys() {
    std::vector<std::string> keys;
    for (int s = 0; s < kSkinCount; ++s) {
        keys.push_back(HeadKey(s, 128));
        keys.push_back(BodyKey(s, 128, 64));
        keys.push_back(SegmentKey(s, 64));
    }
    // Starts at 1: face 0 is a valid key, but this list leaves it out.
    for (int f = 1; f < kFaceCount; ++f) keys.push_back(FaceKey(f, 96));
    for (int m = 0; m < kMaskCount; ++m)
        keys.push_back("mask:" + std::string(MaskName(static_cast<MaskKind>(m))) + ":128");
    for (int p = 0; p < kPetCount; ++p) keys.push_back("pet:" + std::string(PetName(static_cast<PetKind>(p))) + ":96");
    for (int set = 0; set < kFoodSetCount; ++set) {
        for (int piece = 0; piece < kFoodPiecesPerSet; ++piece) keys.push_back(FoodKey(set, piece, 48));
    }
    keys.insert(keys.end(), {"coin:64", "chest:closed:192", "chest:open:192", "key:64", "gem:64", "shield:192",
                             "aura:192", "glow:128"});
    for (int p = 0; p < kPowerUpCount; ++p)
        keys.push_back("powerup:" + std::string(PowerUpName(static_cast<PowerUpKind>(p))) + ":96");
    for (int o = 0; o < kObstacleCount; ++o) keys.push_back("obstacle:" + std::to_string(o) + ":128");
    for (int b = 0; b < kBackgroundCount; ++b)
        keys.push_back("background:" + std::string(BackgroundName(static_cast<BackgroundStyle>(b))) + ":256");
    keys.insert(keys.end(), {"panel:cream:480:360", "panel:teal:480:120", "panel:dark:360:200", "progress_frame:320:36",
                             "progress_fill:320:36", "joystick_base:220", "joystick_handle:110"});
    // Plain and round buttons are listed in each colour. Keys of kind "iconbutton" are not in the
    // list, so warming from it leaves them to be drawn on first use.
    for (int c = 0; c < kButtonColorCount; ++c) {
        const std::string name(ButtonColorName(static_cast<ButtonColor>(c)));
        keys.push_back("button:" + name + ":280:104");
        keys.push_back("roundbutton:" + name + ":112");
    }
    for (int i = 0; i < kIconCount; ++i)
        keys.push_back("icon:" + std::string(IconName(static_cast<IconKind>(i))) + ":96");
    return keys;
}

const engine::Image& ArtCache::Get(std::string_view key) {
    return Get(key, [key] { return MakeArt(key); });
}

// Both overloads share one map. If the key is already present, `make` is not called and the stored
// picture is returned, so a composite needs a key that no other picture uses.
const engine::Image& ArtCache::Get(std::string_view key, const std::function<engine::Image()>& make) {
    if (auto it = images_.find(key); it != images_.end()) return *it->second;
    auto image = std::make_unique<engine::Image>(make());
    // Taken before the pointer moves into the map. The move changes the owner, not the image's
    // address, so the reference holds, and later insertions do not disturb it either. If `make`
    // throws, nothing has been stored.
    const engine::Image& ref = *image;
    images_.emplace(std::string(key), std::move(image));
    return ref;
}

bool ArtCache::Contains(std::string_view key) const { return images_.find(key) != images_.end(); }

// Counts the pixel buffers alone; the key strings and the map's own nodes are not in the total.
std::size_t ArtCache::Bytes() const {
    std::size_t total = 0;
    for (const auto& [key, image] : images_) total += image->rgba.size();
    return total;
}

// The builders do not check their arguments. HeadKey(-1, 128) gives "head:-1:128", which is only
// found to be invalid when Build reads it.
std::string HeadKey(int skin, int size) { return "head:" + std::to_string(skin) + ":" + std::to_string(size); }
std::string BodyKey(int skin, int length, int thickness) {
    return "body:" + std::to_string(skin) + ":" + std::to_string(length) + ":" + std::to_string(thickness);
}
std::string SegmentKey(int skin, int size) { return "segment:" + std::to_string(skin) + ":" + std::to_string(size); }
std::string FaceKey(int face, int size) { return "face:" + std::to_string(face) + ":" + std::to_string(size); }
std::string FoodKey(int set, int piece, int size) {
    return "food:" + std::to_string(set) + ":" + std::to_string(piece) + ":" + std::to_string(size);
}

}  // namespace content::art
