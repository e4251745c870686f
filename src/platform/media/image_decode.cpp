/*
 * Turns the bytes of a picture file into the engine's own images, still or animated. Both entry
 * points refuse empty input, let SDL_image decode from memory, check the result against the limits
 * with Fits, and copy the pixels with FromSurface. The SDL objects are freed before returning, so
 * callers own plain engine images and nothing of SDL's. On failure the result is empty and `error`
 * holds the reason.
 */
#include "platform/media/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {

namespace {

// The reader does not copy: `bytes` must outlive it. SDL takes the size as an int, which is why
// both callers turn away anything above INT32_MAX first.
SDL_RWops* Reader(std::string_view bytes) { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); }

// The limit on pixels covers all frames together: 100x50 in 4 frames counts as 20000. The sides
// are tested first, so no zero or negative value gets as far as the unsigned product.
bool Fits(int w, int h, std::size_t frames, const ImageLimits& limits, std::string& error) {
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide ||
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * frames > limits.maxPixels) {
        error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " in " + std::to_string(frames) +
                " frame(s), over the size allowed";
        return false;
    }
    return true;
}

// Works on a converted copy and frees only that; `surface` stays the caller's to free.
std::optional<engine::Image> FromSurface(SDL_Surface* surface, std::string& error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);  // R, G, B, A bytes
    if (!rgba) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return std::nullopt;
    }
    engine::Image image(rgba->w, rgba->h);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Copied row by row because SDL may pad its rows: pitch is the distance between rows in bytes
    // and can be more than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.Pixel(0, y), src + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

std::optional<engine::Image> DecodeImage(std::string_view bytes, std::string& error, const ImageLimits& limits) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "no picture in an empty answer";
        return std::nullopt;
    }
    // The 1 passes the reader to SDL_image, which closes it whether or not decoding works.
    SDL_Surface* surface = IMG_Load_RW(Reader(bytes), 1);
    if (!surface) {
        error = std::string("not a picture: ") + IMG_GetError();
        return std::nullopt;
    }
    std::optional<engine::Image> image;
    // Either step writes its own reason to `error` and leaves `image` empty; the surface is freed
    // below in both cases.
    if (Fits(surface->w, surface->h, 1, limits, error)) image = FromSurface(surface, error);
    SDL_FreeSurface(surface);
    return image;
}

std::optional<AnimatedImage> DecodeAnimation(std::string_view bytes, std::string& error, const ImageLimits& limits) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "no picture in an empty answer";
        return std::nullopt;
    }
    IMG_Animation* animation = IMG_LoadAnimation_RW(Reader(bytes), 1);
    if (!animation) {
        error = std::string("not an animated picture: ") + IMG_GetError();
        return std::nullopt;
    }
    std::optional<AnimatedImage> result;
    // The count is known to be positive before it is cast for Fits.
    if (animation->count > 0 && animation->count <= limits.maxFrames &&
        Fits(animation->w, animation->h, static_cast<std::size_t>(animation->count), limits, error)) {
        AnimatedImage out;
        bool ok = true;
        // All or nothing: the first frame that cannot be converted ends the loop, and the frames
        // gathered so far are dropped.
        for (int i = 0; i < animation->count && ok; ++i) {
            std::optional<engine::Image> frame = FromSurface(animation->frames[i], error);
            ok = frame.has_value();
            if (ok) {
                out.frames.push_back(std::move(*frame));
                // A delay of 0 or less becomes 100 ms, so each frame has a positive time on
                // screen. frames and delaysMs grow together and share their index.
                out.delaysMs.push_back(animation->delays[i] > 0 ? animation->delays[i] : 100);
            }
        }
        if (ok) result = std::move(out);
    } else if (error.empty()) {
        // Reached for a count outside the limits; when Fits refused instead, its reason is already
        // in `error` and is kept.
        error = "the animation has " + std::to_string(animation->count) + " frames";
    }
    IMG_FreeAnimation(animation);
    return result;
}

}  // namespace platform
