#pragma once
// Sound as the game sees it: AudioSource components with a clip, volume, mute and loop, plus
// one-shots. The platform's mixer implements AudioDevice; without one a silent device keeps
// the same bookkeeping (what plays, for how long) so headless runs and tests can check it.

#include <cstdint>
#include <memory>

#include "engine/audio_clip.h"
#include "engine/game_object.h"

namespace engine {

using VoiceId = std::uint32_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a voice; volume in [0, 1]. Returns 0 when it cannot play.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds played of the voice's clip.
    virtual float Position(VoiceId voice) const = 0;
    // Advances silent devices; real mixers run on their own clock.
    virtual void Tick(float /*realDeltaSeconds*/) {}
};

// The device in use; never null (a silent device until the platform sets one).
AudioDevice& Audio();
void SetAudioDevice(AudioDevice* device);

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    bool mute() const { return mute_; }
    void SetMute(bool m);

    void Play();
    void Stop();
    void Pause();
    bool isPlaying() const;
    float time() const;
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
    float volume_ = 1.0f;
    bool mute_ = false;
    VoiceId voice_ = 0;
};

}  // namespace engine
