/*
 * Keeps one list of enabled renderers, shared by every world, and turns world-space quads into
 * window-space ones. Enabling appends to the list, while disabling only blanks the slot, so the
 * indices other renderers hold stay right until CompactRegistry closes the gaps. Code that walks
 * the list before then must skip nulls.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
struct RegistryState {
    std::vector<Renderer*> items;
    bool dirty = false;
    std::uint32_t nextSequence = 1;
    RegistryState() { items.reserve(4096); }
};
RegistryState& R() {
    static RegistryState r;
    return r;
}
}  // namespace

void RenderContext::Quad(TextureId texture, const Vec2 worldCorners[4], Vec2 uvMin, Vec2 uvMax, std::uint32_t color,
                         BlendMode blend) const {
    const Vec2 corners[4] = {ToWindow(worldCorners[0]), ToWindow(worldCorners[1]), ToWindow(worldCorners[2]),
                             ToWindow(worldCorners[3])};
    list->AddQuad(texture, corners, uvMin, uvMax, color, blend, clip);
}

void RenderContext::Glow(TextureId texture, const Vec2 worldCorners[4], Vec2 uvMin, Vec2 uvMax,
                         std::uint32_t color) const {
    if (!glows) {
        Quad(texture, worldCorners, uvMin, uvMax, color, BlendMode::Additive);
        return;
    }
    GlowQuad g;
    g.texture = texture;
    // Stored in window pixels, so drawing the glow later needs no world transform.
    for (int i = 0; i < 4; ++i) g.corners[i] = ToWindow(worldCorners[i]);
    g.uvMin = uvMin;
    g.uvMax = uvMax;
    g.color = color;
    glows->push_back(g);
}

std::vector<Renderer*>& Renderer::Registry() { return R().items; }

void Renderer::CompactRegistry() {
    RegistryState& r = R();
    if (!r.dirty) return;
    std::size_t w = 0;
    for (std::size_t i = 0; i < r.items.size(); ++i) {
        Renderer* item = r.items[i];
        if (!item) continue;
        // OnDisable blanks the slot by this index, so it must follow the move. Live items keep
        // their relative order: [A, null, B] becomes [A, B] and B's index goes from 2 to 1.
        item->registryIndex_ = static_cast<int>(w);
        r.items[w++] = item;
    }
    r.items.resize(w);
    r.dirty = false;
}

void Renderer::OnEnable() {
    if (registryIndex_ >= 0) return;
    RegistryState& r = R();
    registryIndex_ = static_cast<int>(r.items.size());
    // Enabling again draws a new number, so a renderer that was switched off and on sorts behind
    // its equals.
    sequence_ = r.nextSequence++;
    r.items.push_back(this);
}

void Renderer::OnDisable() {
    if (registryIndex_ < 0) return;
    RegistryState& r = R();
    r.items[static_cast<std::size_t>(registryIndex_)] = nullptr;
    r.dirty = true;
    registryIndex_ = -1;
}

// A destroyed renderer must not leave its pointer in the list; this does nothing if it was already
// disabled.
Renderer::~Renderer() { Renderer::OnDisable(); }

TextureId SoftDotTexture() {
    static TextureId id;
    if (id && Textures::Get(id)) return id;
    constexpr int kSize = 64;
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            // Without the clamp alpha would rise again outside the disc: at a corner pixel r2 is
            // about 1.94, and (1 - 1.94) squared gives 0.88.
            float r2 = std::min(1.0f, dx * dx + dy * dy);
            float a = (1 - r2) * (1 - r2);  // smooth to zero at the rim
            std::uint8_t* p = image.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    id = Textures::Add(std::move(image), "engine/soft_dot");
    return id;
}

}  // namespace engine
