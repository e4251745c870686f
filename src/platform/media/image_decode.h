#pragma once
// Pictures from bytes a server sent (the cross-promotion creatives): still images (PNG, JPEG, GIF,
// WebP as SDL_image reads them) and animated GIFs through SDL_image's animation loader, as the
// engine's straight RGBA images. The bytes are outside input: a picture larger than the caps is
// refused (a small file can claim a huge picture), and anything SDL_image cannot read gives an
// empty result with the reason.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.h"

namespace platform {

struct ImageLimits {
    int maxSide = 2048;                         // pixels, either side
    std::size_t maxPixels = 64u * 1024 * 1024;  // over every frame together (RGBA bytes / 4)
    int maxFrames = 240;
};

std::optional<engine::Image> DecodeImage(std::string_view bytes, std::string& error, const ImageLimits& limits = {});

struct AnimatedImage {
    std::vector<engine::Image> frames;
    std::vector<int> delaysMs;  // per frame; 0 or less in the file is read as 100
};

// Every frame of an animated picture (a still one gives one frame).
std::optional<AnimatedImage> DecodeAnimation(std::string_view bytes, std::string& error, const ImageLimits& limits = {});

}  // namespace platform
