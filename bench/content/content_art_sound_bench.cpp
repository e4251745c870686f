// How long the procedural art and sounds take to generate (start-up budget).
#include <benchmark/benchmark.h>

#include "content/art/art_cache.h"
#include "content/sound/clips.h"

namespace {

// Keys are gathered once, outside the timed loop. The cache is made inside it, so each pass starts
// with a new one, and building and destroying it are timed too.
void BM_AllStandardArt(benchmark::State& state) {
    const auto keys = content::art::StandardArtKeys();
    for (auto _ : state) {
        content::art::ArtCache cache;
        for (const auto& key : keys) benchmark::DoNotOptimize(cache.Get(key).rgba.data());
    }
    state.counters["pictures"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_AllStandardArt)->Unit(benchmark::kMillisecond);

// Calls MakeArt directly, without ArtCache. The skin steps through 0 to 39 and wraps, so the
// reported time is an average over skins, not the cost of one.
void BM_OneSkinHeadAndBody(benchmark::State& state) {
    int skin = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(content::art::MakeArt(content::art::HeadKey(skin, 128)).rgba.data());
        benchmark::DoNotOptimize(content::art::MakeArt(content::art::BodyKey(skin, 128, 64)).rgba.data());
        skin = (skin + 1) % 40;
    }
}
BENCHMARK(BM_OneSkinHeadAndBody)->Unit(benchmark::kMillisecond);

void BM_AllSoundEffects(benchmark::State& state) {
    for (auto _ : state) {
        for (auto name : content::sound::ClipNames()) {
            if (!content::sound::IsMusic(name)) benchmark::DoNotOptimize(content::sound::MakeClip(name).samples.data());
        }
    }
}
BENCHMARK(BM_AllSoundEffects)->Unit(benchmark::kMillisecond);

// The benchmark argument indexes names, so it must stay within 0 to 3.
void BM_MusicLoop(benchmark::State& state) {
    const char* names[] = {"music_lobby", "music_game_0", "music_game_1", "music_game_2"};
    for (auto _ : state) benchmark::DoNotOptimize(content::sound::MakeClip(names[state.range(0)]).samples.data());
}
// DenseRange includes both ends: four runs, one per entry of names. Change the bound together with
// the array.
BENCHMARK(BM_MusicLoop)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
