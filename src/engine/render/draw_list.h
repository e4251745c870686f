#pragma once
// What a frame draws, as textured triangles in window pixels (origin top-left, y down), in
// draw order. The engine's world renderer and UI fill it; the platform backend only rasterises
// it (and a test can inspect it without a window).

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine {

struct DrawVertex {
    Vec2 position;        // window pixels
    std::uint32_t color;  // 0xAABBGGRR (straight alpha), multiplied with the texture
    Vec2 uv;              // 0..1 across the texture
};

enum class BlendMode : std::uint8_t { Alpha, Additive, Multiply };

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;  // w == 0: no clipping
    bool operator==(const ClipRect&) const = default;
};

struct DrawCommand {
    TextureId texture;
    BlendMode blend = BlendMode::Alpha;
    ClipRect clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

inline std::uint32_t PackColor(const Color& c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(mathf::Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

class DrawList {
public:
    DrawList() {
        vertices.reserve(1 << 16);
        indices.reserve(1 << 17);
        commands.reserve(1024);
    }
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Starts a new command when texture, blend or clip change; returns the first vertex index.
    std::uint32_t Reserve(TextureId texture, BlendMode blend, const ClipRect& clip, int vertexCount, int indexCount);
    // For geometry written straight into `vertices` and `indices`: the indices from `firstIndex`
    // to the end are drawn with this state (joining the last command when it matches).
    void Commit(TextureId texture, BlendMode blend, const ClipRect& clip, std::size_t firstIndex);
    // A quad from four corners (top-left, top-right, bottom-right, bottom-left) and its uv box.
    void AddQuad(TextureId texture, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, std::uint32_t color,
                 BlendMode blend = BlendMode::Alpha, const ClipRect& clip = {});
    void AddRect(TextureId texture, float x, float y, float w, float h, std::uint32_t color, Vec2 uvMin = {0, 0},
                 Vec2 uvMax = {1, 1}, BlendMode blend = BlendMode::Alpha, const ClipRect& clip = {});

    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
};

}  // namespace engine
