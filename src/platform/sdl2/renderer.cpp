/*
 * Draws a DrawList into an SDL window, either by passing everything to a GlRenderer or through
 * SDL_Renderer. Create settles which; from then on a set gl_ makes the frame methods forward to
 * it. On the SDL path BeginFrame clears, Draw turns the commands into SDL_RenderGeometryRaw calls
 * and Present shows them. Textures are uploaded at first use into cache_, renewed when their
 * version changes, and dropped at the end of Draw once the engine no longer has them. The scratch
 * vectors are shared by all commands, so a pointer into one is good only until the next command.
 */
#include "platform/sdl2/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "platform/sdl2/renderer_common.h"
#include "platform/sdl2/renderer_gl.h"

namespace platform {
namespace {

// Pointers into the vertices are passed with a stride, so a field that moves or grows has to stop
// the build: 8 bytes of position, 4 of colour and 8 of uv, with no padding.
static_assert(sizeof(engine::DrawVertex) == 20, "DrawVertex is handed to SDL as interleaved arrays");
static_assert(offsetof(engine::DrawVertex, position) == 0);
static_assert(offsetof(engine::DrawVertex, color) == 8);
static_assert(offsetof(engine::DrawVertex, uv) == 12);

// On a little-endian machine 0xAABBGGRR lies in memory as R, G, B, A: an SDL_Color.
constexpr bool kColorIsSdlColor = SDL_BYTEORDER == SDL_LIL_ENDIAN;

// Red is the lowest byte and alpha the highest: 0x80FF0000 is blue 255 with alpha 128. Shifting
// gives the same answer on either byte order, unlike reading the bytes in place.
SDL_Color ToSdlColor(std::uint32_t c) {
    return {static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF), static_cast<Uint8>((c >> 16) & 0xFF),
            static_cast<Uint8>(c >> 24)};
}

// A multiply that is only partly opaque darkens partly: fade the colour to white by (1 - alpha).
SDL_Color FadeToWhite(SDL_Color c) {
    // Adding 127 rounds the division to the nearest value. Black at alpha 128 gives (0 + 255 * 127
    // + 127) / 255 = 127; alpha 255 leaves the colour as it is, and alpha 0 gives 255, which
    // changes nothing when multiplied.
    auto f = [a = c.a](Uint8 v) { return static_cast<Uint8>((v * a + 255 * (255 - a) + 127) / 255); };
    return {f(c.r), f(c.g), f(c.b), 255};
}

// There is no default case, so a compiler can warn when a new mode is not handled; whatever leaves
// the switch is drawn with ordinary alpha blending.
SDL_BlendMode ToSdlBlend(engine::BlendMode mode) {
    switch (mode) {
        case engine::BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case engine::BlendMode::Multiply: return SDL_BLENDMODE_MOD;
        case engine::BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

void SetDrawColor(SDL_Renderer* r, std::uint32_t c) {
    SDL_Color s = ToSdlColor(c);
    SDL_SetRenderDrawColor(r, s.r, s.g, s.b, s.a);
}

// `a` changes only when the two overlap; on false it keeps its old value.
bool Intersect(SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out)) return false;
    a = out;
    return true;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(SDL_Window* window, const RendererOptions& options) {
    if (!options.software && options.directGl) {
        if (std::unique_ptr<GlRenderer> gl = GlRenderer::Create(window, options.vsync)) {
            std::unique_ptr<Renderer> self(new Renderer());
            self->gl_ = std::move(gl);
            self->vsync_ = self->gl_->VsyncActive();
            return self;
        }
        engine::Log::Info("renderer: no direct OpenGL; drawing through SDL_Renderer");
    }
    // SDL reads this hint when a texture is created, so it is set before any exists; "1" asks for
    // linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* r = nullptr;
    if (!options.software) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        r = SDL_CreateRenderer(window, -1, flags);
        if (!r)
            engine::Log::Warning(std::string("renderer: no accelerated renderer (") + SDL_GetError() +
                                 "), using the software one");
    }
    if (!r) {
        // Truly in software: SDL would otherwise present the software frame through an OpenGL
        // texture, which on the offscreen driver drags in Mesa for nothing.
        if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        engine::Log::Error(std::string("renderer: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> self(new Renderer());
    // From here the destructor takes care of r, so the later return of nullptr does not leak it.
    // MakeTexture also reads renderer_, so it must be set before the white texture is made.
    self->renderer_ = r;
    // Scratch for remapped and cut geometry, sized for a crowded frame so warm frames never grow it.
    self->indexScratch_.reserve(1 << 17);
    self->clipVertices_.reserve(1 << 16);
    self->clipIndices_.reserve(1 << 17);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        // Asked of SDL and not taken from the options, since an accelerated renderer may have been
        // wanted and the software one made in its place.
        self->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        self->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // If either limit is reported as 0, the result is 0 and Upload leaves out its size check.
        self->maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
    }
    // Large enough that the software renderer, which clips a stretched copy by shrinking its
    // source rectangle in whole texels, never shrinks a clipped white quad to nothing.
    engine::Image white(256, 256);
    std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t{255});
    self->white_ = self->MakeTexture(white, false);
    if (!self->white_) {
        engine::Log::Error(std::string("renderer: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    engine::Log::Info("renderer: " + self->DriverName() + (self->vsync_ ? ", vsync" : ", no vsync"));
    return self;
}

// Textures go before the renderer: SDL_DestroyRenderer frees the textures it still has, and
// destroying one after that would touch freed memory. On the OpenGL path cache_ has stayed empty,
// as only DrawCommand leads to filling it.
Renderer::~Renderer() {
    gl_.reset();
    for (auto& [id, e] : cache_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.multiply) SDL_DestroyTexture(e.multiply);
    }
    if (white_) SDL_DestroyTexture(white_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

std::string Renderer::DriverName() const {
    if (gl_) return gl_->DriverName();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

std::size_t Renderer::UploadedTextureCount() const { return gl_ ? gl_->UploadedTextureCount() : cache_.size(); }

int Renderer::DrawCallsLastFrame() const { return gl_ ? gl_->DrawCallsLastFrame() : drawCalls_; }

// Measured in pixels, which can be more than the window's size in points on a dense display. If
// SDL cannot tell, the result is 0 by 0, which ReadPixels treats as an empty image.
engine::Vec2 Renderer::OutputSize() const {
    if (gl_) return gl_->OutputSize();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

using render_detail::ViewPixels;

// Fills the whole window with the bar colour and paints the view over it, so whatever lies outside
// the view shows as bars.
void Renderer::BeginFrame() {
    if (gl_) {
        gl_->BeginFrame(kBarColor, kViewColor);
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Without blending, the fill below replaces what is there whatever alpha the colour has.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SetDrawColor(renderer_, kBarColor);
    SDL_RenderClear(renderer_);
    SDL_Rect view = ViewPixels();
    SetDrawColor(renderer_, kViewColor);
    SDL_RenderFillRect(renderer_, &view);
}

void Renderer::Draw(const engine::DrawList& list) {
    if (gl_) {
        gl_->Draw(list);
        return;
    }
    drawCalls_ = 0;
    SDL_Rect view = ViewPixels();
    // Read again for each list, so a resize since the last one is taken up at once by the edge
    // tests in DrawCommand.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    windowWidth_ = static_cast<float>(w);
    windowHeight_ = static_cast<float>(h);
    for (const engine::DrawCommand& cmd : list.commands) DrawCommand(list, cmd, view);
    // The last command's clip would otherwise stay set on the renderer and limit whatever is drawn
    // next.
    SDL_RenderSetClipRect(renderer_, nullptr);
    DropStale();
}

void Renderer::Present() {
    if (gl_)
        gl_->Present();
    else
        SDL_RenderPresent(renderer_);
}

// Returns the state that now holds, which need not be the one asked for: if SDL refuses the
// change, vsync_ keeps its old value.
bool Renderer::SetVsync(bool on) {
    if (on == vsync_) return vsync_;
    if (gl_)
        vsync_ = gl_->SetVsync(on);
    else
        vsync_ = SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0 ? on : vsync_;
    return vsync_;
}

void Renderer::WaitForFrame() {
    // SDL's own renderers have drawn the frame by the time Present returns.
    if (gl_) gl_->WaitForFrame();
}

// Checks the command, narrows its clip, finds its texture, then prepares vertices, indices and
// colours for a single draw call. A command that fails a check is left out and the rest of the
// list still draws.
void Renderer::DrawCommand(const engine::DrawList& list, const engine::DrawCommand& cmd, const SDL_Rect& view) {
    if (cmd.indexCount == 0) return;
    // Widening before the addition keeps the sum from wrapping at 32 bits where size_t is larger,
    // which would let a bad range pass.
    if (static_cast<std::size_t>(cmd.firstIndex) + cmd.indexCount > list.indices.size() || cmd.indexCount % 3 != 0) {
        WarnOnce(0xFFFFFFF0u, "renderer: a draw command's indices run past the list or are not triangles; skipped");
        return;
    }
    const std::uint32_t* indices = list.indices.data() + cmd.firstIndex;
    // The lowest and highest vertex used give the range to hand over, and checking the highest is
    // enough to cover them all. Indices 40, 41, 43 give lo = 40, hi = 43 and four vertices.
    std::uint32_t lo = indices[0], hi = indices[0];
    for (std::uint32_t i = 1; i < cmd.indexCount; ++i) {
        lo = std::min(lo, indices[i]);
        hi = std::max(hi, indices[i]);
    }
    if (hi >= list.vertices.size()) {
        WarnOnce(0xFFFFFFF1u, "renderer: a draw command points at vertices that do not exist; skipped");
        return;
    }

    SDL_Rect clip = view;
    // A width of 0 or less means the command has no clip of its own and gets the whole view. A
    // clip that misses the view leaves nothing to draw.
    if (cmd.clip.w > 0 && !Intersect(clip, SDL_Rect{cmd.clip.x, cmd.clip.y, cmd.clip.w, cmd.clip.h})) return;
    if (clip.w <= 0 || clip.h <= 0) return;

    const bool multiply = cmd.blend == engine::BlendMode::Multiply;
    bool skip = false;
    SDL_Texture* texture = TextureFor(cmd.texture, multiply, skip);
    if (skip) return;

    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetTextureBlendMode(texture, ToSdlBlend(cmd.blend));

    // SDL looks at every vertex it is given, so hand it only this command's range.
    int vertexCount = static_cast<int>(hi - lo + 1);
    const engine::DrawVertex* first = list.vertices.data() + lo;
    int indexCount = static_cast<int>(cmd.indexCount);
    if (!software_ && !InsideWindow(first, vertexCount)) {
        // Something reaches past the window's edge: cut it here, so the GPU never clips. (SDL's
        // software renderer clips well by itself, and draws uncut quads faster.)
        ClipToRect(list.vertices.data(), lo, hi, indices, cmd.indexCount, clip);
        // The triangles may lie wholly outside the clip, and then there is nothing left to submit.
        if (clipIndices_.empty()) return;
        first = clipVertices_.data();
        vertexCount = static_cast<int>(clipVertices_.size());
        indices = clipIndices_.data();
        indexCount = static_cast<int>(clipIndices_.size());
    } else if (lo > 0) {
        // SDL counts indices from `first`, so they are shifted down by lo: 40, 41, 43 become 0, 1,
        // 3. When lo is 0 the list's own indices serve without a copy, and the cut geometry above
        // has its own set.
        indexScratch_.resize(cmd.indexCount);
        for (std::uint32_t i = 0; i < cmd.indexCount; ++i) indexScratch_[i] = indices[i] - lo;
        indices = indexScratch_.data();
    }
    const SDL_Color* colors = reinterpret_cast<const SDL_Color*>(&first->color);
    int colorStride = sizeof(engine::DrawVertex);
    // Multiply needs each vertex colour faded to white, and a big-endian machine needs the bytes
    // put in order. Otherwise SDL reads the colours straight from the vertices; the stride changes
    // with the source, from 20 bytes to 4.
    if (multiply || !kColorIsSdlColor) {
        colorScratch_.resize(static_cast<std::size_t>(vertexCount));
        for (int i = 0; i < vertexCount; ++i) {
            SDL_Color c = ToSdlColor(first[i].color);
            colorScratch_[static_cast<std::size_t>(i)] = multiply ? FadeToWhite(c) : c;
        }
        colors = colorScratch_.data();
        colorStride = sizeof(SDL_Color);
    }
    const float* uv = &first->uv.x;
    const int uvStride = sizeof(engine::DrawVertex);
    int rc = SDL_RenderGeometryRaw(renderer_, texture, &first->position.x, sizeof(engine::DrawVertex), colors,
                                   colorStride, uv, uvStride, vertexCount, indices, indexCount, sizeof(std::uint32_t));
    // Written as a negated range test so that NaN, which fails every comparison, counts as outside
    // too.
    auto outside = [](float v) { return !(v >= 0.0f && v <= 1.0f); };
    // The vertices are searched only after SDL has refused the call, so commands it accepts do not
    // pay for the scan.
    if (rc != 0 && std::any_of(first, first + vertexCount,
                               [&](const engine::DrawVertex& v) { return outside(v.uv.x) || outside(v.uv.y); })) {
        // SDL 2 refuses texture coordinates outside 0..1 (it cannot wrap): draw them clamped.
        uvScratch_.resize(static_cast<std::size_t>(vertexCount) * 2);
        for (int i = 0; i < vertexCount; ++i) {
            auto clamp01 = [](float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; };  // NaN -> 0
            uvScratch_[static_cast<std::size_t>(i) * 2] = clamp01(first[i].uv.x);
            uvScratch_[static_cast<std::size_t>(i) * 2 + 1] = clamp01(first[i].uv.y);
        }
        // The top bit keeps this key apart from the plain id that TextureFor and Upload warn
        // under, so one message does not silence the other.
        WarnOnce(0x80000000u | cmd.texture.value,
                 "renderer: texture " + std::to_string(cmd.texture.value) + " drawn with uv outside 0..1; clamped");
        rc = SDL_RenderGeometryRaw(renderer_, texture, &first->position.x, sizeof(engine::DrawVertex), colors,
                                   colorStride, uvScratch_.data(), 2 * sizeof(float), vertexCount, indices, indexCount,
                                   sizeof(std::uint32_t));
    }
    // Counts once for the command, whether the call failed or had to be repeated with clamped
    // coordinates.
    ++drawCalls_;
    if (rc != 0) WarnOnce(0xFFFFFFF2u, std::string("renderer: SDL_RenderGeometryRaw failed: ") + SDL_GetError());
}

bool Renderer::InsideWindow(const engine::DrawVertex* vertices, int count) const {
    return render_detail::InsideWindow(vertices, count, windowWidth_, windowHeight_);
}

void Renderer::ClipToRect(const engine::DrawVertex* vertices, std::uint32_t lo, std::uint32_t hi,
                          const std::uint32_t* indices, std::uint32_t count, const SDL_Rect& rect) {
    // Triangles that need no cut keep their shared vertices: the range is copied as it is and
    // cut pieces are appended after it.
    clipVertices_.assign(vertices + lo, vertices + hi + 1);
    clipIndices_.clear();
    // 0u - lo is minus lo in wrapping unsigned arithmetic: with lo = 40, adding it to index 43
    // gives 3, the vertex's place in the range copied above.
    render_detail::CutToRect(vertices, indices, count, 0u - lo, rect, windowWidth_, windowHeight_, clipVertices_,
                             clipIndices_);
}

// Finds the texture to draw with, uploading it if it is new or changed, or sets skip when there is
// none. An id can have two textures: the plain one, and a copy faded to white that is made the
// first time it is drawn with multiply. Both stay the cache's property.
SDL_Texture* Renderer::TextureFor(engine::TextureId id, bool multiply, bool& skip) {
    skip = false;
    // Plain white. Untextured geometry would do, but SDL's software renderer then ignores the
    // blend mode of quads (it fills them as rectangles), so white is a texture too.
    if (!id) {
        // The same texture does for multiply: its alpha is 255 throughout, so fading it to white
        // would change nothing.
        if (!white_) skip = true;
        return white_;
    }
    const engine::Image* image = engine::Textures::Get(id);
    // The upload reads width * height * 4 bytes, so a shorter buffer has to be turned away here or
    // SDL would read past its end.
    if (!image || image->Empty() || image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4) {
        WarnOnce(id.value, "renderer: texture " + std::to_string(id.value) + " has no pixels; not drawn");
        skip = true;
        return nullptr;
    }
    Uploaded& entry = cache_[id.value];
    std::uint32_t version = engine::Textures::Version(id);
    if (entry.version != version) {
        // Noted before the upload is tried, so a texture that fails is not tried again every
        // frame. It stays null and is skipped below until its version changes.
        entry.version = version;
        // The faded copy was made from the old pixels. It is only dropped here and made again when
        // a multiply draw next asks for it.
        if (entry.multiply) {
            SDL_DestroyTexture(entry.multiply);
            entry.multiply = nullptr;
        }
        if (!Upload(id, entry, *image)) {
            skip = true;
            return nullptr;
        }
    }
    if (!entry.texture) {
        skip = true;
        return nullptr;
    }
    if (!multiply) return entry.texture;
    if (!entry.multiply) entry.multiply = MakeTexture(*image, true);
    if (!entry.multiply) skip = true;
    return entry.multiply;
}

bool Renderer::Upload(engine::TextureId id, Uploaded& entry, const engine::Image& image) {
    if (maxTextureSize_ > 0 && (image.width > maxTextureSize_ || image.height > maxTextureSize_)) {
        WarnOnce(id.value, "renderer: texture " + std::to_string(id.value) + " (" + std::to_string(image.width) + "x" +
                               std::to_string(image.height) + ") is larger than the GPU allows; not drawn");
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
        return false;
    }
    // With the size unchanged the texture is rewritten in place, which spares making a new one. If
    // SDL refuses the update, control falls through and the texture is replaced.
    if (entry.texture && entry.width == image.width && entry.height == image.height) {
        std::vector<std::uint8_t> pixels;
        render_detail::BleedEdgeColours(image, pixels);
        if (SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), image.width * 4) == 0) return true;
    }
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = MakeTexture(image, false);
    entry.width = image.width;
    entry.height = image.height;
    if (!entry.texture) {
        WarnOnce(id.value, "renderer: cannot upload texture " + std::to_string(id.value) + ": " + SDL_GetError());
        return false;
    }
    return true;
}

// The caller owns the result. RGBA32 means the bytes R, G, B, A in memory on either byte order,
// which is how image.rgba is laid out. On failure the result is null and no half-made texture is
// left behind.
SDL_Texture* Renderer::MakeTexture(const engine::Image& image, bool whiteFaded) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    std::vector<std::uint8_t> pixels;
    render_detail::BleedEdgeColours(image, pixels);
    // SDL's multiply takes no account of the source's alpha, so transparency has to go into the
    // colour: a texel with alpha 0 becomes white and leaves the frame as it was.
    if (whiteFaded)
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            SDL_Color c = FadeToWhite({pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]});
            pixels[i] = c.r;
            pixels[i + 1] = c.g;
            pixels[i + 2] = c.b;
            pixels[i + 3] = c.a;
        }
    if (SDL_UpdateTexture(t, nullptr, pixels.data(), image.width * 4) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

// The iterator moves on either by ++ or by what erase returns, never both, since erasing makes the
// old one invalid.
void Renderer::DropStale() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (engine::Textures::Get(engine::TextureId{it->first})) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        if (it->second.multiply) SDL_DestroyTexture(it->second.multiply);
        // Forgetting the id lets a later texture that is given the same one warn again.
        warned_.erase(it->first);
        it = cache_.erase(it);
    }
}

// insert tells whether the key was new, so a fault that comes back every frame is logged once. A
// key stands for one kind of message, and whatever text comes with it later is not shown.
void Renderer::WarnOnce(std::uint32_t key, const std::string& message) {
    if (warned_.insert(key).second) engine::Log::Warning(message);
}

// On the SDL path, call it after Draw and before Present, as the back buffer's contents are not
// defined once it has been presented. Failure gives an empty image, which SaveScreenshot turns
// into false.
engine::Image Renderer::ReadPixels() const {
    if (gl_) return gl_->ReadPixels();
    engine::Vec2 size = OutputSize();
    engine::Image image(static_cast<int>(size.x), static_cast<int>(size.y));
    if (image.Empty()) return image;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0) {
        engine::Log::Warning(std::string("renderer: cannot read the frame back: ") + SDL_GetError());
        return engine::Image();
    }
    // What is on screen is opaque, whatever the window's buffer keeps in its alpha.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) const {
    engine::Image image = ReadPixels();
    if (image.Empty()) return false;
    return SavePng(image, file);
}

bool SavePng(const engine::Image& image, const std::filesystem::path& file) {
    if (image.Empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        engine::Log::Warning("screenshot: nothing to write to " + file.string());
        return false;
    }
    std::error_code ec;
    // The error_code keeps a failure from throwing. It is not looked at, because a directory that
    // could not be made shows up as a failed write below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The surface borrows the image's pixels without copying them, so the image has to outlive it,
    // and freeing the surface leaves them alone. The const_cast is there because SDL takes a plain
    // pointer; writing the PNG only reads through it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        engine::Log::Warning(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surface, file.string().c_str());
    // Freed before the result is looked at, so both ways out have released it.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        engine::Log::Warning("screenshot: cannot write " + file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
