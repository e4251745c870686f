// The game's own clips: every field of the sound data is filled with the content clip the game
// means (asked for by a name content knows), and the footstep loop is two steps half a loop apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/sound/clips.h"
#include "game/audio_fx/sound_data.h"

namespace {

std::string NameOf(const game::SoundClip& clip) { return clip ? clip->name : "<none>"; }

TEST(SoundData, EveryFieldHoldsItsContentClip) {
    // A stand-in for the synthesiser (the music loops are slow to make in a debug build); it
    // remembers what was asked for.
    std::vector<std::string> asked;
    const game::SoundData d = game::MakeSoundData([&](std::string_view name) {
        asked.emplace_back(name);
        engine::AudioClip clip;
        clip.name = std::string(name);
        clip.samples.assign(441, 0.1f);
        return clip;
    });
    const auto known = content::sound::ClipNames();
    for (const std::string& name : asked)
        EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << "content has no clip " << name;

    const std::pair<const game::SoundClip*, const char*> fields[] = {
        {&d.AudioClickBtn, "click"},    {&d.AudioRevive, "revive"},    {&d.AudioReward, "reward"},
        {&d.AudioSpinWheel, "spin"},    {&d.AudioWin, "win"},          {&d.AudioLose, "lose"},
        {&d.AudioLobby, "music_lobby"}, {&d.AudioOverTime, "warning"}, {&d.questSound, "quest"},
        {&d.hitSound, "hit"},           {&d.popupSound, "popup"},      {&d.AudioFootStep, "footstep_loop"},
    };
    for (auto [clip, name] : fields) {
        EXPECT_EQ(NameOf(*clip), name);
        if (*clip) {
            EXPECT_GT((*clip)->LengthSeconds(), 0.0f) << name;
        }
    }
    ASSERT_EQ(d.AudioBgs.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NameOf(d.AudioBgs[i]), "music_game_" + std::to_string(i));
    ASSERT_EQ(d.ListAudioCollects.size(), 2u);
    EXPECT_EQ(NameOf(d.ListAudioCollects[0]), "eat_0") << "TypeSoundIngame::FOOD - 1";
    EXPECT_EQ(NameOf(d.ListAudioCollects[1]), "powerup") << "TypeSoundIngame::ITEM - 1";
}

TEST(SoundData, FootstepLoopHasTwoStepsHalfALoopApart) {
    const engine::AudioClip loop = game::MakeFootstepLoop();
    ASSERT_EQ(loop.channels, 1);
    EXPECT_NEAR(loop.LengthSeconds(), 0.5f, 1e-3f);
    const std::size_t half = loop.samples.size() / 2;
    auto loudness = [&](std::size_t from, std::size_t to) {
        float peak = 0;
        for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(loop.samples[i]));
        return peak;
    };
    const std::size_t window = loop.samples.size() / 10;
    EXPECT_GT(loudness(0, window), 0.05f) << "first step at the start";
    EXPECT_GT(loudness(half, half + window), 0.05f) << "second step half-way";
    EXPECT_LT(loudness(half - window, half), 0.01f) << "quiet before the second step";
    EXPECT_TRUE(std::all_of(loop.samples.begin(), loop.samples.end(), [](float s) { return std::fabs(s) <= 1.0f; }));
}

}  // namespace
