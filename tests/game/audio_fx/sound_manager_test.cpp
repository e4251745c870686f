// The sound service: stored settings applied to the right sources, music fades (including the
// stop called off by a new track), the footstep loop, pick-up and one-shot effects, and the
// template the singleton builds itself from.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "recording_audio_device.h"

using audio_fx_test::RecordingAudioDevice;
using game::GameSound;
using game::SoundClip;
using game::SoundData;
using game::SoundManager;
using game::TypeSoundIngame;

namespace {

// One frame at 60 frames a second. The tests measure fades by counting these simulated frames, not
// by real time.
constexpr double kFrame = 1.0 / 60;

// At 1000 samples a second the sample count is simply the length in milliseconds: the default 3 s
// gives 3000 samples. Silence is enough, because the recording device looks only at the name.
SoundClip TestClip(const char* name, float seconds = 3.0f) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.0f);
    return clip;
}

// Each clip has its own name, so a test can tell from the device which field was played. The order
// of the two lists matters: `AudioBgs` is picked by index, and pick-up type 1 must find "eat" in
// entry 0 of `ListAudioCollects`.
SoundData TestClips() {
    SoundData d;
    d.AudioClickBtn = TestClip("click");
    d.AudioRevive = TestClip("revive");
    d.AudioReward = TestClip("reward");
    d.AudioSpinWheel = TestClip("spin");
    d.AudioWin = TestClip("win");
    d.AudioLose = TestClip("lose");
    d.AudioLobby = TestClip("lobby", 20);
    d.AudioBgs = {TestClip("game_0", 20), TestClip("game_1", 20), TestClip("game_2", 20)};
    d.AudioOverTime = TestClip("warning");
    d.ListAudioCollects = {TestClip("eat"), TestClip("powerup")};
    d.questSound = TestClip("quest");
    d.hitSound = TestClip("hit");
    d.popupSound = TestClip("popup");
    d.AudioFootStep = TestClip("steps", 0.5f);
    return d;
}

// Gives each test an in-memory settings store, a recording device and an empty world. A test calls
// `Boot`, or registers its own template and sets `sm` itself, before it uses the source accessors,
// since those dereference `sm`.
class SoundManagerTest : public ::testing::Test {
protected:
    // The store and the device are installed through static calls, not passed to the world, so
    // this must happen before a service is built. The fixed seed makes the random track picks
    // repeat from run to run.
    SoundManagerTest() {
        engine::Prefs::SetStore(store.get());
        engine::SetAudioDevice(&device);
        engine::Random::Seed(11);
    }
    // The destructor body runs before the members are destroyed, so the engine lets go of the
    // device and the store while both still exist.
    ~SoundManagerTest() override {
        engine::SetAudioDevice(nullptr);
        engine::Prefs::SetStore(nullptr);
    }

    // The service as the game first reaches it, after its first frame (stored settings applied).
    SoundManager* Boot() {
        // The template has to come first: without one `Instance` returns null.
        game::RegisterSoundManagerTemplate(world, TestClips());
        sm = SoundManager::Instance();
        EXPECT_NE(sm, nullptr);
        Run(1);
        return sm;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame, so a quotient just below a whole number does not
    // lose one. For example 0.5 s is 30 frames and 1.2 s is 72.
    void RunSeconds(double s) { Run(static_cast<int>(s / kFrame + 0.5)); }
    engine::AudioSource& Music() const { return *sm->bgMusic.Get(); }
    engine::AudioSource& Fx() const { return *sm->fxSound.Get(); }
    engine::AudioSource& Steps() const { return *sm->fxSoundFootStep.Get(); }
    // What the listener hears of the music: the device volume of its current voice.
    float HeardMusic(const char* clip) const {
        // The result -1 means that the clip never started or its voice was stopped. That keeps it
        // apart from 0, a voice that is running but silent, which several tests check for.
        const auto* v = device.Last(clip);
        return v && v->playing ? v->volume : -1.0f;
    }

    // Members are destroyed in reverse order, so the store and the device are declared before the
    // world in order to outlive it.
    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    RecordingAudioDevice device;
    engine::World world;
    engine::LogCapture log;
    SoundManager* sm = nullptr;
};

TEST_F(SoundManagerTest, BuildsFromItsTemplateWithThreeSources) {
    // The failed read must also leave nothing behind: `Boot` registers the template next and
    // expects a working service.
    EXPECT_EQ(SoundManager::Instance(), nullptr) << "no template registered yet";
    Boot();
    EXPECT_EQ(sm->gameObject()->name, "SoundManager");
    ASSERT_TRUE(sm->bgMusic && sm->fxSound && sm->fxSoundFootStep);
    EXPECT_TRUE(Music().loop);
    EXPECT_TRUE(Steps().loop);
    EXPECT_EQ(Steps().clip->name, "steps");
    EXPECT_EQ(SoundManager::Instance(), sm) << "later reads return the same service";
}

TEST_F(SoundManagerTest, StartAppliesTheStoredSettings) {
    struct Case {
        int sound, music;
    };
    // The two mixed cases matter most: a setting applied to the wrong source would go unnoticed if
    // both were on or both off.
    for (Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + ", music " + std::to_string(c.music));
        engine::World caseWorld;  // a fresh service per case
        // Both settings are written before the service exists, because it reads them by the end of
        // its first frame.
        engine::Prefs::SetInt("SoundSetting", c.sound);
        engine::Prefs::SetInt("MusicSetting", c.music);
        game::RegisterSoundManagerTemplate(caseWorld, TestClips());
        SoundManager* s = SoundManager::Instance();
        ASSERT_NE(s, nullptr);
        // Set by hand so that the check after the frame proves the flag is cleared at the start,
        // not merely false by default.
        s->isPlayFootStep = true;
        caseWorld.Frame(kFrame);
        const float fxVol = c.sound ? 1.0f : 0.0f;
        EXPECT_EQ(s->fxSound->volume(), fxVol);
        EXPECT_EQ(s->fxSound->mute(), c.sound == 0);
        EXPECT_EQ(s->fxSoundFootStep->volume(), fxVol);
        EXPECT_EQ(s->fxSoundFootStep->mute(), c.sound == 0);
        EXPECT_EQ(s->bgVol, c.music ? 1.0f : 0.0f);
        EXPECT_EQ(s->bgMusic->volume(), s->bgVol);
        EXPECT_EQ(s->bgMusic->mute(), c.music == 0);
        EXPECT_FALSE(s->isPlayFootStep);
    }
}

TEST_F(SoundManagerTest, EffectsOffSilencesOneShotsAndFootsteps) {
    Boot();
    // The two kinds of effect behave differently while muted. One-shots never reach the device,
    // but the footstep loop does start, at volume 0, so it can be made audible later without a
    // restart.
    sm->SettingFxSound(false);
    EXPECT_FALSE(Music().mute()) << "the music keeps its own setting";
    sm->PlaySoundButton();
    sm->PlaySoundCollectible(TypeSoundIngame::FOOD);
    EXPECT_EQ(device.Started("click"), 0);
    EXPECT_EQ(device.Started("eat"), 0);
    sm->PlayFootStep();
    ASSERT_NE(device.Last("steps"), nullptr);
    EXPECT_EQ(device.Last("steps")->volume, 0.0f) << "the loop runs, but silently";

    sm->SettingFxSound(true);
    EXPECT_EQ(device.Last("steps")->volume, 1.0f) << "the running loop becomes audible";
    sm->PlaySoundButton();
    ASSERT_NE(device.Last("click"), nullptr);
    EXPECT_EQ(device.Last("click")->volume, 1.0f);
}

TEST_F(SoundManagerTest, MusicFadesInOverOneSecond) {
    Boot();
    sm->PlayFxSound(GameSound::Lobby);
    ASSERT_NE(device.Last("lobby"), nullptr);
    EXPECT_TRUE(device.Last("lobby")->loop);
    // No frame has run since the track started, so the fade is still at its first value.
    EXPECT_EQ(HeardMusic("lobby"), 0.0f);
    RunSeconds(0.5);
    EXPECT_NEAR(HeardMusic("lobby"), 0.5f, 0.05f);
    RunSeconds(0.6);
    // By now 1.1 s have passed, so the one-second fade is over. The comparison is exact because
    // the fade must end on the target itself, not close to it.
    EXPECT_EQ(HeardMusic("lobby"), 1.0f);
    EXPECT_FALSE(sm->IsFading());
}

TEST_F(SoundManagerTest, StopFadesOutOverOneSecondThenStops) {
    Boot();
    // All three values must stop whatever music is playing, here the lobby track each time. Each
    // pass starts the track again, since the one before ended with the source stopped.
    for (GameSound stop : {GameSound::Lobby, GameSound::BGM, GameSound::BGM_BONUS}) {
        SCOPED_TRACE(static_cast<int>(stop));
        sm->PlayBGM(sm->soundData.AudioLobby);
        RunSeconds(1.2);
        ASSERT_EQ(HeardMusic("lobby"), 1.0f);
        sm->StopSound(stop);
        RunSeconds(0.5);
        EXPECT_NEAR(HeardMusic("lobby"), 0.5f, 0.05f);
        EXPECT_TRUE(Music().isPlaying());
        RunSeconds(0.6);
        EXPECT_FALSE(Music().isPlaying());
        EXPECT_EQ(Music().clip, sm->soundData.AudioLobby) << "the source keeps the last track";
    }
}

TEST_F(SoundManagerTest, NewTrackDuringAFadeOutCallsOffThePendingStop) {
    Boot();
    sm->PlayFxSound(GameSound::Lobby);
    RunSeconds(1.2);
    sm->StopSound(GameSound::Lobby);  // leaving the lobby
    RunSeconds(0.5);
    sm->PlayFxSound(GameSound::BGM);  // entering the match, mid-fade
    // One source plays all the music, so the old track is cut off at once instead of fading out
    // under the new one.
    EXPECT_FALSE(device.Last("lobby")->playing) << "the source restarts with the new track";
    const std::string track = Music().clip->name;
    // `rfind` with position 0 can match only at the start, so this asks whether the name begins
    // with "game_".
    EXPECT_EQ(track.rfind("game_", 0), 0u) << track;
    EXPECT_EQ(HeardMusic(track.c_str()), 0.0f);
    RunSeconds(2.0);  // well past the moment the old fade would have stopped the music
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(HeardMusic(track.c_str()), 1.0f);
}

TEST_F(SoundManagerTest, MusicOffStillStartsTheTrackSilentlyAndOnRestoresItAtOnce) {
    Boot();
    sm->SettingMusic(false);
    sm->PlayFxSound(GameSound::Lobby);
    // The track runs even with music off, so switching music on has something to make audible.
    EXPECT_TRUE(Music().isPlaying());
    RunSeconds(0.4);
    EXPECT_EQ(HeardMusic("lobby"), 0.0f);
    EXPECT_TRUE(Music().mute());

    sm->SettingMusic(true);  // during the fade-in towards 0
    // No frame runs between the switch and this check, so the volume must jump straight to 1
    // without a fade.
    EXPECT_EQ(HeardMusic("lobby"), 1.0f);
    // The fade-in was 0.4 s old when music came on and had 0.6 s left, so one more second covers
    // all of it.
    RunSeconds(1.0);
    EXPECT_EQ(HeardMusic("lobby"), 1.0f) << "the old fade must not pull the music back to 0";

    RunSeconds(0.1);
    sm->SettingMusic(false);
    EXPECT_EQ(HeardMusic("lobby"), 0.0f);
    EXPECT_EQ(sm->bgVol, 0.0f);
}

TEST_F(SoundManagerTest, MatchMusicIsARandomTrackAndBadIndicesAreLogged) {
    Boot();
    std::set<std::string> picked;
    // Forty picks make it very unlikely that one of three equally likely tracks is missed: about 3
    // × (2/3)^40, or 3 in ten million. Alternating the two sounds shows that both lead to match
    // music.
    for (int i = 0; i < 40; ++i) {
        sm->PlayFxSound(i % 2 ? GameSound::BGM : GameSound::BGM_BONUS_2);
        picked.insert(Music().clip->name);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"game_0", "game_1", "game_2"}));

    sm->PlayBGM(1);
    EXPECT_EQ(Music().clip->name, "game_1");
    // These are the nearest indices outside the valid 0 to 2. A rejected index must leave the
    // current track in place.
    for (int bad : {-1, 3}) {
        log.Clear();
        sm->PlayBGM(bad);
        EXPECT_EQ(Music().clip->name, "game_1");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no match track"), 1);
    }
}

TEST_F(SoundManagerTest, FootstepLoopStartsOnlyOnce) {
    Boot();
    sm->PlayFxSound(GameSound::Footstep);
    // The second request comes while the loop is running and must not start another voice, or two
    // sets of steps would overlap.
    sm->PlayFootStep();
    EXPECT_EQ(device.Started("steps"), 1);
    EXPECT_TRUE(sm->isPlayFootStep);
    EXPECT_TRUE(Steps().isPlaying());

    sm->StopFootStep();
    EXPECT_FALSE(sm->isPlayFootStep);
    EXPECT_FALSE(Steps().isPlaying());
    sm->PlayFootStep();
    EXPECT_EQ(device.Started("steps"), 2) << "after a stop the loop starts again";
    sm->StopSound(GameSound::Footstep);
    EXPECT_FALSE(Steps().isPlaying());
    EXPECT_FALSE(sm->isPlayFootStep);
}

TEST_F(SoundManagerTest, PickUpSoundsUseTheirEntryAtFortyPercent) {
    Boot();
    struct Case {
        int typeSound;
        const char* clip;  // null: nothing plays, a warning is logged
    };
    // Types count from 1 and the list from 0. Type 1 is entry 0 and type 2 is entry 1, while type
    // 0 would give index -1 and type 3 would give 2, past the end of the two entries.
    for (Case c : {Case{1, "eat"}, Case{2, "powerup"}, Case{0, nullptr}, Case{3, nullptr}, Case{-4, nullptr}}) {
        SCOPED_TRACE(c.typeSound);
        // The device never removes a voice from its record, so a change in size shows exactly
        // whether this call played something.
        const std::size_t before = device.voices.size();
        log.Clear();
        sm->PlaySoundCollectible(c.typeSound);
        if (c.clip) {
            ASSERT_EQ(device.voices.size(), before + 1);
            EXPECT_EQ(device.voices.back().clip, c.clip);
            EXPECT_FLOAT_EQ(device.voices.back().volume, 0.4f);
            EXPECT_FALSE(device.voices.back().loop);
        } else {
            EXPECT_EQ(device.voices.size(), before);
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no pick-up sound"), 1);
        }
    }
}

TEST_F(SoundManagerTest, OneShotsPlayTheirClipAtFullVolume) {
    Boot();
    struct Case {
        std::function<void(SoundManager&)> play;
        const char* clip;
    };
    // The clip is not always named after its method: `PlaySoundOneMoreChance` plays "lose" and
    // `PlaySoundOverTime` plays "warning".
    const Case cases[] = {
        {[](SoundManager& s) { s.PlaySoundButton(); }, "click"},
        {[](SoundManager& s) { s.PlaySoundWin(); }, "win"},
        {[](SoundManager& s) { s.PlaySoundOneMoreChance(); }, "lose"},
        {[](SoundManager& s) { s.PlaySoundSpin(); }, "spin"},
        {[](SoundManager& s) { s.PlaySoundRevive(); }, "revive"},
        {[](SoundManager& s) { s.PlaySoundReward(); }, "reward"},
        {[](SoundManager& s) { s.PlaySoundHit(); }, "hit"},
        {[](SoundManager& s) { s.PlaySoundPopup(); }, "popup"},
        {[](SoundManager& s) { s.PlayQuestCompleteSound(); }, "quest"},
        {[](SoundManager& s) { s.PlaySoundOverTime(); }, "warning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        c.play(*sm);
        // Calling `back` on an empty vector is undefined, so the test stops here if nothing has
        // played at all.
        ASSERT_FALSE(device.voices.empty());
        EXPECT_EQ(device.voices.back().clip, c.clip);
        EXPECT_EQ(device.voices.back().volume, 1.0f);
        EXPECT_FALSE(device.voices.back().loop);
    }
}

TEST_F(SoundManagerTest, StoppingTheSpinStopsTheEffectsSource) {
    Boot();
    // The spin is started by both routes, giving two voices on the effects source. A single stop
    // has to end both.
    sm->PlayFxSound(GameSound::Spin);
    sm->PlaySoundSpin();
    sm->PlayFxSound(GameSound::Lobby);
    ASSERT_EQ(device.Started("spin"), 2);
    sm->StopSound(GameSound::Spin);
    for (const auto& v : device.voices) {
        if (v.clip == "spin") {
            EXPECT_FALSE(v.playing);
        }
    }
    EXPECT_TRUE(Music().isPlaying()) << "the music is not an effect";
}

TEST_F(SoundManagerTest, MissingClipsAreLoggedNotPlayed) {
    Boot();
    // The lobby music starts while its clip is still present, so the last check can show that
    // failed requests do not disturb it.
    sm->PlayFxSound(GameSound::Lobby);
    sm->soundData.AudioBgs.clear();
    sm->soundData.AudioLobby.reset();
    sm->soundData.AudioWin.reset();
    log.Clear();
    sm->PlayFxSound(GameSound::BGM);
    sm->PlayFxSound(GameSound::Lobby);
    sm->PlaySoundWin();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no match music"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "track is missing"), 1);
    EXPECT_EQ(device.Started("win"), 0);
    EXPECT_TRUE(device.Last("lobby")->playing) << "the music carries on";
}

// The real template makes its clips on a worker thread: here a maker that holds the music back
// until the test lets it go. The effects are there when the service is built; music asked for
// before the music is made starts when it arrives, the match track being the one picked when
// it was asked for.
TEST_F(SoundManagerTest, MusicAskedForBeforeItIsMadeStartsWhenItArrives) {
    for (const bool lobby : {true, false}) {
        SCOPED_TRACE(lobby ? "lobby" : "match");
        std::promise<void> hold;
        // A shared future can be copied into the maker and waited on once for each music clip. A
        // plain future allows neither.
        std::shared_future<void> released = hold.get_future().share();
        engine::World caseWorld;  // a fresh service per case
        game::RegisterSoundManagerTemplate(caseWorld, [released](std::string_view name) {
            // Only names beginning with "music_" are held back, so the effects can be finished
            // while the music waits.
            const bool music = name.rfind("music_", 0) == 0;
            if (music) released.wait();
            engine::AudioClip clip;
            clip.name = std::string(name);
            clip.sampleRate = 1000;
            clip.samples.assign(music ? 20000 : 300, 0.0f);
            return clip;
        });
        // `Music` and `HeardMusic` read `sm`, so it must point to the service of this case.
        sm = SoundManager::Instance();
        ASSERT_NE(sm, nullptr);
        caseWorld.Frame(kFrame);
        // Both cases share one device, so the second starts with the clicks of the first already
        // recorded. Only the increase counts.
        const int clicks = device.Started("click");
        sm->PlaySoundButton();
        EXPECT_EQ(device.Started("click"), clicks + 1) << "the effects come with the service";

        log.Clear();
        engine::Random::Seed(5);
        sm->PlayFxSound(lobby ? GameSound::Lobby : GameSound::BGM);
        // Seeding with 5 again replays the draw the service made when the music was asked for, so
        // `picked` is the track it must have chosen.
        engine::Random::Seed(5);
        const int picked = engine::Random::Range(0, game::kMatchTracks);
        engine::Random::Seed(99);  // later draws must not change the track
        for (int i = 0; i < 5; ++i) caseWorld.Frame(kFrame);
        EXPECT_FALSE(Music().isPlaying());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "missing"), 0) << "waiting is not a missing track";

        hold.set_value();
        // The worker needs real time, so each simulated frame is followed by a 1 ms sleep, with a
        // limit of 5000 rounds. The loop ends on the first frame that finds the music playing,
        // which keeps the fade near its start for the check below.
        for (int i = 0; i < 5000 && !Music().isPlaying(); ++i) {
            caseWorld.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(Music().isPlaying());
        const std::string track = Music().clip->name;
        EXPECT_EQ(track, lobby ? std::string("music_lobby") : "music_game_" + std::to_string(picked));
        // The fade rises by about 0.017 a frame, so 0.05 leaves room for fewer than three frames.
        EXPECT_LT(HeardMusic(track.c_str()), 0.05f) << "it fades in like any track";
        // Seventy frames are about 1.17 s, enough to finish the one-second fade.
        for (int i = 0; i < 70; ++i) caseWorld.Frame(kFrame);
        EXPECT_EQ(HeardMusic(track.c_str()), 1.0f);
    }
}

// Music asked for and stopped again before it is made stays silent when it arrives.
TEST_F(SoundManagerTest, MusicStoppedBeforeItIsMadeNeverStarts) {
    std::promise<void> hold;
    std::shared_future<void> released = hold.get_future().share();
    game::RegisterSoundManagerTemplate(world, [released](std::string_view name) {
        if (name.rfind("music_", 0) == 0) released.wait();
        engine::AudioClip clip;
        clip.name = std::string(name);
        clip.samples.assign(300, 0.0f);
        return clip;
    });
    sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);
    Run(1);
    sm->PlayFxSound(GameSound::Lobby);
    // Nothing is playing yet, so this stop has no sound to end. It must cancel the waiting request
    // instead.
    sm->StopSound(GameSound::Lobby);
    hold.set_value();
    // The loop waits for the clip itself, not for playback, because here playback must never
    // begin.
    for (int i = 0; i < 5000 && !sm->soundData.AudioLobby; ++i) {
        Run(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(sm->soundData.AudioLobby, nullptr) << "the music reaches the service";
    // Two more frames give a request that was wrongly kept the chance to start.
    Run(2);
    EXPECT_FALSE(Music().isPlaying());
    // This counts every voice ever started, so it would also catch one that began and was stopped
    // again.
    EXPECT_EQ(device.Started("music_lobby"), 0);
}

}  // namespace
