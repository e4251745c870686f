/*
 * Passes sound requests from AudioSource components to the installed device, or to a built-in
 * silent one that keeps its voices in a list and ages them in Tick. A source holds the id of at
 * most one voice, with 0 meaning none, and sends volume changes, stops and position queries
 * through that id. One-shots start without their id being kept, so later changes to the source do
 * not reach them.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

class SilentDevice final : public AudioDevice {
public:
    // The voices live in one vector that keeps its room, so a match's stream of one-shots (a
    // sound per bite) allocates nothing once the busiest moment has been heard.
    SilentDevice() { voices_.reserve(64); }

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override {
        if (!clip) return 0;
        VoiceId id = next_++;
        voices_.push_back({id, std::move(clip), volume, loop, 0.0f});
        return id;
    }
    void SetVolume(VoiceId voice, float volume) override {
        if (Voice* v = Find(voice)) v->volume = volume;
    }
    void Stop(VoiceId voice) override {
        std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
    }
    bool IsPlaying(VoiceId voice) const override { return Find(voice) != nullptr; }
    float Position(VoiceId voice) const override {
        const Voice* v = Find(voice);
        return v ? v->position : 0.0f;
    }
    void Tick(float dt) override {
        // Example: a looping 2 s clip at 1.5 s given a 5 s step reaches 6.5 s; 6.5 / 2 truncates
        // to 3 whole passes, so it wraps to 0.5 s. Without the loop flag the voice is dropped. An
        // empty clip is dropped even when looping, which also keeps the division away from zero.
        std::erase_if(voices_, [dt](Voice& v) {
            v.position += dt;
            const float length = v.clip->LengthSeconds();
            if (v.position < length) return false;
            if (!v.loop || length <= 0) return true;
            v.position -= length * static_cast<float>(static_cast<int>(v.position / length));
            return false;
        });
    }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        float position;
    };
    template <class Self>
    static auto* FindIn(Self& self, VoiceId voice) {
        // The result points into the vector, so it holds only until a voice is next added or
        // erased.
        auto it =
            std::find_if(self.voices_.begin(), self.voices_.end(), [voice](const Voice& v) { return v.id == voice; });
        return it == self.voices_.end() ? nullptr : &*it;
    }
    Voice* Find(VoiceId voice) { return FindIn(*this, voice); }
    const Voice* Find(VoiceId voice) const { return FindIn(*this, voice); }

    std::vector<Voice> voices_;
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
    // The old voice must stop before its id is overwritten, since nothing else could stop it
    // afterwards.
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
    // A muted source drops a one-shot outright, while its main voice keeps running at volume 0 and
    // can be heard again on unmuting.
    if (!oneShot || mute_) return;
    Audio().Play(std::move(oneShot), std::clamp(volume_ * volumeScale, 0.0f, 1.0f), false);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
