#pragma once
// Drawing the world and the whole frame.
//
//   RenderFrame(world, list);   // what the app calls after World::Frame: clears the list, then
//                               // RenderWorld, then ui::RenderUI on top
//
// RenderWorld: through Camera::main of `world` (nothing without a camera): fills the letterboxed
// view with the camera's background colour, takes the registered renderers of that world that
// are enabled and overlap the camera's view, sorts them by (sortingLayer, sortingOrder,
// registration order), and lets each append its triangles in window pixels, tinted by the
// world's global light. Every world command is clipped to the view rectangle (the letterbox
// bars stay clear). Buffers are reused, so a warm frame allocates nothing.

#include "engine/render/draw_list.h"

namespace engine {

class World;

void RenderWorld(World& world, DrawList& list);
void RenderFrame(World& world, DrawList& list);

// The letterboxed view in window pixels, as a clip rectangle.
ClipRect ViewClipRect();

}  // namespace engine
