/*
 * Produces and processes sound one float sample at a time, then offers helpers that work on
 * finished buffers. The noise, filter, echo and reverb objects keep state between calls, so
 * samples must be fed in time order and each channel needs its own instance. The envelopes hold no
 * running state: their level depends only on the time passed in. The buffer helpers change their
 * vector in place, and Normalize builds on Peak.
 */
#include "content/sound/synth.h"

#include <algorithm>
#include <cmath>

namespace content::sound {
namespace {

// Spreads nearby seeds over all 64 bits, so that seeds 1 and 2 start unrelated noise streams. The
// multiplications rely on unsigned wrap-around.
std::uint64_t Mix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Rounds to the nearest frame and turns negative times into 0, so 0.25 s gives 11025 frames.
int SecondsToFrames(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kSampleRate))); }

// Setting the lowest bit keeps the state from being zero; xorshift would stay at zero for good and
// White would return a constant -1.
Noise::Noise(std::uint64_t seed) : state_(Mix64(seed) | 1ull) {}

float Noise::White() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // The top 24 bits fit a float exactly: 0 gives -1 and 0xFFFFFF gives 0.99999988, so 1 is not
    // reached.
    return static_cast<float>((state_ >> 40) & 0xFFFFFF) / 8388608.0f - 1.0f;
}

// Each call also draws one White value, so mixing Soft, White and Range calls on one object
// changes what the later ones return.
float Noise::Soft() {
    soft_ += 0.12f * (White() - soft_);
    return soft_ * 3.2f;
}

float Noise::Range(float lo, float hi) { return lo + (hi - lo) * (White() * 0.5f + 0.5f); }

float Adsr::Level(float t, float gate) const {
    if (t < 0.0f) return 0.0f;
    // Level while the note is down. With the default values, u = 0.055 is halfway through the
    // decay: k = 0.5 and the level is 0.7 + 0.3 * 0.25 = 0.775.
    auto held = [&](float u) {
        if (u < attack) return attack > 0.0f ? u / attack : 1.0f;
        const float d = u - attack;
        if (d < decay && decay > 0.0f) {
            // Exponential-looking fall to the sustain level.
            const float k = 1.0f - d / decay;
            return sustain + (1.0f - sustain) * k * k;
        }
        return sustain;
    };
    if (t <= gate) return held(t);
    if (release <= 0.0f) return 0.0f;
    const float r = (t - gate) / release;
    if (r >= 1.0f) return 0.0f;
    const float k = 1.0f - r;
    // The release starts from the level reached at the gate, so a note let go during its attack
    // fades from there instead of jumping to the sustain level.
    return held(gate) * k * k;
}

float Decay(float t, float tau) { return t < 0.0f ? 0.0f : std::exp(-t / std::max(tau, 1e-5f)); }

void OnePoleLowPass::SetCutoff(float hz) {
    const float fc = std::clamp(hz, 1.0f, 0.49f * kSampleRate);
    // The factor stays between 0 and 1, so the filter approaches its input without overshoot; 1000
    // Hz gives about 0.133.
    a_ = 1.0f - std::exp(-kTau * fc / static_cast<float>(kSampleRate));
}

namespace {

struct Coeffs {
    float b0, b1, b2, a1, a2;
};

// The clamps keep w0 below half a turn and alpha above zero, which keeps the filter stable and the
// divisions finite.
Coeffs Cookbook(int kind, float hz, float q) {
    const float w0 = kTau * std::clamp(hz, 10.0f, 0.45f * kSampleRate) / static_cast<float>(kSampleRate);
    const float cw = std::cos(w0), sw = std::sin(w0);
    const float alpha = sw / (2.0f * std::max(q, 0.05f));
    float b0 = 0, b1 = 0, b2 = 0;
    const float a0 = 1.0f + alpha, a1 = -2.0f * cw, a2 = 1.0f - alpha;
    switch (kind) {
        case 0:  // low-pass
            b0 = (1.0f - cw) * 0.5f;
            b1 = 1.0f - cw;
            b2 = b0;
            break;
        case 1:  // high-pass
            b0 = (1.0f + cw) * 0.5f;
            b1 = -(1.0f + cw);
            b2 = b0;
            break;
        default:  // band-pass, 0 dB peak
            b0 = alpha;
            b1 = 0.0f;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here leaves Process with no division per sample.
    return Coeffs{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

}  // namespace

Biquad Biquad::LowPass(float hz, float q) {
    Biquad f;
    f.SetLowPass(hz, q);
    return f;
}

Biquad Biquad::HighPass(float hz, float q) {
    Biquad f;
    const Coeffs c = Cookbook(1, hz, q);
    f.b0_ = c.b0, f.b1_ = c.b1, f.b2_ = c.b2, f.a1_ = c.a1, f.a2_ = c.a2;
    return f;
}

Biquad Biquad::BandPass(float hz, float q) {
    Biquad f;
    f.SetBandPass(hz, q);
    return f;
}

void Biquad::SetLowPass(float hz, float q) {
    const Coeffs c = Cookbook(0, hz, q);
    b0_ = c.b0, b1_ = c.b1, b2_ = c.b2, a1_ = c.a1, a2_ = c.a2;
}

void Biquad::SetBandPass(float hz, float q) {
    const Coeffs c = Cookbook(2, hz, q);
    b0_ = c.b0, b1_ = c.b1, b2_ = c.b2, a1_ = c.a1, a2_ = c.a2;
}

float Biquad::Process(float x) {
    // The history holds plain past inputs and outputs, not coefficient-scaled values, so the
    // coefficients can change between two samples during a sweep.
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// The line holds at least one sample, so reading it is valid even for a zero delay. Feedback stops
// at 0.95 so that repeats die away.
Echo::Echo(float delaySeconds, float feedback, float mix, float dampingHz)
    : line_(static_cast<std::size_t>(std::max(1, SecondsToFrames(delaySeconds))), 0.0f),
      feedback_(std::clamp(feedback, 0.0f, 0.95f)),
      mix_(mix),
      damp_(dampingHz) {}

float Echo::Process(float x) {
    const float delayed = line_[pos_];
    // The slot is read before it is overwritten, which makes the delay exactly the line's length.
    // Damping sits inside the loop, so each further repeat is duller while the first is heard
    // undamped.
    line_[pos_] = x + damp_.Process(delayed) * feedback_;
    if (++pos_ == line_.size()) pos_ = 0;
    return x + delayed * mix_;
}

// Room size maps to a feedback of 0.7 to 0.98; the default 0.8 gives 0.924. The spread must leave
// each delay length positive.
Reverb::Reverb(float roomSize, float damping, int spread)
    : feedback_(0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f)), damping_(std::clamp(damping, 0.0f, 1.0f)) {
    // Mutually prime-ish lengths (in samples at 44.1 kHz) keep the echoes from lining up.
    for (int len : {1116, 1277, 1422, 1557, 1188, 1356}) {
        combs_.push_back(Comb{std::vector<float>(static_cast<std::size_t>(len + spread), 0.0f)});
    }
    for (int len : {556, 441, 341}) {
        allPasses_.push_back(AllPass{std::vector<float>(static_cast<std::size_t>(len + spread / 2), 0.0f)});
    }
}

float Reverb::Process(float x) {
    float out = 0.0f;
    // Scaled down because six resonating combs are summed. The dry input is not added to the
    // result.
    const float in = x * 0.05f;
    for (Comb& c : combs_) {
        const float y = c.line[c.pos];
        c.store = y * (1.0f - damping_) + c.store * damping_;
        c.line[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.line.size()) c.pos = 0;
        out += y;
    }
    for (AllPass& a : allPasses_) {
        const float buffered = a.line[a.pos];
        // Each stage's output becomes the next one's input through `out`, so the stages run in
        // series.
        const float y = buffered - out;
        a.line[a.pos] = out + buffered * 0.5f;
        if (++a.pos == a.line.size()) a.pos = 0;
        out = y;
    }
    return out;
}

float Peak(const std::vector<float>& samples) {
    float p = 0.0f;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

float Rms(const std::vector<float>& samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    // Summing in double keeps small squares from being lost in a long buffer.
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

void Normalize(std::vector<float>& samples, float peak) {
    const float p = Peak(samples);
    // Near-silence is left alone, which avoids dividing by zero.
    if (p <= 1e-9f) return;
    const float k = peak / p;
    for (float& s : samples) s *= k;
}

void SoftClip(std::vector<float>& samples, float drive) {
    // 0.999 keeps even a saturated tanh (which rounds to exactly 1 in float) inside the range.
    for (float& s : samples) s = 0.999f * std::tanh(s * drive);
}

void FadeEdges(std::vector<float>& samples, int fadeInFrames, int fadeOutFrames) {
    const int n = static_cast<int>(samples.size());
    // A fade of 0 frames skips the loop and so the division. In a buffer shorter than the fade,
    // the ramp is cut off before full gain.
    for (int i = 0; i < std::min(fadeInFrames, n); ++i)
        samples[static_cast<std::size_t>(i)] *= static_cast<float>(i) / fadeInFrames;
    for (int i = 0; i < std::min(fadeOutFrames, n); ++i) {
        samples[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / fadeOutFrames;
    }
}

void MixInto(std::vector<float>& dst, const std::vector<float>& src, int offset, float gain) {
    // A negative offset moves the sound to the start rather than cutting off its beginning.
    offset = std::max(offset, 0);
    const std::size_t need = static_cast<std::size_t>(offset) + src.size();
    if (dst.size() < need) dst.resize(need, 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[static_cast<std::size_t>(offset) + i] += src[i] * gain;
}

}  // namespace content::sound
