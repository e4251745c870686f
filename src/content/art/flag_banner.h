#pragma once
// The cloth of a worm's flag as it streams from the back of the head in the arena: a banner in
// the colours of the flag's face, with the face as its emblem.

#include "engine/image.h"

namespace content::art {

// A banner `length` pixels along the cloth (x: the held edge at x = 0, the free end at the
// right, cut into a swallowtail) in a picture `height` pixels across, all of which the cloth
// takes (the trail's width is the cloth's). It is opaque inside its outline, so the body under it
// does not show through as a smudge. Id 0 gives a transparent picture; ids
// outside the face range log a warning and also give a transparent picture.
engine::Image FlagBanner(int flagId, int length, int height);

}  // namespace content::art
