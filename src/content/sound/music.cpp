/*
 * Turns lists of notes and drum hits into a finished stereo loop, and helps to compose those
 * lists. The helpers at the end produce chords, drum patterns and a generated melody as events
 * timed in beats; RenderSong converts beats to frames and mixes the events into separate dry,
 * reverb and echo buffers. Those are folded to the loop's length before the effects run, so
 * ringing sound re-enters at the start. Randomness comes from the seeds passed in and no state is
 * kept between calls, so the order of random draws is part of the result.
 */
#include "content/sound/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace content::sound {
namespace {

// Scrambles two numbers into one seed, so that neighbouring inputs such as track 0 and track 1
// give unrelated noise. The arithmetic relies on unsigned wrap-around. The arguments are not
// interchangeable: swapping a and b gives a different seed.
std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Constant-power pan gains.
void PanGains(float pan, float& left, float& right) {
    // Maps pan -1..1 onto an angle of 0..90 degrees, so the squares of the two gains add up to 1.
    // Centre gives 45 degrees and about 0.707 on each side; a pan of -1 gives 1 on the left and 0
    // on the right.
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;
    left = std::cos(a);
    right = std::sin(a);
}

// The second modulo is for negative input, where C++ leaves a negative remainder: -1 % 12 is -1,
// and adding 12 gives 11. Scale::Contains needs this for notes below the root.
int PitchClass(int midi) { return ((midi % 12) + 12) % 12; }

// How long the reverb and echo remember: their feedback has faded by more than 80 dB after this.
constexpr float kEffectMemorySeconds = 6.0f;

}  // namespace

// Adds the note to what is already in the buffer, so overlapping notes mix and a caller wanting
// the note alone must pass an empty buffer. The buffer grows to cover the release after the gate,
// not just the gate itself. A negative start or a pitch of zero or less leaves it untouched.
void RenderNote(std::vector<float>& out, int startFrame, float hz, float gateSeconds, float velocity,
                const Instrument& inst, std::uint64_t seed) {
    if (startFrame < 0 || hz <= 0.0f) return;
    const int frames = SecondsToFrames(inst.env.Length(gateSeconds)) + 1;
    const std::size_t need = static_cast<std::size_t>(startFrame) + static_cast<std::size_t>(frames);
    if (out.size() < need) out.resize(need, 0.0f);

    Noise rng(seed);
    const int voices = std::clamp(inst.voices, 1, 8);
    std::array<Oscillator, 8> osc;
    std::array<float, 8> detune{};
    // Each voice starts at a random phase so that unison voices don't begin in step. The spread
    // runs evenly from -1 to 1: three voices at 10 cents are tuned -10, 0 and +10. A single voice
    // takes the special case, which also avoids dividing by zero.
    for (int v = 0; v < voices; ++v) {
        osc[static_cast<std::size_t>(v)].Reset(rng.Range(0.0f, 1.0f));
        const float spread = voices > 1 ? (static_cast<float>(v) / static_cast<float>(voices - 1) - 0.5f) * 2.0f : 0.0f;
        detune[static_cast<std::size_t>(v)] = std::pow(2.0f, spread * inst.detuneCents / 1200.0f);
    }
    Oscillator second(rng.Range(0.0f, 1.0f));
    const float secondRatio = std::pow(2.0f, inst.interval2 / 12.0f);
    // Voices with unrelated phases add in power rather than amplitude, so dividing by the square
    // root keeps the loudness about level: four voices are each scaled by 0.5.
    const float voiceNorm = 1.0f / std::sqrt(static_cast<float>(voices));
    const bool filtered = inst.cutoffHz > 0.0f;
    Biquad filter = Biquad::LowPass(filtered ? inst.cutoffHz + inst.cutoffEnvHz : 20000.0f, inst.resonance);
    float vibPhase = 0.0f;
    const float gain = velocity * inst.gain;
    float* dst = out.data() + startFrame;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSampleRate);
        const float env = inst.env.Level(t, gateSeconds);
        // A silent envelope ends the note only after the gate. Before that a zero level can be the
        // first instant of the attack, where sound is still to come.
        if (env <= 0.0f && t > gateSeconds) break;
        float f = hz;
        if (inst.vibratoCents > 0.0f) {
            // Depth is zero until vibratoDelay has passed, then grows to full over a quarter of a
            // second. With a delay of 0.15 s it is half depth at 0.275 s. The vibrato phase itself
            // runs from the note's first frame.
            const float depth = inst.vibratoCents * std::clamp((t - inst.vibratoDelay) / 0.25f, 0.0f, 1.0f);
            // 2^(c/1200) is 1 + c ln2 / 1200 to well within a cent at vibrato depths.
            f *= 1.0f + depth * SinTurns(vibPhase) * (0.69314718f / 1200.0f);
            // Phase is counted in turns, so one subtraction keeps it below 1 and stops it losing
            // float precision over a long note.
            vibPhase += inst.vibratoHz / static_cast<float>(kSampleRate);
            if (vibPhase >= 1.0f) vibPhase -= 1.0f;
        }
        float s = 0.0f;
        for (int v = 0; v < voices; ++v)
            s += osc[static_cast<std::size_t>(v)].Next(inst.wave, f * detune[static_cast<std::size_t>(v)], inst.duty);
        s *= voiceNorm;
        if (inst.mix2 > 0.0f) s += inst.mix2 * second.Next(inst.wave2, f * secondRatio);
        if (filtered) {
            // The filter is retuned once every 16 frames, which saves computing its coefficients
            // for each sample. Without a cutoff envelope the setting made before the loop stays in
            // force.
            if ((i & 15) == 0 && inst.cutoffEnvHz > 0.0f) {
                filter.SetLowPass(inst.cutoffHz + inst.cutoffEnvHz * Decay(t, inst.cutoffDecay), inst.resonance);
            }
            s = filter.Process(s);
        }
        // The envelope is applied after the filter, so the filter's own ringing is faded along
        // with the note.
        dst[i] += s * env * gain;
    }
}

// Builds the sound from tuned sines and filtered noise, then brings it to a fixed level for its
// kind. RenderSong calls this once per drum and reuses the result for each hit.
std::vector<float> DrumSound(Drum drum, std::uint64_t seed) {
    // The drum's index goes into the seed so that drums of one kit don't share the same noise.
    // Adding 1 keeps the index from being zero for the first drum.
    Noise noise(MixSeed(seed, static_cast<std::uint64_t>(drum) + 1));
    std::vector<float> out;
    auto frames = [](float seconds) { return static_cast<std::size_t>(SecondsToFrames(seconds)); };
    const float sr = static_cast<float>(kSampleRate);
    switch (drum) {
        case Drum::Kick: {
            out.resize(frames(0.45f));
            float phase = 0.0f;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const float t = static_cast<float>(i) / sr;
                const float hz = 46.0f + 120.0f * Decay(t, 0.03f);
                // Phase is the running sum of the frequency. Computing it as hz * t would bend the
                // pitch wrongly while hz is changing. The snare and tom sweep in the same way.
                phase += hz / sr;
                const float body = std::sin(kTau * phase) * Decay(t, 0.17f);
                const float click = noise.White() * Decay(t, 0.0025f) * 0.35f;
                // The tanh keeps the kick within -1..1 and thickens it by rounding off the peaks
                // where body and click coincide.
                out[i] = std::tanh((body + click) * 1.6f);
            }
            break;
        }
        case Drum::Snare: {
            out.resize(frames(0.28f));
            Biquad bp = Biquad::BandPass(2200.0f, 0.6f);
            Biquad hp = Biquad::HighPass(900.0f);
            float phase = 0.0f;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const float t = static_cast<float>(i) / sr;
                phase += (175.0f + 40.0f * Decay(t, 0.02f)) / sr;
                const float tone = std::sin(kTau * phase) * Decay(t, 0.045f) * 0.55f;
                // The band-passed noise gives the snare its body and the raw noise adds some
                // brightness. The high-pass then clears the low end of both, leaving that range to
                // the tone.
                const float n = hp.Process(bp.Process(noise.White()) * 2.0f + noise.White() * 0.3f) * Decay(t, 0.075f);
                out[i] = tone + n;
            }
            break;
        }
        case Drum::ClosedHat:
        case Drum::OpenHat: {
            // Both hats share one recipe and differ in length and decay: the open one lasts 0.4 s,
            // the closed one 0.09 s.
            const bool open = drum == Drum::OpenHat;
            out.resize(frames(open ? 0.4f : 0.09f));
            Biquad hp = Biquad::HighPass(7500.0f, 0.9f);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const float t = static_cast<float>(i) / sr;
                out[i] = hp.Process(noise.White()) * Decay(t, open ? 0.11f : 0.016f);
            }
            break;
        }
        case Drum::Clap: {
            out.resize(frames(0.3f));
            Biquad bp = Biquad::BandPass(1250.0f, 1.1f);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const float t = static_cast<float>(i) / sr;
                float env = 0.0f;
                // Three very short bursts 11 ms apart imitate several hands not quite together;
                // the longer tail starting at 30 ms stands for the room around them.
                for (float at : {0.0f, 0.011f, 0.022f}) env += (t >= at ? Decay(t - at, 0.004f) : 0.0f);
                env += t >= 0.03f ? 0.6f * Decay(t - 0.03f, 0.08f) : 0.0f;
                out[i] = bp.Process(noise.White()) * env * 2.0f;
            }
            break;
        }
        case Drum::Shaker: {
            out.resize(frames(0.11f));
            Biquad hp = Biquad::HighPass(5200.0f);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const float t = static_cast<float>(i) / sr;
                // The level rises in a straight line for 12 ms and only then decays. The max holds
                // the decay at its starting point during the rise.
                const float env = std::min(1.0f, t / 0.012f) * Decay(std::max(0.0f, t - 0.012f), 0.03f);
                out[i] = hp.Process(noise.White()) * env;
            }
            break;
        }
        case Drum::Tom: {
            out.resize(frames(0.4f));
            float phase = 0.0f;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const float t = static_cast<float>(i) / sr;
                phase += (105.0f + 70.0f * Decay(t, 0.05f)) / sr;
                out[i] = std::sin(kTau * phase) * Decay(t, 0.16f) + noise.White() * Decay(t, 0.004f) * 0.2f;
            }
            break;
        }
    }
    // Each drum at a standard level; the song sets the kit's overall gain.
    static constexpr std::array<float, kDrumCount> kLevels = {0.6f, 0.75f, 0.3f, 0.24f, 0.6f, 0.25f, 0.6f};
    Normalize(out, kLevels[static_cast<std::size_t>(drum)]);
    // A millisecond of attack keeps even the hardest hit from clicking.
    FadeEdges(out, 44, static_cast<int>(std::min<std::size_t>(out.size(), 64)));
    return out;
}

float SongSeconds(const Song& song) {
    // Eight bars of four beats at 120 bpm give 32 * 60 / 120 = 16 seconds. A tempo below 1 counts
    // as 1, as in RenderSong, which also keeps the division away from zero.
    return static_cast<float>(song.bars * song.beatsPerBar) * 60.0f / std::max(song.bpm, 1.0f);
}

// Works in four stages: mix the events into dry and send buffers, fold the overhang back, run the
// effects over the folded loop, then set the loudness. The folding must come before the effects,
// since they need to hear the loop as it will repeat.
engine::AudioClip RenderSong(const Song& song) {
    const float beatSeconds = 60.0f / std::max(song.bpm, 1.0f);
    // The length is rounded once from the whole song rather than summed from rounded bars, so
    // rounding errors can't pile up. At least one frame is kept because later steps take
    // remainders by this length.
    const int loopFrames =
        std::max(1, static_cast<int>(std::llround(static_cast<double>(song.bars * song.beatsPerBar) * 60.0 /
                                                  static_cast<double>(std::max(song.bpm, 1.0f)) * kSampleRate)));
    // Four seconds of room past the loop's end, so late notes can ring out before they are folded
    // back.
    const std::size_t tail = static_cast<std::size_t>(SecondsToFrames(4.0f));
    const std::size_t total = static_cast<std::size_t>(loopFrames) + tail;
    std::vector<float> dryL(total, 0.0f), dryR(total, 0.0f), revL(total, 0.0f), revR(total, 0.0f), echoL(total, 0.0f),
        echoR(total, 0.0f);
    // Frame positions in double precision so that a beat maps to the same frame in every loop round.
    const double framesPerBeat = 60.0 / static_cast<double>(std::max(song.bpm, 1.0f)) * kSampleRate;
    auto frameOf = [&](float beat) { return static_cast<int>(std::llround(static_cast<double>(beat) * framesPerBeat)); };

    // Mixes one mono sound into all the buffers. The sends are taken after gain and pan, so
    // turning a track down also turns down its reverb and echo. The position must not be negative,
    // as it is converted to an unsigned index.
    auto add = [&](const std::vector<float>& mono, int at, float gain, float pan, float reverbSend, float echoSend) {
        float gl = 0.0f, gr = 0.0f;
        PanGains(pan, gl, gr);
        // Anything past the tail buffer wraps straight round (a very long note on the last beat).
        std::size_t pos = static_cast<std::size_t>(at) % total;
        for (float m : mono) {
            const float s = m * gain;
            dryL[pos] += s * gl;
            dryR[pos] += s * gr;
            if (reverbSend > 0.0f) {
                revL[pos] += s * gl * reverbSend;
                revR[pos] += s * gr * reverbSend;
            }
            if (echoSend > 0.0f) {
                echoL[pos] += s * gl * echoSend;
                echoR[pos] += s * gr * echoSend;
            }
            if (++pos == total) pos = 0;
        }
    };

    std::vector<float> scratch;
    const float barBeats = static_cast<float>(std::max(song.beatsPerBar, 1));
    for (std::size_t t = 0; t < song.tracks.size(); ++t) {
        const Track& track = song.tracks[t];
        for (const Note& note : track.notes) {
            // RenderNote adds to its buffer, so the previous note has to be cleared out first.
            // Rendering at frame 0 of a scratch buffer lets add place the note and handle the
            // wrapping.
            scratch.clear();
            const int start = frameOf(note.beat);
            // A note's seed comes from what it is and where it sits in its bar, not from its order in
            // the list, so a passage repeated a bar or a loop later sounds exactly the same.
            const auto place = static_cast<std::uint64_t>(std::llround(std::fmod(note.beat, barBeats) * 64.0f));
            const std::uint64_t noteSeed =
                MixSeed(MixSeed(song.seed, t), place * 131u + static_cast<std::uint64_t>(note.midi));
            RenderNote(scratch, 0, MidiToHz(static_cast<float>(note.midi)), note.length * beatSeconds, note.velocity,
                       track.instrument, noteSeed);
            add(scratch, start, track.gain, track.pan, track.reverbSend, track.echoSend);
        }
    }
    // Each drum is rendered once for the whole song, so repeated hits are identical apart from
    // their velocity.
    std::array<std::vector<float>, kDrumCount> kit;
    for (int d = 0; d < kDrumCount; ++d) kit[static_cast<std::size_t>(d)] = DrumSound(static_cast<Drum>(d), song.seed);
    static constexpr std::array<float, kDrumCount> kDrumPan = {0.0f, 0.05f, 0.3f, 0.3f, -0.05f, -0.35f, -0.2f};
    for (const DrumHit& hit : song.drums) {
        const std::size_t d = static_cast<std::size_t>(hit.drum);
        add(kit[d], frameOf(hit.beat), song.drumGain * hit.velocity, kDrumPan[d], song.drumReverbSend, 0.0f);
    }

    // Fold everything that rang past the loop's end back onto its start.
    for (auto* buf : {&dryL, &dryR, &revL, &revR, &echoL, &echoR}) {
        // The remainder, rather than a plain subtraction, handles loops shorter than the tail.
        // With a one-second loop the four extra seconds land on it four times over. Reads start at
        // loopFrames and writes stay below it, so nothing is added twice.
        for (std::size_t i = static_cast<std::size_t>(loopFrames); i < total; ++i)
            (*buf)[i % static_cast<std::size_t>(loopFrames)] += (*buf)[i];
        buf->resize(static_cast<std::size_t>(loopFrames));
    }

    // The effects first run over the last few seconds of the loop, which leaves them in the state
    // that playing the loop round and round would (older sound has died away by then); the real
    // pass then starts from that state, so the output joins its own start without a seam.
    Reverb reverbL(song.reverbRoom, 0.35f, 0), reverbR(song.reverbRoom, 0.35f, 23);
    const float echoSeconds = song.echoBeats * beatSeconds;
    // The right echo is 1% longer, so the repeats spread across the stereo field. At 120 bpm and
    // 0.75 beats the left delay is 0.375 s and the right about 0.379 s.
    Echo echoLeft(echoSeconds, song.echoFeedback, 1.0f), echoRight(echoSeconds * 1.01f, song.echoFeedback, 1.0f);
    const std::size_t frames = static_cast<std::size_t>(loopFrames);
    // A loop shorter than the effects' memory is warmed up with one full pass over itself.
    const std::size_t warm = std::min(frames, static_cast<std::size_t>(SecondsToFrames(kEffectMemorySeconds)));
    std::vector<float> out(frames * 2, 0.0f);
    // The effects must be fed in both passes because each call advances their state; the flag
    // decides only whether the result is stored.
    auto run = [&](std::size_t i, bool keep) {
        const float wetL = reverbL.Process(revL[i]) * song.reverbGain;
        const float wetR = reverbR.Process(revR[i]) * song.reverbGain;
        // Echo's dry part is already in the dry mix; keep only the repeats.
        const float eL = echoLeft.Process(echoL[i]) - echoL[i];
        const float eR = echoRight.Process(echoR[i]) - echoR[i];
        if (keep) {
            out[i * 2] = dryL[i] + wetL + eL;
            out[i * 2 + 1] = dryR[i] + wetR + eR;
        }
    };
    for (std::size_t i = frames - warm; i < frames; ++i) run(i, false);
    for (std::size_t i = 0; i < frames; ++i) run(i, true);
    // Bringing the mix to full scale first means the soft clip works equally hard on quiet and
    // busy songs. Clipping changes the peak, so the level is set again afterwards.
    Normalize(out, 1.0f);
    SoftClip(out, 1.1f);
    Normalize(out, song.peak);

    engine::AudioClip clip;
    clip.name = song.name;
    clip.sampleRate = kSampleRate;
    // The samples are interleaved left, right, so there are twice as many of them as frames.
    clip.channels = 2;
    clip.samples = std::move(out);
    return clip;
}

// Notes are listed upwards from the root with no inversions: a minor chord on 60 gives 60, 63 and
// 67. WriteMelody uses them only as pitch classes.
std::vector<int> ChordNotes(const Chord& chord) {
    const int r = chord.root;
    switch (chord.quality) {
        case ChordQuality::Major: return {r, r + 4, r + 7};
        case ChordQuality::Minor: return {r, r + 3, r + 7};
        case ChordQuality::Major7: return {r, r + 4, r + 7, r + 11};
        case ChordQuality::Minor7: return {r, r + 3, r + 7, r + 10};
        case ChordQuality::Dominant7: return {r, r + 4, r + 7, r + 10};
        case ChordQuality::Sus2: return {r, r + 2, r + 7};
        case ChordQuality::Sus4: return {r, r + 5, r + 7};
    }
    // Reached only by a value outside the enum, which is treated as a major triad.
    return {r, r + 4, r + 7};
}

void AddChord(Track& track, float beat, float length, const Chord& chord, float velocity, int octaveShift) {
    // All the chord's notes share one start, length and velocity. They are added at the end of the
    // track without sorting, which RenderSong doesn't require. An octaveShift of -1 lowers them by
    // 12 semitones.
    for (int n : ChordNotes(chord)) track.notes.push_back(Note{beat, length, n + 12 * octaveShift, velocity});
}

void AddDrumPattern(Song& song, Drum drum, std::string_view steps, float stepBeats, int fromBar, int bars,
                    float velocity) {
    // A pattern with no length would leave the loop over the bar without any progress, so it is
    // turned away here.
    if (steps.empty() || stepBeats <= 0.0f) return;
    const float barBeats = static_cast<float>(song.beatsPerBar);
    const float patternBeats = static_cast<float>(steps.size()) * stepBeats;
    for (int bar = fromBar; bar < fromBar + bars; ++bar) {
        const float barStart = static_cast<float>(bar) * barBeats;
        // The pattern restarts at each bar line. In 4/4, eight steps of a quarter beat last two
        // beats and play twice per bar, while a pattern longer than the bar is cut off. The small
        // tolerance keeps float rounding from squeezing in an extra step at the bar's end.
        for (float p = 0.0f; p < barBeats - 1e-4f; p += patternBeats) {
            for (std::size_t i = 0; i < steps.size(); ++i) {
                const float beat = barStart + p + static_cast<float>(i) * stepBeats;
                if (beat >= barStart + barBeats - 1e-4f) break;
                if (steps[i] == 'x') song.drums.push_back(DrumHit{beat, drum, velocity});
                // Soft hits play at 55% of the given velocity. Characters other than x and o are
                // rests.
                if (steps[i] == 'o') song.drums.push_back(DrumHit{beat, drum, velocity * 0.55f});
            }
        }
    }
}

bool Scale::Contains(int midi) const {
    // Taking the distance from the root makes this work in any octave, below the root too: with a
    // root of 60, note 59 gives 11, which is in the major scale.
    const int pc = PitchClass(midi - root);
    return std::find(steps.begin(), steps.end(), pc) != steps.end();
}

// Walks a semitone at a time and counts only scale notes. In C major, 61 with two degrees first
// drops to 60, then passes 62 and stops at 64. The steps must include a value from 0 to 11, or the
// search has nothing to stop at.
int Scale::Step(int midi, int degrees) const {
    while (!Contains(midi)) --midi;
    while (degrees > 0) {
        ++midi;
        if (Contains(midi)) --degrees;
    }
    while (degrees < 0) {
        --midi;
        if (Contains(midi)) ++degrees;
    }
    return midi;
}

Scale MajorScale(int root) { return Scale{root, {0, 2, 4, 5, 7, 9, 11}}; }
Scale MinorScale(int root) { return Scale{root, {0, 2, 3, 5, 7, 8, 10}}; }

// Writes in phrases of two bars, carrying the last pitch from one to the next so that the line
// stays connected. Without chords, or with no room between low and high, the result is empty.
std::vector<Note> WriteMelody(std::uint64_t seed, const std::vector<Chord>& barChords, const Scale& scale, int low,
                              int high, int beatsPerBar, float density) {
    std::vector<Note> notes;
    if (barChords.empty() || high <= low) return notes;
    Noise rng(seed);
    const int stepsPerBar = beatsPerBar * 2;  // eighth notes
    const int phraseSteps = stepsPerBar * 2;
    // Two-bar rhythms built from one-bar cells of eighth notes: a busier first bar, a calmer
    // answering second bar. `density` leans the choice towards the busier cells.
    static constexpr std::array<std::string_view, 8> kOpening = {"x.x.x.x.", "x..x..x.", "x.xxx.x.", "xx.x.xx.",
                                                                 "x..xx.x.", "x.x..xx.", "xxx.x.xx", "x.xx.xx."};
    static constexpr std::array<std::string_view, 6> kAnswer = {"x.x.x...", "x...x...", "x..x..x.",
                                                                "xx.x....", "x.xxx...", "x.x.xx.."};
    auto pick = [&](std::size_t count) {
        // Low density favours the first (plainer) cells of each list.
        const float r = std::pow(rng.Range(0.0f, 1.0f), 1.6f - std::clamp(density, 0.0f, 1.0f));
        return std::min(count - 1, static_cast<std::size_t>(r * static_cast<float>(count)));
    };
    auto makeRhythm = [&]() {
        std::vector<int> onsets;
        const std::string_view first = kOpening[pick(kOpening.size())];
        const std::string_view second = kAnswer[pick(kAnswer.size())];
        for (int s = 0; s < phraseSteps; ++s) {
            const std::string_view cell = s < stepsPerBar ? first : second;
            // Cells hold eight eighth notes. A three-beat bar uses the first six of them, and a
            // longer bar starts the cell again.
            const std::size_t i = static_cast<std::size_t>(s % stepsPerBar) % cell.size();
            if (cell[i] == 'x') onsets.push_back(s);
        }
        return onsets;
    };
    const std::vector<int> rhythmA = makeRhythm();
    const std::vector<int> rhythmB = makeRhythm();

    // Scans the range upwards and replaces the best only when strictly nearer, so a tie goes to
    // the lower note: for C major and a target of 62, 60 wins over 64. If the range holds no chord
    // tone, the target comes back unchanged.
    auto nearestChordTone = [&](const Chord& chord, int target) {
        const std::vector<int> tones = ChordNotes(chord);
        int best = target, bestDist = std::numeric_limits<int>::max();
        for (int m = low; m <= high; ++m) {
            const bool inChord =
                std::any_of(tones.begin(), tones.end(), [&](int t) { return PitchClass(t) == PitchClass(m); });
            if (inChord && std::abs(m - target) < bestDist) {
                best = m;
                bestDist = std::abs(m - target);
            }
        }
        return best;
    };

    const int bars = static_cast<int>(barChords.size());
    // Rounds up, so an odd last bar still gets a phrase: seven bars make four.
    const int phrases = (bars + 1) / 2;
    int prev = nearestChordTone(barChords[0], (low + high) / 2);
    std::vector<std::vector<Note>> phraseNotes;
    for (int p = 0; p < phrases; ++p) {
        const int firstBar = p * 2;
        // The third phrase of four repeats the first when it runs over the same chords.
        if (p % 4 == 2 && p >= 2) {
            const int refBar = (p - 2) * 2;
            bool same = true;
            for (int b = 0; b < 2 && firstBar + b < bars; ++b) {
                const Chord& x = barChords[static_cast<std::size_t>(firstBar + b)];
                const Chord& y = barChords[static_cast<std::size_t>(refBar + b)];
                same = same && x.root == y.root && x.quality == y.quality;
            }
            if (same) {
                std::vector<Note> copy = phraseNotes[static_cast<std::size_t>(p - 2)];
                const float shift = static_cast<float>((firstBar - refBar) * beatsPerBar);
                for (Note& n : copy) n.beat += shift;
                notes.insert(notes.end(), copy.begin(), copy.end());
                // One entry is stored per phrase, copied or new, because later phrases look up
                // earlier ones by their number.
                phraseNotes.push_back(copy);
                // The next phrase carries on from the copy's last note, just as it would after a
                // new phrase.
                if (!copy.empty()) prev = copy.back().midi;
                continue;
            }
        }
        // The fourth phrase of each group uses the second rhythm, which gives the group a
        // different ending.
        const std::vector<int>& rhythm = (p % 4 == 3) ? rhythmB : rhythmA;
        std::vector<Note> phrase;
        for (std::size_t k = 0; k < rhythm.size(); ++k) {
            const int s = rhythm[k];
            const int bar = firstBar + s / stepsPerBar;
            if (bar >= bars) break;
            const Chord& chord = barChords[static_cast<std::size_t>(bar)];
            const int next = (k + 1 < rhythm.size()) ? rhythm[k + 1] : phraseSteps;
            int pitch = prev;
            // In 4/4 these are beats one and three, where the melody lands on a chord tone. The
            // notes between them move through the scale instead.
            if (s % 4 == 0) {
                pitch = nearestChordTone(chord, prev + static_cast<int>(std::lround(rng.Range(-3.5f, 3.5f))));
                // Prefer moving to the next chord tone over repeating the same note.
                if (pitch == prev && rng.Range(0.0f, 1.0f) < 0.6f) {
                    // Aims towards the middle of the range, so that avoiding a repeated note
                    // doesn't push the line against its limits.
                    const int dir = (prev > (low + high) / 2) ? -1 : 1;
                    pitch = nearestChordTone(chord, prev + dir * 3);
                    if (pitch == prev) pitch = nearestChordTone(chord, prev + dir * 4);
                }
            } else {
                int move = rng.Range(0.0f, 1.0f) < 0.7f ? 1 : 2;
                bool up = rng.Range(0.0f, 1.0f) < 0.5f;
                // Within three semitones of a limit the direction is forced back inwards. In a
                // range so narrow that both tests hold, the second one wins and the line goes up.
                if (prev > high - 3) up = false;
                if (prev < low + 3) up = true;
                pitch = scale.Step(prev, up ? move : -move);
            }
            pitch = std::clamp(pitch, low, high);
            // A note lasts until the next onset, but at most four eighths, and is shortened to 90%
            // to separate it from the next. A gap of two eighths gives 0.9 beats; the cap gives
            // 1.8.
            const float length = static_cast<float>(std::min(next - s, 4)) * 0.5f * 0.9f;
            phrase.push_back(Note{static_cast<float>(firstBar * beatsPerBar) + static_cast<float>(s) * 0.5f, length,
                                  pitch, (s % 4 == 0) ? 1.0f : 0.8f});
            prev = pitch;
        }
        notes.insert(notes.end(), phrase.begin(), phrase.end());
        phraseNotes.push_back(std::move(phrase));
    }
    // End on the key's root so the loop comes home before it starts again.
    if (!notes.empty()) {
        // Only the pitch of the last note changes. The root is moved by octaves until it is within
        // six semitones: with a root of 48 and a last note of 67 it becomes 72. The ending can
        // therefore lie up to six semitones outside low..high.
        Note& last = notes.back();
        int root = scale.root;
        while (root < last.midi - 6) root += 12;
        while (root > last.midi + 6) root -= 12;
        last.midi = std::clamp(root, low - 12, high + 12);
    }
    return notes;
}

}  // namespace content::sound
