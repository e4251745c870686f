#pragma once
// Picture sizes asked for by code or data: too small to draw, or absurdly large, is logged and
// brought into range rather than crashing or allocating gigabytes.

#include <string_view>

namespace content::art {

inline constexpr int kMaxPictureSize = 4096;

// `requested` clamped to [minimum, kMaxPictureSize]; logs a warning naming `what` when it moves.
int CheckSize(int requested, int minimum, std::string_view what);

}  // namespace content::art
