#pragma once
// Textures by id. The game registers pictures (procedural art, rendered text) here; the platform
// uploads each one to the GPU the first time it is drawn and again whenever its version changes.
//
// A picture can also be registered deferred: with its size and the function that draws it. It is
// drawn the first time anyone asks for its pixels (Get, which the renderers call when they upload
// a texture), so a screen that is never opened never pays for its art. WarmDeferred draws the
// waiting pictures ahead of time, a few at a time, in the order they were registered, and
// WarmOnWorker draws them all on a worker thread (a loading screen's way).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

// A texture's size in pixels.
struct TextureSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextureSize&) const = default;
};

class Textures {
public:
    // Draws a deferred picture. Must give a picture of the size it was registered with, and the
    // same one whenever it is called (it may run at start, when a screen opens or in an idle frame).
    using MakeImage = std::function<Image()>;

    static TextureId Add(Image image, std::string name = {});
    // Registers a picture of `width` x `height` pixels drawn by `make` when first needed. A size
    // that is not positive is logged and gives an empty id.
    static TextureId AddDeferred(std::string name, int width, int height, MakeImage make);
    // Replaces the pixels (bumps the version so the platform uploads again).
    static void Update(TextureId id, Image image);
    // The held picture made `width` x `height` and transparent, for drawing new pixels into it
    // in place: its buffer is kept when large enough (a text redrawn allocates nothing). Bumps
    // the version; null (and nothing changed) when the id holds no drawn picture.
    static Image* Reshape(TextureId id, int width, int height);
    static void Remove(TextureId id);
    // The pixels; a deferred picture is drawn here on the first call.
    static const Image* Get(TextureId id);
    // The size without drawing anything; empty when the id holds no picture.
    static std::optional<TextureSize> Size(TextureId id);
    static std::uint32_t Version(TextureId id);
    static TextureId Find(std::string_view name);
    // Textures currently held (deferred ones included).
    static std::size_t Count();

    // Whether `id` is a deferred picture not drawn yet.
    static bool IsWaiting(TextureId id);
    // Deferred pictures not drawn yet.
    static std::size_t WaitingCount();
    // Draws waiting deferred pictures, oldest registration first, until none is left or `budget`
    // is spent. The clock is read between pictures, so one picture is drawn even when it alone
    // takes longer than the budget. Returns how many were drawn.
    static int WarmDeferred(std::chrono::steady_clock::duration budget);
    // Draws the waiting pictures on a worker thread, oldest first, until none is left; pictures
    // registered meanwhile are drawn too. The store is locked by every call, so the main thread
    // keeps registering, looking up and uploading meanwhile; a Get of a picture the worker is
    // drawing waits for it. True while the worker runs (started now or before); false when
    // nothing waits or no thread could be started (then WarmDeferred is the way).
    static bool WarmOnWorker();
    // Waits for the worker to finish the pictures it has.
    static void FinishWorker();

    // How long each frame of the start-up loading screen may spend drawing waiting pictures, so
    // that the art of every screen is drawn before the player first sees the lobby. Zero, the
    // default, draws none ahead: headless and screenshot runs, where nobody waits for a picture,
    // draw each one when it is first shown. A window sets it when it opens.
    static void SetLoadingWarmBudget(std::chrono::steady_clock::duration budget);
    static std::chrono::steady_clock::duration LoadingWarmBudget();
};

}  // namespace engine
