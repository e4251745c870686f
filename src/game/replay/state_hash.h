#pragma once
// The world state a replay checks every few seconds, folded into 64 bits: the random
// generator, the frame clock, and every worm of the running match (head position and heading,
// length, boost, score). Two runs that agree on it play the same match; one that drifts shows
// within a few seconds, since every draw of the generator lands in it.

#include <cstdint>

namespace game::replay {

std::uint64_t WorldStateHash();

}  // namespace game::replay
