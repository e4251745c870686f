/*
 * Moves values from a start to an end over time, shaped by an ease curve, and hands each result to
 * a setter. Tweens live in reusable slots of one vector, and a `TweenHandle` refers to a slot by
 * index and generation, so calls through a handle to a freed tween do nothing. `Update` passes
 * each playing tween to `Step`, which uses up the delay, reads the start if needed, advances time,
 * applies the value and handles loops and completion. The `Tweens` functions build on `Create`
 * with getters and setters for transforms or plain floats.
 */
#include "engine/tween.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    // The curves count on this range: `InCirc`, for one, would take the square root of a negative
    // number for t above 1.
    t = mathf::Clamp01(t);
    constexpr float c1 = 1.70158f;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    constexpr float c4 = (2.0f * kPi) / 3.0f;
    constexpr float c5 = (2.0f * kPi) / 4.5f;
    // Four parabolas joined end to end, each shifted so that its low point lies inside its own
    // piece. For x = 0.5 the second piece applies: 0.5 - 1.5 / 2.75 is about -0.045, which gives
    // 0.0156 + 0.75 = 0.766. For x = 1 the last piece gives 0.015625 + 0.984375 = 1.
    auto outBounce = [](float x) {
        constexpr float n1 = 7.5625f, d1 = 2.75f;
        if (x < 1 / d1) return n1 * x * x;
        if (x < 2 / d1) {
            x -= 1.5f / d1;
            return n1 * x * x + 0.75f;
        }
        if (x < 2.5f / d1) {
            x -= 2.25f / d1;
            return n1 * x * x + 0.9375f;
        }
        x -= 2.625f / d1;
        return n1 * x * x + 0.984375f;
    };
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The InOut curves join two halves at 0.5. Here t = 0.25 gives 2 * 0.0625 = 0.125, and t =
        // 0.75 gives 1 - 0.25 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        // The power alone would start at 2^-10, about 0.001, so the exact end is returned
        // separately; `OutExpo` does the same at 1.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        // Dips below 0 before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088. Setters must
        // therefore accept values outside the two ends; `OutBack` overshoots past 1 in the same
        // way.
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        // The In form is the Out curve turned round in both time and value, so the small bounces
        // come first.
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // Reached only for an `ease` value that is none of the enumerators; it then acts as linear.
    return t;
}

// --- handle -------------------------------------------------------------------------------

Tween* TweenHandle::Get() const {
    // The pointer goes into the `tweens_` vector, so it is good only until a new tween makes that
    // vector grow. Fetch it again for each call rather than keeping it.
    if (!manager_ || index_ >= manager_->tweens_.size()) return nullptr;
    Tween& t = manager_->tweens_[index_];
    return (t.alive && t.generation == generation_) ? &t : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* t = Get()) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Sets the countdown as well as the stored delay, so calling this on a waiting tween starts
    // the wait over. `Restart` reloads the countdown from `delay`; a new loop does not wait again.
    if (Tween* t = Get()) t->delay = t->delayLeft = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (Tween* t = Get()) {
        t->loops = loops;
        t->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    if (Tween* t = Get()) t->ignoreTimeScale = ignoreTimeScale;
    return *this;
}
TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (Tween* t = Get()) t->autoKill = autoKill;
    return *this;
}
TweenHandle& TweenHandle::SetTarget(GameObject* target) {
    if (Tween* t = Get()) {
        t->target = Handle<Object>(target);
        // Lets `Update` tell a tween without a target, which runs on, from one whose target is
        // gone, which is freed.
        t->hasTarget = target != nullptr;
    }
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (Tween* t = Get()) t->onComplete = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::SetShortestAngle(bool shortest) {
    if (Tween* t = Get()) t->shortestAngle = shortest;
    return *this;
}
TweenHandle& TweenHandle::ChangeValues(TweenValue from, TweenValue to) {
    if (Tween* t = Get()) {
        t->from = from;
        t->to = to;
        // With these two flags set, `Step` no longer reads the start from the getter, not even
        // after `Restart`. The ends are used as given, because the short-way angle adjustment
        // belongs to that skipped step. Elapsed time is left alone.
        t->captureFrom = false;
        t->started = true;
    }
    return *this;
}
void TweenHandle::Restart() {
    if (Tween* t = Get()) {
        t->elapsed = 0;
        t->loopsDone = 0;
        t->delayLeft = t->delay;
        t->playing = true;
        // A tween that captures its start reads it again, so a move restarted halfway begins from
        // where the object is now. A tween already freed cannot be restarted, which is why
        // reusable ones need `SetAutoKill(false)`.
        if (t->captureFrom) t->started = false;
    }
}
void TweenHandle::Pause() {
    if (Tween* t = Get()) t->playing = false;
}
void TweenHandle::Play() {
    if (Tween* t = Get()) t->playing = true;
}
void TweenHandle::Kill(bool complete) {
    Tween* t = Get();
    if (!t) return;
    if (complete) {
        // Progress 1 is applied directly, past the ease and the loop direction, so the value lands
        // on `to` even for a yoyo tween. It also works before the start was captured, since from +
        // (to - from) * 1 is `to`.
        manager_->Apply(*t, 1.0f);
        // Taken out before `Free`, which clears it. The slot is free by the time the callback
        // runs, so this handle is inactive there and a new tween may take the slot.
        auto callback = std::move(t->onComplete);
        manager_->Free(index_);
        if (callback) callback();
    } else {
        manager_->Free(index_);
    }
}
bool TweenHandle::IsActive() const { return Get() != nullptr; }
bool TweenHandle::IsPlaying() const {
    Tween* t = Get();
    return t && t->playing;
}
float TweenHandle::Elapsed() const {
    Tween* t = Get();
    return t ? t->elapsed : 0.0f;
}

// --- manager ------------------------------------------------------------------------------

TweenHandle TweenManager::Create(float duration, TweenValue from, TweenValue to, int dims,
                                 std::function<void(const TweenValue&)> apply, std::function<TweenValue()> read) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tweens_.size());
        tweens_.emplace_back();
    }
    Tween& t = tweens_[index];
    // The generation outlives the reset below; starting again at 1 could make an old handle match
    // the new tween.
    std::uint32_t generation = t.generation;
    t = Tween{};
    t.generation = generation;
    t.alive = true;
    t.playing = true;
    t.duration = duration;
    t.from = from;
    t.to = to;
    t.dims = dims;
    t.apply = std::move(apply);
    t.read = std::move(read);
    // Having a `read` function is what marks the start as captured later; without one, `from` is
    // final and the tween counts as started.
    t.captureFrom = static_cast<bool>(t.read);
    t.started = !t.captureFrom;
    return TweenHandle(this, index, generation);
}

void TweenManager::Free(std::uint32_t index) {
    Tween& t = tweens_[index];
    // Stops a second call from putting the same index on the free list twice, which would give two
    // tweens one slot.
    if (!t.alive) return;
    t.alive = false;
    t.playing = false;
    // Makes every handle to the old tween stale. On wrap-around 0 is skipped, as it is the
    // generation of a default handle.
    if (++t.generation == 0) t.generation = 1;
    t.apply = nullptr;
    t.read = nullptr;
    t.onComplete = nullptr;
    free_.push_back(index);
}

void TweenManager::Apply(Tween& t, float progress) {
    TweenValue v;
    // Progress may lie outside 0 to 1 with the back and elastic eases, and the result is not
    // clamped. Unused channels are 0 at both ends in the `Tweens` functions, so they stay 0.
    for (int i = 0; i < 4; ++i) v[i] = t.from[i] + (t.to[i] - t.from[i]) * progress;
    if (t.apply) t.apply(v);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // Tweens made by a completion callback start moving next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (!t.alive || !t.playing) continue;
        if (t.hasTarget && !t.target) {
            Free(static_cast<std::uint32_t>(i));
            continue;
        }
        // Each tween picks its own clock, so those that ignore the time scale can keep moving
        // while the game is slowed.
        Step(t, static_cast<std::uint32_t>(i), t.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
}

void TweenManager::Step(Tween& t, std::uint32_t index, float dt) {
    if (t.delayLeft > 0) {
        t.delayLeft -= dt;
        if (t.delayLeft > 0) return;
        // The part of the frame left after the delay goes into the tween: 0.1 s of delay and a
        // 0.25 s frame leave 0.15 s to play.
        dt = -t.delayLeft;
        t.delayLeft = 0;
    }
    if (!t.started) {
        t.from = t.read();
        // Moves the end so that plain interpolation takes the short way: from 350 to 10 the
        // difference is 20, so the end becomes 370.
        if (t.shortestAngle) t.to[0] = t.from[0] + mathf::DeltaAngle(t.from[0], t.to[0]);
        t.started = true;
    }
    t.elapsed += dt;
    bool finishedLoop = t.duration <= 0 || t.elapsed >= t.duration;
    // A duration of 0 or less would break the division, so such a tween jumps to its end on the
    // first step.
    float raw = t.duration > 0 ? std::min(t.elapsed / t.duration, 1.0f) : 1.0f;
    // Odd loops of a yoyo run backwards. The ease is given 1 - raw, so the way back retraces the
    // same curve; with two loops the value finishes at `from`.
    bool backwards = t.loopType == LoopType::Yoyo && (t.loopsDone % 2 == 1);
    float progress = Evaluate(t.ease, backwards ? 1.0f - raw : raw);
    Apply(t, progress);
    if (!finishedLoop) return;

    ++t.loopsDone;
    // A negative count loops for ever, and 0 plays once just as 1 does, since `loopsDone` is
    // already 1 here.
    if (t.loops < 0 || t.loopsDone < t.loops) {
        // Carries the overshoot into the next loop to keep the rhythm: with duration 0.5 and
        // elapsed 0.6, it starts at 0.1.
        t.elapsed = t.duration > 0 ? std::fmod(t.elapsed - t.duration, t.duration) : 0.0f;
        return;
    }
    t.playing = false;
    // The callback may create tweens (which can move `tweens_`), so it is taken out first.
    std::function<void()> callback = t.autoKill ? std::move(t.onComplete) : t.onComplete;
    // Without auto-kill the tween stays alive but stopped, and keeps its own copy of the callback
    // so that it fires again after a `Restart`.
    if (t.autoKill) Free(index);
    if (callback) callback();
}

void TweenManager::KillAll() {
    // No end values are applied and no completion callbacks run.
    for (std::size_t i = 0; i < tweens_.size(); ++i) Free(static_cast<std::uint32_t>(i));
}

int TweenManager::Kill(const Object* target, bool complete) {
    int n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        // The `hasTarget` test keeps tweens without a target out of the match, even when `target`
        // is null.
        if (!t.alive || !t.hasTarget || t.target.Get() != target) continue;
        TweenHandle(this, static_cast<std::uint32_t>(i), t.generation).Kill(complete);
        ++n;
    }
    return n;
}

// Paused tweens count too, as do finished ones kept by `SetAutoKill(false)`.
std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (const Tween& t : tweens_)
        if (t.alive) ++n;
    return n;
}

// --- constructors ----------------------------------------------------------------------------

namespace Tweens {
namespace {
// Looked up on each call, so new tweens and `Kill` go to whichever world is current at that
// moment.
TweenManager& Manager() { return World::Current().tweens(); }

TweenHandle Vec3Tween(Transform& target, Vec3 to, float duration, Vec3 (Transform::*get)() const,
                      void (Transform::*set)(Vec3)) {
    // The callbacks hold this bare pointer. Binding the tween to the game object below lets
    // `Update` free it once the object is gone, before the pointer is used again.
    Transform* tr = &target;
    return Manager()
        .Create(
            duration, {}, {to.x, to.y, to.z, 0}, 3,
            [tr, set](const TweenValue& v) {
                (tr->*set)({v[0], v[1], v[2]});
            },
            [tr, get] {
                Vec3 p = (tr->*get)();
                return TweenValue{p.x, p.y, p.z, 0};
            })
        .SetTarget(target.gameObject());
}

TweenHandle AngleTween(Transform& target, float to, float duration, bool local) {
    Transform* tr = &target;
    TweenHandle h = Manager()
                        .Create(
                            duration, {}, {to}, 1,
                            [tr, local](const TweenValue& v) {
                                if (local)
                                    tr->SetLocalZAngle(v[0]);
                                else
                                    tr->SetZAngle(v[0]);
                            },
                            [tr, local] { return TweenValue{local ? tr->LocalZAngle() : tr->ZAngle()}; })
                        .SetTarget(target.gameObject());
    return h.SetShortestAngle(true);
}
}  // namespace

// This tween has no target to end it, so whatever the setter captures must live until the tween
// finishes or is killed through its handle.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter) {
    return Manager().Create(
        duration, {from}, {to}, 1, [setter = std::move(setter)](const TweenValue& v) { setter(v[0]); }, nullptr);
}
TweenHandle Scale(Transform& target, Vec3 to, float duration) {
    return Vec3Tween(target, to, duration, &Transform::localScale, &Transform::SetLocalScale);
}
TweenHandle Move(Transform& target, Vec3 to, float duration) {
    return Vec3Tween(target, to, duration, &Transform::position, &Transform::SetPosition);
}
TweenHandle MoveLocal(Transform& target, Vec3 to, float duration) {
    return Vec3Tween(target, to, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}
TweenHandle RotateZ(Transform& target, float toDegrees, float duration) {
    return AngleTween(target, toDegrees, duration, false);
}
TweenHandle LocalRotateZ(Transform& target, float toDegrees, float duration) {
    return AngleTween(target, toDegrees, duration, true);
}
// A null `target` gives a tween bound to nothing, so the getter and setter must then stay valid
// for its whole life.
TweenHandle Float(GameObject* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration) {
    return Manager()
        .Create(
            duration, {}, {to}, 1, [setter = std::move(setter)](const TweenValue& v) { setter(v[0]); },
            [getter = std::move(getter)] { return TweenValue{getter()}; })
        .SetTarget(target);
}
int Kill(GameObject* target, bool complete) { return Manager().Kill(target, complete); }
}  // namespace Tweens

}  // namespace engine
