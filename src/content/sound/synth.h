#pragma once
// Building blocks of the game's synthesiser: oscillators, noise, envelopes, filters, delay and
// reverb, and buffer helpers (mixing, normalising, soft clipping). Everything runs at 44.1 kHz on
// float samples and is deterministic: the same seed gives the same samples on every machine.

#include <cstdint>
#include <vector>

namespace content::sound {

inline constexpr int kSampleRate = 44100;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 2.0f * kPi;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float MidiToHz(float note);
int SecondsToFrames(float seconds);

enum class Wave { Sine, Square, Saw, Triangle };

// sin(2 pi t) for any t, by a polynomial: the same result on every machine and faster than the
// library's sin in the inner loops (error below 1e-5).
inline float SinTurns(float t) {
    float u = t - static_cast<float>(static_cast<int>(t));
    if (u < 0.0f) u += 1.0f;
    if (u >= 0.5f) u -= 1.0f;  // u in [-0.5, 0.5)
    if (u > 0.25f) u = 0.5f - u;
    if (u < -0.25f) u = -0.5f - u;  // now in [-0.25, 0.25], same sine
    const float x = u * 6.28318530718f;
    const float x2 = x * x;
    return x * (1.0f + x2 * (-1.0f / 6.0f + x2 * (1.0f / 120.0f + x2 * (-1.0f / 5040.0f + x2 * (1.0f / 362880.0f)))));
}

namespace detail {
// PolyBLEP residual: smooths the jump of a naive saw/square over one sample either side.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
}  // namespace detail

// A phase-accumulating oscillator. Square and saw are band-limited (PolyBLEP) so high notes do
// not turn harsh; `duty` is the square's high fraction (0.5 = square, 0.125/0.25 = thin pulses).
class Oscillator {
public:
    explicit Oscillator(float startPhase = 0.0f) : phase_(startPhase) {}
    float Next(Wave wave, float hz, float duty = 0.5f) {
        float dt = hz * (1.0f / static_cast<float>(kSampleRate));
        dt = dt < 0.0f ? 0.0f : (dt > 0.5f ? 0.5f : dt);
        const float t = phase_;
        float v = 0.0f;
        switch (wave) {
            case Wave::Sine: v = SinTurns(t); break;
            case Wave::Saw: v = 2.0f * t - 1.0f - (dt > 0.0f ? detail::PolyBlep(t, dt) : 0.0f); break;
            case Wave::Square: {
                duty = duty < 0.02f ? 0.02f : (duty > 0.98f ? 0.98f : duty);
                v = t < duty ? 1.0f : -1.0f;
                if (dt > 0.0f) {
                    float t2 = t - duty;
                    if (t2 < 0.0f) t2 += 1.0f;
                    v += detail::PolyBlep(t, dt) - detail::PolyBlep(t2, dt);
                }
                v -= 2.0f * duty - 1.0f;  // remove the DC a thin pulse carries
                break;
            }
            case Wave::Triangle: v = 4.0f * (t > 0.5f ? t - 0.5f : 0.5f - t) - 1.0f; break;
        }
        phase_ += dt;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        return v;
    }
    void Reset(float phase = 0.0f) { phase_ = phase; }

private:
    float phase_;
};

// White noise from a seeded generator (xorshift), plus a pink-ish "soft" noise for whooshes.
class Noise {
public:
    explicit Noise(std::uint64_t seed);
    float White();  // uniform in [-1, 1)
    float Soft();   // white through a gentle low-pass, rescaled to a similar loudness
    // Uniform in [lo, hi).
    float Range(float lo, float hi);

private:
    std::uint64_t state_;
    float soft_ = 0.0f;
};

// Attack, decay (to the sustain level) and release, in seconds. A note held for `gate` seconds
// then releases; Level is 0 once the release has run out.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    float Level(float t, float gate) const;
    float Length(float gate) const { return gate + release; }
};

// Simple exponential decay envelope (percussion): 1 at t = 0, 1/e after `tau` seconds.
float Decay(float t, float tau);

class OnePoleLowPass {
public:
    explicit OnePoleLowPass(float cutoffHz = 20000.0f) { SetCutoff(cutoffHz); }
    void SetCutoff(float hz);
    float Process(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// A second-order filter (the usual audio cookbook biquads).
class Biquad {
public:
    static Biquad LowPass(float hz, float q = 0.707f);
    static Biquad HighPass(float hz, float q = 0.707f);
    static Biquad BandPass(float hz, float q = 1.0f);
    // Re-tunes a low-pass while running (for filter sweeps), keeping its state.
    void SetLowPass(float hz, float q = 0.707f);
    void SetBandPass(float hz, float q = 1.0f);
    float Process(float x);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A feedback delay (echo): out = in + mix * delayed, where the delay line feeds back into itself.
class Echo {
public:
    Echo(float delaySeconds, float feedback, float mix, float dampingHz = 6000.0f);
    float Process(float x);

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float feedback_;
    float mix_;
    OnePoleLowPass damp_;
};

// A small room reverb: parallel damped comb filters into series all-pass filters (the classic
// Schroeder layout). `spread` shifts the delay lengths so the left and right channels differ.
class Reverb {
public:
    explicit Reverb(float roomSize = 0.8f, float damping = 0.35f, int spread = 0);
    float Process(float x);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
    float feedback_;
    float damping_;
};

// Buffer helpers (mono or interleaved, they do not care).
float Peak(const std::vector<float>& samples);
float Rms(const std::vector<float>& samples);
// Scales so the loudest sample is `peak` (silence stays silent).
void Normalize(std::vector<float>& samples, float peak);
// tanh saturation: keeps everything inside (-1, 1) and rounds off peaks gently; small signals
// are scaled by `drive`.
void SoftClip(std::vector<float>& samples, float drive = 1.0f);
// Short linear fades at both ends so a one-shot starts and stops without a click.
void FadeEdges(std::vector<float>& samples, int fadeInFrames, int fadeOutFrames);
// Adds src * gain into dst starting at frame `offset`, growing dst as needed (mono).
void MixInto(std::vector<float>& dst, const std::vector<float>& src, int offset, float gain = 1.0f);

}  // namespace content::sound
