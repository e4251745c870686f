#pragma once
// SoundManager: the one service that plays the game's audio — the looping music (lobby or one of
// the match tracks, faded in and out over 1 s), the one-shot effects and the footstep loop — and
// applies the player's sound and music settings.
//
//   SoundManager::Instance()->PlayFxSound(GameSound::Lobby);   // lobby music fades in
//   SoundManager::Instance()->StopSound(GameSound::Lobby);     // fades out over 1 s, then stops
//   SoundManager::Instance()->PlaySoundButton();
//
// It is a Singleton service: the first Instance() read builds the template "SoundManager"
// (RegisterSoundManagerTemplate) and keeps it across scene loads. Three sources sit under it:
// bgMusic (music, looping), fxSound (one-shots) and fxSoundFootStep (the footstep loop).
//
// Music changes: PlayBGM sets the new track at volume 0, cancels any fade still running (so a
// stop pending from StopSound is called off) and fades in to bgVol. Leaving the lobby for a match
// therefore fades the lobby out and, a moment later, restarts the source with the match track.
// Fades run on the tween clock in real time, so a paused game (time scale 0) does not leave the
// music stuck half-way through a fade.

#include <functional>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "game/audio_fx/sound_data.h"
#include "game/core/singleton.h"

namespace engine {
class World;
}

namespace game {

enum class GameSound : int { BGM = 0, BGM_BONUS = 1, BGM_BONUS_2 = 2, Footstep = 3, Spin = 4, Lobby = 5 };

// What a pick-up sounds like; the value minus one indexes SoundData::ListAudioCollects.
enum class TypeSoundIngame : int { NONE = 0, FOOD = 1, ITEM = 2 };

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr SingletonAttribute singletonAttribute{"SoundManager", true};
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kCollectibleVolumeScale = 0.4f;

    SoundData soundData;
    engine::Handle<engine::AudioSource> bgMusic;
    engine::Handle<engine::AudioSource> fxSound;
    engine::Handle<engine::AudioSource> fxSoundFootStep;
    // Music volume to fade to: 1 with music on, 0 with it off.
    float bgVol = 1;
    bool isPlayFootStep = false;

    // The music's share while the game is paused (an ad, a lost focus, the pause overlay).
    static constexpr float kDuckedVolume = 0.25f;

    // Applies the stored sound and music settings.
    void Start() override;
    // Ducks the music while the PauseController says the game is paused, and brings it back;
    // starts the music once the worker has made it.
    void Update() override;
    void OnDestroy() override;

    // Effects and the footstep loop: full volume when on; volume 0 and muted when off.
    void SettingFxSound(bool isOn);
    // Music: bgVol and the source's volume 1 when on; 0 and muted when off.
    void SettingMusic(bool isOn);

    // BGM and the bonus tracks: a random match track; Footstep: the footstep loop; Spin: the
    // wheel tick; Lobby: the lobby music.
    void PlayFxSound(GameSound sound);
    // BGM, the bonus tracks and Lobby: fade the music out over 1 s, then stop it. Footstep: stop
    // the loop. Spin: stop the effects source (and the one-shots it is playing).
    void StopSound(GameSound sound);

    void PlayBGM(int index);
    void PlayBGM(const SoundClip& clip);

    // Music made elsewhere (the template's worker thread) and not there yet: `poll` is asked now
    // and then once a frame until it has put the lobby loop and the match tracks into soundData
    // and says so (with `wait`, it waits for them). Music asked for meanwhile (the lobby, or a
    // match track picked at the moment it was asked for) starts once it is there; a stop calls
    // it off.
    void AwaitMusic(std::function<bool(SoundData&, bool wait)> poll);
    // Waits here for music still being made (a benchmark that keeps the synthesis out of the
    // frames it times).
    void WaitForMusic();

    // Starts the footstep loop unless it is already playing.
    void PlayFootStep();
    void StopFootStep();

    // The pick-up sound of `typeSound` (a TypeSoundIngame value) at 0.4 of full volume. NONE or an
    // unknown value plays nothing and logs a warning.
    void PlaySoundCollectible(int typeSound);
    void PlaySoundCollectible(TypeSoundIngame typeSound) { PlaySoundCollectible(static_cast<int>(typeSound)); }

    void PlaySoundButton();
    void PlaySoundWin();
    void PlaySoundOneMoreChance();
    void PlaySoundSpin();
    void PlaySoundRevive();
    void PlaySoundReward();
    void PlaySoundHit();
    void PlaySoundPopup();
    void PlayQuestCompleteSound();
    void PlaySoundOverTime();

    // Lowers the music to kDuckedVolume of its level (true) or brings it back (false); the
    // footstep loop stops while ducked.
    void SetDucked(bool ducked);
    bool IsDucked() const { return duck_ < 1; }

    // Whether a music fade is still running, and whether it ends with the music stopped.
    bool IsFading() const { return fade_.IsPlaying(); }
    bool IsFadingOut() const { return fade_.IsPlaying() && !fadingIn_; }

private:
    // A one-shot on fxSound with its volume and mute; remembered so that stopping the effects
    // source stops it too.
    void PlayOnFx(const SoundClip& clip, float volumeScale);
    void StopFxVoices();
    void FadeMusic(float to, bool stopAfter);

    static constexpr int kNoTrack = -2, kLobbyTrack = -1;
    void TakeMusic(bool wait);

    std::function<bool(SoundData&, bool)> musicPoll_;
    int waitingTrack_ = kNoTrack;  // music asked for before it was made: the lobby or a match track
    engine::TweenHandle fade_;     // kept between fades (restarted with new ends)
    engine::Handle<engine::AudioSource> fadeSource_;
    bool fadingIn_ = false;
    bool stopAfterFade_ = false;
    float duck_ = 1;  // kDuckedVolume while the game is paused
    std::vector<engine::VoiceId> fxVoices_;
};

// Registers the object template "SoundManager" that SoundManager::Instance() builds on first
// use: the manager with its three sources under it and the game's synthesised clips, made on a
// worker thread from registration on by `make` (content's synthesiser when empty).
void RegisterSoundManagerTemplate(engine::World& world, ClipMaker make = {});
// The same template with the given clips (tools and tests that do not need the real music).
void RegisterSoundManagerTemplate(engine::World& world, SoundData clips);

}  // namespace game
