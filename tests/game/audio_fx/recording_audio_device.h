#pragma once
// An audio device for tests that remembers every voice it was asked to play, so a test can see
// which clip started, at what volume, whether it loops, and when it was stopped.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"

namespace audio_fx_test {

class RecordingAudioDevice final : public engine::AudioDevice {
public:
    struct Voice {
        std::string clip;
        float volume = 0;
        bool loop = false;
        bool playing = true;
    };

    engine::VoiceId Play(std::shared_ptr<const engine::AudioClip> clip, float volume, bool loop) override {
        if (!clip) return 0;
        voices.push_back({clip->name, volume, loop, true});
        return static_cast<engine::VoiceId>(voices.size());
    }
    void SetVolume(engine::VoiceId voice, float volume) override {
        if (Voice* v = Find(voice)) v->volume = volume;
    }
    void Stop(engine::VoiceId voice) override {
        if (Voice* v = Find(voice)) v->playing = false;
    }
    bool IsPlaying(engine::VoiceId voice) const override {
        return voice >= 1 && voice <= voices.size() && voices[voice - 1].playing;
    }
    float Position(engine::VoiceId) const override { return 0; }

    // Voices ever started with this clip.
    int Started(std::string_view clip) const {
        int n = 0;
        for (const Voice& v : voices) n += v.clip == clip ? 1 : 0;
        return n;
    }
    // The most recent voice of this clip, or null.
    const Voice* Last(std::string_view clip) const {
        for (auto it = voices.rbegin(); it != voices.rend(); ++it)
            if (it->clip == clip) return &*it;
        return nullptr;
    }
    int PlayingCount() const {
        int n = 0;
        for (const Voice& v : voices) n += v.playing ? 1 : 0;
        return n;
    }

    std::vector<Voice> voices;

private:
    Voice* Find(engine::VoiceId voice) { return voice >= 1 && voice <= voices.size() ? &voices[voice - 1] : nullptr; }
};

}  // namespace audio_fx_test
