#pragma once
// The game's sounds and music by name. Every clip is synthesised in code, the same bytes for the
// same name and seed. Sound effects are mono one-shots; music is stereo and loops seamlessly.
//
//   const engine::AudioClip& pop = content::sound::Clip("eat_2");
//
// Names: click, popup, reward, revive, spin, win, lose, quest, hit, warning, eat_0..eat_3,
// powerup, step_0, step_1, music_lobby, music_game_0..music_game_2.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio_clip.h"

namespace content::sound {

// Every name Clip() knows, sound effects first, then music.
std::span<const std::string_view> ClipNames();
bool IsMusic(std::string_view name);

// Synthesises a clip. Seed 0 gives the game's own version; other seeds give variations (the
// food pops and footsteps use this for their variants). An unknown name logs a warning and gives
// a short silent clip with that name.
engine::AudioClip MakeClip(std::string_view name, std::uint64_t seed = 0);

// The seed-0 clip, made on first use and kept (main thread only). The reference stays valid
// until ClearClipCache().
const engine::AudioClip& Clip(std::string_view name);
void ClearClipCache();

// A 16-bit PCM WAV file of the clip (for checking sounds with outside tools).
std::vector<std::uint8_t> EncodeWav(const engine::AudioClip& clip);

}  // namespace content::sound
