// The silent device headless runs and tests play through: voices end, loop and stop as their
// clips say, and each keeps its own place while others come and go.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.h"

namespace {

std::shared_ptr<const engine::AudioClip> ClipOf(float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = 100;
    clip->channels = 1;
    clip->samples.assign(static_cast<std::size_t>(seconds * 100), 0.0f);
    return clip;
}

TEST(SilentAudioTest, VoicesEndLoopAndStopAsTheirClipsSay) {
    engine::SetAudioDevice(nullptr);
    engine::AudioDevice& audio = engine::Audio();
    const engine::VoiceId shot = audio.Play(ClipOf(0.5f), 1.0f, false);
    const engine::VoiceId loop = audio.Play(ClipOf(0.4f), 0.5f, true);
    const engine::VoiceId stopped = audio.Play(ClipOf(2.0f), 1.0f, false);
    EXPECT_EQ(audio.Play(nullptr, 1.0f, false), 0u);
    ASSERT_TRUE(shot && loop && stopped);

    audio.Tick(0.3f);
    audio.Stop(stopped);
    EXPECT_FALSE(audio.IsPlaying(stopped));
    EXPECT_TRUE(audio.IsPlaying(shot));
    EXPECT_NEAR(audio.Position(shot), 0.3f, 1e-5f);

    audio.Tick(0.3f);  // 0.6 s: past the one-shot's end, the loop has wrapped once
    EXPECT_FALSE(audio.IsPlaying(shot));
    EXPECT_FLOAT_EQ(audio.Position(shot), 0.0f);
    EXPECT_TRUE(audio.IsPlaying(loop));
    EXPECT_NEAR(audio.Position(loop), 0.2f, 1e-5f);

    // A voice started after others ended is found by its own id, not by its place.
    const engine::VoiceId late = audio.Play(ClipOf(1.0f), 1.0f, false);
    audio.Tick(0.1f);
    EXPECT_NEAR(audio.Position(late), 0.1f, 1e-5f);
    EXPECT_NEAR(audio.Position(loop), 0.3f, 1e-5f);
    audio.Stop(loop);
    audio.Stop(late);
    EXPECT_FALSE(audio.IsPlaying(loop));
    EXPECT_FALSE(audio.IsPlaying(late));
}

}  // namespace
