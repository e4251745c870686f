#pragma once
// A small sequencer for the game's music loops: instruments, note lists per track, chords, drum
// patterns and a seeded melody writer. RenderSong turns a song into a stereo clip that loops
// without a seam: notes and echoes that ring past the end are folded back onto the start, and
// the reverb runs over the loop twice so its tail at the end matches its state at the start.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/sound/synth.h"
#include "engine/audio_clip.h"

namespace content::sound {

struct Instrument {
    Wave wave = Wave::Square;
    float duty = 0.5f;
    int voices = 1;  // unison voices, spread over `detuneCents`
    float detuneCents = 0.0f;
    Wave wave2 = Wave::Sine;  // an optional second oscillator...
    float mix2 = 0.0f;        // ...at this level...
    float interval2 = 12.0f;  // ...this many semitones above
    Adsr env;
    float cutoffHz = 0.0f;      // low-pass cutoff (0 = no filter)
    float cutoffEnvHz = 0.0f;   // extra cutoff at the note's start, decaying (plucks, wah)
    float cutoffDecay = 0.15f;  // seconds
    float resonance = 0.8f;
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float vibratoDelay = 0.15f;  // seconds before vibrato fades in
    float gain = 1.0f;
};

// Renders one note (mono) into `out` starting at `startFrame`, growing `out` as needed.
void RenderNote(std::vector<float>& out, int startFrame, float hz, float gateSeconds, float velocity,
                const Instrument& instrument, std::uint64_t seed);

struct Note {
    float beat;    // start, in beats from the loop's start
    float length;  // in beats
    int midi;
    float velocity = 1.0f;
};

struct Track {
    std::string name;
    Instrument instrument;
    std::vector<Note> notes;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. +1 right
    float reverbSend = 0.2f;
    float echoSend = 0.0f;
};

enum class Drum { Kick, Snare, ClosedHat, OpenHat, Clap, Shaker, Tom };
inline constexpr int kDrumCount = 7;

struct DrumHit {
    float beat;
    Drum drum;
    float velocity = 1.0f;
};

// One drum sound, mono; `seed` varies the noise.
std::vector<float> DrumSound(Drum drum, std::uint64_t seed);

struct Song {
    std::string name;
    float bpm = 120.0f;
    int beatsPerBar = 4;
    int bars = 8;
    std::vector<Track> tracks;
    std::vector<DrumHit> drums;
    float drumGain = 1.0f;
    float drumReverbSend = 0.08f;
    float reverbRoom = 0.8f;
    float reverbGain = 1.0f;
    float echoBeats = 0.75f;
    float echoFeedback = 0.35f;
    float peak = 0.85f;
    std::uint64_t seed = 1;
    int keyRoot = 0;     // pitch class of the key (0 = C)
    bool minor = false;  // natural minor rather than major
};

float SongSeconds(const Song& song);
engine::AudioClip RenderSong(const Song& song);

// Writing helpers.
enum class ChordQuality { Major, Minor, Major7, Minor7, Dominant7, Sus2, Sus4 };
struct Chord {
    int root;  // MIDI note of the root
    ChordQuality quality;
};
std::vector<int> ChordNotes(const Chord& chord);
void AddChord(Track& track, float beat, float length, const Chord& chord, float velocity = 1.0f, int octaveShift = 0);
// Steps: 'x' hit, 'o' soft hit, '.' rest; each character lasts `stepBeats`. Repeats over `bars`.
void AddDrumPattern(Song& song, Drum drum, std::string_view steps, float stepBeats, int fromBar, int bars,
                    float velocity = 1.0f);

struct Scale {
    int root;                // MIDI note
    std::vector<int> steps;  // semitones above the root, one octave
    bool Contains(int midi) const;
    // The scale note `degrees` steps away from `midi` (which is snapped into the scale first).
    int Step(int midi, int degrees) const;
};
Scale MajorScale(int root);
Scale MinorScale(int root);

// A seeded melody over one chord per bar: a two-bar rhythm motif repeated with variations, chord
// tones on strong beats, stepwise motion between, ending on the key's root.
std::vector<Note> WriteMelody(std::uint64_t seed, const std::vector<Chord>& barChords, const Scale& scale, int low,
                              int high, int beatsPerBar, float density);

}  // namespace content::sound
