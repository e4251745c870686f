#pragma once
// Recipes for the game's sound effects and music (used by clips.cpp; callable directly too).

#include <cstdint>
#include <vector>

#include "content/sound/music.h"

namespace content::sound {

// Mono one-shots, already faded at both ends and at their intended loudness.
std::vector<float> ClickSound(std::uint64_t seed);
std::vector<float> PopupSound(std::uint64_t seed);
std::vector<float> RewardSound(std::uint64_t seed);
std::vector<float> ReviveSound(std::uint64_t seed);
std::vector<float> SpinTickSound(std::uint64_t seed);
std::vector<float> WinJingle(std::uint64_t seed);
std::vector<float> LoseJingle(std::uint64_t seed);
std::vector<float> QuestCompleteSound(std::uint64_t seed);
std::vector<float> HitSound(std::uint64_t seed);
std::vector<float> WarningBeep(std::uint64_t seed);
// `variant` picks the pitch step (0..3); the seed adds a slight random detune on top.
std::vector<float> EatPop(int variant, std::uint64_t seed);
std::vector<float> PowerUpSound(std::uint64_t seed);
std::vector<float> Footstep(int variant, std::uint64_t seed);

// Music loops.
Song LobbySong(std::uint64_t seed);
// Three in-game tracks (index 0..2): different keys, tempos and instruments.
Song GameSong(int index, std::uint64_t seed);

}  // namespace content::sound
