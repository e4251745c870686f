/*
 * Turns clip names into audio: a name is matched to a synth recipe, the recipe's samples are
 * wrapped as a clip, and the result is kept for later lookups. Clip is the caching route, while
 * MakeClip renders afresh on each call and lets the caller pick the seed. An unknown name yields
 * short silence and a logged warning rather than an error. EncodeWav stands apart from the cache
 * and serialises a given clip to 16-bit PCM WAV bytes in memory.
 */
#include "content/sound/clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "content/sound/sfx.h"
#include "engine/log.h"

namespace content::sound {
namespace {

// Keep this list in step with the branches in MakeClip by hand: a name added only here renders as
// silence.
constexpr std::array<std::string_view, 21> kNames = {
    "click",   "popup",  "reward",  "revive",      "spin",         "win",          "lose",
    "quest",   "hit",    "warning", "eat_0",       "eat_1",        "eat_2",        "eat_3",
    "powerup", "step_0", "step_1",  "music_lobby", "music_game_0", "music_game_1", "music_game_2"};

engine::AudioClip Mono(std::string_view name, std::vector<float> samples) {
    engine::AudioClip clip;
    clip.name = std::string(name);
    clip.sampleRate = kSampleRate;
    clip.channels = 1;
    clip.samples = std::move(samples);
    return clip;
}

// The transparent comparator std::less<> lets find take a string_view without building a string.
// Holding clips by pointer keeps their addresses fixed while the map grows.
std::map<std::string, std::unique_ptr<engine::AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<engine::AudioClip>, std::less<>> cache;
    return cache;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::span<const std::string_view> ClipNames() {
    return std::span<const std::string_view>(kNames.data(), kNames.size());
}

// Tests the prefix only, so an unlisted name such as "music_x" also counts as music.
bool IsMusic(std::string_view name) { return name.rfind("music_", 0) == 0; }

engine::AudioClip MakeClip(std::string_view name, std::uint64_t seed) {
    if (name == "click") return Mono(name, ClickSound(seed));
    if (name == "popup") return Mono(name, PopupSound(seed));
    if (name == "reward") return Mono(name, RewardSound(seed));
    if (name == "revive") return Mono(name, ReviveSound(seed));
    if (name == "spin") return Mono(name, SpinTickSound(seed));
    if (name == "win") return Mono(name, WinJingle(seed));
    if (name == "lose") return Mono(name, LoseJingle(seed));
    if (name == "quest") return Mono(name, QuestCompleteSound(seed));
    if (name == "hit") return Mono(name, HitSound(seed));
    if (name == "warning") return Mono(name, WarningBeep(seed));
    if (name == "powerup") return Mono(name, PowerUpSound(seed));
    // The length test comes first so that name[4] is in range; "eat_2" passes 2 to EatPop, while
    // "eat_4" falls through to the warning.
    if (name.size() == 5 && name.rfind("eat_", 0) == 0 && name[4] >= '0' && name[4] <= '3') {
        return Mono(name, EatPop(name[4] - '0', seed));
    }
    if (name.size() == 6 && name.rfind("step_", 0) == 0 && (name[5] == '0' || name[5] == '1')) {
        return Mono(name, Footstep(name[5] - '0', seed));
    }
    if (name == "music_lobby") {
        engine::AudioClip clip = RenderSong(LobbySong(seed));
        clip.name = std::string(name);
        return clip;
    }
    if (name.size() == 12 && name.rfind("music_game_", 0) == 0 && name[11] >= '0' && name[11] <= '2') {
        engine::AudioClip clip = RenderSong(GameSong(name[11] - '0', seed));
        clip.name = std::string(name);
        return clip;
    }
    engine::Log::Warning("sound: no clip named '" + std::string(name) + "'; using silence");
    return Mono(name, std::vector<float>(static_cast<std::size_t>(SecondsToFrames(0.05f)), 0.0f));
}

// Renders on first request with MakeClip's default seed. Silence for an unknown name is cached
// too, so repeat lookups don't log again until the cache is cleared.
const engine::AudioClip& Clip(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return *it->second;
    auto clip = std::make_unique<engine::AudioClip>(MakeClip(name));
    // Taken before the move, which hands over the pointer but leaves the clip where it is, so the
    // reference stays valid.
    const engine::AudioClip& ref = *clip;
    cache.emplace(std::string(name), std::move(clip));
    return ref;
}

// Destroys the cached clips, so references returned earlier by Clip must no longer be used.
void ClearClipCache() { Cache().clear(); }

std::vector<std::uint8_t> EncodeWav(const engine::AudioClip& clip) {
    const std::uint16_t channels = static_cast<std::uint16_t>(std::clamp(clip.channels, 1, 8));
    const std::uint32_t rate = static_cast<std::uint32_t>(std::max(clip.sampleRate, 1));
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string_view("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36.
    PutU32(out, 36 + dataBytes);
    for (char c : std::string_view("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    for (char c : std::string_view("data")) out.push_back(static_cast<std::uint8_t>(c));
    PutU32(out, dataBytes);
    for (float s : clip.samples) {
        // NaN and infinities become silence, since clamp would let NaN through to lround.
        const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps both ends in range: -1.0 gives -32767, and 0.5 gives 16383.5,
        // rounded to 16384 and stored as bytes 00 40.
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0f))));
    }
    return out;
}

}  // namespace content::sound
