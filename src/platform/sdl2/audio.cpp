/*
 * Plays the mixer's output through SDL, whose audio thread pulls samples by way of Callback. The
 * mixer is shared between that thread and the callers, so the public playback methods hold the
 * device lock while they touch it. If no device is open, nothing pulls, and Tick has to be called
 * regularly to move voices forward.
 */
#include "platform/sdl2/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace platform {

// A failed OpenDevice leaves no device or subsystem behind, so the first object is dropped and a
// fresh one takes over.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    std::unique_ptr<SdlAudioDevice> self(new SdlAudioDevice());
    if (self->OpenDevice()) return self;
    engine::Log::Warning("audio: no audio device at all; the game runs silent");
    return WithoutDevice();
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::WithoutDevice() {
    std::unique_ptr<SdlAudioDevice> self(new SdlAudioDevice());
    self->mixer_.Configure(44100, 2);
    return self;
}

// Makes up to two attempts, first with SDL's own choice of driver and then with the dummy one. On
// failure the members are back at their defaults, so the destructor has nothing to close.
bool SdlAudioDevice::OpenDevice() {
    auto tryOpen = [this]() -> bool {
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;  // about 23 ms: short enough for a bite sound to feel instant
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Only the rate may differ (the mixer resamples); SDL converts format and channels.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (!device_) return false;
        // SDL opens devices paused, so the mixer gets its real format here before the callback can
        // run for the first time.
        mixer_.Configure(have.freq, have.channels);
        const char* driver = SDL_GetCurrentAudioDriver();
        driver_ = driver ? driver : "unknown";
        return true;
    };

    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_ && tryOpen()) {
        SDL_PauseAudioDevice(device_, 0);
        engine::Log::Info("audio: " + driver_ + ", " + std::to_string(mixer_.sampleRate()) + " Hz");
        return true;
    }
    engine::Log::Warning(std::string("audio: no sound card (") + SDL_GetError() + "); using SDL's dummy driver");
    // SDL picks the driver when the subsystem starts, so it has to be shut down before the hint
    // can have an effect. The override priority lets the hint win over an environment variable.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_ && tryOpen()) {
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    device_ = 0;
    driver_ = "none";
    return false;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing comes first because the callback uses mixer_, which is destroyed after this body.
    if (device_) SDL_CloseAudioDevice(device_);  // joins the audio thread
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL gives the length in bytes: 8192 bytes of stereo floats are 8192 / (4 * 2) = 1024 frames. SDL
// already holds the device lock during the callback, so none is taken here.
void SDLCALL SdlAudioDevice::Callback(void* self, Uint8* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    int frames = length / static_cast<int>(sizeof(float) * static_cast<std::size_t>(device->mixer_.channels()));
    device->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

engine::VoiceId SdlAudioDevice::Play(std::shared_ptr<const engine::AudioClip> clip, float volume, bool loop) {
    Lock lock(device_);
    return mixer_.Play(std::move(clip), volume, loop);
}

void SdlAudioDevice::SetVolume(engine::VoiceId voice, float volume) {
    Lock lock(device_);
    mixer_.SetVolume(voice, volume);
}

void SdlAudioDevice::Stop(engine::VoiceId voice) {
    Lock lock(device_);
    mixer_.Stop(voice);
}

// Even reading needs the lock, since the audio thread may be advancing the voices at that moment.
bool SdlAudioDevice::IsPlaying(engine::VoiceId voice) const {
    Lock lock(device_);
    return mixer_.IsPlaying(voice);
}

float SdlAudioDevice::Position(engine::VoiceId voice) const {
    Lock lock(device_);
    return mixer_.Position(voice);
}

void SdlAudioDevice::Tick(float realDeltaSeconds) {
    Lock lock(device_);
    if (!device_ && std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0) {
        // No device pulls samples: run the mixer on the frame clock so voices still end.
        pendingFrames_ += static_cast<double>(std::min(realDeltaSeconds, 1.0f)) * mixer_.sampleRate();
        // Only whole frames can be mixed, and the fraction is carried over. At 44100 Hz a tick of
        // 1/144 s is about 306.25 frames: 306 are mixed now, and the quarters add up to one extra
        // frame every fourth tick. The one-second cap above bounds the work after a long stall.
        int frames = static_cast<int>(pendingFrames_);
        pendingFrames_ -= frames;
        scratch_.resize(static_cast<std::size_t>(frames) * mixer_.channels());
        if (frames > 0) mixer_.Mix(scratch_.data(), frames);
    }
    mixer_.ReleaseFinished();
}

}  // namespace platform
