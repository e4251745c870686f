#pragma once
// Wardrobe shop pictures: item icons (a coiled worm for a skin, a head wearing a mask), the item
// tiles of the shop grid in their three states, page dots and tab plates.

#include "engine/image.h"

namespace content::art {

// Skin `skinId` as a worm curled into a "C" with its head on top, on a transparent square.
engine::Image SkinIcon(int skinId, int size);
// Mask `maskId` (1..kMaskCount) worn by a plain head, facing the viewer; 0 gives the bare head.
engine::Image MaskIcon(int maskId, int size);

enum class ItemTileState { Normal = 0, Selected = 1, Owned = 2 };
// The rounded tile an item sits on: cool lilac (normal), glowing gold (selected), mint with a
// check badge (owned). Square, with a soft shadow under it.
engine::Image ItemTile(ItemTileState state, int size);
// A page dot under a paged grid: a bright pill for the page shown, a dim dot for the others.
engine::Image PageDot(bool current, int width, int height);
// A tab plate at the top of the shop: raised and bright when active, sunk and dim when not.
engine::Image TabPlate(bool active, int width, int height);
// The stage the preview worm stands on: a spotlight disc over a floor ellipse.
engine::Image PreviewStage(int width, int height);

}  // namespace content::art
