// The synthesiser's building blocks: oscillators, envelopes, filters, effects, buffer helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "content/sound/music.h"
#include "content/sound/synth.h"

namespace content::sound {
namespace {

// One oscillator serves the whole buffer, as it carries its phase from sample to sample; a fresh
// one per call makes renders independent.
std::vector<float> Render(Wave wave, float hz, float seconds, float duty = 0.5f) {
    Oscillator osc;
    std::vector<float> out(static_cast<std::size_t>(SecondsToFrames(seconds)));
    for (float& s : out) s = osc.Next(wave, hz, duty);
    return out;
}

// One upward crossing per cycle, so over one second the count is about the frequency in hertz.
int RisingZeroCrossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
    return n;
}

float Mean(const std::vector<float>& s) {
    return std::accumulate(s.begin(), s.end(), 0.0f) / static_cast<float>(s.size());
}

// Level (dB) of a sine at `hz` after the filter, once settled.
template <class Filter>
float GainDb(Filter filter, float hz) {
    const std::vector<float> in = Render(Wave::Sine, hz, 0.5f);
    std::vector<float> out;
    for (float x : in) out.push_back(filter.Process(x));
    // Drops the first 0.25 s, where the filter's start-up would distort the level.
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(out.size() / 2));
    // A full-scale sine has an RMS of 1/sqrt(2), so an unchanged level reads 0 dB and half the
    // amplitude about -6 dB.
    return 20.0f * std::log10(Rms(out) / (1.0f / std::sqrt(2.0f)));
}

TEST(SoundSynth, OscillatorsHitTheirPitchAndStayInRange) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        const std::vector<float> s = Render(w, 441.0f, 1.0f);
        EXPECT_NEAR(RisingZeroCrossings(s), 441, 2) << static_cast<int>(w);
        EXPECT_LE(Peak(s), 1.15f) << "band-limited edges overshoot only a little";
        EXPECT_NEAR(Mean(s), 0.0f, 0.01f);
    }
    // A thin pulse: high a quarter of the time, and its DC offset removed.
    const std::vector<float> pulse = Render(Wave::Square, 441.0f, 1.0f, 0.25f);
    // A pulse between 1 and -1 with a quarter duty averages -0.5; taking that out puts its levels
    // at 1.5 and -0.5, and 0.5 lies midway.
    const auto high = std::count_if(pulse.begin(), pulse.end(), [](float v) { return v > 0.5f; });
    EXPECT_NEAR(static_cast<double>(high) / static_cast<double>(pulse.size()), 0.25, 0.02);
    EXPECT_NEAR(Mean(pulse), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(MidiToHz(69), 440.0f);
    EXPECT_NEAR(MidiToHz(81), 880.0f, 1e-3f);
    EXPECT_NEAR(MidiToHz(60), 261.626f, 1e-2f);
}

TEST(SoundSynth, PolynomialSineMatchesTheLibrary) {
    float worst = 0.0f;
    for (int i = -2000; i <= 2000; ++i) {
        // Runs from -2.74 to 2.74 turns, so negative phases and several wraps are covered.
        // SinTurns counts in whole turns, where the library needs radians.
        const float t = static_cast<float>(i) * 0.00137f;
        worst = std::max(worst, std::fabs(SinTurns(t) - std::sin(kTau * t)));
    }
    EXPECT_LT(worst, 2e-5f);
}

TEST(SoundSynth, EnvelopeShape) {
    // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.4 s. Level takes the time since the
    // start, then how long the note was held.
    const Adsr env{0.1f, 0.2f, 0.5f, 0.4f};
    EXPECT_FLOAT_EQ(env.Level(0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(env.Level(0.05f, 1.0f), 0.5f, 1e-4f);
    EXPECT_NEAR(env.Level(0.1f, 1.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(env.Level(0.6f, 1.0f), 0.5f, 1e-4f) << "sustain";
    EXPECT_LT(env.Level(1.2f, 1.0f), 0.5f);
    EXPECT_GT(env.Level(1.2f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(env.Level(1.41f, 1.0f), 0.0f) << "silent after the release";
    // Released during the attack: falls from where it had got to, never jumps up.
    EXPECT_LE(env.Level(0.06f, 0.05f), env.Level(0.05f, 0.05f));
    EXPECT_FLOAT_EQ(env.Length(1.0f), 1.4f);
}

TEST(SoundSynth, FiltersPassAndStopTheRightBands) {
    EXPECT_GT(GainDb(Biquad::LowPass(500.0f), 100.0f), -1.0f);
    // Four octaves above the cutoff; a second-order filter falls about 12 dB per octave, so about
    // 48 dB here.
    EXPECT_LT(GainDb(Biquad::LowPass(500.0f), 8000.0f), -40.0f);
    EXPECT_GT(GainDb(Biquad::HighPass(2000.0f), 10000.0f), -1.0f);
    EXPECT_LT(GainDb(Biquad::HighPass(2000.0f), 100.0f), -40.0f);
    EXPECT_GT(GainDb(Biquad::BandPass(1000.0f, 2.0f), 1000.0f), -1.0f);
    EXPECT_LT(GainDb(Biquad::BandPass(1000.0f, 2.0f), 8000.0f), -18.0f);
    EXPECT_GT(GainDb(OnePoleLowPass(1000.0f), 100.0f), -0.5f);
    // A decade above the cutoff a one-pole filter loses about 20 dB, so it gets a looser limit
    // than the biquads.
    EXPECT_LT(GainDb(OnePoleLowPass(1000.0f), 10000.0f), -15.0f);
}

TEST(SoundSynth, EchoRepeatsAndReverbFades) {
    Echo echo(0.1f, 0.5f, 1.0f, 20000.0f);
    std::vector<float> out;
    // A single impulse in makes the repeats readable as spikes at multiples of the delay.
    for (int i = 0; i < SecondsToFrames(0.35f); ++i) out.push_back(echo.Process(i == 0 ? 1.0f : 0.0f));
    const int d = SecondsToFrames(0.1f);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    // Two neighbours are added, as the spike may fall across them.
    EXPECT_NEAR(std::fabs(out[static_cast<std::size_t>(d)]) + std::fabs(out[static_cast<std::size_t>(d) + 1]), 1.0f,
                0.1f);
    EXPECT_LT(Peak(std::vector<float>(out.begin() + d * 2 - 5, out.begin() + d * 2 + 5)), 0.6f)
        << "each repeat is quieter";
    EXPECT_GT(Peak(std::vector<float>(out.begin() + d * 2 - 5, out.begin() + d * 2 + 5)), 0.3f);

    Reverb reverb(0.8f, 0.35f);
    std::vector<float> tail;
    // Eight seconds, so an eighth of the tail is one second: the first is compared with the last,
    // which must be more than 60 dB lower.
    for (int i = 0; i < SecondsToFrames(8.0f); ++i) tail.push_back(reverb.Process(i == 0 ? 1.0f : 0.0f));
    const std::size_t n = tail.size();
    const std::vector<float> early(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(n / 8));
    const std::vector<float> late(tail.end() - static_cast<std::ptrdiff_t>(n / 8), tail.end());
    EXPECT_GT(Rms(early), 0.0f);
    EXPECT_LT(Rms(late), Rms(early) * 1e-3f) << "the tail dies away";
}

TEST(SoundSynth, BufferHelpers) {
    std::vector<float> s = {0.0f, 3.0f, -6.0f, 1.5f};
    Normalize(s, 0.5f);
    EXPECT_FLOAT_EQ(Peak(s), 0.5f);
    // The peak is by magnitude: -6 scales to -0.5, and 3 by the same 1/12 to 0.25.
    EXPECT_FLOAT_EQ(s[1], 0.25f);
    std::vector<float> silent(8, 0.0f);
    Normalize(silent, 1.0f);
    EXPECT_EQ(Peak(silent), 0.0f) << "silence stays silent (no division by zero)";

    std::vector<float> loud = {50.0f, -50.0f, 0.1f};
    SoftClip(loud);
    // tanh(50) rounds to exactly 1 in float; the 0.999 factor keeps the result below it.
    EXPECT_LT(Peak(loud), 1.0f);
    EXPECT_NEAR(loud[2], std::tanh(0.1f) * 0.999f, 1e-6f);

    std::vector<float> ones(100, 1.0f);
    FadeEdges(ones, 10, 20);
    EXPECT_EQ(ones.front(), 0.0f);
    EXPECT_EQ(ones.back(), 0.0f);
    EXPECT_EQ(ones[50], 1.0f);

    std::vector<float> dst = {1.0f};
    MixInto(dst, {1.0f, 1.0f}, 2, 0.5f);
    // Mixing at index 2 grows the one-sample buffer to four and leaves the gap at zero.
    EXPECT_EQ(dst, (std::vector<float>{1.0f, 0.0f, 0.5f, 0.5f}));
}

TEST(SoundMusic, ScalesChordsAndPatterns) {
    const Scale c = MajorScale(60);
    EXPECT_TRUE(c.Contains(64));
    EXPECT_FALSE(c.Contains(61));
    EXPECT_EQ(c.Step(60, 1), 62);
    EXPECT_EQ(c.Step(64, 1), 65);
    EXPECT_EQ(c.Step(60, -1), 59);
    EXPECT_EQ(c.Step(61, 0), 60) << "off-scale notes snap down first";
    // From 57 the scale runs 57, 59, 60, so two steps make three semitones.
    EXPECT_EQ(MinorScale(57).Step(57, 2), 60);
    EXPECT_EQ(ChordNotes({57, ChordQuality::Minor7}), (std::vector<int>{57, 60, 64, 67}));

    Song song;
    song.bars = 2;
    // A two-beat pattern fills each four-beat bar twice.
    AddDrumPattern(song, Drum::Kick, "x.o.", 0.5f, 0, 2);
    ASSERT_EQ(song.drums.size(), 8u);
    // The second hit is the 'o', at half a beat per step on beat 1, played at 0.55.
    EXPECT_FLOAT_EQ(song.drums[1].beat, 1.0f);
    EXPECT_FLOAT_EQ(song.drums[1].velocity, 0.55f);
    EXPECT_FLOAT_EQ(song.drums[2].beat, 2.0f);
    EXPECT_FLOAT_EQ(song.drums[7].beat, 7.0f);
    // A pattern longer than the bar is cut at the bar line.
    Song cut;
    AddDrumPattern(cut, Drum::Snare, "x.......x.", 0.5f, 0, 1);
    // The second x is step 8, at 0.5 beats a step beat 4, which already belongs to the next bar.
    EXPECT_EQ(cut.drums.size(), 1u);
}

TEST(SoundMusic, MelodiesStayInRangeAndOnTheBeatGrid) {
    // Eight chords, one per four-beat bar, make the 32 beats checked below.
    const std::vector<Chord> bars = {{60, ChordQuality::Major}, {55, ChordQuality::Major}, {57, ChordQuality::Minor},
                                     {53, ChordQuality::Major}, {60, ChordQuality::Major}, {55, ChordQuality::Major},
                                     {57, ChordQuality::Minor}, {53, ChordQuality::Major}};
    const Scale scale = MajorScale(60);
    for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
        const std::vector<Note> tune = WriteMelody(seed, bars, scale, 72, 86, 4, 0.7f);
        ASSERT_GE(tune.size(), 12u) << seed;
        for (const Note& n : tune) {
            EXPECT_TRUE(scale.Contains(n.midi)) << "note " << n.midi << " seed " << seed;
            // The limits are the 72 to 86 passed in, widened by an octave on each side.
            EXPECT_GE(n.midi, 60);
            EXPECT_LE(n.midi, 98);
            EXPECT_GE(n.beat, 0.0f);
            EXPECT_LT(n.beat + n.length, 32.0f + 1e-3f) << "inside the loop";
            // Doubling turns eighth notes into whole numbers: beat 1.5 gives 3, while 1.25 would
            // give 2.5 and fail.
            EXPECT_FLOAT_EQ(n.beat * 2.0f, std::round(n.beat * 2.0f)) << "on the eighth-note grid";
        }
        EXPECT_EQ(tune.back().midi % 12, 0) << "ends on the key's root";
    }
    auto pitches = [&](std::uint64_t seed) {
        std::vector<int> out;
        for (const Note& n : WriteMelody(seed, bars, scale, 72, 86, 4, 0.7f)) out.push_back(n.midi);
        return out;
    };
    EXPECT_EQ(pitches(5), pitches(5));
    EXPECT_NE(pitches(5), pitches(6)) << "the seed writes a different tune";
}

}  // namespace
}  // namespace content::sound
