/*
 * Builds the game's short mono sounds by layering simple sources. Each public function adds tones,
 * bells and noise to one growing buffer at offsets given in seconds, may then run echo or reverb
 * over the mix, and passes it to Finish, which trims it and sets its level. The jingles also
 * borrow Instrument and RenderNote from the music code. Layers add up, so their order rarely
 * matters, but effects must follow the layers they are meant to affect. Seeds are offset per layer
 * to keep the noises apart.
 */
#include "content/sound/sfx.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content::sound {
namespace {

// A single oscillator tone with an exponential pitch sweep, for blips, pops and whooshes.
struct Tone {
    // The sounds below fill these fields by position, so moving or inserting one would quietly
    // change their meaning.
    Wave wave = Wave::Sine;
    float duty = 0.5f;
    float hzStart = 440.0f;
    // Reached after sweepSeconds and held from then on; equal to hzStart for a steady tone.
    float hzEnd = 440.0f;
    float sweepSeconds = 0.1f;
    // Seconds the tone is held before its release begins, independent of how long the sweep takes.
    float gate = 0.05f;
    Adsr env{0.002f, 0.05f, 0.0f, 0.05f};
    float gain = 1.0f;
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    // Low-pass cutoff, where 0 leaves the tone unfiltered.
    float cutoffHz = 0.0f;
};

// Mixes the tone into the buffer, growing it to fit the release. The oscillator starts the same
// way each time, so a tone is fully determined by its settings.
void AddTone(std::vector<float>& out, float startSeconds, const Tone& tone) {
    const int start = SecondsToFrames(startSeconds);
    const int frames = SecondsToFrames(tone.env.Length(tone.gate)) + 1;
    const std::size_t need = static_cast<std::size_t>(start + frames);
    if (out.size() < need) out.resize(need, 0.0f);
    Oscillator osc;
    OnePoleLowPass lp(tone.cutoffHz > 0.0f ? tone.cutoffHz : 20000.0f);
    const float ratio = tone.hzEnd / std::max(tone.hzStart, 1.0f);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSampleRate);
        // Progress through the sweep, held at 1 once it is complete. The lower limit on the
        // duration avoids dividing by zero.
        const float k = std::min(1.0f, t / std::max(tone.sweepSeconds, 1e-4f));
        // Equal times cover equal musical intervals. Halfway from 360 to 820 Hz the pitch is about
        // 543 Hz, not the 590 Hz of a straight line.
        float hz = tone.hzStart * std::pow(ratio, k);
        if (tone.vibratoCents > 0.0f)
            hz *= std::pow(2.0f, tone.vibratoCents * std::sin(kTau * tone.vibratoHz * t) / 1200.0f);
        float s = osc.Next(tone.wave, hz, tone.duty);
        if (tone.cutoffHz > 0.0f) s = lp.Process(s);
        out[static_cast<std::size_t>(start + i)] += s * tone.env.Level(t, tone.gate) * tone.gain;
    }
}

// A struck bell: a sine with an inharmonic partial, both decaying.
void AddBell(std::vector<float>& out, float startSeconds, float hz, float decay, float gain) {
    const int start = SecondsToFrames(startSeconds);
    // Five decay times leave room for the slowest partial to fade. The upper two die away sooner,
    // so the strike starts bright and mellows towards a plain sine.
    const int frames = SecondsToFrames(decay * 5.0f);
    const std::size_t need = static_cast<std::size_t>(start + frames);
    if (out.size() < need) out.resize(need, 0.0f);
    Oscillator a, b, c;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSampleRate);
        // A 2 ms rise keeps the strike from starting with a click.
        const float attack = std::min(1.0f, t / 0.002f);
        const float s = a.Next(Wave::Sine, hz) * Decay(t, decay) +
                        0.35f * b.Next(Wave::Sine, hz * 2.76f) * Decay(t, decay * 0.4f) +
                        0.15f * c.Next(Wave::Sine, hz * 5.4f) * Decay(t, decay * 0.15f);
        out[static_cast<std::size_t>(start + i)] += s * attack * gain;
    }
}

// Filtered noise with an envelope: `env(t)` gives the level, the band-pass sweeps if lo != hi.
template <class Env>
void AddNoise(std::vector<float>& out, float startSeconds, float seconds, float hzFrom, float hzTo, float q, float gain,
              std::uint64_t seed, Env&& env) {
    const int start = SecondsToFrames(startSeconds);
    const int frames = SecondsToFrames(seconds);
    const std::size_t need = static_cast<std::size_t>(start + frames);
    if (out.size() < need) out.resize(need, 0.0f);
    Noise noise(seed);
    Biquad bp = Biquad::BandPass(hzFrom, q);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSampleRate);
        // The centre moves in equal musical steps, retuned every 32 frames to save work: from 500
        // to 6000 Hz it passes about 1732 Hz halfway. Both frequencies must be above zero.
        if (hzFrom != hzTo && (i & 31) == 0) bp.SetBandPass(hzFrom * std::pow(hzTo / hzFrom, t / seconds), q);
        out[static_cast<std::size_t>(start + i)] += bp.Process(noise.White()) * env(t) * gain;
    }
}

void ApplyReverb(std::vector<float>& samples, float room, float wet, float tailSeconds) {
    // Silence is appended first because the loop then runs across it and lets the reverb ring out
    // there. Surplus length does no harm, as Finish trims it.
    samples.resize(samples.size() + static_cast<std::size_t>(SecondsToFrames(tailSeconds)), 0.0f);
    Reverb reverb(room, 0.4f);
    for (float& s : samples) s += reverb.Process(s) * wet;
}

void ApplyEcho(std::vector<float>& samples, float delay, float feedback, float mix, float tailSeconds) {
    samples.resize(samples.size() + static_cast<std::size_t>(SecondsToFrames(tailSeconds)), 0.0f);
    Echo echo(delay, feedback, mix);
    // The echo's output already contains the dry sound, so it replaces the sample; the reverb
    // above returns only its wet part and is added.
    for (float& s : samples) s = echo.Process(s);
}

// Trims trailing near-silence, fades the ends and sets the loudness.
std::vector<float> Finish(std::vector<float> samples, float peak) {
    // With the peak at 1, the silence threshold below means a thousandth of the loudest sample,
    // however loud the layers were.
    Normalize(samples, 1.0f);
    std::size_t end = samples.size();
    while (end > 0 && std::fabs(samples[end - 1]) < 1e-3f) --end;
    // Keeps 10 ms after the last audible sample, which gives the fade-out somewhere to happen.
    samples.resize(std::min(samples.size(), end + static_cast<std::size_t>(SecondsToFrames(0.01f))));
    // The fade-out is limited to a quarter of the clip, so that a very short sound isn't mostly
    // fade.
    FadeEdges(samples, 24, std::min<int>(static_cast<int>(samples.size()) / 4, SecondsToFrames(0.012f)));
    SoftClip(samples, 1.0f);
    Normalize(samples, peak);
    return samples;
}

// Twelve semitones double the frequency; negative values lower it.
float Semis(float base, float semitones) { return base * std::pow(2.0f, semitones / 12.0f); }

}  // namespace

std::vector<float> ClickSound(std::uint64_t seed) {
    std::vector<float> out;
    Noise n(seed);
    // The same shift goes to both ends of the main sweep, so a seed changes its pitch but not its
    // interval.
    const float detune = n.Range(-0.3f, 0.3f);
    AddTone(
        out, 0.0f,
        Tone{Wave::Sine, 0.5f, Semis(1500, detune), Semis(900, detune), 0.03f, 0.004f, {0.001f, 0.03f, 0.0f, 0.02f}, 1.0f});
    AddTone(out, 0.0f, Tone{Wave::Triangle, 0.5f, 3000, 2100, 0.02f, 0.002f, {0.001f, 0.015f, 0.0f, 0.01f}, 0.3f});
    AddNoise(out, 0.0f, 0.02f, 4500, 4500, 0.8f, 0.6f, seed + 1, [](float t) { return Decay(t, 0.003f); });
    return Finish(std::move(out), 0.55f);
}

std::vector<float> PopupSound(std::uint64_t seed) {
    std::vector<float> out;
    AddTone(out, 0.0f, Tone{Wave::Sine, 0.5f, 360, 820, 0.09f, 0.08f, {0.006f, 0.1f, 0.2f, 0.08f}, 1.0f});
    // Exactly an octave above the sine at both ends of the sweep, so the two stay in tune while
    // rising.
    AddTone(out, 0.0f, Tone{Wave::Triangle, 0.5f, 720, 1640, 0.09f, 0.05f, {0.006f, 0.08f, 0.0f, 0.05f}, 0.22f});
    AddNoise(out, 0.0f, 0.18f, 900, 3200, 1.2f, 0.35f, seed + 7,
             [](float t) { return std::min(1.0f, t / 0.04f) * Decay(t, 0.05f); });
    return Finish(std::move(out), 0.6f);
}

std::vector<float> SpinTickSound(std::uint64_t seed) {
    std::vector<float> out;
    // The noise supplies the tick itself, while the short sine below gives it a pitch.
    AddNoise(out, 0.0f, 0.03f, 3000, 3000, 2.0f, 1.0f, seed + 3, [](float t) { return Decay(t, 0.005f); });
    AddTone(out, 0.0f, Tone{Wave::Sine, 0.5f, 1150, 1000, 0.02f, 0.002f, {0.0005f, 0.012f, 0.0f, 0.01f}, 0.7f});
    return Finish(std::move(out), 0.5f);
}

std::vector<float> HitSound(std::uint64_t seed) {
    std::vector<float> out;
    AddTone(out, 0.0f, Tone{Wave::Sine, 0.5f, 150, 42, 0.16f, 0.05f, {0.001f, 0.2f, 0.0f, 0.12f}, 1.0f});
    AddTone(out, 0.0f, Tone{Wave::Square, 0.5f, 95, 60, 0.05f, 0.01f, {0.001f, 0.04f, 0.0f, 0.03f}, 0.25f, 0, 0, 1200});
    AddNoise(out, 0.0f, 0.2f, 900, 300, 0.7f, 1.4f, seed + 5, [](float t) { return Decay(t, 0.045f); });
    // Applied to the finished mix so that thump, buzz and noise distort together as one impact.
    // Driving each layer alone would sound different.
    for (float& s : out) s = std::tanh(s * 2.0f);
    return Finish(std::move(out), 0.8f);
}

// The seed is unused because nothing here is random: every seed gives the same two beeps, 180 ms
// apart. The sine sits an octave above the square.
std::vector<float> WarningBeep(std::uint64_t) {
    std::vector<float> out;
    for (float at : {0.0f, 0.18f}) {
        AddTone(out, at, Tone{Wave::Square, 0.5f, 880, 880, 0.1f, 0.1f, {0.004f, 0.02f, 0.8f, 0.02f}, 0.5f, 0, 0, 1500});
        AddTone(out, at, Tone{Wave::Sine, 0.5f, 1760, 1760, 0.1f, 0.1f, {0.004f, 0.02f, 0.8f, 0.02f}, 0.25f});
    }
    return Finish(std::move(out), 0.55f);
}

std::vector<float> EatPop(int variant, std::uint64_t seed) {
    static constexpr std::array<float, 4> kSteps = {0.0f, 2.0f, 4.0f, 7.0f};
    Noise n(seed * 31u + static_cast<std::uint64_t>(variant));
    // Variants rise by 0, 2, 4 and 7 semitones, and values outside 0..3 use the nearest one. The
    // random shift of up to 0.35 is small enough to keep them in order. Variant 3 is centred on
    // 620 * 2^(7/12), about 929 Hz.
    const float semis = kSteps[static_cast<std::size_t>(std::clamp(variant, 0, 3))] + n.Range(-0.35f, 0.35f);
    const float f0 = Semis(620.0f, semis);
    std::vector<float> out;
    AddTone(out, 0.0f, Tone{Wave::Sine, 0.5f, f0 * 1.7f, f0 * 0.8f, 0.05f, 0.01f, {0.002f, 0.06f, 0.0f, 0.04f}, 1.0f});
    AddTone(out, 0.0f,
            Tone{Wave::Triangle, 0.5f, f0 * 3.4f, f0 * 1.6f, 0.04f, 0.005f, {0.001f, 0.03f, 0.0f, 0.02f}, 0.18f});
    // A second, smaller bubble right after the first.
    AddTone(out, 0.028f,
            Tone{Wave::Sine, 0.5f, f0 * 2.4f, f0 * 1.5f, 0.03f, 0.005f, {0.001f, 0.03f, 0.0f, 0.02f}, 0.3f});
    return Finish(std::move(out), 0.6f);
}

std::vector<float> PowerUpSound(std::uint64_t seed) {
    std::vector<float> out;
    const std::array<int, 5> notes = {72, 76, 79, 84, 88};
    // The notes enter 45 ms apart and overlap, because each one's release runs on into the next.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const float hz = MidiToHz(static_cast<float>(notes[i]));
        AddTone(out, 0.045f * static_cast<float>(i),
                Tone{Wave::Square, 0.25f, hz, hz, 0.1f, 0.03f, {0.002f, 0.08f, 0.2f, 0.06f}, 0.35f, 0, 0, 5000});
    }
    AddTone(out, 0.0f, Tone{Wave::Sine, 0.5f, 500, 2400, 0.3f, 0.25f, {0.02f, 0.2f, 0.5f, 0.1f}, 0.35f, 14.0f, 40.0f});
    AddNoise(out, 0.15f, 0.35f, 7000, 9000, 1.0f, 0.25f, seed + 11,
             [](float t) { return std::min(1.0f, t / 0.05f) * Decay(t, 0.1f); });
    // The 90 ms delay is two steps of the arpeggio, so the repeats fall in time with its notes.
    ApplyEcho(out, 0.09f, 0.3f, 0.35f, 0.4f);
    return Finish(std::move(out), 0.7f);
}

std::vector<float> RewardSound(std::uint64_t seed) {
    std::vector<float> out;
    const std::array<int, 5> notes = {79, 84, 88, 91, 96};  // G5 C6 E6 G6 C7
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Bells enter every 70 ms, and the last is louder so that the run ends on an accent. The
        // extra bell below comes at 0.35 s, the next place on the same grid.
        AddBell(out, 0.07f * static_cast<float>(i), MidiToHz(static_cast<float>(notes[i])), 0.18f,
                i == notes.size() - 1 ? 0.9f : 0.6f);
    }
    AddBell(out, 0.35f, MidiToHz(84), 0.3f, 0.35f);
    // The sine term makes the shimmer flutter about 14 times a second, with its factor moving
    // between 0.2 and 1.
    AddNoise(out, 0.05f, 0.6f, 9000, 9000, 0.7f, 0.2f, seed + 13,
             [](float t) { return std::min(1.0f, t / 0.05f) * Decay(t, 0.15f) * (0.6f + 0.4f * std::sin(t * 90.0f)); });
    ApplyReverb(out, 0.75f, 0.6f, 0.6f);
    return Finish(std::move(out), 0.75f);
}

std::vector<float> ReviveSound(std::uint64_t seed) {
    std::vector<float> out;
    // A rising, opening whoosh...
    {
        const int frames = SecondsToFrames(0.7f);
        out.resize(static_cast<std::size_t>(frames), 0.0f);
        Oscillator a, b;
        Biquad lp = Biquad::LowPass(400.0f, 1.4f);
        for (int i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(kSampleRate);
            const float k = t / 0.7f;
            // Over 0.7 s the pitch climbs from 180 to 900 Hz while the filter opens faster, from
            // 400 to 6000 Hz, so the sound brightens as it rises. The second saw is about 12 cents
            // sharp and beats against the first.
            const float hz = 180.0f * std::pow(5.0f, k);
            if ((i & 31) == 0) lp.SetLowPass(400.0f * std::pow(15.0f, k), 1.4f);
            const float s = a.Next(Wave::Saw, hz) + b.Next(Wave::Saw, hz * 1.007f);
            const float env = std::min(1.0f, t / 0.1f) * (1.0f - std::pow(k, 4.0f));
            // This assigns rather than adds, so the whoosh has to be written before the other
            // layers or it would wipe them out.
            out[static_cast<std::size_t>(i)] = lp.Process(s) * env * 0.35f;
        }
    }
    AddNoise(out, 0.0f, 0.7f, 500, 6000, 1.0f, 0.4f, seed + 17,
             [](float t) { return std::min(1.0f, t / 0.3f) * (t < 0.65f ? 1.0f : 0.0f); });
    // ...landing on a bright major chord.
    for (int n : {72, 76, 79, 84}) AddBell(out, 0.62f, MidiToHz(static_cast<float>(n)), 0.35f, 0.45f);
    AddTone(out, 0.62f,
            Tone{Wave::Triangle, 0.5f, MidiToHz(48), MidiToHz(48), 0.1f, 0.3f, {0.005f, 0.3f, 0.3f, 0.3f}, 0.5f});
    ApplyReverb(out, 0.8f, 0.7f, 0.8f);
    return Finish(std::move(out), 0.8f);
}

namespace {

// A short tune for the win and lose jingles: lead notes (midi, start, length in seconds).
struct Step {
    int midi;
    // In seconds, unlike the beats used by Note.
    float at;
    float length;
};

void AddTune(std::vector<float>& out, const std::vector<Step>& steps, const Instrument& inst, std::uint64_t seed) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Each note gets its own seed, so its oscillators start at different phases from its
        // neighbours'.
        RenderNote(out, SecondsToFrames(steps[i].at), MidiToHz(static_cast<float>(steps[i].midi)), steps[i].length,
                   1.0f, inst, seed + i);
    }
}

}  // namespace

std::vector<float> WinJingle(std::uint64_t seed) {
    std::vector<float> out;
    Instrument lead;
    lead.wave = Wave::Square;
    lead.duty = 0.25f;
    lead.env = {0.004f, 0.12f, 0.55f, 0.12f};
    lead.cutoffHz = 4200.0f;
    lead.vibratoHz = 6.0f;
    lead.vibratoCents = 12.0f;
    // Longer than the short notes are held (0.208 s at most), so the vibrato is heard mainly on
    // the long final one.
    lead.vibratoDelay = 0.25f;
    lead.gain = 0.45f;
    const float e = 0.13f;  // an eighth at about 230 bpm: bright and quick
    AddTune(
        out,
        {{67, 0, e}, {72, e, e}, {76, 2 * e, e}, {79, 3 * e, e * 1.6f}, {76, 5 * e, e}, {79, 6 * e, e}, {84, 7 * e, e * 6}},
        lead, seed);
    Instrument bass;
    bass.wave = Wave::Triangle;
    bass.env = {0.005f, 0.2f, 0.6f, 0.1f};
    bass.gain = 0.55f;
    // The seed offset keeps the bass clear of the seeds used by the seven lead notes. Its last
    // note starts with the lead's at 7 * e, or 0.91 s, where the bells and noise come in as well.
    AddTune(out, {{48, 0, e * 3}, {43, 3 * e, e * 2}, {48, 5 * e, e * 2}, {48, 7 * e, e * 6}}, bass, seed + 50);
    for (int n : {72, 76, 79}) AddBell(out, 7 * e, MidiToHz(static_cast<float>(n)), 0.35f, 0.3f);
    AddNoise(out, 7 * e, 0.8f, 8000, 8000, 0.7f, 0.15f, seed + 9, [](float t) { return Decay(t, 0.25f); });
    ApplyReverb(out, 0.75f, 0.6f, 0.8f);
    return Finish(std::move(out), 0.8f);
}

std::vector<float> LoseJingle(std::uint64_t seed) {
    std::vector<float> out;
    Instrument horn;
    horn.wave = Wave::Saw;
    // Two voices end up 10 cents below and 10 cents above the note, which gives a slow beating.
    horn.voices = 2;
    horn.detuneCents = 10.0f;
    horn.env = {0.03f, 0.15f, 0.75f, 0.15f};
    horn.cutoffHz = 1300.0f;
    horn.cutoffEnvHz = 900.0f;
    horn.cutoffDecay = 0.12f;
    horn.vibratoHz = 5.0f;
    horn.vibratoCents = 25.0f;
    horn.vibratoDelay = 0.35f;
    horn.gain = 0.5f;
    const float q = 0.32f;
    // Four notes fall by semitones. The first three last 85% of their slot to leave a gap, and the
    // fourth is held for 0.96 s. The bass below follows two octaves lower.
    AddTune(out, {{67, 0, q * 0.85f}, {66, q, q * 0.85f}, {65, 2 * q, q * 0.85f}, {64, 3 * q, q * 3.0f}}, horn, seed);
    Instrument bass;
    bass.wave = Wave::Triangle;
    bass.env = {0.01f, 0.2f, 0.6f, 0.2f};
    bass.gain = 0.5f;
    AddTune(out, {{43, 0, q * 0.85f}, {42, q, q * 0.85f}, {41, 2 * q, q * 0.85f}, {40, 3 * q, q * 3.0f}}, bass,
            seed + 40);
    ApplyReverb(out, 0.7f, 0.5f, 0.6f);
    return Finish(std::move(out), 0.7f);
}

std::vector<float> QuestCompleteSound(std::uint64_t seed) {
    std::vector<float> out;
    AddBell(out, 0.0f, MidiToHz(88), 0.22f, 0.7f);   // E6
    AddBell(out, 0.12f, MidiToHz(93), 0.35f, 0.8f);  // A6
    Instrument pluck;
    pluck.wave = Wave::Saw;
    pluck.env = {0.002f, 0.4f, 0.0f, 0.2f};
    pluck.cutoffHz = 900.0f;
    // The filter opens to 4900 Hz at the start and falls towards 900 Hz, which makes the saw sound
    // plucked.
    pluck.cutoffEnvHz = 4000.0f;
    pluck.cutoffDecay = 0.08f;
    pluck.gain = 0.35f;
    const std::array<int, 4> chord = {69, 73, 76, 80};  // A major 7, strummed
    for (std::size_t i = 0; i < chord.size(); ++i) {
        // The strum starts together with the second bell at 0.12 s, and each string follows 30 ms
        // after the last.
        RenderNote(out, SecondsToFrames(0.12f + 0.03f * static_cast<float>(i)), MidiToHz(static_cast<float>(chord[i])),
                   0.4f, 1.0f, pluck, seed + i);
    }
    ApplyReverb(out, 0.7f, 0.55f, 0.6f);
    return Finish(std::move(out), 0.75f);
}

std::vector<float> Footstep(int variant, std::uint64_t seed) {
    Noise n(seed * 17u + static_cast<std::uint64_t>(variant) + 3u);
    // Only odd or even matters for the character: even steps have duller noise and a higher thump,
    // odd ones the reverse. Other variants differ through their random draws, where cutoff comes
    // before thump, so swapping the two lines would change existing steps.
    const float cutoff = (variant % 2 == 0 ? 520.0f : 680.0f) * n.Range(0.9f, 1.1f);
    std::vector<float> out;
    AddNoise(out, 0.0f, 0.09f, cutoff, cutoff * 0.7f, 0.6f, 1.0f, seed + 21u + static_cast<std::uint64_t>(variant),
             [](float t) { return std::min(1.0f, t / 0.004f) * Decay(t, 0.025f); });
    const float thump = (variant % 2 == 0 ? 115.0f : 95.0f) * n.Range(0.95f, 1.05f);
    AddTone(out, 0.0f, Tone{Wave::Sine, 0.5f, thump, thump * 0.6f, 0.05f, 0.005f, {0.002f, 0.05f, 0.0f, 0.03f}, 0.5f});
    // The lowest peak of the sounds here, which keeps frequent steps in the background.
    return Finish(std::move(out), 0.3f);
}

}  // namespace content::sound
