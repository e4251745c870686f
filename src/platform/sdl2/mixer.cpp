/*
 * Plays clips as voices in a fixed array and sums them into interleaved float output. Play claims
 * a slot and returns an id; SetVolume and Stop find the voice by that id and only set a target or
 * flag, which Mix acts on frame by frame. Mix marks ended or faded voices finished, which frees
 * the slot for Play and lets ReleaseFinished drop the clip. Configure comes before Play, because a
 * voice's step is fixed from the output rate at that moment.
 */
#include "platform/sdl2/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Mixer::Configure(int sampleRate, int channels) {
    sampleRate_ = std::max(sampleRate, 1);
    channels_ = channels >= 2 ? 2 : 1;
    // The largest volume change per output frame: at 44100 Hz a full ramp lasts about 353 frames,
    // so a step is about 0.0028.
    rampPerFrame_ = 1.0f / std::max(1.0f, kRampSeconds * static_cast<float>(sampleRate_));
}

namespace {
// std::clamp would pass NaN through, and a NaN volume would turn each sample it touches into NaN,
// so it becomes silence here.
float CleanVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

engine::VoiceId Mixer::Play(std::shared_ptr<const engine::AudioClip> clip, float volume, bool loop) {
    if (!clip || clip->channels < 1 || clip->sampleRate <= 0 ||
        clip->samples.size() < static_cast<std::size_t>(clip->channels))
        return 0;
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (v.finished) {
            slot = &v;
            break;
        }
    // With no slot free, the lowest order among the one-shots marks the oldest, and it is cut off
    // at once. Looping voices are passed over, even while they fade out.
    if (!slot)
        for (Voice& v : voices_)
            if (!v.loop && (!slot || v.order < slot->order)) slot = &v;
    if (!slot) return 0;

    Voice& v = *slot;
    v.frames = clip->samples.size() / static_cast<std::size_t>(clip->channels);
    v.samples = clip->samples.data();
    v.channels = clip->channels;
    // A 22050 Hz clip on a 44100 Hz output gives 0.5, so each clip frame spans two output frames.
    v.step = static_cast<double>(clip->sampleRate) / sampleRate_;
    v.clip = std::move(clip);
    v.position = 0;
    v.volume = v.target = CleanVolume(volume);
    v.loop = loop;
    v.stopping = false;
    v.finished = false;
    v.id = nextId_++;
    // 0 means no voice, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    v.order = nextOrder_++;
    return v.id;
}

Mixer::Voice* Mixer::Find(engine::VoiceId voice) {
    if (voice == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == voice && !v.finished && !v.stopping) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(engine::VoiceId voice) const { return const_cast<Mixer*>(this)->Find(voice); }

void Mixer::SetVolume(engine::VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->target = CleanVolume(volume);
}

void Mixer::Stop(engine::VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->stopping = true;
        v->target = 0;
    }
}

bool Mixer::IsPlaying(engine::VoiceId voice) const { return Find(voice) != nullptr; }

float Mixer::Position(engine::VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || !v->clip) return 0.0f;
    return static_cast<float>(v->position / v->clip->sampleRate);
}

int Mixer::PlayingCount() const {
    int n = 0;
    for (const Voice& v : voices_) n += (!v.finished && !v.stopping) ? 1 : 0;
    return n;
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const int outChannels = channels_;
    std::fill(out, out + static_cast<std::size_t>(frames) * outChannels, 0.0f);
    for (Voice& v : voices_) {
        if (v.finished) continue;
        const float* s = v.samples;
        const std::size_t n = v.frames;
        const int c = v.channels;
        const double length = static_cast<double>(n);
        for (int f = 0; f < frames; ++f) {
            if (v.volume < v.target)
                v.volume = std::min(v.target, v.volume + rampPerFrame_);
            else if (v.volume > v.target)
                v.volume = std::max(v.target, v.volume - rampPerFrame_);
            if (v.stopping && v.volume <= 0) {
                v.finished = true;
                break;
            }
            std::size_t i0 = static_cast<std::size_t>(v.position);
            if (i0 >= n) i0 = n - 1;
            // The last frame blends into the first when looping and holds its own value otherwise,
            // so b never reads past the clip.
            std::size_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
            float t = static_cast<float>(v.position - static_cast<double>(i0));
            const float* a = s + i0 * c;
            const float* b = s + i1 * c;
            float left = a[0] + (b[0] - a[0]) * t;
            float right = c >= 2 ? a[1] + (b[1] - a[1]) * t : left;
            if (outChannels == 2) {
                out[2 * f] += left * v.volume;
                out[2 * f + 1] += right * v.volume;
            } else {
                out[f] += 0.5f * (left + right) * v.volume;
            }
            v.position += v.step;
            if (v.position >= length) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                // Keeps the overshoot so the loop stays in time: position 100.5 in a 100-frame
                // clip carries on at 0.5.
                v.position = std::fmod(v.position, length);
            }
        }
    }
    for (std::size_t i = 0, total = static_cast<std::size_t>(frames) * outChannels; i < total; ++i)
        out[i] = SoftClip(out[i]);
}

void Mixer::ReleaseFinished() {
    for (Voice& v : voices_)
        if (v.finished && v.clip) {
            v.clip.reset();
            v.samples = nullptr;
        }
}

float Mixer::SoftClip(float x) {
    constexpr float knee = 0.75f;
    if (!std::isfinite(x)) return 0.0f;
    float m = std::fabs(x);
    if (m <= knee) return x;
    // An input of 1.0 gives 0.75 + 0.25 * tanh(1), about 0.94; the slope at the knee is 1, so the
    // curve has no corner there.
    float bent = knee + (1.0f - knee) * std::tanh((m - knee) / (1.0f - knee));
    return std::copysign(std::min(bent, 0.99999f), x);
}

}  // namespace platform
