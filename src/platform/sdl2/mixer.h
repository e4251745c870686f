#pragma once
// The software mixer behind SdlAudioDevice: a fixed set of voices, each a clip played at its
// own volume, resampled (linear) to the output rate and mixed to mono or stereo, then soft
// clipped so that many loud voices bend smoothly towards [-1, 1] instead of cracking.
//
// Volume changes glide over kRampSeconds, so a music fade stepped once a frame does not click;
// Stop fades the voice out over the same time (it reads as stopped at once).
//
// Threads: Mix runs on the audio thread, everything else on the main thread, and the caller
// keeps them apart (SdlAudioDevice holds SDL's audio lock around main-thread calls; SDL holds
// it during the callback). Mix only reads the clips and writes the voice array: it never
// allocates, frees or takes a lock. Clips of finished voices are let go on the main thread.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio_clip.h"

namespace platform {

class Mixer {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr float kRampSeconds = 0.008f;

    explicit Mixer(int sampleRate = 44100, int channels = 2) { Configure(sampleRate, channels); }
    // Output format; call before mixing starts.
    void Configure(int sampleRate, int channels);
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    // 0 when the clip cannot play (empty, odd format) or every voice is a looping one in use;
    // otherwise the oldest one-shot gives up its voice when all are busy.
    engine::VoiceId Play(std::shared_ptr<const engine::AudioClip> clip, float volume, bool loop);
    void SetVolume(engine::VoiceId voice, float volume);
    void Stop(engine::VoiceId voice);
    bool IsPlaying(engine::VoiceId voice) const;
    // Seconds into the clip (within the current loop for a looping voice).
    float Position(engine::VoiceId voice) const;
    int PlayingCount() const;

    // Fills `frames` frames of interleaved float samples (overwriting `out`).
    void Mix(float* out, int frames);
    // Releases the clips of voices that have finished.
    void ReleaseFinished();

    // Identity below 0.75, then a tanh knee that never reaches 1.
    static float SoftClip(float x);

private:
    struct Voice {
        std::shared_ptr<const engine::AudioClip> clip;  // main thread only
        const float* samples = nullptr;                 // the clip's, read by Mix
        std::size_t frames = 0;
        int channels = 1;
        double step = 1;      // clip frames per output frame
        double position = 0;  // in clip frames
        float volume = 0;     // current, gliding towards target
        float target = 0;
        bool loop = false;
        bool stopping = false;  // fading out after Stop; no longer "playing"
        bool finished = true;   // Mix has nothing more to do with it
        engine::VoiceId id = 0;
        std::uint64_t order = 0;
    };

    Voice* Find(engine::VoiceId voice);
    const Voice* Find(engine::VoiceId voice) const;

    std::array<Voice, kMaxVoices> voices_{};
    int sampleRate_ = 44100;
    int channels_ = 2;
    float rampPerFrame_ = 1.0f;
    engine::VoiceId nextId_ = 1;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace platform
