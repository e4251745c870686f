// A curve rewritten in place every frame must evaluate exactly like one rebuilt key by key.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/animation_curve.h"

using namespace engine;

TEST(CurveWriteKeys, MatchesACurveBuiltWithAddKey) {
    for (CurveInterpolation mode : {CurveInterpolation::Linear, CurveInterpolation::Smooth}) {
        AnimationCurve written;
        written.interpolation = mode;
        // A first shape, evaluated once so that smooth tangents are cached...
        written.AddKey(0, 1);
        written.AddKey(0.5f, 3);
        written.AddKey(1, 0.5f);
        EXPECT_GT(written.Evaluate(0.25f), 1.0f);
        // ...then rewritten frame after frame with other lengths and values.
        for (int n : {5, 5, 9, 2}) {
            std::span<Keyframe> keys = written.WriteKeys(static_cast<std::size_t>(n));
            ASSERT_EQ(keys.size(), static_cast<std::size_t>(n));
            AnimationCurve built;
            built.interpolation = mode;
            for (int i = 0; i < n; ++i) {
                const Keyframe k{static_cast<float>(i) / static_cast<float>(n - 1),
                                 1.0f + 0.3f * static_cast<float>((i * 7 + n) % 5)};
                keys[static_cast<std::size_t>(i)] = k;
                built.AddKey(k.time, k.value);
            }
            ASSERT_EQ(written.length(), n);
            for (float t = -0.1f; t <= 1.1f; t += 0.05f)
                EXPECT_FLOAT_EQ(written.Evaluate(t), built.Evaluate(t)) << "n " << n << " t " << t;
        }
    }
}
