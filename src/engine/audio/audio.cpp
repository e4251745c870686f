#include "engine/audio/audio.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

class SilentDevice final : public AudioDevice {
public:
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override {
        if (!clip) return 0;
        VoiceId id = next_++;
        voices_[id] = {std::move(clip), volume, loop, 0.0f};
        return id;
    }
    void SetVolume(VoiceId voice, float volume) override {
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
    }
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) != 0; }
    float Position(VoiceId voice) const override {
        auto it = voices_.find(voice);
        return it == voices_.end() ? 0.0f : it->second.position;
    }
    void Tick(float dt) override {
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            v.position += dt;
            float length = v.clip->LengthSeconds();
            if (v.position >= length) {
                if (v.loop && length > 0) {
                    v.position -= length * static_cast<float>(static_cast<int>(v.position / length));
                } else {
                    it = voices_.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        float position;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

SilentDevice g_silent;
AudioDevice* g_device = nullptr;

}  // namespace

AudioDevice& Audio() { return g_device ? *g_device : g_silent; }
void SetAudioDevice(AudioDevice* device) { g_device = device; }

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (voice_) Audio().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    if (voice_) Audio().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::Play() {
    if (voice_) Audio().Stop(voice_);
    voice_ = clip ? Audio().Play(clip, EffectiveVolume(), loop) : 0;
}

void AudioSource::Stop() {
    if (voice_) Audio().Stop(voice_);
    voice_ = 0;
}

void AudioSource::Pause() { Stop(); }

bool AudioSource::isPlaying() const { return voice_ && Audio().IsPlaying(voice_); }

float AudioSource::time() const { return voice_ ? Audio().Position(voice_) : 0.0f; }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || mute_) return;
    Audio().Play(std::move(oneShot), std::clamp(volume_ * volumeScale, 0.0f, 1.0f), false);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
