#pragma once
// The engine's AudioDevice on an SDL audio device: float32 stereo at 44100 Hz where the card
// allows (SDL converts otherwise), mixed by platform::Mixer in SDL's audio callback.
//
// Open never fails: without a sound card it falls back to SDL's "dummy" driver (which still
// pulls samples in real time), and when even that will not open it keeps the mixer running on
// Tick's clock without any device, so voices start, advance and end as they would with sound.
// One line is logged for each step down.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "platform/sdl2/mixer.h"

namespace platform {

class SdlAudioDevice final : public engine::AudioDevice {
public:
    static std::unique_ptr<SdlAudioDevice> Open();
    // The last step down on its own: no device, the mixer runs on Tick's clock.
    static std::unique_ptr<SdlAudioDevice> WithoutDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    engine::VoiceId Play(std::shared_ptr<const engine::AudioClip> clip, float volume, bool loop) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void Stop(engine::VoiceId voice) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    float Position(engine::VoiceId voice) const override;
    // Lets go of finished clips; without a device it also runs the mixer for the elapsed time.
    void Tick(float realDeltaSeconds) override;

    bool HasDevice() const { return device_ != 0; }
    // "pulseaudio", "alsa", "dummy", ... or "none".
    const std::string& DriverName() const { return driver_; }
    int sampleRate() const { return mixer_.sampleRate(); }
    int channels() const { return mixer_.channels(); }

private:
    SdlAudioDevice() = default;
    bool OpenDevice();
    static void SDLCALL Callback(void* self, Uint8* stream, int length);

    // Holds SDL's audio lock (a no-op without a device).
    class Lock {
    public:
        explicit Lock(SDL_AudioDeviceID device) : device_(device) {
            if (device_) SDL_LockAudioDevice(device_);
        }
        ~Lock() {
            if (device_) SDL_UnlockAudioDevice(device_);
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID device_;
    };

    Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    std::string driver_ = "none";
    std::vector<float> scratch_;  // mixing target when there is no device
    double pendingFrames_ = 0;
};

}  // namespace platform
