#pragma once
// Drawing the UI on top of the world.
//
// RenderUI draws every enabled root canvas of `world` in sortingOrder, each one's elements in
// hierarchy order (parents first, siblings in order), with canvas-group alpha, mask clipping,
// nine-slice and filled images and cached text rasters, mapping reference-canvas pixels to
// window pixels through the letterboxed view. Nothing outside the view is drawn. The global
// light never tints the UI. A warm frame allocates nothing (a changed text rasterises again).

#include <cstddef>

#include "engine/render/draw_list.h"

namespace engine {
class World;
}

namespace engine::ui {

void RenderUI(World& world, DrawList& list);
// The first root canvas (in RenderUI's order) that can be seen: the top-most one whose opaque
// cover is up (Canvas::opaqueCover), else 0. `covered` says whether a cover hides the world too.
std::size_t FirstVisibleCanvas(const World& world, bool* covered = nullptr);

}  // namespace engine::ui
