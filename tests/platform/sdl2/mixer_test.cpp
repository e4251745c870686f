// The mixer on plain buffers: voices add up, loud mixes stay inside [-1, 1], volume changes and
// stops glide instead of clicking, clips are resampled and loop, and voices run out politely.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "platform/sdl2/audio.h"
#include "platform/sdl2/mixer.h"

namespace platform::testing {
namespace {

using engine::AudioClip;

// Tests the Mixer by playing made-up clips and checking the samples it writes, then SdlAudioDevice
// with and without an audio device. Constant and Sine build clips whose mixed values can be worked
// out by hand, Mix pulls a block of frames, which is also what moves voices forward, and
// LargestStep looks for clicks in the result. Play returns a voice id that the later calls use,
// with 0 meaning the clip was refused. With a device, SDL's audio thread does the pulling; without
// one, Tick moves the voices.
std::shared_ptr<const AudioClip> Constant(float value, float seconds, int rate = 44100, int channels = 1) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples.assign(static_cast<std::size_t>(seconds * rate) * channels, value);
    return clip;
}

// One sample is stored per frame and channels keeps its default, so the clip is meant as mono.
std::shared_ptr<const AudioClip> Sine(float amplitude, float hz, float seconds, int rate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
        clip->samples.push_back(amplitude * std::sin(2 * engine::kPi * hz * i / rate));
    return clip;
}

// The buffer starts at 123, far outside [-1, 1], so a sample the mixer skips, or adds to instead
// of overwriting, stands out.
std::vector<float> Mix(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * mixer.channels(), 123.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

// Samples are interleaved, so each one is compared with the sample one frame back on the same
// channel. Neighbours in the buffer would compare left with right.
float LargestStep(const std::vector<float>& samples, int channels) {
    float largest = 0;
    for (std::size_t i = channels; i < samples.size(); ++i)
        largest = std::max(largest, std::fabs(samples[i] - samples[i - channels]));
    return largest;
}

// Left is 0.25 + 0.3 * 0.5 = 0.40 and right is 0.25 - 0.1 * 0.5 = 0.20, low enough for the soft
// clip to leave them alone. The check starts at frame 0, so a new voice begins at its full volume
// without a fade-in.
TEST(MixerTest, TwoVoicesAddUpOnBothChannels) {
    Mixer mixer(44100, 2);
    auto quiet = Constant(0.25f, 1.0f);
    auto stereo = std::make_shared<AudioClip>();
    stereo->channels = 2;
    for (int i = 0; i < 44100; ++i) stereo->samples.insert(stereo->samples.end(), {0.3f, -0.1f});
    ASSERT_NE(mixer.Play(quiet, 1.0f, false), 0u);
    ASSERT_NE(mixer.Play(stereo, 0.5f, false), 0u);
    std::vector<float> out = Mix(mixer, 256);
    for (int f = 0; f < 256; ++f) {
        EXPECT_NEAR(out[2 * f], 0.25f + 0.15f, 1e-5f);
        EXPECT_NEAR(out[2 * f + 1], 0.25f - 0.05f, 1e-5f);
    }
    EXPECT_EQ(mixer.PlayingCount(), 2);

    Mixer mono(44100, 1);
    mono.Play(quiet, 1.0f, false);
    mono.Play(stereo, 1.0f, false);
    std::vector<float> single = Mix(mono, 16);
    EXPECT_NEAR(single[8], 0.25f + 0.1f, 1e-5f) << "stereo folds to mono as the mean of its sides";
}

TEST(MixerTest, ManyLoudVoicesBendInsteadOfClipping) {
    Mixer mixer(44100, 2);
    // Twelve sines of 0.9 can add up to 10.8. Their pitches differ, from 220 to 550 Hz, so the
    // peaks drift in and out of line.
    for (int i = 0; i < 12; ++i) mixer.Play(Sine(0.9f, 220.0f + 30.0f * i, 0.5f), 1.0f, false);
    float peak = 0;
    bool overKnee = false;
    // 20 blocks of 1024 are 20480 frames, less than the 22050 in each clip, so all twelve voices
    // sound throughout.
    for (int block = 0; block < 20; ++block)
        for (float s : Mix(mixer, 1024)) {
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LT(std::fabs(s), 1.0f);
            peak = std::max(peak, std::fabs(s));
            overKnee = overKnee || std::fabs(s) > 0.75f;
        }
    EXPECT_TRUE(overKnee) << "the test mix should be loud enough to need the soft clip";

    // The knee is smooth: no jump where it starts, and growing input keeps growing output.
    EXPECT_FLOAT_EQ(Mixer::SoftClip(0.5f), 0.5f);
    EXPECT_NEAR(Mixer::SoftClip(0.7501f), 0.7501f, 1e-4f);
    float previous = 0;
    for (float x = 0; x < 8.0f; x += 0.01f) {
        float y = Mixer::SoftClip(x);
        // Equal neighbours are allowed because the curve flattens towards 1, where a float may no
        // longer show the difference.
        EXPECT_GE(y, previous);
        EXPECT_LT(y, 1.0f);
        EXPECT_FLOAT_EQ(Mixer::SoftClip(-x), -y);
        previous = y;
    }
    // NaN fails every ordered comparison, so it can slip through a plain range check; here it has
    // to come out as silence.
    EXPECT_EQ(Mixer::SoftClip(NAN), 0.0f);
}

TEST(MixerTest, VolumeStepsOnceAFrameFadeWithoutClicks) {
    // Music fading out the way AudioSource does it: one SetVolume per 60 Hz frame.
    Mixer mixer(44100, 2);
    engine::VoiceId music = mixer.Play(Constant(0.8f, 5.0f), 1.0f, true);
    std::vector<float> all;
    // 735 samples per channel are one 60 Hz frame at 44100 Hz. The loop includes frame 30, where
    // the volume is exactly 0, so the last block has time to settle there.
    for (int frame = 0; frame <= 30; ++frame) {
        mixer.SetVolume(music, 1.0f - frame / 30.0f);
        std::vector<float> block = Mix(mixer, 735);
        all.insert(all.end(), block.begin(), block.end());
    }
    // 0.8 per volume step of 1/30 would be a 0.027 jump; the glide spreads it out.
    EXPECT_LT(LargestStep(all, 2), 0.8f / (Mixer::kRampSeconds * 44100) + 1e-4f);
    EXPECT_NEAR(all.back(), 0.0f, 1e-6f);
    EXPECT_TRUE(mixer.IsPlaying(music)) << "a silent voice still plays";

    // A sudden jump to silence glides over the ramp time too, then stays silent.
    Mixer sudden(44100, 1);
    engine::VoiceId voice = sudden.Play(Constant(0.5f, 1.0f), 1.0f, false);
    // The volume changes before anything was mixed, yet the glide still starts from the volume
    // given to Play, so out[0] is close to 0.5.
    sudden.SetVolume(voice, 0.0f);
    std::vector<float> out = Mix(sudden, 1000);
    // Index ramp + 1 must lie within the 1000 mixed frames. A kRampSeconds above 998 / 44100,
    // about 0.023 s, would need a longer mix here.
    const int ramp = static_cast<int>(std::ceil(Mixer::kRampSeconds * 44100));
    EXPECT_GT(out[0], 0.45f);
    EXPECT_GT(out[static_cast<std::size_t>(ramp / 2)], 0.1f);
    EXPECT_EQ(out[static_cast<std::size_t>(ramp + 1)], 0.0f);
}

// Stopping has two stages: IsPlaying and PlayingCount drop the voice at once, while the mixer
// keeps reading its clip until the fade is done.
TEST(MixerTest, StopFadesOutButReadsAsStoppedAtOnce) {
    Mixer mixer(44100, 1);
    auto clip = Constant(0.5f, 1.0f);
    engine::VoiceId voice = mixer.Play(clip, 1.0f, true);
    Mix(mixer, 100);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.PlayingCount(), 0);
    std::vector<float> out = Mix(mixer, 1000);
    EXPECT_GT(out[0], 0.4f) << "no click: the tail fades";
    // At less than 0.01 per frame, the fall from 0.5 to 0 is spread over more than 50 frames.
    EXPECT_LT(LargestStep(out, 1), 0.01f);
    EXPECT_EQ(out.back(), 0.0f);
    mixer.SetVolume(voice, 1.0f);  // a stopped voice stays stopped
    EXPECT_EQ(Mix(mixer, 10).back(), 0.0f);
    mixer.ReleaseFinished();
    // The one remaining owner is the local clip. The mixes above have already run the fade to its
    // end, so the voice has no more use for its samples.
    EXPECT_EQ(clip.use_count(), 1) << "the mixer let go of the finished clip";
}

TEST(MixerTest, ClipsAreResampledAndLoop) {
    Mixer mixer(44100, 2);
    // Half a second at 22050 Hz: a ramp, so resampling shows in the values.
    auto ramp = std::make_shared<AudioClip>();
    ramp->sampleRate = 22050;
    for (int i = 0; i < 11025; ++i) ramp->samples.push_back(i / 11025.0f * 0.5f);
    engine::VoiceId once = mixer.Play(ramp, 1.0f, false);
    // A constant loop adds a flat 0.1 even where it wraps, so it can be subtracted below to leave
    // the ramp alone.
    engine::VoiceId looped = mixer.Play(Constant(0.1f, 0.1f), 1.0f, true);
    std::vector<float> out = Mix(mixer, 11025);  // a quarter second of output
    EXPECT_NEAR(mixer.Position(once), 0.25f, 1e-3f);
    // Position wraps with the loop: 0.25 s less two full rounds of 0.1 s is 0.05 s.
    EXPECT_NEAR(mixer.Position(looped), 0.05f, 1e-3f) << "0.25 s into a looping 0.1 s clip";
    // Output frame 101 sits halfway between clip samples 50 and 51.
    EXPECT_NEAR(out[2 * 101] - 0.1f, (50.5f / 11025.0f) * 0.5f, 1e-5f);
    // Together with the first block this makes 22060 frames, 10 more than the 22050 that the
    // half-second clip lasts.
    Mix(mixer, 11025 + 10);
    EXPECT_FALSE(mixer.IsPlaying(once)) << "a one-shot ends with its clip";
    EXPECT_EQ(mixer.Position(once), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(looped));
}

TEST(MixerTest, VoicesRunOutPolitelyAndOddClipsAreRefused) {
    Mixer mixer(44100, 2);
    auto clip = Constant(0.01f, 0.5f);
    std::vector<engine::VoiceId> voices;
    // Nothing is mixed in this test, so the voices all stand at position 0 and the oldest can be
    // told by the order of the Play calls alone.
    for (int i = 0; i < Mixer::kMaxVoices; ++i) voices.push_back(mixer.Play(clip, 1.0f, false));
    engine::VoiceId extra = mixer.Play(clip, 1.0f, false);
    EXPECT_NE(extra, 0u) << "a new sound takes the oldest one-shot's voice";
    EXPECT_FALSE(mixer.IsPlaying(voices.front()));
    EXPECT_TRUE(mixer.IsPlaying(voices.back()));

    Mixer loops(44100, 2);
    for (int i = 0; i < Mixer::kMaxVoices; ++i) loops.Play(clip, 1.0f, true);
    EXPECT_EQ(loops.Play(clip, 1.0f, false), 0u) << "looping voices are never cut off";

    auto empty = std::make_shared<AudioClip>();
    // Constant returns a pointer to a const clip, so a copy is made in order to spoil one field.
    // Each odd clip breaks a single rule.
    auto noChannels = std::make_shared<AudioClip>(*Constant(0.1f, 0.1f));
    noChannels->channels = 0;
    auto noRate = std::make_shared<AudioClip>(*Constant(0.1f, 0.1f));
    noRate->sampleRate = 0;
    // The mixer is full, but with one-shots that a new sound may replace, as shown above. The 0
    // therefore comes from the clip and not from a lack of voices.
    EXPECT_EQ(mixer.Play(nullptr, 1.0f, false), 0u);
    EXPECT_EQ(mixer.Play(empty, 1.0f, false), 0u);
    EXPECT_EQ(mixer.Play(noChannels, 1.0f, false), 0u);
    EXPECT_EQ(mixer.Play(noRate, 1.0f, false), 0u);
    EXPECT_FALSE(mixer.IsPlaying(0));
}

// The device on SDL's dummy driver (CTest sets SDL_AUDIODRIVER=dummy): the callback runs on
// SDL's audio thread and positions advance on their own.
TEST(SdlAudioDeviceTest, PlaysOnTheDummyDriver) {
    // SDL picks its driver when audio starts, so the hint has to be set before Open.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->HasDevice());
    EXPECT_EQ(device->channels(), 2);
    engine::VoiceId voice = device->Play(Constant(0.2f, 5.0f), 0.5f, false);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device->IsPlaying(voice));
    // Waits up to 3 s, in steps of 10 ms, for the audio thread to mix a first block. The clip
    // lasts 5 s, so it can't end during the wait, and Tick has not been called yet, so it can't be
    // what moved the position.
    for (int i = 0; i < 300 && device->Position(voice) <= 0.0f; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(device->Position(voice), 0.0f);
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
    device->Tick(1.0f / 60);
}

TEST(SdlAudioDeviceTest, WithoutADeviceVoicesStillRunOnTheFrameClock) {
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::WithoutDevice();
    EXPECT_FALSE(device->HasDevice());
    auto clip = Constant(0.2f, 0.1f);
    engine::VoiceId voice = device->Play(clip, 1.0f, false);
    ASSERT_NE(voice, 0u);
    // Three ticks of 1/60 s make 0.05 s. Four more bring it to about 0.117 s, clearly past the 0.1
    // s clip, whereas six would land right on its end.
    for (int i = 0; i < 3; ++i) device->Tick(1.0f / 60);
    EXPECT_NEAR(device->Position(voice), 0.05f, 0.001f);
    for (int i = 0; i < 4; ++i) device->Tick(1.0f / 60);
    EXPECT_FALSE(device->IsPlaying(voice)) << "a 0.1 s sound is over after 7 frames";
    // ReleaseFinished is not called here, so Tick itself has to let the finished clip go.
    EXPECT_EQ(clip.use_count(), 1) << "and its clip is let go";
}

}  // namespace
}  // namespace platform::testing
