#pragma once
// Drawing the UI on top of the world.
//
// RenderUI draws every enabled root canvas of `world` in sortingOrder, each one's elements in
// hierarchy order (parents first, siblings in order), with canvas-group alpha, mask clipping,
// nine-slice and filled images and cached text rasters, mapping reference-canvas pixels to
// window pixels through the letterboxed view. Nothing outside the view is drawn. The global
// light never tints the UI. A warm frame allocates nothing (a changed text rasterises again).

#include "engine/render/draw_list.h"

namespace engine {
class World;
}

namespace engine::ui {

void RenderUI(World& world, DrawList& list);

}  // namespace engine::ui
