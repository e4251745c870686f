// The game's sound effects and music: every clip is valid, distinct and deterministic, one-shots
// start and end in silence, and music loops join without a seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "content/sound/clips.h"
#include "content/sound/sfx.h"
#include "engine/log.h"

namespace content::sound {
namespace {

// Folds the samples into one number by XOR and multiply, so their order matters as well as their
// values. It works on bit patterns: 0.0 and -0.0 count as different.
std::uint64_t Fingerprint(const std::vector<float>& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (float v : s) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

// Picks one channel out of interleaved samples: with two channels, ch 1 takes indices 1, 3, 5 and
// so on. The clip needs at least one channel, or the step would be zero and the loop would not
// end.
std::vector<float> Channel(const engine::AudioClip& clip, int ch) {
    std::vector<float> out;
    for (std::size_t i = static_cast<std::size_t>(ch); i < clip.samples.size();
         i += static_cast<std::size_t>(clip.channels)) {
        out.push_back(clip.samples[i]);
    }
    return out;
}

// The jump from the last sample back to the first, against the jumps inside the clip: a seam is
// a jump bigger than nearly all of them.
void ExpectSeamless(const engine::AudioClip& clip) {
    // Channels are split first, since neighbours in the interleaved data belong to different
    // channels and their difference says nothing about a jump in time.
    for (int ch = 0; ch < clip.channels; ++ch) {
        const std::vector<float> s = Channel(clip, ch);
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        // Places the 99th-percentile step at its sorted position without sorting the rest; of 1000
        // steps that is index 990. A channel needs at least two samples, or there is no step to
        // read.
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100),
                         steps.end());
        const float p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(s.back() - s.front()), p99) << clip.name << " channel " << ch;
    }
}

TEST(SoundClips, EveryClipIsValidAudio) {
    std::set<std::uint64_t> prints;
    for (std::string_view name : ClipNames()) {
        SCOPED_TRACE(std::string(name));
        const engine::AudioClip& clip = Clip(name);
        EXPECT_EQ(clip.name, name);
        EXPECT_EQ(clip.sampleRate, 44100);
        // Fatal, because front() and back() below need a sample.
        ASSERT_FALSE(clip.samples.empty());
        ASSERT_EQ(clip.samples.size() % static_cast<std::size_t>(clip.channels), 0u);
        EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](float v) {
            return std::isfinite(v) && std::fabs(v) < 1.0f;
        })) << "no sample reaches full scale";
        EXPECT_GT(Peak(clip.samples), 0.25f) << "audible";
        EXPECT_GT(Rms(clip.samples), 0.03f) << "not mostly silence";
        // Equal clips would collapse into one entry and leave the set smaller than the name list.
        prints.insert(Fingerprint(clip.samples));
        if (IsMusic(name)) {
            EXPECT_EQ(clip.channels, 2);
            EXPECT_GE(clip.LengthSeconds(), 15.0f);
            EXPECT_LE(clip.LengthSeconds(), 30.5f);
            ExpectSeamless(clip);
        } else {
            EXPECT_EQ(clip.channels, 1);
            EXPECT_GE(clip.LengthSeconds(), 0.015f);
            EXPECT_LE(clip.LengthSeconds(), 4.0f);
            // One-shots start and stop at rest, so they never click.
            EXPECT_LT(std::fabs(clip.samples.front()), 0.01f);
            EXPECT_LT(std::fabs(clip.samples.back()), 0.01f);
        }
    }
    EXPECT_EQ(prints.size(), ClipNames().size()) << "every clip sounds different";
    // Compares addresses, so the second call must return the very same object, not an equal one.
    EXPECT_EQ(&Clip("click"), &Clip("click")) << "clips are cached";
    ClearClipCache();
}

TEST(SoundClips, SameSeedSameSamplesOtherSeedsVary) {
    for (const char* name : {"click", "reward", "hit", "eat_2", "step_1", "win"}) {
        // Exact equality, with no tolerance: both renders must agree in each sample.
        EXPECT_EQ(MakeClip(name).samples, MakeClip(name).samples) << name;
    }
    EXPECT_NE(MakeClip("eat_1", 0).samples, MakeClip("eat_1", 1).samples) << "seeds vary the pop";
    EXPECT_NE(MakeClip("step_0", 0).samples, MakeClip("step_0", 5).samples);
    // The pop variants climb in pitch: the highest variant crosses zero more often than the lowest.
    auto crossings = [](const std::vector<float>& s) {
        // Counts sign changes both ways, about two per cycle of a plain tone, with zero taken as
        // positive. The total is not divided by length.
        int n = 0;
        for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
        return n;
    };
    EXPECT_GT(crossings(MakeClip("eat_3").samples), crossings(MakeClip("eat_0").samples));
}

TEST(SoundClips, TracksDifferInTempoAndKeyAndStayInTheirKey) {
    std::set<float> tempos;
    std::set<int> keys;
    // Index 0 is the lobby song and 1 to 3 are the game songs; the s > 0 test below keeps the
    // lobby out of the tempo set, hence three tempos but four keys.
    std::vector<Song> songs = {LobbySong(0)};
    for (int i = 0; i < 3; ++i) songs.push_back(GameSong(i, 0));
    for (std::size_t s = 0; s < songs.size(); ++s) {
        const Song& song = songs[s];
        SCOPED_TRACE(song.name);
        if (s > 0) {
            tempos.insert(song.bpm);
            EXPECT_GE(song.bpm, 110.0f) << "in-game music is upbeat";
            EXPECT_GE(SongSeconds(song), 20.0f);
            EXPECT_LE(SongSeconds(song), 30.0f);
        }
        keys.insert(song.keyRoot);
        // Nearly every note belongs to the key (a chord or melody note outside it would clash).
        const Scale scale = song.minor ? MinorScale(60 + song.keyRoot) : MajorScale(60 + song.keyRoot);
        int inKey = 0, total = 0;
        for (const Track& t : song.tracks) {
            for (const Note& n : t.notes) {
                ++total;
                inKey += scale.Contains(n.midi) ? 1 : 0;
            }
        }
        // Without enough notes the share below would mean little: zero of zero would pass.
        ASSERT_GT(total, 50);
        // 97 percent in integers: of 200 notes, at least 194 must be in key.
        EXPECT_GE(inKey * 100, total * 97) << inKey << " of " << total << " notes in key";
    }
    EXPECT_EQ(tempos.size(), 3u);
    EXPECT_EQ(keys.size(), 4u) << "each loop in its own key";
    EXPECT_LT(songs[0].bpm, 100.0f) << "the lobby is calm";
    EXPECT_LE(SongSeconds(songs[0]), 20.0f);
    EXPECT_GE(SongSeconds(songs[0]), 15.0f);
}

// Playing a loop twice must sound exactly like a song twice as long: nothing may change at the
// join (notes ringing over it, echoes, reverb tail).
TEST(SoundClips, MusicLoopJoinsItselfExactly) {
    const Song once = GameSong(2, 0);
    Song twice = once;
    twice.bars = once.bars * 2;
    const float loopBeats = static_cast<float>(once.bars * once.beatsPerBar);
    for (Track& t : twice.tracks) {
        // The count is taken before the loop because push_back grows the same vector; each note is
        // copied out first, then shifted by a whole loop, so in a 32-beat loop beat 3 gains a twin
        // at 35.
        const std::size_t n = t.notes.size();
        for (std::size_t i = 0; i < n; ++i) {
            Note copy = t.notes[i];
            copy.beat += loopBeats;
            t.notes.push_back(copy);
        }
    }
    const std::size_t hits = twice.drums.size();
    for (std::size_t i = 0; i < hits; ++i) {
        DrumHit copy = twice.drums[i];
        copy.beat += loopBeats;
        twice.drums.push_back(copy);
    }
    const engine::AudioClip a = RenderSong(once);
    const engine::AudioClip b = RenderSong(twice);
    // Fatal, as the loop below indexes b up to twice the length of a.
    ASSERT_EQ(b.samples.size(), a.samples.size() * 2);
    float worst = 0.0f;
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        worst = std::max(worst, std::fabs(a.samples[i] - b.samples[i]));
        // The second half of b is the pass that begins with the first one still ringing.
        worst = std::max(worst, std::fabs(a.samples[i] - b.samples[i + a.samples.size()]));
    }
    EXPECT_LT(worst, 2e-3f);
}

TEST(SoundClips, UnknownNamesLogAndGiveSilence) {
    engine::LogCapture log;
    for (const char* bad : {"", "explosion", "eat_9", "music_game_3", "step_"}) {
        const engine::AudioClip clip = MakeClip(bad);
        EXPECT_EQ(clip.name, bad);
        EXPECT_FALSE(clip.samples.empty());
        EXPECT_EQ(Peak(clip.samples), 0.0f);
        // The log keeps lines from earlier rounds, so the quotes are part of the search to match
        // the whole name.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, std::string("'") + bad + "'"), 1) << bad;
    }
}

TEST(SoundClips, WavEncoding) {
    engine::AudioClip clip;
    clip.channels = 2;
    clip.samples = {1.0f, -1.0f, 0.5f, 2.0f};
    const std::vector<std::uint8_t> wav = EncodeWav(clip);
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    // Joins two bytes, low one first: 0x44 then 0xAC gives 0xAC44, which is 44100.
    auto u16 = [&](std::size_t at) { return static_cast<int>(wav[at] | (wav[at + 1] << 8)); };
    // Goes through int16_t to get the sign back: 0x8001 becomes -32767.
    auto s16 = [&](std::size_t at) { return static_cast<int>(static_cast<std::int16_t>(u16(at))); };
    EXPECT_EQ(u16(22), 2);                        // channels
    EXPECT_EQ(u16(24) | (u16(26) << 16), 44100);  // sample rate
    EXPECT_EQ(u16(34), 16);                       // bits
    EXPECT_EQ(u16(40), 8);                        // data bytes
    EXPECT_EQ(s16(44), 32767);
    EXPECT_EQ(s16(46), -32767);
    // 0.5 * 32767 is 16383.5, so the encoder must round, not truncate.
    EXPECT_EQ(s16(48), 16384);
    EXPECT_EQ(s16(50), 32767) << "out-of-range samples are clamped";
}

}  // namespace
}  // namespace content::sound
