#include "game/audio_fx/sound_manager.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "content/sound/clips.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/core/pause_controller.h"
#include "game/data/player_data_manager.h"
#include "game/services/analytics.h"

namespace game {
namespace {

// The settings come from the game manager's player data; before it exists (a tool, a test)
// the same stored keys are read directly — the store is the only state either would use.
bool StoredSoundSetting() {
    if (GameManager* gm = GameManager::Instance()) return gm->PlayerDataManager().GetSoundSetting();
    return PlayerDataManager().GetSoundSetting();
}

bool StoredMusicSetting() {
    if (GameManager* gm = GameManager::Instance()) return gm->PlayerDataManager().GetMusicSetting();
    return PlayerDataManager().GetMusicSetting();
}

// Mute is set along with volume because PlayOnFx reads it to decide whether to start a voice at
// all.
void ApplyFxSetting(engine::AudioSource* source, bool isOn) {
    if (!source) return;
    source->SetVolume(isOn ? 1.0f : 0.0f);
    source->SetMute(!isOn);
}

engine::AudioSource* AddSource(engine::World& world, engine::Transform& parent, const char* name) {
    engine::GameObject* object = world.CreateGameObject(name, &parent);
    return object->AddComponent<engine::AudioSource>();
}

engine::GameObject* BuildSoundManager(engine::World& world, engine::Transform* parent, const SoundData& clips) {
    world.BeginBuild();
    engine::GameObject* root = world.CreateGameObject("SoundManager", parent);
    auto* manager = root->AddComponent<SoundManager>();
    // Copies shared pointers, not samples, so managers built from the same set share the audio
    // data.
    manager->soundData = clips;
    engine::AudioSource* music = AddSource(world, root->transform(), "BgMusic");
    music->loop = true;
    engine::AudioSource* fx = AddSource(world, root->transform(), "FxSound");
    engine::AudioSource* steps = AddSource(world, root->transform(), "FxSoundFootStep");
    steps->loop = true;
    // The footstep clip is fixed here because PlayFootStep only calls Play; the music source gets
    // its clip in PlayBGM.
    steps->clip = clips.AudioFootStep;
    manager->bgMusic = music;
    manager->fxSound = fx;
    manager->fxSoundFootStep = steps;
    world.EndBuild();
    return root;
}

// The game's clips, made on a thread of their own: the effects first, then the music, which
// takes most of the time. The synthesis is the content's alone (it never draws from the game's
// random generator), so when it finishes changes nothing in play. Destroyed before it is done (a
// world that never built its sound manager), it stops after the clip it is making.
class ClipSynthesis {
public:
    explicit ClipSynthesis(ClipMaker make) : make_(std::move(make)), worker_([this] { Run(); }) {}
    ~ClipSynthesis() {
        cancelled_ = true;
        worker_.join();
    }
    ClipSynthesis(const ClipSynthesis&) = delete;
    ClipSynthesis& operator=(const ClipSynthesis&) = delete;

    // Every clip but the music, once made (see MakeSoundEffects).
    SoundData WaitForEffects() {
        std::unique_lock lock(mutex_);
        madeEffects_.wait(lock, [this] { return effectsDone_; });
        return effects_;
    }
    // Puts the music into `data` once it is made (with `wait`, waiting for it); whether it did.
    bool TakeMusic(SoundData& data, bool wait) {
        std::unique_lock lock(mutex_);
        if (wait) madeMusic_.wait(lock, [this] { return musicDone_; });
        if (!musicDone_) return false;
        data.AudioLobby = lobby_;
        data.AudioBgs = tracks_;
        return true;
    }

private:
    void Run() {
        auto make = [this](std::string_view name) {
            if (!cancelled_) return make_ ? make_(name) : content::sound::MakeClip(name);
            engine::AudioClip silence;  // thrown away with the rest
            silence.name = std::string(name);
            silence.samples.assign(1, 0.0f);
            return silence;
        };
        SoundData data = MakeSoundEffects(make);
        {
            std::lock_guard lock(mutex_);
            effects_ = data;
            effectsDone_ = true;
        }
        madeEffects_.notify_all();
        MakeMusic(data, make);
        {
            std::lock_guard lock(mutex_);
            lobby_ = std::move(data.AudioLobby);
            tracks_ = std::move(data.AudioBgs);
            musicDone_ = true;
        }
        madeMusic_.notify_all();
    }

    ClipMaker make_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable madeEffects_, madeMusic_;
    bool effectsDone_ = false, musicDone_ = false;
    SoundData effects_;
    SoundClip lobby_;
    std::vector<SoundClip> tracks_;
    std::thread worker_;  // last: it starts once the rest is in place
};

}  // namespace

void SoundManager::Start() {
    // Only a report: start-up carries on, and the methods that use a source check its handle
    // first.
    if (!bgMusic || !fxSound || !fxSoundFootStep)
        engine::Log::Error("SoundManager: the template lacks one of its audio sources; that part stays silent");
    SettingFxSound(StoredSoundSetting());
    SettingMusic(StoredMusicSetting());
    isPlayFootStep = false;
}

void SoundManager::Update() {
    if (musicPoll_) TakeMusic(false);
    const PauseController* pause = PauseController::Instance();
    const bool paused = pause && pause->IsPaused();
    if (paused != IsDucked()) SetDucked(paused);
}

void SoundManager::SetDucked(bool ducked) {
    const float duck = ducked ? kDuckedVolume : 1.0f;
    if (duck == duck_) return;
    duck_ = duck;
    if (ducked) StopFootStep();
    // A fade-out carries on (it ends with the music stopped); otherwise the music goes straight
    // to its new level, and a fade-in still running is retargeted to it.
    if (IsFadingOut()) return;
    const bool wasFadingIn = fade_.IsPlaying();
    if (wasFadingIn) {
        FadeMusic(bgVol * duck_, false);
    } else if (engine::AudioSource* music = bgMusic.Get()) {
        music->SetVolume(bgVol * duck_);
    }
}

void SoundManager::OnDestroy() {
    fade_.Kill(false);
    // Effect voices were started on the device directly, so they are stopped by their ids here.
    StopFxVoices();
    Singleton<SoundManager>::OnDestroy();
}

void SoundManager::SettingFxSound(bool isOn) {
    ApplyFxSetting(fxSound.Get(), isOn);
    ApplyFxSetting(fxSoundFootStep.Get(), isOn);
}

void SoundManager::SettingMusic(bool isOn) {
    bgVol = isOn ? 1.0f : 0.0f;
    // A fade-in still running would carry on towards the old target and undo the new setting;
    // a fade-out keeps going, since it ends with the music stopped either way.
    if (fade_.IsPlaying() && fadingIn_) fade_.Pause();
    if (engine::AudioSource* music = bgMusic.Get()) {
        music->SetVolume(bgVol * duck_);
        music->SetMute(!isOn);
    }
}

void SoundManager::PlayFxSound(GameSound sound) {
    switch (sound) {
        case GameSound::BGM:
        case GameSound::BGM_BONUS:
        case GameSound::BGM_BONUS_2:
            if (soundData.AudioBgs.empty()) {
                engine::Log::Warning("SoundManager: no match music configured");
                return;
            }
            PlayBGM(engine::Random::Range(0, static_cast<int>(soundData.AudioBgs.size())));
            return;
        case GameSound::Footstep: PlayFootStep(); return;
        case GameSound::Spin: PlaySoundSpin(); return;
        case GameSound::Lobby:
            if (!soundData.AudioLobby && musicPoll_) {
                waitingTrack_ = kLobbyTrack;
                return;
            }
            PlayBGM(soundData.AudioLobby);
            return;
    }
    engine::Log::Warning("SoundManager: unknown sound " + std::to_string(static_cast<int>(sound)));
}

void SoundManager::StopSound(GameSound sound) {
    switch (sound) {
        case GameSound::BGM:
        case GameSound::BGM_BONUS:
        case GameSound::BGM_BONUS_2:
        case GameSound::Lobby:
            waitingTrack_ = kNoTrack;
            FadeMusic(0.0f, true);
            return;
        case GameSound::Footstep: StopFootStep(); return;
        case GameSound::Spin:
            if (engine::AudioSource* fx = fxSound.Get()) fx->Stop();
            StopFxVoices();
            return;
    }
    engine::Log::Warning("SoundManager: unknown sound " + std::to_string(static_cast<int>(sound)));
}

void SoundManager::PlayBGM(int index) {
    if (index < 0 || index >= static_cast<int>(soundData.AudioBgs.size())) {
        engine::Log::Warning("SoundManager: no match track " + std::to_string(index) + " (there are " +
                             std::to_string(soundData.AudioBgs.size()) + ")");
        return;
    }
    const SoundClip& clip = soundData.AudioBgs[static_cast<std::size_t>(index)];
    if (!clip && musicPoll_) {
        waitingTrack_ = index;  // starts when the music is made
        return;
    }
    PlayBGM(clip);
}

void SoundManager::AwaitMusic(std::function<bool(SoundData&, bool wait)> poll) {
    if (!poll || poll(soundData, false)) return;
    musicPoll_ = std::move(poll);
}

void SoundManager::WaitForMusic() {
    if (musicPoll_) TakeMusic(true);
}

void SoundManager::TakeMusic(bool wait) {
    if (!musicPoll_(soundData, wait)) return;
    musicPoll_ = nullptr;
    const int track = waitingTrack_;
    waitingTrack_ = kNoTrack;
    if (track == kLobbyTrack) PlayBGM(soundData.AudioLobby);
    if (track >= 0) PlayBGM(track);
}

void SoundManager::PlayBGM(const SoundClip& clip) {
    engine::AudioSource* music = bgMusic.Get();
    if (!music) return;
    if (!clip) {
        engine::Log::Warning("SoundManager: a music track is missing; the current music carries on");
        return;
    }
    waitingTrack_ = kNoTrack;  // this one wins over music still being made
    music->loop = true;
    music->clip = clip;
    music->SetVolume(0.0f);
    FadeMusic(bgVol * duck_, false);
    music->Play();
}

void SoundManager::FadeMusic(float to, bool stopAfter) {
    engine::AudioSource* music = bgMusic.Get();
    if (!music) return;
    // A fade under way is retargeted: a pending stop of the previous fade-out is called off.
    fadingIn_ = !stopAfter;
    stopAfterFade_ = stopAfter;
    // One tween for every fade, kept and restarted from the volume the music has now, so that
    // the fades at each change of screen make nothing new.
    if (fade_.IsActive() && fadeSource_.Get() == music) {
        fade_.ChangeValues(music->volume(), to).Restart();
        return;
    }
    fade_.Kill(false);
    fadeSource_ = music;
    engine::Handle<engine::AudioSource> source = music;
    fade_ = engine::Tweens::Float(
                music->gameObject(), [source] { return source ? source->volume() : 0.0f; },
                [source](float v) {
                    if (source) source->SetVolume(v);
                },
                to, kFadeSeconds)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(true)
                .SetAutoKill(false)
                .OnComplete([this] {
                    if (!stopAfterFade_) return;
                    if (engine::AudioSource* faded = fadeSource_.Get()) faded->Stop();
                });
}

void SoundManager::PlayFootStep() {
    // Repeated calls while the player keeps steering must not restart the loop; StopFootStep
    // clears the flag and allows the next start.
    if (isPlayFootStep) return;
    isPlayFootStep = true;
    if (engine::AudioSource* steps = fxSoundFootStep.Get()) steps->Play();
    Analytics::LogFirstLogJoystick();  // once per installation; silent before the services are up
}

void SoundManager::StopFootStep() {
    if (engine::AudioSource* steps = fxSoundFootStep.Get()) steps->Stop();
    isPlayFootStep = false;
}

void SoundManager::PlaySoundCollectible(int typeSound) {
    // Types count from 1: type 1 is entry 0, while type 0 gives -1 and is rejected along with
    // types past the end of the list.
    const int index = typeSound - 1;
    if (index < 0 || index >= static_cast<int>(soundData.ListAudioCollects.size())) {
        engine::Log::Warning("SoundManager: no pick-up sound for type " + std::to_string(typeSound));
        return;
    }
    PlayOnFx(soundData.ListAudioCollects[static_cast<std::size_t>(index)], kCollectibleVolumeScale);
}

void SoundManager::PlaySoundButton() { PlayOnFx(soundData.AudioClickBtn, 1.0f); }
void SoundManager::PlaySoundWin() { PlayOnFx(soundData.AudioWin, 1.0f); }
void SoundManager::PlaySoundOneMoreChance() { PlayOnFx(soundData.AudioLose, 1.0f); }
void SoundManager::PlaySoundSpin() { PlayOnFx(soundData.AudioSpinWheel, 1.0f); }
void SoundManager::PlaySoundRevive() { PlayOnFx(soundData.AudioRevive, 1.0f); }
void SoundManager::PlaySoundReward() { PlayOnFx(soundData.AudioReward, 1.0f); }
void SoundManager::PlaySoundHit() { PlayOnFx(soundData.hitSound, 1.0f); }
void SoundManager::PlaySoundPopup() { PlayOnFx(soundData.popupSound, 1.0f); }
void SoundManager::PlayQuestCompleteSound() { PlayOnFx(soundData.questSound, 1.0f); }
void SoundManager::PlaySoundOverTime() { PlayOnFx(soundData.AudioOverTime, 1.0f); }

// Starts a new voice per call, so effects can overlap instead of cutting each other off. A missing
// source, a missing clip or a muted effects source means nothing is played.
void SoundManager::PlayOnFx(const SoundClip& clip, float volumeScale) {
    engine::AudioSource* fx = fxSound.Get();
    if (!fx || !clip || fx->mute()) return;
    engine::AudioDevice& device = engine::Audio();
    // Drops finished voices before adding one, so the list does not grow with each sound played.
    std::erase_if(fxVoices_, [&](engine::VoiceId v) { return !device.IsPlaying(v); });
    // The source's volume acts as a master level: at 0 the product is 0 whatever the scale. Only a
    // valid voice id is stored for StopFxVoices.
    if (engine::VoiceId voice = device.Play(clip, std::clamp(fx->volume() * volumeScale, 0.0f, 1.0f), false))
        fxVoices_.push_back(voice);
}

void SoundManager::StopFxVoices() {
    engine::AudioDevice& device = engine::Audio();
    for (engine::VoiceId v : fxVoices_) device.Stop(v);
    fxVoices_.clear();
}

void RegisterSoundManagerTemplate(engine::World& world, ClipMaker make) {
    // The clips are synthesised on a worker thread from registration on, while the start-up and
    // its loading bar run. The template, when first built, takes the effects (waiting for any not
    // made yet) and the music once it is there.
    auto synthesis = std::make_shared<ClipSynthesis>(std::move(make));
    world.templates().Register("SoundManager", [synthesis](engine::World& w, engine::Transform* parent) {
        engine::GameObject* root = BuildSoundManager(w, parent, synthesis->WaitForEffects());
        if (auto* manager = root->GetComponent<SoundManager>())
            manager->AwaitMusic([synthesis](SoundData& data, bool wait) { return synthesis->TakeMusic(data, wait); });
        return root;
    });
}

// Takes ready-made clips, so nothing is synthesised; the set lives in the registered lambda and
// serves each build.
void RegisterSoundManagerTemplate(engine::World& world, SoundData clips) {
    world.templates().Register("SoundManager", [clips = std::move(clips)](engine::World& w, engine::Transform* parent) {
        return BuildSoundManager(w, parent, clips);
    });
}

}  // namespace game
