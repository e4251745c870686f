#pragma once
// Rasterises the engine's DrawList, letterboxed: straight through OpenGL when the window can
// have it (GlRenderer, renderer_gl.h: one streamed buffer a frame, merged draws, an atlas for
// small pictures), otherwise with SDL_Renderer (SDL_RenderGeometryRaw) as described below. Both
// draw the same pixels; tests run their checks on either.
//
// - Textures are uploaded from engine::Textures the first time a command uses them, again when
//   their version changes, and dropped once the engine removed them. TextureId{0} is white.
// - Blend modes: Alpha and Additive map to SDL's BLEND and ADD (both correct for straight alpha).
//   Multiply uses MOD on a copy of the texture whose colours are pre-faded to white by their
//   alpha (and vertex colours faded the same way), so a half-transparent multiply only darkens
//   half as much, as straight alpha means, instead of staining transparent texels.
// - Every command is clipped to the letterboxed view (engine::Screen::ViewRect) and to its own
//   clip rect; the bars outside the view stay the bar colour. On the accelerated renderer,
//   triangles that reach past the window's edge are cut to the clip rect here, on the CPU:
//   Mesa's software GL (llvmpipe) falls onto a very slow path for any draw it has to clip.
// - Frame: BeginFrame (clear) -> Draw -> (ReadPixels / SaveScreenshot) -> Present.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"
#include "engine/render/draw_list.h"

namespace platform {

struct RendererOptions {
    bool vsync = true;
    // Force SDL's software renderer (the offscreen video driver has nothing else).
    bool software = false;
    // Draw through OpenGL directly when not in software; false keeps SDL's accelerated renderer.
    bool directGl = true;
};

class GlRenderer;

// Colours the frame is cleared with, 0xAABBGGRR like the draw list's.
inline constexpr std::uint32_t kBarColor = 0xFF0A0606;   // the letterbox bars
inline constexpr std::uint32_t kViewColor = 0xFF201814;  // the view behind everything drawn

class Renderer {
public:
    static std::unique_ptr<Renderer> Create(SDL_Window* window, const RendererOptions& options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the target: bars, then the letterboxed view.
    void BeginFrame();
    void Draw(const engine::DrawList& list);
    void Present();
    // Blocks until everything drawn so far has reached the target. A software OpenGL (Mesa's
    // llvmpipe) rasterises on its own threads after the calls return, and only a window's swap
    // makes it catch up; an offscreen target never does, so frames queue up in the driver
    // (memory grows by megabytes a frame) and the time of the calls says nothing about the time
    // of the picture. Whoever times whole frames offscreen calls this after Present.
    void WaitForFrame();

    // The frame drawn so far (call before Present), straight RGBA8.
    engine::Image ReadPixels() const;
    bool SaveScreenshot(const std::filesystem::path& file) const;

    engine::Vec2 OutputSize() const;
    bool IsSoftware() const { return software_; }
    bool VsyncActive() const { return vsync_; }
    // Turns vsync on or off for the frames to come (the frame-rate cap); whether it is on.
    bool SetVsync(bool on);
    std::string DriverName() const;
    // The SDL renderer; null on the direct OpenGL path.
    SDL_Renderer* handle() const { return renderer_; }
    bool IsDirectGl() const { return gl_ != nullptr; }
    // Textures currently uploaded (tests check that removed ones are dropped).
    std::size_t UploadedTextureCount() const;
    // Draw calls the last Draw handed to the driver (commands merged on the OpenGL path).
    int DrawCallsLastFrame() const;

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        SDL_Texture* multiply = nullptr;  // made on first Multiply use
        std::uint32_t version = 0;
        int width = 0, height = 0;
    };

    Renderer() = default;
    // The SDL texture for a command; `skip` is set when the command cannot be drawn.
    SDL_Texture* TextureFor(engine::TextureId id, bool multiply, bool& skip);
    bool Upload(engine::TextureId id, Uploaded& entry, const engine::Image& image);
    SDL_Texture* MakeTexture(const engine::Image& image, bool whiteFaded);
    void DropStale();
    void DrawCommand(const engine::DrawList& list, const engine::DrawCommand& cmd, const SDL_Rect& view);
    // True when every vertex lies inside the window, where the GPU has nothing to clip.
    bool InsideWindow(const engine::DrawVertex* vertices, int count) const;
    // The triangles of indices[0, count) (into vertices lo..hi) cut to `rect`, into clipVertices_
    // and clipIndices_ (indices relative to clipVertices_); triangles outside it are dropped.
    void ClipToRect(const engine::DrawVertex* vertices, std::uint32_t lo, std::uint32_t hi,
                    const std::uint32_t* indices, std::uint32_t count, const SDL_Rect& rect);
    void WarnOnce(std::uint32_t key, const std::string& message);

    std::unique_ptr<GlRenderer> gl_;
    int drawCalls_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* white_ = nullptr;  // what TextureId{0} draws with
    bool software_ = false;
    bool vsync_ = false;
    int maxTextureSize_ = 0;
    float windowWidth_ = 0, windowHeight_ = 0;  // output pixels, updated by every Draw
    std::unordered_map<std::uint32_t, Uploaded> cache_;
    std::unordered_set<std::uint32_t> warned_;
    std::vector<std::uint32_t> indexScratch_;
    std::vector<SDL_Color> colorScratch_;
    std::vector<float> uvScratch_;
    std::vector<engine::DrawVertex> clipVertices_;
    std::vector<std::uint32_t> clipIndices_;
};

// Writes straight RGBA8 pixels as a PNG; false (and a log line) when it cannot.
bool SavePng(const engine::Image& image, const std::filesystem::path& file);

}  // namespace platform
