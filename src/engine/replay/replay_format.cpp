/*
 * Turns a recorded match into one checked byte string and back. FrameEncoder packs frames as play
 * goes on; SerializeInto then wraps those bytes with the header, events and hashes and closes with
 * a check over all of it. Parse walks the same layout in the same order, so each write here has a
 * matching read that must change with it. Writer and Reader hold the shared number coding, and
 * Reader remembers its first failure, which lets Parse read several fields before testing for
 * errors. Frames are coded as differences, so encoder and parser must start from the same default
 * frame and update their running values alike.
 */
#include "engine/replay/replay_format.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace engine::replay {

namespace {

constexpr char kMagic[6] = {'W', 'R', 'P', 'L', 'A', 'Y'};
// Parse accepts this value alone, so a change to the layout needs a new number.
constexpr std::uint8_t kVersion = 2;

// Frame flags.
constexpr std::uint8_t kDtSame = 0, kDtNanos = 1, kDtRaw = 2, kDtMask = 3;
// The low two bits hold one of the kDt values, not separate flags; the fourth combination, 3, is
// never written and Parse rejects it.
constexpr std::uint8_t kBoost = 1u << 2, kXChanged = 1u << 3, kYChanged = 1u << 4;
constexpr std::uint8_t kKnownFlags = kDtMask | kBoost | kXChanged | kYChanged;

// Maps small values of either sign to small unsigned ones, so they stay short as variable-length
// numbers: 0, -1, 1, -2 become 0, 1, 2, 3.
std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t UnZigZag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// The frame's time step as the app measures it in a window: a whole number of nanoseconds.
bool AsNanos(double dt, std::int64_t& nanos) {
    // Written as a negated comparison so that NaN is refused too. The 60 second limit also keeps
    // the product well inside 64 bits.
    if (!(dt >= 0) || dt > 60.0) return false;
    nanos = std::llround(dt * 1e9);
    // Accepts only a count that gives the same step back. Parse decodes with this very
    // multiplication; dividing by 1e9 there could round differently and break playback.
    return static_cast<double>(nanos) * 1e-9 == dt;
}

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
    // Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes 0xAC
    // 0x02. Zero still takes one byte, and a full 64-bit value takes ten.
    void Var(std::uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<std::uint8_t>(v));
    }
    void SVar(std::int64_t v) { Var(ZigZag(v)); }
    // Codes the bit pattern, so the exact value survives. Zero costs one byte, while 1.0 costs
    // nine because its set bits are the high ones.
    void F64(double v) { Var(std::bit_cast<std::uint64_t>(v)); }
    void F32(float v) { Var(std::bit_cast<std::uint32_t>(v)); }
    void Text(std::string_view s) {
        Var(s.size());
        out_.append(s);
    }

private:
    std::string& out_;
};

// Reads what Writer wrote, from a view whose bytes must outlive it. The first failure sticks: it
// moves to the end and later reads give zero or empty. AtEnd() is therefore also true after a
// failure and means something only together with ok().
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == in_.size(); }
    std::uint8_t Byte() {
        if (pos_ >= in_.size()) return Fail();
        return static_cast<std::uint8_t>(in_[pos_++]);
    }
    std::uint64_t Var() {
        std::uint64_t v = 0;
        // Shifts run from 0 to 63, so a tenth byte that still asks for more is a failure, not an
        // endless read.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            if (!ok_) return 0;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail();
    }
    std::int64_t SVar() { return UnZigZag(Var()); }
    double F64() { return std::bit_cast<double>(Var()); }
    float F32() {
        const std::uint64_t v = Var();
        if (v > 0xffffffffull) return static_cast<float>(Fail());
        return std::bit_cast<float>(static_cast<std::uint32_t>(v));
    }
    // A count of things each at least one byte long: never more than the bytes left.
    std::uint64_t Count() {
        const std::uint64_t n = Var();
        // Compared with the bytes left rather than added to pos_, so a huge count cannot overflow
        // the sum.
        if (n > in_.size() - pos_) return Fail();
        return n;
    }
    std::string Text() {
        const std::uint64_t n = Count();
        if (!ok_) return {};
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    // Like Text() but without a copy: the view points into the input, which suits a nested Reader.
    std::string_view Block() {
        const std::uint64_t n = Count();
        if (!ok_) return {};
        std::string_view s = in_.substr(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::uint8_t Fail() {
        ok_ = false;
        pos_ = in_.size();
        return 0;
    }
    std::string_view in_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// The order and coding of the fields are the format; ReadHeader must mirror them line by line.
void WriteHeader(Writer& w, const Header& h) {
    w.Text(h.buildId);
    w.Var(h.seed);
    w.SVar(h.level);
    w.Byte(h.mode);
    w.Byte(h.piloted ? 1 : 0);
    for (std::uint32_t s : h.rng) w.Var(s);
    w.Var(h.frameCount);
    w.F64(h.realTime);
    w.F64(h.gameTime);
    w.F64(h.fixedTime);
    w.F64(h.accumulator);
    w.F32(h.timeScale);
    w.SVar(h.playTimes);
    w.SVar(h.calendarSeconds);
    w.Byte(h.pauseReasons);
    w.Var(h.stored.size());
    for (const StoredValue& v : h.stored) {
        w.Byte(static_cast<std::uint8_t>(v.type));
        w.Text(v.key);
        switch (v.type) {
            case StoredValue::Type::Int: w.SVar(v.intValue); break;
            case StoredValue::Type::Float: w.F32(v.floatValue); break;
            case StoredValue::Type::String: w.Text(v.text); break;
        }
    }
    w.Var(h.remoteValues.size());
    for (const auto& [key, value] : h.remoteValues) {
        w.Text(key);
        w.Text(value);
    }
    w.Var(h.frames);
    w.SVar(h.score);
    w.Byte(h.result);
    w.Var(h.finalHash);
}

// Expects a fresh Header, since stored and remote values are appended. Most fields are read
// unchecked, as a failure anywhere shows in the final ok().
bool ReadHeader(Reader& r, Header& h) {
    h.buildId = r.Text();
    h.seed = r.Var();
    h.level = static_cast<std::int32_t>(r.SVar());
    h.mode = r.Byte();
    h.piloted = r.Byte() != 0;
    for (std::uint32_t& s : h.rng) s = static_cast<std::uint32_t>(r.Var());
    h.frameCount = r.Var();
    h.realTime = r.F64();
    h.gameTime = r.F64();
    h.fixedTime = r.F64();
    h.accumulator = r.F64();
    h.timeScale = r.F32();
    h.playTimes = static_cast<std::int32_t>(r.SVar());
    h.calendarSeconds = r.SVar();
    h.pauseReasons = r.Byte();
    const std::uint64_t stored = r.Count();
    for (std::uint64_t i = 0; i < stored && r.ok(); ++i) {
        StoredValue v;
        const std::uint8_t type = r.Byte();
        // Checked before the cast, because the type decides how the bytes after the key are read.
        if (type > static_cast<std::uint8_t>(StoredValue::Type::String)) return false;
        v.type = static_cast<StoredValue::Type>(type);
        v.key = r.Text();
        switch (v.type) {
            case StoredValue::Type::Int: v.intValue = static_cast<std::int32_t>(r.SVar()); break;
            case StoredValue::Type::Float: v.floatValue = r.F32(); break;
            case StoredValue::Type::String: v.text = r.Text(); break;
        }
        h.stored.push_back(std::move(v));
    }
    const std::uint64_t remote = r.Count();
    for (std::uint64_t i = 0; i < remote && r.ok(); ++i) {
        std::string key = r.Text();
        std::string value = r.Text();
        h.remoteValues.emplace_back(std::move(key), std::move(value));
    }
    const std::uint64_t frames = r.Var();
    // Has to be refused here, since Parse reserves memory for this many frames before it decodes
    // one.
    if (frames > kMaxReplayFrames) return false;
    h.frames = static_cast<std::uint32_t>(frames);
    h.score = static_cast<std::int32_t>(r.SVar());
    h.result = r.Byte();
    h.finalHash = r.Var();
    return r.ok();
}

}  // namespace

// Carries on from the current value, so adding data in pieces gives the same hash as adding it at
// once. The xor comes before the multiplication, as FNV-1a demands.
void Fnv64::Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        value ^= p[i];
        value *= 0x100000001b3ull;
    }
}

FrameEncoder::FrameEncoder(std::size_t capacityBytes) : bytes_(capacityBytes) {}

// Resets the difference state along with the size: the first frame must be coded against a default
// FrameInput and zero nanoseconds, which is where Parse starts.
void FrameEncoder::Clear() {
    size_ = 0;
    frames_ = 0;
    previous_ = {};
    previousNanos_ = 0;
}

bool FrameEncoder::Add(const FrameInput& f) {
    // The longest frame: flags, a raw time step and two float differences.
    constexpr std::size_t kLongestFrame = 1 + 10 + 10 + 10;
    // Room for the longest frame, 31 bytes, is asked for up front, so the writes below need no
    // checks. A short frame is refused as well once fewer bytes remain.
    if (frames_ >= kMaxReplayFrames || bytes_.size() - size_ < kLongestFrame) return false;
    std::uint8_t* out = bytes_.data() + size_;
    // Byte 0 is kept for the flags, which are known only after the values behind them are written.
    std::size_t n = 1;
    auto var = [&](std::uint64_t v) {
        while (v >= 0x80) {
            out[n++] = static_cast<std::uint8_t>(v | 0x80);
            v >>= 7;
        }
        out[n++] = static_cast<std::uint8_t>(v);
    };
    std::uint8_t flags = 0;
    std::int64_t nanos = 0;
    // The first frame never counts as the same, even with a step of 0, because Parse rejects that
    // flag when no frame precedes it.
    if (frames_ > 0 && std::bit_cast<std::uint64_t>(f.dt) == std::bit_cast<std::uint64_t>(previous_.dt)) {
        flags |= kDtSame;
    } else if (AsNanos(f.dt, nanos)) {
        flags |= kDtNanos;
        // The difference is to the last count coded this way, which a raw frame in between leaves
        // alone. Counts 16000000 then 16000500 store 500, zigzagged to 1000, in two bytes.
        var(ZigZag(nanos - previousNanos_));
        previousNanos_ = nanos;
    } else {
        flags |= kDtRaw;
        var(std::bit_cast<std::uint64_t>(f.dt));
    }
    if (f.boost) flags |= kBoost;
    // Widened to 64 bits so that the difference of two patterns cannot overflow. Comparing
    // patterns also keeps 0.0 and -0.0 apart.
    const auto bits = [](float v) { return static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(v)); };
    if (bits(f.x) != bits(previous_.x)) {
        flags |= kXChanged;
        var(ZigZag(bits(f.x) - bits(previous_.x)));
    }
    if (bits(f.y) != bits(previous_.y)) {
        flags |= kYChanged;
        var(ZigZag(bits(f.y) - bits(previous_.y)));
    }
    out[0] = flags;
    size_ += n;
    ++frames_;
    previous_ = f;
    return true;
}

std::string Serialize(const Header& header, std::string_view frameBytes, const std::vector<Event>& events,
                      const std::vector<std::uint64_t>& hashes) {
    std::string out;
    std::string head;
    SerializeInto(out, head, header, frameBytes, events, hashes);
    return out;
}

void SerializeInto(std::string& out, std::string& head, const Header& header, std::string_view frameBytes,
                   const std::vector<Event>& events, const std::vector<std::uint64_t>& hashes) {
    out.assign(kMagic, sizeof kMagic);
    out.push_back(static_cast<char>(kVersion));
    Writer w(out);
    // The header is built apart because its length goes in front of it.
    head.clear();
    Writer hw(head);
    WriteHeader(hw, header);
    w.Text(head);
    w.Text(frameBytes);
    w.Var(events.size());
    std::uint32_t previousFrame = 0;
    for (const Event& e : events) {
        // Events on frames 100, 100 and 130 store 100, 0 and 30, so frame order keeps them short.
        w.Var(e.frame - previousFrame);
        previousFrame = e.frame;
        w.Byte(static_cast<std::uint8_t>(e.kind));
        w.SVar(e.value);
    }
    w.Var(hashes.size());
    for (std::uint64_t h : hashes) {
        // Eight fixed bytes, lowest first: a hash uses its high bits too, and variable length
        // would often need nine or ten.
        for (int i = 0; i < 8; ++i) w.Byte(static_cast<std::uint8_t>(h >> (8 * i)));
    }
    Fnv64 check;
    // Taken before the check's own bytes are appended to the same string; it covers the magic and
    // version too.
    check.Add(out.data(), out.size());
    for (int i = 0; i < 8; ++i) w.Byte(static_cast<std::uint8_t>(check.value >> (8 * i)));
}

std::optional<Replay> Parse(std::string_view bytes, std::string_view buildId, std::string& why) {
    if (bytes.size() > kMaxReplayBytes) {
        why = "larger than a replay can be (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    // Magic, version and check make 15 bytes. This minimum keeps the version index and the
    // subtraction of 8 below within bounds.
    if (bytes.size() < sizeof kMagic + 1 + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a replay";
        return std::nullopt;
    }
    // Tested before the check, so a file of another version is reported as such and not as
    // damaged.
    if (static_cast<std::uint8_t>(bytes[sizeof kMagic]) != kVersion) {
        why = "a replay of another format version (" +
              std::to_string(static_cast<int>(static_cast<std::uint8_t>(bytes[sizeof kMagic]))) + ")";
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    Fnv64 check;
    check.Add(body.data(), body.size());
    std::uint64_t stored = 0;
    for (int i = 0; i < 8; ++i)
        stored |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[body.size() + i])) << (8 * i);
    if (stored != check.value) {
        why = "damaged or cut short (its check does not match)";
        return std::nullopt;
    }

    Replay replay;
    Reader r(body.substr(sizeof kMagic + 1));
    Reader head(r.Block());
    // The header must use up its block exactly; leftover bytes mean the two sides disagree about
    // the fields.
    if (!r.ok() || !ReadHeader(head, replay.header) || !head.AtEnd()) {
        why = "damaged (its header does not read)";
        return std::nullopt;
    }
    if (replay.header.buildId != buildId) {
        why = "made by build '" + replay.header.buildId + "', not by this one ('" + std::string(buildId) + "')";
        return std::nullopt;
    }

    Reader frames(r.Block());
    replay.frames.reserve(replay.header.frames);
    FrameInput previous;
    std::int64_t nanos = 0;
    const auto bits = [](float v) { return static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(v)); };
    const auto fromBits = [](std::int64_t b) { return std::bit_cast<float>(static_cast<std::uint32_t>(b)); };
    while (r.ok() && frames.ok() && !frames.AtEnd() && replay.frames.size() < replay.header.frames) {
        const std::uint8_t flags = frames.Byte();
        // Leaving the loop early always leaves fewer frames than the header promises, so the test
        // after the loop reports it.
        if (flags & ~kKnownFlags) break;
        FrameInput f = previous;
        switch (flags & kDtMask) {
            case kDtSame:
                // A step of -1 marks the frame as bad; the range test below then ends the loop.
                if (replay.frames.empty()) f.dt = -1;  // no frame before it: damaged
                break;
            case kDtNanos:
                nanos += frames.SVar();
                f.dt = static_cast<double>(nanos) * 1e-9;
                break;
            case kDtRaw: f.dt = frames.F64(); break;
            default: f.dt = -1; break;
        }
        f.boost = (flags & kBoost) != 0;
        if (flags & kXChanged) f.x = fromBits(bits(previous.x) + frames.SVar());
        if (flags & kYChanged) f.y = fromBits(bits(previous.y) + frames.SVar());
        if (!frames.ok() || !(f.dt >= 0) || f.dt > 60.0) break;
        replay.frames.push_back(f);
        previous = f;
    }
    if (!frames.ok() || !frames.AtEnd() || replay.frames.size() != replay.header.frames) {
        why = "damaged (its frames do not read as " + std::to_string(replay.header.frames) + " frames)";
        return std::nullopt;
    }

    const std::uint64_t eventCount = r.Count();
    std::uint32_t frame = 0;
    for (std::uint64_t i = 0; i < eventCount && r.ok(); ++i) {
        Event e;
        frame += static_cast<std::uint32_t>(r.Var());
        e.frame = frame;
        const std::uint8_t kind = r.Byte();
        e.value = static_cast<std::int32_t>(r.SVar());
        // The kind is tested before it is cast, and an event must fall on a recorded frame, so a
        // replay without frames can hold none.
        if (kind >= static_cast<std::uint8_t>(Event::Kind::Count) || e.frame >= replay.header.frames) {
            why = "damaged (an event does not read)";
            return std::nullopt;
        }
        e.kind = static_cast<Event::Kind>(kind);
        replay.events.push_back(e);
    }
    const std::uint64_t hashCount = r.Var();
    // The count follows from the frames: 180 frames keep no hash, 181 keep one. Requiring an exact
    // match also bounds the loop below.
    if (!r.ok() || hashCount != HashCount(replay.header.frames)) {
        why = "damaged (its state hashes do not read)";
        return std::nullopt;
    }
    for (std::uint64_t i = 0; i < hashCount && r.ok(); ++i) {
        std::uint64_t h = 0;
        for (int b = 0; b < 8; ++b) h |= static_cast<std::uint64_t>(r.Byte()) << (8 * b);
        replay.hashes.push_back(h);
    }
    if (!r.ok() || !r.AtEnd()) {
        why = "damaged (bytes after its end)";
        return std::nullopt;
    }
    return replay;
}

}  // namespace engine::replay
