// The replay file: what goes in comes out bit for bit, and any damage is refused, never read.
#include "engine/replay/replay_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

using namespace engine::replay;

// Both the writer and the check in the round-trip test call this, so it has to give the same
// values each time. The fields differ from one another, so one that is lost or swapped shows in
// the header comparison.
Header SampleHeader(std::uint32_t frames) {
    Header h;
    h.buildId = "test-build";
    h.seed = 0xdeadbeefcafe;
    h.level = 7;
    h.mode = 2;
    h.piloted = true;
    // The second word has all 32 bits set, so a reader that narrows or sign-extends it would fail.
    h.rng = {1, 0xffffffffu, 3, 4};
    h.frameCount = 12345;
    h.realTime = 205.75;
    h.gameTime = 201.0 / 3.0;
    h.fixedTime = 66.98;
    h.playTimes = 4;
    h.accumulator = 0.0133;
    h.calendarSeconds = 1798970000;
    h.pauseReasons = 0b0101;
    // One entry for each of the three value types, with the slots that its type does not use left
    // at zero or empty.
    h.stored = {{StoredValue::Type::Int, "gold", -42, 0, ""},
                {StoredValue::Type::Float, "volume", 0, 0.3f, ""},
                {StoredValue::Type::String, "DataLevel", 0, 0, "{\"level\":7}"}};
    h.remoteValues = {{"config_show_inter_ads", "true"}, {"min_value_revenue", ""}};
    h.frames = frames;
    h.score = 9001;
    h.result = 2;
    h.finalHash = 0x0123456789abcdefull;
    return h;
}

// A window's steps (whole nanoseconds, jittery), a headless run's fixed 1/60 s, and odd ones.
std::vector<FrameInput> SampleFrames(std::uint32_t n) {
    std::vector<FrameInput> frames;
    for (std::uint32_t i = 0; i < n; ++i) {
        FrameInput f;
        // The thirds use integer division. For n = 2000, frames 0 to 665 are jittery, 666 to 1332
        // are fixed and the rest are odd. For n = 1 both bounds are 0, so the single frame takes
        // the last branch and gets a step of 0.0.
        if (i < n / 3)
            f.dt = static_cast<double>(16'666'667 + static_cast<std::int64_t>(i * 7919 % 400'000) - 200'000) * 1e-9;
        else if (i < 2 * n / 3)
            f.dt = 1.0 / 60.0;
        else
            f.dt = (i % 5 == 0) ? 0.0 : 0.1 / (1 + i % 7);
        f.x = std::sin(static_cast<float>(i) * 0.01f);
        f.y = (i % 50 < 25) ? 0.0f : -0.5f;
        f.boost = i % 90 > 70;
        frames.push_back(f);
    }
    return frames;
}

std::string SampleFile(std::uint32_t frames) {
    // One mebibyte is ample for the frame counts used here, and each Add is checked so a full
    // buffer could not silently shorten the sample.
    FrameEncoder enc(1 << 20);
    for (const FrameInput& f : SampleFrames(frames)) EXPECT_TRUE(enc.Add(f));
    // Events are listed in frame order. With a single frame all three land on frame 0; a count of
    // zero would make frames - 1 wrap around.
    std::vector<Event> events{{0, Event::Kind::Revive, 0},
                              {frames / 2, Event::Kind::Pause, 1 | engine::replay::kPausedWithinStep},
                              {frames - 1, Event::Kind::PowerUp, 2}};
    std::vector<std::uint64_t> hashes(HashCount(frames));
    // Unsigned multiplication wraps by definition, and i + 1 keeps the first hash from being zero.
    for (std::size_t i = 0; i < hashes.size(); ++i) hashes[i] = 0x9e3779b97f4a7c15ull * (i + 1);
    return Serialize(SampleHeader(frames), enc.Bytes(), events, hashes);
}

TEST(ReplayFormat, RoundTripsEveryFieldExactly) {
    for (std::uint32_t frames : {1u, 180u, 181u, 2000u}) {
        SCOPED_TRACE(frames);
        std::string why;
        std::optional<Replay> r = Parse(SampleFile(frames), "test-build", why);
        ASSERT_TRUE(r) << why;
        EXPECT_EQ(r->header, SampleHeader(frames));
        const std::vector<FrameInput> expected = SampleFrames(frames);
        // An ASSERT, because the loop below indexes both vectors by the expected size.
        ASSERT_EQ(r->frames.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Bit for bit: a step or a stick one ulp off would play another match.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(r->frames[i].dt), std::bit_cast<std::uint64_t>(expected[i].dt)) << i;
            // Covers the stick and boost as well; the bit comparison before it also tells 0.0 from
            // -0.0, which == does not.
            ASSERT_EQ(r->frames[i], expected[i]) << i;
        }
        ASSERT_EQ(r->events.size(), 3u);
        EXPECT_EQ(r->events[1].value, 1 | engine::replay::kPausedWithinStep);
        EXPECT_EQ(r->events[2].frame, frames - 1);
        EXPECT_EQ(r->hashes.size(), HashCount(frames));
    }
}

TEST(ReplayFormat, RefusesAnotherBuildAndEveryDamage) {
    const std::string good = SampleFile(400);
    std::string why;
    EXPECT_FALSE(Parse(good, "other-build", why));
    // The reason has to name the build that wrote the file, not the one asking to read it.
    EXPECT_NE(why.find("test-build"), std::string::npos) << why;
    // Cut short anywhere, or any byte changed: refused with a reason.
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        // Emptied on each round, or a reason left by the previous cut would satisfy the check
        // below.
        why.clear();
        EXPECT_FALSE(Parse(std::string_view(good).substr(0, cut), "test-build", why)) << cut;
        EXPECT_FALSE(why.empty());
    }
    for (std::size_t at = 0; at < good.size(); at += 5) {
        std::string bad = good;
        // XOR with a non-zero mask changes the byte whatever its value was.
        bad[at] = static_cast<char>(bad[at] ^ 0x20);
        EXPECT_FALSE(Parse(bad, "test-build", why)) << at;
    }
    std::string huge = good;
    // One byte past the limit, the smallest size that must be refused as too large.
    huge.resize(kMaxReplayBytes + 1, '\0');
    EXPECT_FALSE(Parse(huge, "test-build", why));
    EXPECT_NE(why.find("larger"), std::string::npos) << why;
}

TEST(ReplayFormat, EncoderStopsAtItsBufferWithoutGrowing) {
    FrameEncoder enc(64);
    const std::size_t capacity = enc.Capacity();
    int added = 0;
    // Frames are still offered after the first refusal, so the sum counts only those the encoder
    // accepted.
    for (const FrameInput& f : SampleFrames(100)) added += enc.Add(f) ? 1 : 0;
    EXPECT_GT(added, 0);
    EXPECT_LT(added, 100);
    EXPECT_EQ(enc.Frames(), static_cast<std::uint32_t>(added));
    EXPECT_LE(enc.Bytes().size(), capacity);
    EXPECT_EQ(enc.Capacity(), capacity);
}

}  // namespace
