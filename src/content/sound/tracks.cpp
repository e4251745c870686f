// The game's music: a calm lobby loop and three upbeat arena tracks.

#include <algorithm>
#include <array>

#include "content/sound/sfx.h"

namespace content::sound {
namespace {

using Q = ChordQuality;

// Notes of a chord spread upwards as an arpeggio, one every `step` beats over `beats` beats.
void AddArpeggio(Track& track, float start, float beats, const Chord& chord, float step, float gate, int octave,
                 float velocity, bool upDown) {
    // Doubles the chord an octave higher, so a three-note chord gives six tones and a four-note
    // chord eight.
    std::vector<int> tones = ChordNotes(chord);
    for (int n : ChordNotes(chord)) tones.push_back(n + 12);
    std::vector<int> order = tones;
    // Adds the way down without the top and bottom tones, so neither sounds twice in a row at a
    // turn. Six tones become a cycle of ten, eight become fourteen.
    if (upDown) order.insert(order.end(), tones.rbegin() + 1, tones.rend() - 1);
    int i = 0;
    // The small margin absorbs rounding in the running sum, which could otherwise add an extra
    // note at the start of the next bar. Four beats in steps of 0.5 give eight notes.
    for (float b = 0.0f; b < beats - 1e-4f; b += step, ++i) {
        const int n = order[static_cast<std::size_t>(i) % order.size()] + 12 * octave;
        // A gate above 1 makes notes overlap: step 0.5 with gate 1.6 lasts 0.8 beats. Notes at odd
        // positions are played at 80% velocity, giving a light pulse.
        track.notes.push_back(Note{start + b, step * gate, n, (i % 2 == 0) ? velocity : velocity * 0.8f});
    }
}

// A bass line from a step string over each bar's chord: 'r' root, 'o' octave up, 'f' fifth,
// 't' the chord's third, '.' rest; each step `stepBeats` long, notes held until the next step.
void AddBassLine(Track& track, const std::vector<Chord>& bars, std::string_view steps, float stepBeats, int beatsPerBar,
                 int octave, float gate) {
    // The step string restarts in each bar and only the chord changes, so a string shorter than
    // the bar leaves silence at its end.
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const Chord& c = bars[bar];
        const std::vector<int> tones = ChordNotes(c);
        const float barStart = static_cast<float>(bar) * static_cast<float>(beatsPerBar);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const float at = static_cast<float>(i) * stepBeats;
            // Steps at or beyond the bar's end are dropped so they cannot sound over the next
            // chord. With four beats and steps of 0.25, the first 16 characters count.
            if (at >= static_cast<float>(beatsPerBar) - 1e-4f) break;
            int n = 0;
            switch (steps[i]) {
                case 'r': n = c.root; break;
                case 'o': n = c.root + 12; break;
                case 'f': n = c.root + 7; break;
                // Taken from the chord's own notes so that it follows major or minor, unlike the
                // fixed fifth above. The chord must have at least two notes.
                case 't': n = tones[1]; break;
                // This continues the step loop, so '.' and '-' add no note of their own.
                default: continue;
            }
            // Only '-' lengthens a note; '.' ends it. In "r-----f-" with steps of 0.5 and gate
            // 0.95, the root spans six steps and lasts 2.85 beats, and the fifth starts at beat 3
            // and lasts 0.95.
            std::size_t j = i + 1;
            while (j < steps.size() && steps[j] == '-') ++j;
            const float length = static_cast<float>(j - i) * stepBeats * gate;
            // Roots are played at full velocity and other notes at 0.85, which keeps the chord's
            // base in front.
            track.notes.push_back(Note{barStart + at, length, n + 12 * octave, steps[i] == 'r' ? 1.0f : 0.85f});
        }
    }
}

// Cycles through the chords until the requested number of bars is filled, cutting the last round
// short if needed. The cycle must not be empty, as its size is the divisor.
std::vector<Chord> Repeat(const std::vector<Chord>& cycle, int bars) {
    std::vector<Chord> out;
    for (int i = 0; i < bars; ++i) out.push_back(cycle[static_cast<std::size_t>(i) % cycle.size()]);
    return out;
}

}  // namespace

// The parts are written in beats, so a new tempo changes their speed without touching the notes.
// All four melodic parts are built from the same chord list, so a chord edited there changes them
// together.
Song LobbySong(std::uint64_t seed) {
    Song song;
    song.name = "music_lobby";
    song.bpm = 96.0f;
    // Keep this equal to the number of chords in `bars`: the parts take their length from that
    // list, while the drum patterns are given their bar counts by hand.
    song.bars = 8;  // 20 s
    song.seed = seed + 101;
    song.reverbRoom = 0.85f;
    song.reverbGain = 1.2f;
    song.echoBeats = 0.75f;
    song.echoFeedback = 0.3f;
    song.drumGain = 0.45f;
    song.peak = 0.75f;
    // F as a pitch class: the first chord's root 53 and the melody scale's root 65 both leave 5
    // when divided by 12. Transposing the song means changing all of them.
    song.keyRoot = 5;
    // F major: Fmaj7 Am7 Bbmaj7 C | Fmaj7 Dm7 Gm7 Csus4
    const std::vector<Chord> bars = {{53, Q::Major7}, {57, Q::Minor7}, {58, Q::Major7}, {60, Q::Major},
                                     {53, Q::Major7}, {50, Q::Minor7}, {55, Q::Minor7}, {60, Q::Sus4}};
    Track pad{"pad"};
    pad.instrument.wave = Wave::Saw;
    pad.instrument.voices = 3;
    pad.instrument.detuneCents = 14.0f;
    pad.instrument.env = {0.6f, 0.8f, 0.75f, 1.2f};
    pad.instrument.cutoffHz = 1100.0f;
    pad.instrument.resonance = 0.6f;
    pad.gain = 0.16f;
    pad.reverbSend = 0.5f;
    // Each bar is four beats, so chord b starts at beat b * 4. Holding it for 3.8 beats leaves a
    // short gap that the long release covers, blending one chord into the next.
    for (std::size_t b = 0; b < bars.size(); ++b) AddChord(pad, static_cast<float>(b * 4), 3.8f, bars[b], 0.9f);

    Track keys{"keys"};
    keys.instrument.wave = Wave::Sine;
    keys.instrument.wave2 = Wave::Sine;
    keys.instrument.mix2 = 0.25f;
    keys.instrument.interval2 = 12.0f;
    keys.instrument.env = {0.004f, 0.6f, 0.15f, 0.5f};
    keys.gain = 0.32f;
    keys.pan = -0.3f;
    keys.reverbSend = 0.4f;
    keys.echoSend = 0.25f;
    // Eight notes fill each bar. A four-note chord therefore only climbs, since its turn would
    // come at the ninth note, while a three-note chord turns back after the sixth.
    for (std::size_t b = 0; b < bars.size(); ++b)
        AddArpeggio(keys, static_cast<float>(b * 4), 4.0f, bars[b], 0.5f, 1.6f, 0, 0.7f, true);

    Track bass{"bass"};
    bass.instrument.wave = Wave::Triangle;
    bass.instrument.wave2 = Wave::Sine;
    bass.instrument.mix2 = 0.5f;
    bass.instrument.interval2 = 0.0f;
    bass.instrument.env = {0.02f, 0.3f, 0.7f, 0.3f};
    bass.gain = 0.3f;
    bass.reverbSend = 0.1f;
    // Two octaves down puts the first chord's root at 53 - 24 = 29 and its fifth at 36, well below
    // the pad and keys.
    AddBassLine(bass, bars, "r-----f-", 0.5f, 4, -2, 0.95f);

    Track melody{"melody"};
    melody.instrument.wave = Wave::Triangle;
    melody.instrument.env = {0.03f, 0.3f, 0.6f, 0.4f};
    melody.instrument.vibratoHz = 5.0f;
    melody.instrument.vibratoCents = 12.0f;
    melody.instrument.vibratoDelay = 0.25f;
    melody.gain = 0.34f;
    melody.pan = 0.2f;
    melody.reverbSend = 0.45f;
    melody.echoSend = 0.25f;
    // The melody's seed offset differs from the song's own, so the two do not start from the same
    // number for a given seed.
    melody.notes = WriteMelody(seed + 7, bars, MajorScale(65), 69, 84, 4, 0.45f);

    // The tracks are copied here, so they must be complete by now; later changes to the local
    // variables would not reach the song.
    song.tracks = {pad, keys, bass, melody};
    AddDrumPattern(song, Drum::Kick, "x.......x.......", 0.25f, 0, 8, 0.8f);
    AddDrumPattern(song, Drum::Shaker, "..o...x...o...x.", 0.25f, 0, 8, 0.8f);
    // The clap waits for two bars and then plays six, which together make the song's eight.
    AddDrumPattern(song, Drum::Clap, "....o.......o...", 0.25f, 2, 6, 0.5f);
    return song;
}

Song GameSong(int index, std::uint64_t seed) {
    Song song;
    // An index outside the range picks the nearest track: -1 gives the first and 7 the last. The
    // default branch is therefore index 2, and some branch always fills in the song.
    switch (std::clamp(index, 0, 2)) {
        case 0: {
            // "Candy Rush": C major chiptune, 128 bpm, 16 bars (30 s).
            song.name = "music_game_0";
            song.bpm = 128.0f;
            song.bars = 16;
            song.seed = seed + 202;
            song.keyRoot = 0;
            song.echoBeats = 0.75f;
            song.echoFeedback = 0.3f;
            const std::vector<Chord> cycle = {{60, Q::Major}, {55, Q::Major}, {57, Q::Minor}, {53, Q::Major}};
            // Three rounds of the four-chord cycle, then four bars of their own, make the 16 bars
            // set above. The closing Sus4 chord on G leads back to the C chord when the loop
            // restarts.
            std::vector<Chord> bars = Repeat(cycle, 12);
            for (const Chord& c : std::vector<Chord>{{53, Q::Major}, {55, Q::Major}, {57, Q::Minor}, {55, Q::Sus4}})
                bars.push_back(c);

            Track lead{"lead"};
            lead.instrument.wave = Wave::Square;
            lead.instrument.duty = 0.25f;
            lead.instrument.env = {0.004f, 0.1f, 0.6f, 0.08f};
            lead.instrument.vibratoHz = 6.0f;
            lead.instrument.vibratoCents = 10.0f;
            lead.instrument.cutoffHz = 5000.0f;
            lead.gain = 0.26f;
            lead.reverbSend = 0.2f;
            lead.echoSend = 0.15f;
            lead.notes = WriteMelody(seed + 11, bars, MajorScale(60), 72, 88, 4, 0.8f);

            Track arp{"arp"};
            arp.instrument.wave = Wave::Square;
            arp.instrument.duty = 0.125f;
            // With no sustain, the note has faded after 0.072 s of attack and decay, before its
            // gate of 0.2 beats (about 0.094 s) ends. This keeps the fast run crisp.
            arp.instrument.env = {0.002f, 0.07f, 0.0f, 0.03f};
            arp.instrument.cutoffHz = 6000.0f;
            arp.gain = 0.15f;
            arp.pan = 0.35f;
            arp.reverbSend = 0.15f;
            // Starting at b = 4 keeps the arpeggio out of the first four bars while still pairing
            // each bar with its own chord. A three-note chord's six tones restart at steps 0, 6
            // and 12 of the 16, so the pattern shifts against the beat.
            for (std::size_t b = 4; b < bars.size(); ++b)
                AddArpeggio(arp, static_cast<float>(b * 4), 4.0f, bars[b], 0.25f, 0.8f, 1, 0.8f, false);

            Track bass{"bass"};
            bass.instrument.wave = Wave::Square;
            bass.instrument.env = {0.003f, 0.08f, 0.7f, 0.04f};
            bass.instrument.cutoffHz = 800.0f;
            bass.instrument.cutoffEnvHz = 1800.0f;
            bass.instrument.cutoffDecay = 0.07f;
            bass.gain = 0.24f;
            bass.reverbSend = 0.03f;
            // Root and octave alternate in half-beat steps, each held for 0.4 beats. Over the C
            // chord that is 36 and 48.
            AddBassLine(bass, bars, "rorororo", 0.5f, 4, -2, 0.8f);

            Track chords{"chords"};
            chords.instrument.wave = Wave::Triangle;
            chords.instrument.env = {0.01f, 0.2f, 0.5f, 0.15f};
            chords.gain = 0.12f;
            chords.pan = -0.35f;
            for (std::size_t b = 0; b < bars.size(); ++b) {
                // The chords fall halfway between the kicks, which land on the whole beats. The
                // last one ends at beat 3.8, clear of the next bar.
                for (float beat : {0.5f, 1.5f, 2.5f, 3.5f})
                    AddChord(chords, static_cast<float>(b * 4) + beat, 0.3f, bars[b], 0.8f);
            }
            song.tracks = {lead, arp, bass, chords};
            AddDrumPattern(song, Drum::Kick, "x...x...x...x...", 0.25f, 0, 16);
            // Stops after 15 bars because the next call supplies the last bar with a fill; running
            // to 16 would double the snare there.
            AddDrumPattern(song, Drum::Snare, "....x.......x...", 0.25f, 0, 15);
            AddDrumPattern(song, Drum::Snare, "....x.......xoxx", 0.25f, 15, 1);
            AddDrumPattern(song, Drum::ClosedHat, "o.x.o.x.o.x.o.x.", 0.25f, 0, 16);
            AddDrumPattern(song, Drum::OpenHat, "..............x.", 0.25f, 0, 16, 0.7f);
            break;
        }
        case 1: {
            // "Neon Chase": A minor, 140 bpm, saw bass and lead, 16 bars (27.4 s).
            song.name = "music_game_1";
            song.bpm = 140.0f;
            song.bars = 16;
            song.seed = seed + 303;
            song.keyRoot = 9;
            song.minor = true;
            song.echoBeats = 0.75f;
            song.echoFeedback = 0.38f;
            song.reverbRoom = 0.75f;
            // Four chords repeated four times give the 16 bars set above.
            const std::vector<Chord> bars = Repeat({{57, Q::Minor}, {53, Q::Major}, {60, Q::Major}, {55, Q::Major}}, 16);

            Track bass{"bass"};
            bass.instrument.wave = Wave::Saw;
            bass.instrument.env = {0.002f, 0.12f, 0.4f, 0.05f};
            bass.instrument.cutoffHz = 420.0f;
            bass.instrument.cutoffEnvHz = 2600.0f;
            bass.instrument.cutoffDecay = 0.06f;
            bass.instrument.resonance = 1.6f;
            bass.gain = 0.34f;
            bass.reverbSend = 0.03f;
            // Written with dots rather than dashes, so each note is cut to 0.225 beats, about 96
            // ms at this tempo. The gaps give the line its drive.
            AddBassLine(bass, bars, "r.rro.r.rro.r.fo", 0.25f, 4, -2, 0.9f);

            Track lead{"lead"};
            lead.instrument.wave = Wave::Saw;
            lead.instrument.voices = 2;
            lead.instrument.detuneCents = 9.0f;
            lead.instrument.env = {0.01f, 0.2f, 0.7f, 0.15f};
            lead.instrument.cutoffHz = 3200.0f;
            lead.instrument.vibratoHz = 5.5f;
            lead.instrument.vibratoCents = 15.0f;
            lead.gain = 0.3f;
            lead.pan = 0.1f;
            lead.reverbSend = 0.25f;
            lead.echoSend = 0.25f;
            // The tune is written over all 16 bars and then trimmed, so the notes that remain keep
            // their beat positions and still follow the chords beneath them.
            std::vector<Note> tune = WriteMelody(seed + 13, bars, MinorScale(57), 69, 84, 4, 0.6f);
            // The lead rests for the first four bars so the loop opens on the groove.
            for (const Note& n : tune) {
                // Four bars of four beats are 16 beats. The test looks at where a note starts, so
                // one starting exactly on beat 16 is kept.
                if (n.beat >= 16.0f) lead.notes.push_back(n);
            }

            Track pad{"pad"};
            pad.instrument.wave = Wave::Square;
            pad.instrument.voices = 3;
            pad.instrument.detuneCents = 16.0f;
            pad.instrument.env = {0.25f, 0.5f, 0.7f, 0.5f};
            pad.instrument.cutoffHz = 1200.0f;
            pad.gain = 0.06f;
            pad.pan = -0.3f;
            pad.reverbSend = 0.45f;
            for (std::size_t b = 0; b < bars.size(); ++b) AddChord(pad, static_cast<float>(b * 4), 3.9f, bars[b], 0.9f);

            Track pluck{"pluck"};
            pluck.instrument.wave = Wave::Saw;
            pluck.instrument.env = {0.002f, 0.15f, 0.0f, 0.05f};
            pluck.instrument.cutoffHz = 900.0f;
            pluck.instrument.cutoffEnvHz = 4000.0f;
            pluck.instrument.cutoffDecay = 0.04f;
            pluck.gain = 0.1f;
            pluck.pan = 0.4f;
            pluck.echoSend = 0.3f;
            // Half-beat steps with a gate of 0.9 leave a small gap between plucks, unlike the
            // overlapping keys of the lobby song.
            for (std::size_t b = 0; b < bars.size(); ++b)
                AddArpeggio(pluck, static_cast<float>(b * 4), 4.0f, bars[b], 0.5f, 0.9f, 1, 0.9f, true);

            song.tracks = {bass, lead, pad, pluck};
            AddDrumPattern(song, Drum::Kick, "x.....x...x.....", 0.25f, 0, 16);
            AddDrumPattern(song, Drum::Snare, "....x.......x...", 0.25f, 0, 16);
            // Doubles the snare on the same steps from the fifth bar, just when the lead may
            // start. The open hat below joins at the ninth, so the groove builds up in stages.
            AddDrumPattern(song, Drum::Clap, "....x.......x...", 0.25f, 4, 12, 0.6f);
            AddDrumPattern(song, Drum::ClosedHat, "xoxoxoxoxoxoxoxo", 0.25f, 0, 16, 0.8f);
            AddDrumPattern(song, Drum::OpenHat, "..x...x...x...x.", 0.25f, 8, 8, 0.5f);
            break;
        }
        default: {
            // "Bubble Funk": B-flat major, 112 bpm, sine bass, organ stabs and bells, 12 bars (25.7 s).
            song.name = "music_game_2";
            song.bpm = 112.0f;
            song.bars = 12;
            song.seed = seed + 404;
            // B-flat as a pitch class: the first chord's root 46 and the bell scale's root 70 both
            // leave 10 when divided by 12.
            song.keyRoot = 10;
            song.echoBeats = 0.5f;
            song.echoFeedback = 0.3f;
            song.drumReverbSend = 0.12f;
            // I - vi - ii - V in B-flat: Bbmaj7 Gm7 Cm7 F7.
            const std::vector<Chord> bars =
                Repeat({{46, Q::Major7}, {55, Q::Minor7}, {48, Q::Minor7}, {53, Q::Dominant7}}, 12);

            Track bass{"bass"};
            bass.instrument.wave = Wave::Sine;
            bass.instrument.wave2 = Wave::Triangle;
            bass.instrument.mix2 = 0.35f;
            bass.instrument.interval2 = 12.0f;
            bass.instrument.env = {0.004f, 0.15f, 0.6f, 0.06f};
            bass.gain = 0.42f;
            bass.reverbSend = 0.02f;
            // One octave down is enough here because the B-flat chord is already written low: 46
            // becomes 34, where two octaves would give 22. The 't' on beat 3 follows each chord's
            // quality.
            AddBassLine(bass, bars, "r..o..r.f.r.t.o.", 0.25f, 4, -1, 0.9f);

            Track organ{"organ"};
            organ.instrument.wave = Wave::Sine;
            organ.instrument.wave2 = Wave::Triangle;
            organ.instrument.mix2 = 0.3f;
            // Read as semitones, 19 is an octave and a fifth, close to three times the base
            // frequency, so the second wave blends in as a harmonic.
            organ.instrument.interval2 = 19.0f;
            organ.instrument.env = {0.005f, 0.1f, 0.6f, 0.08f};
            organ.gain = 0.13f;
            organ.pan = -0.3f;
            organ.reverbSend = 0.3f;
            for (std::size_t b = 0; b < bars.size(); ++b) {
                // The extra stab at 3.25 ends at 3.45, just before the one at 3.5, so the quick
                // pair stays separate.
                for (float beat : {0.5f, 1.5f, 2.5f, 3.25f, 3.5f})
                    AddChord(organ, static_cast<float>(b * 4) + beat, 0.2f, bars[b], 0.85f, 1);
            }

            Track bells{"bells"};
            bells.instrument.wave = Wave::Sine;
            bells.instrument.wave2 = Wave::Sine;
            bells.instrument.mix2 = 0.3f;
            // Read as semitones, this is a frequency ratio of about 2.76, which falls between the
            // second and third harmonics.
            bells.instrument.interval2 = 17.6f;  // the inharmonic partial that makes it ring like a bell
            bells.instrument.env = {0.002f, 0.5f, 0.1f, 0.35f};
            bells.gain = 0.42f;
            bells.pan = 0.25f;
            bells.reverbSend = 0.35f;
            bells.echoSend = 0.3f;
            bells.notes = WriteMelody(seed + 17, bars, MajorScale(70), 72, 86, 4, 0.55f);

            song.tracks = {bass, organ, bells};
            AddDrumPattern(song, Drum::Kick, "x......x..x.....", 0.25f, 0, 12);
            AddDrumPattern(song, Drum::Clap, "....x.......x...", 0.25f, 0, 12);
            AddDrumPattern(song, Drum::Shaker, "oxoxoxoxoxoxoxox", 0.25f, 0, 12, 0.8f);
            AddDrumPattern(song, Drum::ClosedHat, "x.x.x.x.x.x.x.x.", 0.25f, 0, 12, 0.5f);
            // A fill for the last bar only, with hits at beats 2.5, 3, 3.5 and 3.75 leading back
            // to the loop's start. Its start bar must move if the song's length changes.
            AddDrumPattern(song, Drum::Tom, "..........x.x.xx", 0.25f, 11, 1, 0.8f);
            break;
        }
    }
    return song;
}

}  // namespace content::sound
