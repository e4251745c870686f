#pragma once
// A recorded match as bytes and back. A replay is everything a match needs besides the game
// itself: the build that played it, the seed of the run, the level and mode, the stored values
// the match started with (boosters, looks, level record), the remote values that steer it, the
// random generator and the frame clock at its first frame, and per frame the frame's time step
// and what the player's worm was given (stick vector or heading, boost). Taps that change the
// match (revive, power-up buttons, ad outcomes) are events on their frame, and every
// `kHashEveryFrames` frames a hash of the world state is kept, so playback can tell at once when
// it no longer plays the recorded match.
//
// Layout: "WRPLAY" magic and a format version, the header, the frames, the events, the hashes,
// then a 64-bit FNV-1a check over everything before it. Numbers are variable-length coded;
// a frame stores only what changed since the frame before (the time step as a count of
// nanoseconds or as "the same again", stick floats as the difference of their bit patterns),
// so a headless minute costs a few bytes a frame and a windowed one a little more.
//
//   engine::replay::FrameEncoder enc(buffer);           // buffer reserved once, never grown
//   enc.Add(frame);                                      // false once the buffer is full
//   std::string bytes = engine::replay::Serialize(header, enc.Bytes(), events, hashes);
//   std::optional<Replay> r = engine::replay::Parse(bytes, "build 1.2", why);

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::replay {

inline constexpr int kHashEveryFrames = 180;  // three seconds at 60 fps
// The largest replay file read or written: an hour of windowed frames fits well inside.
inline constexpr std::size_t kMaxReplayBytes = 4u << 20;
// The frames one replay may hold (an hour at 60 fps).
inline constexpr std::uint32_t kMaxReplayFrames = 60u * 60 * 60;

// One stored value of the settings store at the match's start.
struct StoredValue {
    enum class Type : std::uint8_t { Int, Float, String };
    Type type = Type::String;
    std::string key;
    std::int32_t intValue = 0;
    float floatValue = 0;
    std::string text;
    bool operator==(const StoredValue&) const = default;
};

struct Header {
    std::string buildId;
    std::uint64_t seed = 0;              // the run's seed (--seed)
    std::int32_t level = 0;              // the level record's level
    std::uint8_t mode = 0;               // GameplayMode
    bool piloted = false;                // the player's worm was steered by the bots' brain (autoplay)
    std::array<std::uint32_t, 4> rng{};  // the random generator at the match's first frame
    std::uint64_t frameCount = 0;        // the frame clock then
    double realTime = 0;
    double gameTime = 0;
    double fixedTime = 0;
    double accumulator = 0;  // game time not yet taken by a fixed step
    float timeScale = 1;
    std::int32_t playTimes = 0;        // level scenes loaded in the run so far (the food set follows it)
    std::int64_t calendarSeconds = 0;  // the calendar's local time (seconds since 1970) then
    std::uint8_t pauseReasons = 0;     // what held the game paused then (bits of the pause reasons)
    std::vector<StoredValue> stored;   // store at the start
    std::vector<std::pair<std::string, std::string>> remoteValues;  // remote values read
    // Filled at the end of the match.
    std::uint32_t frames = 0;
    std::int32_t score = 0;
    std::uint8_t result = 0;  // LevelResult
    std::uint64_t finalHash = 0;
    bool operator==(const Header&) const = default;
};

// What one frame of the match was given.
struct FrameInput {
    double dt = 0;       // the frame's real time step
    float x = 0, y = 0;  // stick vector, or (piloted) the head's heading in x
    bool boost = false;
    bool operator==(const FrameInput&) const = default;
};

struct Event {
    // Revive: within the frame a revive button was tapped (value 0: the offer stops counting
    // down) or the revive was paid for (1: by ad or gold; the worm comes back shortly after).
    // PowerUp: the power-up of booster `value` was given for a watched ad within the frame.
    // AdOutcome: a rewarded ad of the match was granted (value 1) or declined (0); informative,
    // its effect is the Revive or PowerUp that follows. Pause: before the frame, the reasons
    // holding the game paused became `value` (bits of the pause reasons: ad, focus, overlay, menu).
    // Focus: before the frame, the window lost (1) or regained (0) the focus. Death: the player's
    // worm died within the frame (what Watch shows).
    enum class Kind : std::uint8_t { Revive, PowerUp, AdOutcome, Pause, Death, Focus, Count };
    std::uint32_t frame = 0;
    Kind kind = Kind::Revive;
    std::int32_t value = 0;
    bool operator==(const Event&) const = default;
};

// A Pause event's value carries this bit when the change came within the frame's step (an ad's
// notification), not before it.
inline constexpr std::int32_t kPausedWithinStep = 1 << 8;

struct Replay {
    Header header;
    std::vector<FrameInput> frames;
    std::vector<Event> events;
    std::vector<std::uint64_t> hashes;  // hashes[i]: the state before frame (i + 1) * kHashEveryFrames
};

// The state hashes a replay of `frames` frames keeps (the state after the last one is the header's).
inline constexpr std::size_t HashCount(std::uint32_t frames) {
    return frames > 0 ? (frames - 1) / kHashEveryFrames : 0;
}

// Appends frames to a buffer reserved once; never allocates after construction.
class FrameEncoder {
public:
    // `capacityBytes` is reserved now; frames that no longer fit are refused.
    explicit FrameEncoder(std::size_t capacityBytes);
    void Clear();
    // False (and nothing written) when the frame does not fit or the frame limit is reached.
    bool Add(const FrameInput& frame);
    std::string_view Bytes() const { return {reinterpret_cast<const char*>(bytes_.data()), size_}; }
    std::uint32_t Frames() const { return frames_; }
    std::size_t Capacity() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
    std::uint32_t frames_ = 0;
    FrameInput previous_;
    std::int64_t previousNanos_ = 0;
};

// The whole file. `frameBytes` come from a FrameEncoder.
std::string Serialize(const Header& header, std::string_view frameBytes, const std::vector<Event>& events,
                      const std::vector<std::uint64_t>& hashes);
// The same into `out` (its content replaced, its capacity kept), with `scratch` for the header:
// buffers reserved once make the file without allocating.
void SerializeInto(std::string& out, std::string& scratch, const Header& header, std::string_view frameBytes,
                   const std::vector<Event>& events, const std::vector<std::uint64_t>& hashes);
// The replay in `bytes`, or empty with `why` saying in a few words what is wrong (truncated,
// damaged, too large, made by another build than `buildId`).
std::optional<Replay> Parse(std::string_view bytes, std::string_view buildId, std::string& why);

// 64-bit FNV-1a, folded in step by step (state hashes and the file check).
struct Fnv64 {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void Add(const void* data, std::size_t size);
    template <class T>
    void AddValue(const T& v) {
        Add(&v, sizeof v);
    }
};

}  // namespace engine::replay
