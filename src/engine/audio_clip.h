#pragma once
// A sound in memory: interleaved float samples in [-1, 1]. Synthesised sounds and music are clips;
// the platform's mixer plays them.

#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;            // 1 mono, 2 stereo (interleaved)
    std::vector<float> samples;  // frames * channels values

    float LengthSeconds() const {
        return (sampleRate > 0 && channels > 0) ? static_cast<float>(samples.size()) / (sampleRate * channels) : 0.0f;
    }
};

}  // namespace engine
