/*
 * Keys stay sorted by time, so evaluation finds the surrounding pair by binary search and blends
 * between them; outside the key range the end values hold. Adding or changing a curve key only
 * marks the tangents dirty, and the next smooth Evaluate that needs them rebuilds the cache, even
 * though it is const. Gradients share the lookup but always blend linearly.
 */
#include "engine/render/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve AnimationCurve::Constant(float value) {
    AnimationCurve c;
    c.AddKey(0, value);
    c.AddKey(1, value);
    return c;
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    AnimationCurve c;
    c.AddKey(time0, value0);
    c.AddKey(time1, value1);
    return c;
}

// Returns where the key landed; a later key inserted before it shifts that index. Non-finite input
// becomes 0, since a NaN time would break the sort order.
int AnimationCurve::AddKey(float time, float value) {
    tangentsDirty_ = true;
    if (!std::isfinite(time)) time = 0;
    if (!std::isfinite(value)) value = 0;
    // The tangents get their room with the key, so a copy of the curve (a trail in a pooled
    // worm) works them out on its first drawn frame without allocating.
    tangents_.resize(keys_.size() + 1);
    if (keys_.empty() || time >= keys_.back().time) {
        keys_.push_back({time, value});
        return static_cast<int>(keys_.size()) - 1;
    }
    // Goes after keys of equal time, so two keys at one time form a step and the later addition
    // wins at that instant.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, Keyframe{time, value});
    return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::SetValue(int index, float value) {
    // A bad index is ignored. Only the value changes, so the order holds.
    if (index < 0 || index >= length()) return;
    keys_[static_cast<std::size_t>(index)].value = std::isfinite(value) ? value : 0;
    tangentsDirty_ = true;
}

void AnimationCurve::RefreshTangents() const {
    tangentsDirty_ = false;
    const std::size_t n = keys_.size();
    tangents_.resize(n);
    if (n < 2) {
        if (n == 1) tangents_[0] = 0;
        return;
    }
    // Fritsch-Carlson: secant slopes, averaged inside, zero where the curve turns, then limited
    // so that no segment overshoots.
    auto slope = [&](std::size_t i) {
        float dt = keys_[i + 1].time - keys_[i].time;
        // Keys at the same time count as flat, avoiding a division by zero.
        return dt > 0 ? (keys_[i + 1].value - keys_[i].value) / dt : 0.0f;
    };
    tangents_[0] = 0;
    tangents_[n - 1] = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        float s0 = slope(i - 1), s1 = slope(i);
        // Slopes of opposite sign mean a peak or dip at this key; a flat tangent keeps the curve
        // from passing it.
        tangents_[i] = (s0 * s1 <= 0) ? 0.0f : (s0 + s1) * 0.5f;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        float s = slope(i);
        if (s == 0) {
            // Equal neighbouring values must stay level between them, so both ends are flattened.
            tangents_[i] = 0;
            tangents_[i + 1] = 0;
            continue;
        }
        float a = tangents_[i] / s, b = tangents_[i + 1] / s;
        float h = a * a + b * b;
        // Keeps the two tangents, measured in secant slopes, within a circle of radius 3. Values
        // 0, 1, 11 at times 0, 1, 2 average to 5.5 at the middle key, which the first segment cuts
        // to 3.
        if (h > 9) {
            float k = 3 / std::sqrt(h);
            tangents_[i] = k * a * s;
            tangents_[i + 1] = k * b * s;
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    const std::size_t n = keys_.size();
    if (n == 0) return 1;
    if (!(time > keys_.front().time)) return keys_.front().value;  // also catches NaN
    if (time >= keys_.back().time) return keys_.back().value;
    // time now lies strictly between the first and last keys, so the key found has a predecessor
    // and is not the end.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    std::size_t i1 = static_cast<std::size_t>(it - keys_.begin());
    std::size_t i0 = i1 - 1;
    const Keyframe& k0 = keys_[i0];
    const Keyframe& k1 = keys_[i1];
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    float u = (time - k0.time) / dt;
    if (interpolation == CurveInterpolation::Linear) return k0.value + (k1.value - k0.value) * u;
    if (tangentsDirty_) RefreshTangents();
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // Tangents are slopes per unit of time, so dt scales them to the segment's 0 to 1 range. Two
    // keys from 0 to 1 have flat ends, and a quarter of the way gives 0.15625.
    return h00 * k0.value + h10 * dt * tangents_[i0] + h01 * k1.value + h11 * dt * tangents_[i1];
}

Gradient Gradient::TwoColor(Color start, Color end) {
    Gradient g;
    g.AddKey(0, start);
    g.AddKey(1, end);
    return g;
}

int Gradient::AddKey(float time, Color color) {
    if (!std::isfinite(time)) time = 0;
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const GradientKey& k) { return t < k.time; });
    it = keys_.insert(it, GradientKey{time, color});
    return static_cast<int>(it - keys_.begin());
}

Color Gradient::Evaluate(float time) const {
    // With no keys the answer is white, as an empty curve answers 1.
    if (keys_.empty()) return Color::White();
    // Written as a negation so that a NaN time takes the first colour instead of reaching the
    // search.
    if (!(time > keys_.front().time)) return keys_.front().color;
    if (time >= keys_.back().time) return keys_.back().color;
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const GradientKey& k) { return t < k.time; });
    const GradientKey& k1 = *it;
    const GradientKey& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    return dt > 0 ? Color::Lerp(k0.color, k1.color, (time - k0.time) / dt) : k1.color;
}

}  // namespace engine
