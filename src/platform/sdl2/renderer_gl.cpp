/*
 * Draws the engine's DrawList through OpenGL 2.x with one streamed vertex and index buffer.
 * GlRenderer::Create obtains the context and Init builds two shader programs, the buffers and the
 * first atlas page. Draw copies the list's geometry, asks Bind for a texture for each command it
 * keeps, rewrites uvs for atlas pictures, cuts what passes the window's edge, and merges
 * neighbouring commands into batches. Only after that loop are the buffers filled and the batches
 * issued, so uploads and uv changes are complete before the first draw call. The entry cache, the
 * atlas pages and the generation number carry over between frames. The calls need this renderer's
 * context to be current, so the entry points switch to it first.
 */
#include "platform/sdl2/renderer_gl.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/log.h"
#include "engine/render/texture.h"
#include "platform/sdl2/renderer_common.h"

namespace platform {

// The OpenGL calls this path makes, loaded through SDL (no link against libGL). GL 1.1 calls
// take their type from the declarations in SDL_opengl.h; later ones from its PFN typedefs.
#define WRIGGLE_GL_CORE(X) \
    X(glGetString)         \
    X(glGetIntegerv)       \
    X(glGetError)          \
    X(glViewport)          \
    X(glClearColor)        \
    X(glClear)             \
    X(glEnable)            \
    X(glDisable)           \
    X(glScissor)           \
    X(glGenTextures)       \
    X(glDeleteTextures)    \
    X(glBindTexture)       \
    X(glTexImage2D)        \
    X(glTexSubImage2D)     \
    X(glTexParameteri)     \
    X(glPixelStorei)       \
    X(glDrawElements)      \
    X(glReadPixels)        \
    X(glFinish)
#define WRIGGLE_GL_LATER(X)                                        \
    X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)             \
    X(glGenBuffers, PFNGLGENBUFFERSPROC)                           \
    X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                     \
    X(glBindBuffer, PFNGLBINDBUFFERPROC)                           \
    X(glBufferData, PFNGLBUFFERDATAPROC)                           \
    X(glBufferSubData, PFNGLBUFFERSUBDATAPROC)                     \
    X(glCreateShader, PFNGLCREATESHADERPROC)                       \
    X(glShaderSource, PFNGLSHADERSOURCEPROC)                       \
    X(glCompileShader, PFNGLCOMPILESHADERPROC)                     \
    X(glGetShaderiv, PFNGLGETSHADERIVPROC)                         \
    X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)               \
    X(glDeleteShader, PFNGLDELETESHADERPROC)                       \
    X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                     \
    X(glAttachShader, PFNGLATTACHSHADERPROC)                       \
    X(glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)           \
    X(glLinkProgram, PFNGLLINKPROGRAMPROC)                         \
    X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                       \
    X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)             \
    X(glUseProgram, PFNGLUSEPROGRAMPROC)                           \
    X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                     \
    X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)           \
    X(glUniform1i, PFNGLUNIFORM1IPROC)                             \
    X(glUniform2f, PFNGLUNIFORM2FPROC)                             \
    X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
    X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)

// Table of the driver's entry points, one pointer for each name in the two lists above. The
// X-macros declare and load from the same lists, so a call added there is both declared and
// checked by Load. Pointers start null and are filled by Load, which needs a current context.
struct GlFunctions {
#define WRIGGLE_DECLARE_CORE(name) decltype(&::name) name = nullptr;
#define WRIGGLE_DECLARE_LATER(name, type) type name = nullptr;
    WRIGGLE_GL_CORE(WRIGGLE_DECLARE_CORE)
    WRIGGLE_GL_LATER(WRIGGLE_DECLARE_LATER)
#undef WRIGGLE_DECLARE_CORE
#undef WRIGGLE_DECLARE_LATER

    // False, naming the first missing call, when the driver lacks one.
    bool Load(std::string& missing) {
        auto load = [&](auto& fn, const char* name) {
            // Looking up continues after a failure, but only the first absent name is kept, and a
            // non-empty name is what makes Load return false.
            void* p = SDL_GL_GetProcAddress(name);
            if (!p && missing.empty()) missing = name;
            // Copies the pointer's bytes because standard C++ does not promise a cast from an
            // object pointer to a function pointer.
            std::memcpy(&fn, &p, sizeof p);
        };
#define WRIGGLE_LOAD_CORE(name) load(name, #name);
#define WRIGGLE_LOAD_LATER(name, type) load(name, #name);
        WRIGGLE_GL_CORE(WRIGGLE_LOAD_CORE)
        WRIGGLE_GL_LATER(WRIGGLE_LOAD_LATER)
#undef WRIGGLE_LOAD_CORE
#undef WRIGGLE_LOAD_LATER
        return missing.empty();
    }
};

namespace {

// These checks tie the struct to the attribute pointers set in Draw: 8 bytes of position, 4 of
// colour and 8 of uv make 20. Reordering or widening a field must stop the build, since the GPU
// would otherwise read colours as coordinates.
static_assert(sizeof(engine::DrawVertex) == 20, "DrawVertex is streamed to the GPU as it is");
static_assert(offsetof(engine::DrawVertex, position) == 0);
static_assert(offsetof(engine::DrawVertex, color) == 8);
static_assert(offsetof(engine::DrawVertex, uv) == 12);

// Fixed attribute slots, bound before linking in CompileProgram. Both programs use the same
// numbers, so Draw sets the vertex pointers once and can switch programs between batches.
enum Attribute : GLuint { kPosition = 0, kColor = 1, kUv = 2 };

// No #version line: GLSL 1.10 on desktop GL, GLSL ES 1.00 on ES 2. MULTIPLY fades the colour to
// white by its alpha, so a half-transparent multiply darkens half as much.
constexpr const char* kVertexShader = R"(
#ifdef GL_ES
precision highp float;
#endif
attribute vec2 aPosition;
attribute vec4 aColor;
attribute vec2 aUv;
uniform vec2 uScale;
varying vec4 vColor;
varying vec2 vUv;
void main() {
#ifdef MULTIPLY
    vColor = vec4(mix(vec3(1.0), aColor.rgb, aColor.a), 1.0);
#else
    vColor = aColor;
#endif
    vUv = aUv;
    gl_Position = vec4(aPosition.x * uScale.x - 1.0, 1.0 - aPosition.y * uScale.y, 0.0, 1.0);
}
)";

// In the MULTIPLY variant the texel is faded to white by its alpha just as the vertex colour was,
// and the two are multiplied. A black texel with alpha 0.5 becomes 0.5 grey, which halves what
// lies beneath; a transparent one becomes white and changes nothing.
constexpr const char* kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D uTexture;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    vec4 t = texture2D(uTexture, vUv);
#ifdef MULTIPLY
    gl_FragColor = vec4(mix(vec3(1.0), t.rgb, t.a), 1.0) * vColor;
#else
    gl_FragColor = t * vColor;
#endif
}
)";

// Atlas pages: square, at most this many; a picture goes there when it (with its border) fits
// a shelf of at most kAtlasMaxHeight rows and kAtlasMaxWidth columns.
constexpr int kAtlasPageSize = 2048;
constexpr int kAtlasMaxPages = 4;
// Both limits include the one-texel border on each side, so the largest picture that goes into a
// page is 1022 by 254.
constexpr int kAtlasMaxWidth = 1024;
constexpr int kAtlasMaxHeight = 256;
constexpr int kWhiteBlock = 4;  // white texels in the top-left corner of every page
// Pages that fill up are emptied at most this often: when more is drawn than they hold, the
// rest is drawn from textures of its own instead of every frame packing the pages anew.
constexpr int kFramesBetweenResets = 300;

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Shrinks a to the overlap. When there is none, a keeps its old value and the result is false, so
// callers must test the result before using a.
bool Intersect(SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out)) return false;
    a = out;
    return true;
}

void ClearColor(const GlFunctions& gl, std::uint32_t c) {
    // The lowest byte is red: 0xFF201814 gives red 0x14 = 20, which is 20 / 255 or about 0.078,
    // then green 24, blue 32 and alpha 255.
    auto ch = [c](int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    gl.glClearColor(ch(0), ch(8), ch(16), ch(24));
}

// Finds the index SDL_CreateRenderer expects for a driver name, or -1 when SDL was built without
// that driver.
int FindRenderDriver(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

}  // namespace

// Returns null whenever the direct path cannot be used, leaving the caller to choose another
// backend. The window may have been recreated as an OpenGL window by then, even when the result is
// null.
std::unique_ptr<GlRenderer> GlRenderer::Create(SDL_Window* window, bool vsync) {
    // Vertex colours are read as the bytes R, G, B, A: how 0xAABBGGRR lies in a little-endian word.
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || !window) return nullptr;
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
        // An SDL window becomes an OpenGL one only when SDL_CreateRenderer recreates it for its
        // own OpenGL backend (there is no public call for it): make that renderer and drop it.
        int driver = FindRenderDriver("opengl");
        SDL_Renderer* probe = driver >= 0 ? SDL_CreateRenderer(window, driver, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!probe) {
            engine::Log::Info(std::string("renderer: no OpenGL for the window (") + SDL_GetError() + ")");
            return nullptr;
        }
        SDL_DestroyRenderer(probe);
        // The flag belongs to the window and is read again once the probe is gone, because a
        // context can only be made for a window that carries it.
        if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return nullptr;
    }
    // Asks for no particular profile. The shaders use attribute, varying and texture2D, which a
    // core profile would reject. These attributes have to be set before the context is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        engine::Log::Info(std::string("renderer: no OpenGL 2.1 context (") + SDL_GetError() + ")");
        return nullptr;
    }
    // From here the object owns the context, so each failure inside Init is cleaned up by the
    // destructor. SDL_GL_CreateContext has also made the context current, which Init relies on.
    std::unique_ptr<GlRenderer> self(new GlRenderer());
    self->window_ = window;
    self->context_ = context;
    if (!self->Init(vsync)) return nullptr;  // the destructor lets go of the context
    return self;
}

// Builds everything Draw needs, in dependency order: entry points first, then the version check,
// programs, buffers and textures. False means this driver cannot serve the direct path; what was
// already made is released by the destructor.
bool GlRenderer::Init(bool vsync) {
    gl_ = std::make_unique<GlFunctions>();
    std::string missing;
    if (!gl_->Load(missing)) {
        engine::Log::Info("renderer: the OpenGL driver lacks " + missing);
        return false;
    }
    const GlFunctions& gl = *gl_;
    auto text = [&](GLenum what) {
        const GLubyte* s = gl.glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    const std::string version = text(GL_VERSION);
    // Desktop "2.1 Mesa ..." or "OpenGL ES 2.0 ...": shaders and buffers need 2.0 or later.
    const bool es = version.rfind("OpenGL ES", 0) == 0;
    // The prefix "OpenGL ES " is ten characters long, so "OpenGL ES 2.0" is read from "2.0" and
    // gives 2. An empty version string, which text returns for a null pointer, reads as 0 and is
    // refused.
    const int major = std::atoi(version.c_str() + (es ? 10 : 0));
    if (major < 2) {
        engine::Log::Info("renderer: OpenGL " + version + " is too old for the direct path");
        return false;
    }
    // Draw issues its indices as GL_UNSIGNED_INT, which OpenGL ES 2.0 accepts only with this
    // extension.
    if (es && text(GL_EXTENSIONS).find("GL_OES_element_index_uint") == std::string::npos) {
        engine::Log::Info("renderer: OpenGL ES without 32-bit indices");
        return false;
    }
    driverName_ = "opengl direct (" + text(GL_RENDERER) + ")";

    program_ = CompileProgram("");
    multiplyProgram_ = CompileProgram("#define MULTIPLY\n");
    if (!program_ || !multiplyProgram_) return false;
    scaleUniform_ = gl.glGetUniformLocation(program_, "uScale");
    multiplyScaleUniform_ = gl.glGetUniformLocation(multiplyProgram_, "uScale");
    // Uniforms belong to a program, so the sampler is pointed at texture unit 0 in each of the
    // two. Unit 0 is the one active by default and nothing here selects another.
    for (GLuint p : {program_, multiplyProgram_}) {
        gl.glUseProgram(p);
        gl.glUniform1i(gl.glGetUniformLocation(p, "uTexture"), 0);
    }
    gl.glGenBuffers(1, &vertexBuffer_);
    gl.glGenBuffers(1, &indexBuffer_);

    GLint maxSize = 0;
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize_ = maxSize;
    // A GPU that cannot hold a full page gets no atlas at all. A pageSize_ of 0 is the switch that
    // Bind and AddPage test, and every picture then keeps a texture of its own.
    pageSize_ = maxTextureSize_ >= kAtlasPageSize ? kAtlasPageSize : 0;
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Kept even when pages exist: Bind falls back on it for untextured shapes once the atlas is
    // switched off, which can also happen later if a page cannot be allocated.
    white_ = MakeTexture(1, 1, white);
    if (!white_ || gl.glGetError() != GL_NO_ERROR) {
        engine::Log::Info("renderer: OpenGL set-up failed");
        return false;
    }
    // Making the first page now lets plain shapes use its white block from the first frame.
    // Failure is not fatal, as AddPage then turns the atlas off.
    if (pageSize_ > 0) AddPage();

    // SDL returns 0 on success, so vsync_ is true only when it was both asked for and accepted by
    // the driver.
    vsync_ = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0 && vsync;
    engine::Log::Info("renderer: " + driverName_ + ", OpenGL " + version + (vsync_ ? ", vsync" : ", no vsync"));
    vertices_.reserve(1 << 16);
    indices_.reserve(1 << 17);
    batches_.reserve(1024);
    return true;
}

GlRenderer::~GlRenderer() {
    if (!context_) return;
    // OpenGL objects can only be deleted while their context is current, and the context itself
    // has to go last.
    SDL_GL_MakeCurrent(window_, context_);
    // Init may have stopped before the entry points were loaded, and then there are no objects to
    // delete, only the context.
    if (gl_ && gl_->glDeleteTextures) {
        const GlFunctions& gl = *gl_;
        for (Entry& e : cache_)
            if (e.texture) gl.glDeleteTextures(1, &e.texture);
        for (Page& p : pages_) gl.glDeleteTextures(1, &p.texture);
        if (white_) gl.glDeleteTextures(1, &white_);
        if (vertexBuffer_) gl.glDeleteBuffers(1, &vertexBuffer_);
        if (indexBuffer_) gl.glDeleteBuffers(1, &indexBuffer_);
        if (program_) gl.glDeleteProgram(program_);
        if (multiplyProgram_) gl.glDeleteProgram(multiplyProgram_);
    }
    SDL_GL_DeleteContext(context_);
}

// Compiles and links the shader pair with the given lines put in front, or returns 0 after logging
// the driver's message. Nothing is left allocated on the failing paths.
GLuint GlRenderer::CompileProgram(const char* defines) {
    const GlFunctions& gl = *gl_;
    auto compile = [&](GLenum type, const char* body) -> GLuint {
        GLuint shader = gl.glCreateShader(type);
        // OpenGL joins the strings before compiling, so the defines must end with a newline to
        // stay a preprocessor line of their own.
        const char* sources[2] = {defines, body};
        gl.glShaderSource(shader, 2, sources, nullptr);
        gl.glCompileShader(shader);
        GLint ok = 0;
        gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[512] = {};
            gl.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            engine::Log::Info(std::string("renderer: shader does not compile: ") + log);
            gl.glDeleteShader(shader);
            return 0;
        }
        return shader;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) {
        if (vs) gl.glDeleteShader(vs);
        if (fs) gl.glDeleteShader(fs);
        return 0;
    }
    GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vs);
    gl.glAttachShader(program, fs);
    // Attribute slots take effect at the next link, so binding them after glLinkProgram would
    // leave the driver's own numbering in place.
    gl.glBindAttribLocation(program, kPosition, "aPosition");
    gl.glBindAttribLocation(program, kColor, "aColor");
    gl.glBindAttribLocation(program, kUv, "aUv");
    gl.glLinkProgram(program);
    // The shaders are only marked for deletion while attached; the driver frees them together with
    // the program.
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint ok = 0;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        gl.glGetProgramInfoLog(program, sizeof log, nullptr, log);
        engine::Log::Info(std::string("renderer: shaders do not link: ") + log);
        gl.glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Returns the new texture, or 0 if OpenGL reports an error. Null pixels reserve storage with
// undefined contents. On success the texture stays bound, which AddPage depends on when it writes
// the white block straight afterwards.
GLuint GlRenderer::MakeTexture(int width, int height, const void* pixels) {
    const GlFunctions& gl = *gl_;
    GLuint t = 0;
    gl.glGenTextures(1, &t);
    gl.glBindTexture(GL_TEXTURE_2D, t);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (gl.glGetError() != GL_NO_ERROR) {
        gl.glDeleteTextures(1, &t);
        return 0;
    }
    return t;
}

// Measured in drawable pixels, which can differ from the window's size in screen units on
// high-density displays.
engine::Vec2 GlRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void GlRenderer::BeginFrame(std::uint32_t barColor, std::uint32_t viewColor) {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
    const GlFunctions& gl = *gl_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    gl.glViewport(0, 0, w, h);
    // glClear ignores the viewport but obeys the scissor. A test left on by the previous Draw
    // would confine the bar colour to that rectangle.
    gl.glDisable(GL_SCISSOR_TEST);
    ClearColor(gl, barColor);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    SDL_Rect view = render_detail::ViewPixels();
    if (view.w > 0 && view.h > 0) {
        gl.glEnable(GL_SCISSOR_TEST);
        // OpenGL counts scissor rows from the bottom while the view counts from the top. In a
        // window 720 high, a view at y = 100 with height 50 starts at 720 - 100 - 50 = 570.
        gl.glScissor(view.x, h - view.y - view.h, view.w, view.h);
        ClearColor(gl, viewColor);
        gl.glClear(GL_COLOR_BUFFER_BIT);
    }
}

void GlRenderer::Present() { SDL_GL_SwapWindow(window_); }

bool GlRenderer::SetVsync(bool on) {
    // The swap interval is a setting of the current context, so another renderer's context must
    // not be the current one here.
    SDL_GL_MakeCurrent(window_, context_);
    vsync_ = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
    return vsync_;
}

void GlRenderer::WaitForFrame() {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
    gl_->glFinish();
}

// --- Textures and the atlas ------------------------------------------------------------------

int GlRenderer::AddPage() {
    // Returns the index of the new page, or -1 when the atlas is off or has all the pages it may
    // have.
    if (pageSize_ <= 0 || static_cast<int>(pages_.size()) >= kAtlasMaxPages) return -1;
    Page page;
    page.texture = MakeTexture(pageSize_, pageSize_, nullptr);
    if (!page.texture) {
        pageSize_ = 0;  // no memory for pages: everything keeps its own texture
        return -1;
    }
    std::vector<std::uint8_t> white(kWhiteBlock * kWhiteBlock * 4, 255);
    gl_->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteBlock, kWhiteBlock, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    // The first shelf holds the white block and starts after it, so no picture can be placed over
    // it. The fields are the shelf's top row, its height and the next free column.
    page.shelves.push_back({0, kWhiteBlock, kWhiteBlock});
    page.nextY = kWhiteBlock;
    pages_.push_back(std::move(page));
    return static_cast<int>(pages_.size()) - 1;
}

void GlRenderer::ResetAtlas() {
    // Every slot goes stale at once; what is still drawn finds a new one as it is drawn.
    ++generation_;
    // The textures stay allocated and so do their white blocks; only the bookkeeping is cleared.
    // Draw calls this before binding anything, because geometry already pointing into a page would
    // show whatever was packed there next.
    for (Page& p : pages_) {
        p.shelves.assign(1, Shelf{0, kWhiteBlock, kWhiteBlock});
        p.nextY = kWhiteBlock;
    }
    atlasFull_ = false;
    framesSinceReset_ = 0;
}

// Finds a slot on the first page with room, adding a page when none has any, and uploads the
// picture there. On failure it marks the atlas full, which stops Bind from searching again until
// the next reset. The entry's width and height must already be set.
bool GlRenderer::PlaceInAtlas(Entry& entry, const engine::Image& image) {
    const int w = entry.width + 2, h = entry.height + 2;
    auto allocate = [&](Page& page, int& x, int& y) {
        // The shelf that wastes the fewest rows, if it wastes less than a third of them.
        Shelf* best = nullptr;
        // A shelf may be at most one and a half times the needed height. A picture of 32 rows
        // needs 34 with its border, so shelves of 34 to 51 rows qualify and one of 52 does not
        // (104 > 102). The row must also have enough columns left.
        for (Shelf& s : page.shelves)
            if (s.height >= h && s.height * 2 <= h * 3 && s.x + w <= pageSize_ && (!best || s.height < best->height))
                best = &s;
        if (!best) {
            // Rounds up to a multiple of four so that pictures of nearly equal height can share a
            // shelf: 33 rows become 36. The new shelf's width needs no check, since Bind admits
            // only pictures narrower than a page.
            const int height = (h + 3) & ~3;
            if (page.nextY + height > pageSize_) return false;
            page.shelves.push_back({page.nextY, height, 0});
            page.nextY += height;
            // Taken after the push_back, which may move the shelves and invalidate earlier
            // pointers.
            best = &page.shelves.back();
        }
        x = best->x;
        y = best->y;
        best->x += (w + 3) & ~3;
        return true;
    };
    // Ends in every case: p either reaches a page with room, or passes the last one and AddPage
    // refuses. A newly added page has room for the largest picture Bind lets through.
    for (int p = 0;; ++p) {
        if (p == static_cast<int>(pages_.size()) && AddPage() < 0) break;
        int x = 0, y = 0;
        if (!allocate(pages_[static_cast<std::size_t>(p)], x, y)) continue;
        entry.page = p;
        // The entry records where the picture itself starts, one texel inside the slot;
        // UploadToPage subtracts it again to write the border.
        entry.x = x + 1;
        entry.y = y + 1;
        entry.generation = generation_;
        UploadToPage(entry, image);
        return true;
    }
    atlasFull_ = true;
    entry.page = -1;
    return false;
}

// Writes the picture and its border into the slot the entry already holds. The image must not be
// empty and must have the size the slot was made for.
void GlRenderer::UploadToPage(const Entry& entry, const engine::Image& image) {
    render_detail::BleedEdgeColours(image, pixelScratch_);
    // Each edge row and column repeated once around the picture: bilinear samples at uv 0..1
    // then read the same texels a texture of its own clamped at its edges would.
    const int w = image.width, h = image.height, bw = w + 2, bh = h + 2;
    borderScratch_.resize(static_cast<std::size_t>(bw) * bh * 4);
    for (int y = 0; y < bh; ++y) {
        // Maps the bordered row to a source row: the first and last both clamp to the picture's
        // edge. Along a row the same is done by the three copies below, so texels A B C are
        // written as A A B C C.
        const int sy = std::clamp(y - 1, 0, h - 1);
        const std::uint8_t* src = pixelScratch_.data() + static_cast<std::size_t>(sy) * w * 4;
        std::uint8_t* dst = borderScratch_.data() + static_cast<std::size_t>(y) * bw * 4;
        std::memcpy(dst, src, 4);
        std::memcpy(dst + 4, src, static_cast<std::size_t>(w) * 4);
        std::memcpy(dst + static_cast<std::size_t>(w + 1) * 4, src + static_cast<std::size_t>(w - 1) * 4, 4);
    }
    const GlFunctions& gl = *gl_;
    gl.glBindTexture(GL_TEXTURE_2D, pages_[static_cast<std::size_t>(entry.page)].texture);
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, entry.x - 1, entry.y - 1, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE,
                       borderScratch_.data());
}

// Chooses the texture a command draws with and how its uvs must be changed to suit. False means
// the command is to be skipped. May upload or delete textures, so it has to run before the frame's
// draw calls, as Draw does.
bool GlRenderer::Bind(engine::TextureId id, bool uvInside, Binding& out) {
    out = Binding{};
    if (!id) {
        if (pageSize_ > 0 && !pages_.empty()) {
            // The white block of the page in use, so plain shapes join the atlas draws around them.
            out.texture = pages_[static_cast<std::size_t>(currentPage_)].texture;
            out.remap = true;
            // All vertices get one uv in the middle of the block, 2 / 2048 on a full page, where
            // linear filtering meets only white texels. The list's own uvs for untextured shapes
            // are therefore ignored.
            out.constantUv = true;
            out.offsetU = out.offsetV = static_cast<float>(kWhiteBlock) * 0.5f / static_cast<float>(pageSize_);
        } else {
            out.texture = white_;
        }
        return true;
    }
    const engine::Image* image = engine::Textures::Get(id);
    // The pixel count is checked against the stated size because the uploads below copy width *
    // height * 4 bytes without looking again.
    if (!image || image->Empty() || image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4) {
        WarnOnce(id.value, "renderer: texture " + std::to_string(id.value) + " has no pixels; not drawn");
        return false;
    }
    if (image->width > maxTextureSize_ || image->height > maxTextureSize_) {
        WarnOnce(id.value, "renderer: texture " + std::to_string(id.value) + " (" + std::to_string(image->width) + "x" +
                               std::to_string(image->height) + ") is larger than the GPU allows; not drawn");
        return false;
    }
    // The cache is indexed directly by id. It at least doubles when it grows, so rising ids do not
    // cause a copy each time. Growing moves the entries, so the reference is taken only
    // afterwards.
    if (id.value >= cache_.size()) cache_.resize(std::max<std::size_t>(id.value + 1, cache_.size() * 2));
    Entry& e = cache_[id.value];
    const std::uint32_t version = engine::Textures::Version(id);
    if (!e.seen) ++cached_;
    if (!e.seen || e.version != version) {
        // Both answers depend on the entry's old size and slot, so they are worked out before the
        // fields are overwritten.
        const bool sameSize = e.width == image->width && e.height == image->height;
        const bool placed = e.page >= 0 && e.generation == generation_;
        e.seen = true;
        e.version = version;
        e.width = image->width;
        e.height = image->height;
        // The old texture of its own is dropped now and remade further down only if this command
        // cannot use the atlas.
        if (e.texture) {
            gl_->glDeleteTextures(1, &e.texture);
            e.texture = 0;
        }
        if (placed && sameSize)
            UploadToPage(e, *image);  // new pixels in the same slot
        else
            e.page = -1;
    }
    const bool atlasSized = e.width + 2 <= kAtlasMaxWidth && e.height + 2 <= kAtlasMaxHeight;
    // Coordinates outside 0..1 would reach into neighbouring pictures on the page, so such
    // commands use a separate texture, where the edge clamps. One picture can hold both a slot and
    // a texture if it is drawn both ways.
    if (uvInside && atlasSized && pageSize_ > 0) {
        if ((e.page < 0 || e.generation != generation_) && !atlasFull_) PlaceInAtlas(e, *image);
        if (e.page >= 0 && e.generation == generation_) {
            const float size = static_cast<float>(pageSize_);
            out.texture = pages_[static_cast<std::size_t>(e.page)].texture;
            out.remap = true;
            // Maps uv 0..1 onto the picture inside its border. For a picture 30 wide at column 1
            // of a 2048 page, u = 0 becomes 1 / 2048 and u = 1 becomes 31 / 2048.
            out.offsetU = static_cast<float>(e.x) / size;
            out.offsetV = static_cast<float>(e.y) / size;
            out.scaleU = static_cast<float>(e.width) / size;
            out.scaleV = static_cast<float>(e.height) / size;
            // Remembered so that the next untextured shape takes its white from this page and can
            // merge with the batch.
            currentPage_ = e.page;
            return true;
        }
    }
    if (!e.texture) {
        render_detail::BleedEdgeColours(*image, pixelScratch_);
        e.texture = MakeTexture(image->width, image->height, pixelScratch_.data());
        if (!e.texture) {
            WarnOnce(id.value, "renderer: cannot upload texture " + std::to_string(id.value));
            return false;
        }
    }
    out.texture = e.texture;
    return true;
}

void GlRenderer::DropStale() {
    // Starts at 1 because id 0 stands for plain white and has no entry. Draw runs this after its
    // draw calls, since the batches refer to textures by name.
    for (std::size_t id = 1; id < cache_.size(); ++id) {
        Entry& e = cache_[id];
        if (!e.seen || engine::Textures::Get(engine::TextureId{static_cast<std::uint32_t>(id)})) continue;
        // Its atlas slot stays taken until the pages are next emptied.
        if (e.texture) gl_->glDeleteTextures(1, &e.texture);
        // Forgets the warning as well, so a later texture that is given the same id can be
        // reported in its turn.
        warned_.erase(static_cast<std::uint32_t>(id));
        e = Entry{};
        --cached_;
    }
}

// Texture ids serve as keys for most messages; Draw sets the top bit for uv warnings and uses
// values near the 32-bit maximum for general ones.
void GlRenderer::WarnOnce(std::uint32_t key, const std::string& message) {
    if (warned_.insert(key).second) engine::Log::Warning(message);
}

// --- Drawing ---------------------------------------------------------------------------------

void GlRenderer::Draw(const engine::DrawList& list) {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
    const GlFunctions& gl = *gl_;
    // Emptying the pages is only possible here, before the first Bind: from then on the frame's
    // vertices hold positions inside them. The counter goes up once for each Draw.
    if (atlasFull_ && framesSinceReset_ >= kFramesBetweenResets) ResetAtlas();
    ++framesSinceReset_;
    int windowW = 0, windowH = 0;
    SDL_GL_GetDrawableSize(window_, &windowW, &windowH);
    const SDL_Rect view = render_detail::ViewPixels();
    const float windowWf = static_cast<float>(windowW), windowHf = static_cast<float>(windowH);

    // The frame's geometry: the list's vertices (uvs of atlas pictures moved into their page)
    // and the indices of the commands drawn, in order, so that merged commands are one range.
    vertices_.assign(list.vertices.begin(), list.vertices.end());
    indices_.clear();
    batches_.clear();
    // These two marks decide whether a command may change its vertices in place. Keeping only the
    // highest index is a cheap, cautious test: it may cause a needless copy, but it does not miss
    // a shared vertex.
    long long touchedHigh = -1;   // highest vertex any earlier command used
    long long remappedHigh = -1;  // highest vertex whose uv was moved in place
    auto remap = [](engine::DrawVertex* v, std::size_t n, const Binding& b) {
        if (b.constantUv) {
            for (std::size_t i = 0; i < n; ++i) v[i].uv = {b.offsetU, b.offsetV};
            return;
        }
        for (std::size_t i = 0; i < n; ++i)
            v[i].uv = {b.offsetU + v[i].uv.x * b.scaleU, b.offsetV + v[i].uv.y * b.scaleV};
    };
    for (const engine::DrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        if (static_cast<std::size_t>(cmd.firstIndex) + cmd.indexCount > list.indices.size() || cmd.indexCount % 3 != 0) {
            WarnOnce(0xFFFFFFF0u, "renderer: a draw command's indices run past the list or are not triangles; skipped");
            continue;
        }
        const std::uint32_t* src = list.indices.data() + cmd.firstIndex;
        // The command is treated as using the whole range lo..hi. The uv scan, the window test and
        // any copy cover that range, including vertices in it that no index names.
        std::uint32_t lo = src[0], hi = src[0];
        for (std::uint32_t i = 1; i < cmd.indexCount; ++i) {
            lo = std::min(lo, src[i]);
            hi = std::max(hi, src[i]);
        }
        if (hi >= list.vertices.size()) {
            WarnOnce(0xFFFFFFF1u, "renderer: a draw command points at vertices that do not exist; skipped");
            continue;
        }
        SDL_Rect clip = view;
        // A clip of zero or negative width means the command has none of its own and only the view
        // applies.
        if (cmd.clip.w > 0 && !Intersect(clip, SDL_Rect{cmd.clip.x, cmd.clip.y, cmd.clip.w, cmd.clip.h})) continue;
        if (clip.w <= 0 || clip.h <= 0) continue;

        bool uvInside = true;
        if (cmd.texture) {
            for (std::uint32_t i = lo; i <= hi; ++i) {
                const engine::Vec2 uv = list.vertices[i].uv;
                // Written so that NaN counts as outside.
                uvInside &= (uv.x >= 0.0f) & (uv.x <= 1.0f) & (uv.y >= 0.0f) & (uv.y <= 1.0f);
            }
            if (!uvInside)
                WarnOnce(0x80000000u | cmd.texture.value, "renderer: texture " + std::to_string(cmd.texture.value) +
                                                              " drawn with uv outside 0..1; clamped");
        }
        Binding binding;
        if (!Bind(cmd.texture, uvInside, binding)) continue;

        const auto first = static_cast<std::uint32_t>(indices_.size());
        std::uint32_t offset = 0;  // where this command's vertices lo..hi sit in vertices_, minus lo
        // Say command A moves the uvs of vertices 0..3. If B also uses 0..3, it gets copies; with
        // 100 vertices so far, base is 100 and index 2 becomes 102. A command on 4..7 lies above
        // both marks and is changed in place.
        if (static_cast<long long>(lo) <= remappedHigh || (binding.remap && static_cast<long long>(lo) <= touchedHigh)) {
            // These vertices are shared with an earlier command that needs them as they are (or
            // moved elsewhere): this command draws a copy of its own.
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            vertices_.insert(vertices_.end(), list.vertices.begin() + lo, list.vertices.begin() + hi + 1);
            if (binding.remap) remap(vertices_.data() + base, hi - lo + 1, binding);
            offset = base - lo;
        } else if (binding.remap) {
            remap(vertices_.data() + lo, hi - lo + 1, binding);
            remappedHigh = std::max(remappedHigh, static_cast<long long>(hi));
        }
        // Tests the list's vertices rather than the copies, which is equivalent because only uvs
        // are ever changed.
        if (!render_detail::InsideWindow(list.vertices.data() + lo, static_cast<int>(hi - lo + 1), windowWf, windowHf)) {
            // Something reaches past the window's edge: cut it here, so the GPU never clips.
            const std::size_t pieces = vertices_.size();
            // Reads from the list, whose uvs are still unmoved, so the appended pieces are
            // remapped once below. Triangles kept whole point at vertices that were already moved.
            // The start of the pieces is held as an index because appending can reallocate
            // vertices_.
            render_detail::CutToRect(list.vertices.data(), src, cmd.indexCount, offset, clip, windowWf, windowHf,
                                     vertices_, indices_);
            if (binding.remap) remap(vertices_.data() + pieces, vertices_.size() - pieces, binding);
        } else if (offset == 0) {
            indices_.insert(indices_.end(), src, src + cmd.indexCount);
        } else {
            for (std::uint32_t i = 0; i < cmd.indexCount; ++i) indices_.push_back(src[i] + offset);
        }
        touchedHigh = std::max(touchedHigh, static_cast<long long>(hi));
        // Zero when every triangle was cut away, and an empty batch would cost a draw call for
        // nothing.
        const auto count = static_cast<std::uint32_t>(indices_.size()) - first;
        if (count == 0) continue;

        // Only the latest batch is a candidate, which preserves drawing order; blending gives
        // different results in another order. Three commands of 6 indices with equal state become
        // a single batch of 18.
        if (!batches_.empty()) {
            Batch& last = batches_.back();
            if (last.texture == binding.texture && last.blend == cmd.blend && SameRect(last.scissor, clip) &&
                last.firstIndex + last.indexCount == first) {
                last.indexCount += count;
                continue;
            }
        }
        batches_.push_back({binding.texture, cmd.blend, clip, first, count});
    }

    drawCalls_ = 0;
    if (!batches_.empty()) {
        gl.glViewport(0, 0, windowW, windowH);
        // The buffers keep their storage and are refilled: a software driver would otherwise free
        // and allocate megabytes every frame (and the kernel clear them page by page).
        auto stream = [&](GLenum target, std::size_t bytes, const void* data, std::size_t& capacity) {
            if (bytes > capacity) {
                // Leaves a quarter spare and at least doubles, so growth is rare. From empty, 1000
                // bytes reserve 1250; a later need of 1300 reserves max(1625, 2500) = 2500. The
                // data itself always goes in through glBufferSubData.
                capacity = std::max(bytes + bytes / 4, capacity * 2);
                gl.glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
            }
            gl.glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
        };
        gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        stream(GL_ARRAY_BUFFER, vertices_.size() * sizeof(engine::DrawVertex), vertices_.data(), vertexCapacity_);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        stream(GL_ELEMENT_ARRAY_BUFFER, indices_.size() * sizeof(std::uint32_t), indices_.data(), indexCapacity_);
        const auto stride = static_cast<GLsizei>(sizeof(engine::DrawVertex));
        gl.glEnableVertexAttribArray(kPosition);
        gl.glEnableVertexAttribArray(kColor);
        gl.glEnableVertexAttribArray(kUv);
        // Attribute pointers record whichever array buffer is bound at the time, so the vertex
        // buffer has to be bound by now. Colours are normalised bytes, which turns 255 into 1.0 in
        // the shader.
        gl.glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(offsetof(engine::DrawVertex, position)));
        gl.glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                 reinterpret_cast<const void*>(offsetof(engine::DrawVertex, color)));
        gl.glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(offsetof(engine::DrawVertex, uv)));
        // Scales pixels to clip space: at width 1280, x = 1280 gives 1280 * 2 / 1280 - 1 = 1. The
        // shader flips y. A window without area gets 0 instead of a division by zero.
        const float sx = windowW > 0 ? 2.0f / static_cast<float>(windowW) : 0.0f;
        const float sy = windowH > 0 ? 2.0f / static_cast<float>(windowH) : 0.0f;
        for (GLuint p : {multiplyProgram_, program_}) {
            gl.glUseProgram(p);
            gl.glUniform2f(p == program_ ? scaleUniform_ : multiplyScaleUniform_, sx, sy);
        }
        gl.glEnable(GL_BLEND);

        // The state of the last draw: only what changes is sent to the driver.
        GLuint boundTexture = 0;
        // Nothing is assumed about the state left behind by BeginFrame or an earlier Draw, so the
        // first batch sets blend, program and scissor whatever its values are. Its texture is
        // bound too, because Bind never hands out name 0.
        bool haveBlend = false, haveScissor = false;
        engine::BlendMode blend = engine::BlendMode::Alpha;
        SDL_Rect scissor{};
        for (const Batch& b : batches_) {
            if (b.texture != boundTexture) {
                gl.glBindTexture(GL_TEXTURE_2D, b.texture);
                boundTexture = b.texture;
            }
            if (!haveBlend || b.blend != blend) {
                const bool wasMultiply = haveBlend && blend == engine::BlendMode::Multiply;
                const bool isMultiply = b.blend == engine::BlendMode::Multiply;
                // Alpha and Additive share a program, so it changes only on entering or leaving
                // Multiply, besides the first batch.
                if (isMultiply != wasMultiply || !haveBlend) gl.glUseProgram(isMultiply ? multiplyProgram_ : program_);
                switch (b.blend) {
                    case engine::BlendMode::Alpha:
                        // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5
                        // gives 0.5 + 0.5 * 0.5 = 0.75. Using the colour factors would square the
                        // source's alpha.
                        gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                        break;
                    case engine::BlendMode::Additive:
                        gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                        break;
                    case engine::BlendMode::Multiply:
                        // The result is the target's colour times the shader's output, which is
                        // already faded by alpha. Here and in Additive the target's alpha is left
                        // as it was.
                        gl.glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
                        break;
                }
                blend = b.blend;
                haveBlend = true;
            }
            if (!haveScissor || !SameRect(b.scissor, scissor)) {
                // A scissor as large as the window cuts nothing: leave the test off then.
                const bool whole = b.scissor.x <= 0 && b.scissor.y <= 0 && b.scissor.x + b.scissor.w >= windowW &&
                                   b.scissor.y + b.scissor.h >= windowH;
                if (whole) {
                    gl.glDisable(GL_SCISSOR_TEST);
                } else {
                    gl.glEnable(GL_SCISSOR_TEST);
                    gl.glScissor(b.scissor.x, windowH - b.scissor.y - b.scissor.h, b.scissor.w, b.scissor.h);
                }
                scissor = b.scissor;
                haveScissor = true;
            }
            // With an index buffer bound, the last argument is a byte offset into it, hence
            // firstIndex times the 4 bytes of an index.
            gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstIndex) * 4));
            ++drawCalls_;
        }
    }
    DropStale();
    if (GLenum error = gl.glGetError(); error != GL_NO_ERROR)
        WarnOnce(0xFFFFFFF3u, "renderer: OpenGL error " + std::to_string(error) + " while drawing");
}

// Copies the frame from the back buffer, so it must run before Present, after which those contents
// are undefined. An empty window or a read error gives an empty image.
engine::Image GlRenderer::ReadPixels() const {
    engine::Vec2 size = OutputSize();
    engine::Image image(static_cast<int>(size.x), static_cast<int>(size.y));
    if (image.Empty()) return image;
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
    const GlFunctions& gl = *gl_;
    std::vector<std::uint8_t> rows(image.rgba.size());
    gl.glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    if (gl.glGetError() != GL_NO_ERROR) {
        engine::Log::Warning("renderer: cannot read the frame back");
        return engine::Image();
    }
    // OpenGL's rows go bottom-up; the engine's top-down. What is on screen is opaque.
    const std::size_t pitch = static_cast<std::size_t>(image.width) * 4;
    // Flips the rows: for a height of 3, image rows 0, 1, 2 come from read rows 2, 1, 0. A row of
    // RGBA8 is a multiple of four bytes, so the pack alignment of 4 adds no padding.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * pitch,
                    rows.data() + static_cast<std::size_t>(image.height - 1 - y) * pitch, pitch);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace platform
