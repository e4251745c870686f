#include "game/audio_fx/sound_data.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "content/sound/clips.h"
#include "engine/log.h"

namespace game {
namespace {

// Made fresh rather than taken from the content cache: the manager owns its clips, and the
// music loops are large enough that keeping a second copy would be wasteful.
engine::AudioClip MakeNamed(const ClipMaker& make, std::string_view name) {
    return make ? make(name) : content::sound::MakeClip(name);
}

constexpr float kStepPeriodSeconds = 0.5f;  // one left-right pair of steps

}  // namespace

engine::AudioClip MakeFootstepLoop(const ClipMaker& make) {
    const engine::AudioClip left = MakeNamed(make, "step_0");
    const engine::AudioClip right = MakeNamed(make, "step_1");
    engine::AudioClip loop;
    loop.name = "footstep_loop";
    loop.sampleRate = left.sampleRate > 0 ? left.sampleRate : 44100;
    loop.channels = 1;
    const auto frames = static_cast<std::size_t>(kStepPeriodSeconds * static_cast<float>(loop.sampleRate));
    loop.samples.assign(frames, 0.0f);
    auto mixAt = [&](const engine::AudioClip& step, std::size_t start) {
        if (step.channels != 1 || frames == 0) {
            engine::Log::Warning("Footsteps: step '" + step.name + "' is not a mono clip; left out of the loop");
            return;
        }
        // A step longer than its half of the loop wraps round to the start, so the loop has no seam.
        for (std::size_t i = 0; i < step.samples.size(); ++i) {
            float& out = loop.samples[(start + i) % frames];
            out = std::clamp(out + step.samples[i], -1.0f, 1.0f);
        }
    };
    mixAt(left, 0);
    mixAt(right, frames / 2);
    return loop;
}

SoundData MakeSoundEffects(const ClipMaker& make) {
    auto clip = [&make](std::string_view name) {
        return std::make_shared<const engine::AudioClip>(MakeNamed(make, name));
    };
    SoundData data;
    data.AudioClickBtn = clip("click");
    data.AudioRevive = clip("revive");
    data.AudioReward = clip("reward");
    data.AudioSpinWheel = clip("spin");
    data.AudioWin = clip("win");
    data.AudioLose = clip("lose");
    data.AudioBgs.resize(kMatchTracks);  // made by MakeMusic
    data.AudioOverTime = clip("warning");
    data.ListAudioCollects = {clip("eat_0"), clip("powerup")};
    data.questSound = clip("quest");
    data.hitSound = clip("hit");
    data.popupSound = clip("popup");
    data.AudioFootStep = std::make_shared<const engine::AudioClip>(MakeFootstepLoop(make));
    return data;
}

void MakeMusic(SoundData& data, const ClipMaker& make) {
    auto clip = [&make](std::string_view name) {
        return std::make_shared<const engine::AudioClip>(MakeNamed(make, name));
    };
    data.AudioLobby = clip("music_lobby");
    data.AudioBgs.resize(kMatchTracks);
    for (int i = 0; i < kMatchTracks; ++i)
        data.AudioBgs[static_cast<std::size_t>(i)] = clip("music_game_" + std::to_string(i));
}

SoundData MakeSoundData(const ClipMaker& make) {
    SoundData data = MakeSoundEffects(make);
    MakeMusic(data, make);
    return data;
}

}  // namespace game
