#pragma once
// Wardrobe pictures beyond skins: flag faces, masks that sit on a worm's head, and pets.

#include <string_view>

#include "content/art/color.h"
#include "engine/image.h"

namespace content::art {

// Flags are shown as faces on a 20 x 20 grid: id = row * 20 + column, 1..399; 0 means no flag.
inline constexpr int kFaceColumns = 20;
inline constexpr int kFaceCount = 400;
// A round face badge. Id 0 gives a fully transparent picture; ids outside 0..399 log a warning and
// also give a transparent picture.
engine::Image Face(int faceId, int size);
// The badge colour of a face (its grid row's colour); ids outside 1..399 give the first row's.
Color FaceColor(int faceId);

enum class MaskKind { Glasses, Sunglasses, Bandit, Crown, PiratePatch, Mustache, PartyHat, HeartShades };
inline constexpr int kMaskCount = 8;
std::string_view MaskName(MaskKind kind);
// A mask drawn to overlay WormHead of the same size (so it also faces +x).
engine::Image Mask(MaskKind kind, int size);

enum class PetKind { Bird, Cat, Ghost, Fish, Bee, Slime };
inline constexpr int kPetCount = 6;
std::string_view PetName(PetKind kind);
// A small upright creature with a sticker outline.
engine::Image Pet(PetKind kind, int size);

}  // namespace content::art
