#pragma once
// Draws the engine's DrawList straight through OpenGL (2.1 calls and GLSL that an ES 2 context
// also takes; functions loaded through SDL_GL_GetProcAddress), for Renderer's accelerated path.
//
// - One frame is one streamed vertex buffer and one index buffer. Consecutive commands whose
//   texture, blend mode and clip rectangle come out the same are one draw call.
// - Small pictures (labels, icons, panels, food) are packed into shared atlas pages with a
//   one-texel border copied from their edge, so sampling them there gives exactly what their
//   own texture with clamped edges would; their uvs are moved into the page on the CPU. Plain
//   white (TextureId{0}) is a white block on every page. A whole interface of panels and texts
//   then costs a handful of draws instead of one per element. Slots of removed pictures stay
//   taken; pages that fill up are emptied at the start of the next frame (at most every 300
//   frames) and refilled with what is still drawn; meanwhile the rest uses its own textures. Geometry whose uvs
//   reach outside 0..1 keeps its own texture (clamped at the edges, as the SDL path draws it).
// - Blending is the SDL path's, for straight alpha: Alpha (src·a + dst·(1−a), alpha
//   a + dst·(1−a)), Additive (dst + src·a), Multiply (dst · colour faded to white by its
//   alpha; texture and vertex colour faded each, as the SDL path's pre-faded copies do).
// - Pixels are uploaded per TextureId and version, like the SDL path, and dropped once the
//   engine removed the texture.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"
#include "engine/render/draw_list.h"

namespace platform {

struct GlFunctions;

class GlRenderer {
public:
    // Null (and a log line) when the window cannot get an OpenGL 2.1 context with what this
    // path needs; the caller then uses SDL_Renderer.
    static std::unique_ptr<GlRenderer> Create(SDL_Window* window, bool vsync);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void BeginFrame(std::uint32_t barColor, std::uint32_t viewColor);
    void Draw(const engine::DrawList& list);
    void Present();
    void WaitForFrame();  // see Renderer::WaitForFrame
    engine::Image ReadPixels() const;

    engine::Vec2 OutputSize() const;
    bool VsyncActive() const { return vsync_; }
    // Turns vsync on or off for the frames to come; whether it is on.
    bool SetVsync(bool on);
    std::string DriverName() const { return driverName_; }
    std::size_t UploadedTextureCount() const { return cached_; }
    int DrawCallsLastFrame() const { return drawCalls_; }
    int AtlasPageCount() const { return static_cast<int>(pages_.size()); }

private:
    struct Entry {
        bool seen = false;
        std::uint32_t version = 0;
        int width = 0, height = 0;
        unsigned texture = 0;  // its own texture, made when first needed
        int page = -1;         // atlas slot, valid while generation matches
        int x = 0, y = 0;      // top-left of the picture inside the page (past the border)
        std::uint32_t generation = 0;
    };
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        unsigned texture = 0;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    // How a command's texture is bound: a GL texture and, for atlas slots, where uv 0..1 lands.
    struct Binding {
        unsigned texture = 0;
        bool remap = false;
        bool constantUv = false;  // plain white: every uv goes to the page's white block
        float offsetU = 0, offsetV = 0, scaleU = 1, scaleV = 1;
    };
    struct Batch {
        unsigned texture = 0;
        engine::BlendMode blend = engine::BlendMode::Alpha;
        SDL_Rect scissor{};
        std::uint32_t firstIndex = 0, indexCount = 0;
    };

    GlRenderer() = default;
    bool Init(bool vsync);
    unsigned CompileProgram(const char* defines);
    unsigned MakeTexture(int width, int height, const void* pixels);
    // The binding for a command; false when it cannot be drawn. `uvInside`: every uv of the
    // command lies in 0..1, so an atlas slot may stand in for the texture.
    bool Bind(engine::TextureId id, bool uvInside, Binding& out);
    bool PlaceInAtlas(Entry& entry, const engine::Image& image);
    void UploadToPage(const Entry& entry, const engine::Image& image);
    int AddPage();
    void ResetAtlas();
    void DropStale();
    void WarnOnce(std::uint32_t key, const std::string& message);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlFunctions> gl_;
    std::string driverName_;
    bool vsync_ = false;
    int maxTextureSize_ = 0;
    int pageSize_ = 0;
    unsigned program_ = 0, multiplyProgram_ = 0;
    int scaleUniform_ = -1, multiplyScaleUniform_ = -1;
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;  // bytes of storage the buffers have
    unsigned white_ = 0;                                  // TextureId{0} outside the atlas
    std::vector<Page> pages_;
    std::uint32_t generation_ = 1;
    bool atlasFull_ = false;  // empty the pages at the start of a coming frame
    int framesSinceReset_ = 1 << 20;
    int currentPage_ = 0;  // where white goes: the page the last atlas command used
    // By texture id (the store's ids are small and reused): a picture first drawn mid-match finds
    // its slot made already and allocates nothing. Grows, doubling, past the largest id seen.
    std::vector<Entry> cache_ = std::vector<Entry>(kInitialCacheSlots);
    std::size_t cached_ = 0;  // slots in use (seen)
    static constexpr std::size_t kInitialCacheSlots = 4096;
    std::unordered_set<std::uint32_t> warned_;
    std::vector<engine::DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    std::vector<std::uint8_t> pixelScratch_, borderScratch_;
    int drawCalls_ = 0;
};

}  // namespace platform
