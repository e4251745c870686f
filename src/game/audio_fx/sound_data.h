#pragma once
// The clips the sound manager plays, and where they come from.
//
// Every clip is synthesised by content/sound; MakeSoundData() builds the whole set the game
// ships with (the four music loops take a moment, so the sound manager's template makes it once,
// when the service is first used).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio_clip.h"

namespace game {

using SoundClip = std::shared_ptr<const engine::AudioClip>;

struct SoundData {
    SoundClip AudioClickBtn;          // every button
    SoundClip AudioRevive;            // the worm comes back
    SoundClip AudioReward;            // rewards and grants
    SoundClip AudioSpinWheel;         // a tick of the lucky wheel
    SoundClip AudioWin;               // win screen
    SoundClip AudioLose;              // the revive offer
    SoundClip AudioLobby;             // lobby music (loops)
    std::vector<SoundClip> AudioBgs;  // in-match music tracks (loop); one is picked at random
    SoundClip AudioOverTime;          // beep of a power-up running out
    // Pick-up sounds by TypeSoundIngame - 1: entry 0 food, entry 1 power-up item.
    std::vector<SoundClip> ListAudioCollects;
    SoundClip questSound;  // a quest is done
    SoundClip hitSound;    // a worm hits another one
    SoundClip popupSound;  // a settings tab opens
    // The loop the footstep source plays while the player steers.
    SoundClip AudioFootStep;
};

// Makes one clip by its content name ("click", "music_lobby", ...).
using ClipMaker = std::function<engine::AudioClip(std::string_view name)>;

// How many match tracks the game has (AudioBgs' length).
constexpr int kMatchTracks = 3;

// The game's own clips (music included), each made by `make` — by default synthesised by
// content::sound::MakeClip. Every name asked for is one of content::sound::ClipNames().
SoundData MakeSoundData(const ClipMaker& make = {});
// The same in two parts: every clip but the music, which takes most of the time (AudioLobby
// empty, AudioBgs kMatchTracks empty entries), then the music into those places.
SoundData MakeSoundEffects(const ClipMaker& make = {});
void MakeMusic(SoundData& data, const ClipMaker& make = {});

// Two alternating steps a quarter of a second apart, looping without a seam.
engine::AudioClip MakeFootstepLoop(const ClipMaker& make = {});

}  // namespace game
