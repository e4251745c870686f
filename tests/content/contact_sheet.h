#pragma once
// Test helpers: lays generated pictures out on one sheet and writes it as a PNG, so a person can
// look at every generator at once.

#include <string>
#include <vector>

#include "content/art/color.h"
#include "engine/image.h"

namespace content::art::testing {

struct SheetEntry {
    const engine::Image* image;
};

// Pictures laid out left to right in cells of `cell` pixels (each scaled to fit, keeping its
// aspect), `columns` per row, on a background of `background` with a faint cell frame.
engine::Image ContactSheet(const std::vector<const engine::Image*>& images, int cell, int columns,
                           const Color& background);

// Writes the picture as a PNG through SDL_image; false (with a log line) on failure.
bool SavePng(const engine::Image& image, const std::string& path);

// Where sheets go: $WRIGGLE_SHOTS_DIR if set, else the test temp dir.
std::string ShotsDir();

}  // namespace content::art::testing
