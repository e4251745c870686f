#pragma once
// Textures by id. The game registers pictures (procedural art, rendered text) here; the platform
// uploads each one to the GPU the first time it is drawn and again whenever its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/image.h"

namespace engine {

struct TextureId {
    std::uint32_t value = 0;  // 0 is "no texture": drawn as plain white
    explicit operator bool() const { return value != 0; }
    bool operator==(const TextureId&) const = default;
};

class Textures {
public:
    static TextureId Add(Image image, std::string name = {});
    // Replaces the pixels (bumps the version so the platform uploads again).
    static void Update(TextureId id, Image image);
    static void Remove(TextureId id);
    static const Image* Get(TextureId id);
    static std::uint32_t Version(TextureId id);
    static TextureId Find(std::string_view name);
    // Textures currently held.
    static std::size_t Count();
};

}  // namespace engine
