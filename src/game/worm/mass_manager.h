#pragma once
// MassManager: the segment chain of one worm (the player's or a bot's). It sits on the worm's
// root object next to WormManager; the root's children, in order, are the segments and child 0
// is the head.
//
// It moves the head forward along its up axis, pulls every body segment to a fixed spacing
// behind its predecessor (never pushing segments apart), breathes the segments' size, draws the
// body line (a StripRenderer on the head) through all segment centres, lengthens, shortens and
// thickens the chain, hides and re-shows a bot's body, and turns a dead body into food or coins.
// It decides nothing on its own: the worm controller, the steering and the bot brain call it.
//
// Per frame, in this order: the steering sets the head's rotation, then Move(), then FollowHead().
//
// The chain model (segments, Move, the follow) is in mass_manager.cpp, with the follow's vector
// passes in chain_pass.h; the gameplay rules (GrowUp, ShortenOne, SetSize, ActiveBody, the corpse,
// the boost's breathing) in mass_rules.cpp.
//
// Collider rule: segments whose index is a multiple of 3 (the head included) keep their box
// collider enabled, all others have it disabled; this holds for segments added later too.
// Body segments are pooled instances of the template at `massPfbs`.

#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/animation_curve.h"
#include "engine/render/strip_renderer.h"

namespace game {

// One piece of a dead worm's body: food (coins in Treasure mode) worth `price`, drawn at
// sorting order `sortLayer`.
struct CorpsePiece {
    engine::Vec3 position;
    int price = 0;
    int sortLayer = 0;
};

class MassManager : public engine::Component {
public:
    // Capacity of massList and massPoses; growth stops there.
    static constexpr int kCapacity = 500;
    // Boosting never shortens a chain to fewer segments than this.
    static constexpr int kMinLength = 30;
    // Speed factor of the boost and of the Speed power-up (never stacked).
    static constexpr float kBoostFactor = 1.8f;
    static constexpr float kMinScale = 1.0f;
    static constexpr float kMaxScale = 3.0f;
    // Half size of the square where hidden bodies are parked.
    static constexpr float kParkBound = 200.0f;

    // --- configuration (the worm template may override) --------------------------------
    std::string massPfbs;           // template path of one body segment
    float massDensity = 0.75f;      // spacing = massDensity × scaleSize
    float lengthenRate = 1;         // probability that one GrowUp adds a segment
    bool IsBodyActive = true;       // body segments shown
    float velocity = 10;            // head speed, units per second
    float angularVelocity = 240;    // greatest turn rate, degrees per second (read by steering)
    int breatheSpeed = 5;           // phase speed of the breathing wave, radians per second
    float breatheStrength = 0.05f;  // relative size change of the breathing
    float breatheStep = 1;          // phase step between segments, in π/15 per segment
    // World units along the body that one repeat of the body texture covers at thickness 1;
    // set by the look (WormManager::ChangeSkin). 0 stretches the texture over the whole body.
    float bodyTileLength = 0;

    // --- state -----------------------------------------------------------------------------
    std::vector<engine::Transform*> massList;            // kCapacity entries; [0] head, then neck to tail
    std::vector<engine::Vec3> massPoses;                 // kCapacity entries; authoritative positions
    int massCount = 0;                                   // segments in use, head included
    float scaleSize = 1;                                 // thickness, kept within [1, 3]
    bool IsMad = false;                                  // boost on
    bool IsSpeedUp = false;                              // Speed power-up on
    float timeSine = 1;                                  // breathing factor of the last segment processed
    float timeAngle = 0;                                 // breathing phase
    engine::Handle<engine::StripRenderer> lineRenderer;  // the body line, found by Init
    float lineRendererWidthModifier = 1;                 // body sprite height in pixels ÷ 100

    // Reads the chain from the root's children (once, when the worm is created).
    void Init();
    // Head step: forward along the head's up axis at Velocity() for this frame.
    void Move();
    // Body step: each segment pulled to the spacing behind its predecessor; breathing; the body
    // line gets the points and the width curve. Allocates nothing once warm. The pull (each
    // segment waits on its predecessor's new place) runs a stretch ahead of the placing of the
    // segments already pulled, so the two overlap instead of running one after the other.
    void FollowHead();
    // FollowHead for several worms at once, with the same result as calling it on each in turn:
    // the chains' pulls are stepped side by side in vector lanes (sixteen chains with AVX2, else
    // eight), which hides a long unrolled chain's waiting. The game's steering hands its chains
    // to the level's FollowBatch, which calls this once a frame. Each chain at most once per
    // call; null entries are skipped.
    static void FollowHeads(std::span<MassManager* const> chains);
    // One meal: adds a segment with probability lengthenRate (then lengthenRate × 0.984) and
    // thickens by 0.0032 either way. Returns the last segment.
    engine::Transform* GrowUp();
    // Boost cost: above kMinLength segments, removes the tail with probability lengthenRate
    // (then lengthenRate ÷ 0.984) and thins by 0.0025.
    void ShortenOne();
    // Exactly `length` segments (clamped to 1 .. kCapacity), thickness 1.009^(length − 30)
    // within [1, 3]; new segments at the tail. lengthenRate is kept.
    void SetSize(int length);
    // Shows or hides a bot's body; the body is parked on the ±200 square along the ray from the
    // player's head through this head, so it unrolls away from the player when shown again.
    void ActiveBody(bool IsActive);
    // Death: one piece of food (coin in Treasure mode) per four segments, priced
    // 10 × massCount − 190.
    void SpawnCorpse();
    // The pieces SpawnCorpse drops: at segments 0, 4, 8, … each priced 10 × massCount − 190.
    void CorpsePieces(std::vector<CorpsePiece>& out) const;
    // Boost breathing: faster and stronger while mad.
    void SetMadBreathe(bool mad);

    float Velocity() const { return (IsSpeedUp || IsMad) ? velocity * kBoostFactor : velocity; }
    float AngularVelocity() const { return angularVelocity; }

    engine::Transform* head() const { return massCount > 0 ? massList[0] : nullptr; }
    engine::Transform* tail() const {
        return massCount > 0 ? massList[static_cast<std::size_t>(massCount - 1)] : nullptr;
    }
    // Spacing between consecutive segment centres.
    float Spacing() const { return massDensity * scaleSize; }
    // Hands massPoses to the body line (point count = massCount).
    void RefreshLine();

    // On processors with AVX2 (checked once) the follow pulls chains and places segments eight
    // lanes at a time instead of four, with the same results to the bit. Whether this processor
    // has the wide passes, and a switch to keep to the four-wide ones (for tests that compare
    // the two; on by default).
    static bool WidePassesSupported();
    static void SetWidePassesAllowed(bool allowed);

    // Where ActiveBody parks the body of a head at `headPos` seen from `playerHeadPos`.
    static engine::Vec2 ParkingPoint(engine::Vec2 headPos, engine::Vec2 playerHeadPos);

private:
    // The second half of the follow: segment rotations, breathing, transforms and the body line.
    // With `pullAlong` it pulls the chain too, interleaved with the placing (a lone worm's
    // follow); otherwise the caller has pulled the points already (the batched follow).
    void PlaceSegments(bool pullAlong);
    // PlaceSegments for a worm root at the origin, unturned and unscaled (segments placed in
    // root space directly), four or eight segments' turns at a time (see WidePassesSupported).
    // The first `pullCount` points are pulled along the way (0: already pulled).
    void PlaceSegmentsLocal(engine::Keyframe* keys, float sinA, float cosA, float invLast, int pullCount);
    void PlaceSegmentsGeneral(engine::Keyframe* keys, bool local, float sinA, float cosA, float sc, float cc,
                              float invLast);
    engine::Transform* AddSegment(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
    void RemoveLastSegment();
    void ApplyScaleToAll();

    // The body segments' local placements (slot k for segment k ≥ 1; the head keeps its own):
    // each frame's follow writes them in one pass instead of visiting every segment's object.
    engine::PlacementBlockPtr placements_;
    engine::AnimationCurve widthCurve_;
    std::vector<CorpsePiece> corpseScratch_;

    // The breathing wave's fixed steps for one breatheStep: worked out again only when it
    // changes, since every worm asks every frame and they take a dozen sines.
    struct WaveSteps {
        float breatheStep = std::numeric_limits<float>::quiet_NaN();
        float stepSin = 0, stepCos = 1;          // one segment's step c
        float laneSin[4] = {}, laneCos[4] = {};  // c·j for the lanes j = 0…3 of a group
        float groupSin = 0, groupCos = 1;        // one group's step, 4c
    };
    const WaveSteps& Wave();
    WaveSteps wave_;
};

}  // namespace game
