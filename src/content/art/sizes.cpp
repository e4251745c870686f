/*
 * Clamps a picture size and logs only when the value moved: with a minimum of 8, a request of 5000
 * returns 4096 with a warning, while 8 passes silently.
 */
#include "content/art/sizes.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace content::art {

int CheckSize(int requested, int minimum, std::string_view what) {
    const int size = std::clamp(requested, minimum, kMaxPictureSize);
    if (size != requested) {
        engine::Log::Warning("art: " + std::string(what) + " size " + std::to_string(requested) + " is outside " +
                             std::to_string(minimum) + ".." + std::to_string(kMaxPictureSize) + "; using " +
                             std::to_string(size));
    }
    return size;
}

}  // namespace content::art
