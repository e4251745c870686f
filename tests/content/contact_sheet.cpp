/*
 * Lays pictures out in a padded grid, writes a picture to disk as a PNG, and picks and creates a
 * directory for such files. The three functions share no state: ContactSheet returns an image by
 * value, which SavePng can take with a path built from ShotsDir.
 */
#include "content/contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "content/art/canvas.h"
#include "engine/log.h"

namespace content::art::testing {

engine::Image ContactSheet(const std::vector<const engine::Image*>& images, int cell, int columns,
                           const Color& background) {
    // Clamped because it is a divisor below.
    columns = std::max(1, columns);
    // Rounds up, so 7 pictures in 3 columns need (7 + 2) / 3 = 3 rows. An empty list still gets
    // one row.
    const int rows = std::max(1, static_cast<int>((images.size() + static_cast<std::size_t>(columns) - 1) /
                                                  static_cast<std::size_t>(columns)));
    const int pad = 6;
    engine::Image sheet(columns * (cell + pad) + pad, rows * (cell + pad) + pad);
    Canvas canvas(sheet);
    canvas.Clear(background);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const engine::Image& img = *images[i];
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const float x = static_cast<float>(pad + col * (cell + pad));
        const float y = static_cast<float>(pad + row * (cell + pad));
        canvas.StrokeRoundedRect(Rect::FromSize(x, y, static_cast<float>(cell), static_cast<float>(cell)), 6.0f, 1.0f,
                                 WithAlpha(palette::kWhite, 0.08f));
        // Skipped only after its frame is drawn, so an empty picture keeps its place in the grid.
        if (img.Empty()) continue;
        // Capped at 1, so small pictures are centred, not enlarged; 200x100 in a 100 cell scales
        // by 0.5 to 100x50, placed 25 down.
        const float scale =
            std::min(1.0f, static_cast<float>(cell) / static_cast<float>(std::max(img.width, img.height)));
        const float w = static_cast<float>(img.width) * scale, h = static_cast<float>(img.height) * scale;
        const float ox = x + (static_cast<float>(cell) - w) * 0.5f, oy = y + (static_cast<float>(cell) - h) * 0.5f;
        if (scale == 1.0f) {
            canvas.DrawImage(img, static_cast<int>(ox), static_cast<int>(oy));
        } else {
            canvas.DrawImageScaled(img, Rect::FromSize(ox, oy, w, h));
        }
    }
    return sheet;
}

bool SavePng(const engine::Image& image, const std::string& path) {
    if (image.Empty()) {
        engine::Log::Error("contact sheet: nothing to save to " + path);
        return false;
    }
    // The surface borrows the image's pixels without copying them, so the image must outlive it.
    // Rows are packed, four bytes a pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        engine::Log::Error(std::string("contact sheet: cannot wrap picture: ") + SDL_GetError());
        return false;
    }
    // Zero means success here.
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) engine::Log::Error("contact sheet: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

std::string ShotsDir() {
    const char* dir = std::getenv("WRIGGLE_SHOTS_DIR");
    // An empty variable counts as unset.
    std::filesystem::path path = (dir != nullptr && *dir != '\0')
                                     ? std::filesystem::path(dir)
                                     : std::filesystem::temp_directory_path() / "wriggle-shots";
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path.string();
}

}  // namespace content::art::testing
