#pragma once
// Curves and gradients sampled along a strip, over a particle's life or a trail's age.
//
//   AnimationCurve width;                 // empty: 1 everywhere
//   width.Clear();
//   width.AddKey(0, 1);                   // keys kept sorted by time
//   width.AddKey(1, 0.6f);
//   float w = width.Evaluate(0.5f);       // 0.8 (linear), clamped to the end keys outside them
//
// Smooth curves use monotone cubic interpolation: smooth through every key and never
// overshooting between two keys, so a width curve cannot dip below its smallest key.
// Rebuilding a curve every frame (Clear + AddKey) reuses its storage. A curve of many keys
// rebuilt every frame (a body line's width along hundreds of points) can instead be written in
// place through WriteKeys, which skips AddKey's per-key checks:
//   std::span<Keyframe> keys = width.WriteKeys(n);
//   for (int i = 0; i < n; ++i) keys[i] = {i / (n - 1.0f), WidthAt(i)};  // ascending times

#include <span>
#include <vector>

#include "engine/math.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
};

enum class CurveInterpolation { Linear, Smooth };

class AnimationCurve {
public:
    AnimationCurve() = default;
    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);

    CurveInterpolation interpolation = CurveInterpolation::Linear;

    void Clear() {
        keys_.clear();
        tangentsDirty_ = true;
    }
    void Reserve(std::size_t n) {
        keys_.reserve(n);
        tangents_.reserve(n);
    }
    // Inserts a key at its place by time (after any key with the same time); returns its index.
    int AddKey(float time, float value);
    void SetValue(int index, float value);
    // Makes the curve `count` keys long and hands them back to be overwritten in place; the
    // storage is reused, so a curve of the same length every frame allocates nothing. The caller
    // writes every key, with times in ascending order and finite values (unlike AddKey, this is
    // not checked). Smooth tangents are recomputed on the next Evaluate.
    std::span<Keyframe> WriteKeys(std::size_t count) {
        keys_.resize(count);
        tangents_.resize(count);
        tangentsDirty_ = true;
        return keys_;
    }
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }
    const std::vector<Keyframe>& keys() const { return keys_; }

    // 1 for an empty curve; the first or last key's value outside the keys' time span.
    float Evaluate(float time) const;

private:
    void RefreshTangents() const;

    std::vector<Keyframe> keys_;
    mutable std::vector<float> tangents_;
    mutable bool tangentsDirty_ = true;
};

struct GradientKey {
    float time = 0;
    Color color;
};

// Colour (alpha included) by position: linear between keys; white when empty.
class Gradient {
public:
    Gradient() = default;
    static Gradient TwoColor(Color start, Color end);

    void Clear() { keys_.clear(); }
    int AddKey(float time, Color color);
    bool empty() const { return keys_.empty(); }
    const std::vector<GradientKey>& keys() const { return keys_; }
    Color Evaluate(float time) const;

private:
    std::vector<GradientKey> keys_;
};

}  // namespace engine
