#pragma once
// Tweens: values, scales, positions, rotations, fades and fills eased over time.
//
//   Tweens::Scale(panel->transform(), {1, 1, 1}, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   auto t = Tweens::Value(0, 1, 0.5f, [&](float v) { fill = v; }).SetAutoKill(false);
//   t.ChangeValues(0.2f, 0.9f).Restart();   // reuse with new ends
//
// A tween with a target object dies with it. Tweens run after the routines each frame, in game
// time unless SetUpdate(true) makes them ignore the time scale.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class GameObject;
class Transform;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1 for every ease.
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

using TweenValue = std::array<float, 4>;

class TweenManager;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // -1 loops for ever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: ignores the time scale (real frame time).
    TweenHandle& SetUpdate(bool ignoreTimeScale);
    TweenHandle& SetAutoKill(bool autoKill);
    TweenHandle& SetTarget(GameObject* target);
    TweenHandle& OnComplete(std::function<void()> callback);
    // Treats the first channel as an angle in degrees and turns the short way round.
    TweenHandle& SetShortestAngle(bool shortest);
    // New ends for a reusable tween; call Restart to play it again.
    TweenHandle& ChangeValues(TweenValue from, TweenValue to);
    TweenHandle& ChangeValues(float from, float to) { return ChangeValues(TweenValue{from}, TweenValue{to}); }

    void Restart();
    void Pause();
    void Play();
    // Stops the tween; with `complete` it jumps to the end and calls its completion first.
    void Kill(bool complete = false);
    bool IsActive() const;
    bool IsPlaying() const;
    float Elapsed() const;

    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenManager;
    TweenHandle(TweenManager* m, std::uint32_t index, std::uint32_t generation)
        : manager_(m), index_(index), generation_(generation) {}
    struct Tween* Get() const;

    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

struct Tween {
    std::uint32_t generation = 1;
    bool alive = false;
    bool playing = false;
    bool started = false;  // start value captured (after the delay)
    bool autoKill = true;
    bool ignoreTimeScale = false;
    bool captureFrom = false;    // the start is the target's value when the tween starts
    bool shortestAngle = false;  // first channel is an angle turned the short way round
    int dims = 1;
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float duration = 0;
    float delay = 0;
    float delayLeft = 0;
    float elapsed = 0;
    TweenValue from{}, to{};
    Handle<Object> target;
    bool hasTarget = false;
    std::function<void(const TweenValue&)> apply;
    std::function<TweenValue()> read;
    std::function<void()> onComplete;
};

class TweenManager {
public:
    TweenManager() { tweens_.reserve(128); }
    TweenHandle Create(float duration, TweenValue from, TweenValue to, int dims,
                       std::function<void(const TweenValue&)> apply, std::function<TweenValue()> read);
    void Update(float deltaTime, float unscaledDeltaTime);
    void KillAll();
    // Kills every tween bound to the target (optionally completing them).
    int Kill(const Object* target, bool complete = false);
    std::size_t ActiveCount() const;

private:
    friend class TweenHandle;
    void Step(Tween& t, std::uint32_t index, float dt);
    void Apply(Tween& t, float progress);
    void Free(std::uint32_t index);

    std::vector<Tween> tweens_;
    std::vector<std::uint32_t> free_;
};

// Convenience constructors on the current world's tween manager.
namespace Tweens {
TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter);
TweenHandle Scale(Transform& target, Vec3 to, float duration);
TweenHandle Move(Transform& target, Vec3 to, float duration);
TweenHandle MoveLocal(Transform& target, Vec3 to, float duration);
// Turns to a z angle the short way round (at most 180 degrees).
TweenHandle RotateZ(Transform& target, float toDegrees, float duration);
TweenHandle LocalRotateZ(Transform& target, float toDegrees, float duration);
// Alpha or fill of anything that has one: the getter is read when the tween starts.
TweenHandle Float(GameObject* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration);
inline TweenHandle Fade(GameObject* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                        float duration) {
    return Float(target, std::move(getter), std::move(setter), to, duration);
}
inline TweenHandle Fill(GameObject* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                        float duration) {
    return Float(target, std::move(getter), std::move(setter), to, duration);
}
// Kills the tweens bound to the object.
int Kill(GameObject* target, bool complete = false);
}  // namespace Tweens

}  // namespace engine
