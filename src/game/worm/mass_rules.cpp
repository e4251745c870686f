// The gameplay rules of a worm's body: a meal lengthens and thickens it, the boost costs it its
// tail, a bot's hidden body is parked away from the player, and a dead body turns into food (or
// coins in Treasure mode).
#include "game/worm/mass_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "game/arena/coin_spawner.h"
#include "game/arena/food_spawner.h"
#include "game/core/game_manager.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {

constexpr float kGrowFactor = 0.984f;
constexpr float kGrowThicken = 0.0032f;
constexpr float kShortenThin = 0.0025f;
constexpr float kSizeBase = 1.009f;
constexpr float kMadBreatheStrength = 1.6f;

}  // namespace

// Length and thickness grow separately: the roll decides only about the segment, while the
// thickening at the end runs on every meal, even with the chain at kCapacity. Going from thickness
// 1 to 3 takes 2 ÷ 0.0032 = 625 meals.
engine::Transform* MassManager::GrowUp() {
    if (massCount <= 0) return nullptr;
    const float r = engine::Random::Value();
    if (r < lengthenRate && massCount < kCapacity) {
        engine::Transform* last = tail();
        // The new segment starts exactly on the old tail. The follow only pulls, so it stays there
        // until its predecessor has moved more than one spacing away.
        if (AddSegment(massPoses[static_cast<std::size_t>(massCount - 1)], last->rotation(), last->localScale())) {
            RefreshLine();
            // Lowered only after a segment was really added, so a failed add costs nothing. From
            // 1, 43 added segments bring the chance down to about one half.
            lengthenRate *= kGrowFactor;
        }
    }
    scaleSize = engine::mathf::Clamp(scaleSize + kGrowThicken, kMinScale, kMaxScale);
    ApplyScaleToAll();
    engine::Transform* last = tail();
    // A segment added to a hidden body must be hidden too. The count check keeps the head, which
    // is the tail of a one-segment chain, out of this.
    if (massCount > 1) last->gameObject()->SetActive(IsBodyActive);
    return last;
}

void MassManager::ShortenOne() {
    if (massCount <= kMinLength) return;
    const float r = engine::Random::Value();
    // Unlike a meal, a failed roll changes nothing: the thinning comes only with a lost segment.
    if (r >= lengthenRate) return;
    RemoveLastSegment();
    scaleSize = engine::mathf::Clamp(scaleSize - kShortenThin, kMinScale, kMaxScale);
    RefreshLine();
    lengthenRate /= kGrowFactor;
}

void MassManager::SetSize(int length) {
    if (massCount <= 0) return;
    if (length < 1 || length > kCapacity) {
        engine::Log::Warning("A worm cannot have " + std::to_string(length) + " segments; clamped to 1.." +
                             std::to_string(kCapacity));
        length = std::clamp(length, 1, kCapacity);
    }
    // Length 30 gives 1.009^0 = 1 and length 100 about 1.87; from 153 on the upper limit of 3
    // holds, and below 30 the lower limit of 1.
    scaleSize = engine::mathf::Clamp(std::pow(kSizeBase, static_cast<float>(length - kMinLength)), kMinScale, kMaxScale);
    const engine::Vec3 scale{scaleSize, scaleSize, 1.0f};
    for (int i = 0; i < length; ++i) {
        if (i >= massCount) {
            engine::Transform* last = tail();
            // If no segment can be added the loop must stop here, since the next line would use an
            // entry beyond the chain; the worm then stays shorter than asked.
            if (!AddSegment(massPoses[static_cast<std::size_t>(massCount - 1)], last->rotation(), scale)) break;
        }
        massList[static_cast<std::size_t>(i)]->SetLocalScale(scale);
    }
    while (massCount > length) RemoveLastSegment();
}

// Follows the ray from the player through h to the edge of the square, trying top or bottom first
// and then a side. Player (0, 0) and h (30, 60) give x = 30 + 30 × 140 ÷ 60 = 100, so (100, 200).
// With h (100, 50), x would be 400, so the right side is taken at (200, 100).
engine::Vec2 MassManager::ParkingPoint(engine::Vec2 h, engine::Vec2 playerHead) {
    engine::Vec2 v = h - playerHead;
    if (v.x == 0 && v.y == 0) v = h;  // no player to look away from: away from the centre
    if (v.x == 0 && v.y == 0) v = {0, 1};
    const float b = kParkBound;
    if (v.y > 0) {
        const float x = h.x + v.x * (b - h.y) / v.y;
        if (std::fabs(x) <= b) return {x, b};
    }
    if (v.y < 0) {
        const float x = h.x + v.x * (-b - h.y) / v.y;
        if (std::fabs(x) <= b) return {x, -b};
    }
    // For h inside the square a vertical ray has already returned above, so v.x is not zero in
    // either division.
    if (v.x > 0) return {b, h.y + v.y * (b - h.x) / v.x};
    return {-b, h.y + v.y * (-b - h.x) / v.x};
}

void MassManager::ActiveBody(bool IsActive) {
    IsBodyActive = IsActive;
    if (massCount <= 0) return;
    const engine::Vec2 headPos = massPoses[0].xy();
    // Stays equal to headPos when there is no other worm to look from, which gives ParkingPoint a
    // zero direction and selects its fallback.
    engine::Vec2 playerHead = headPos;
    if (WormManager* player = WormManager::PlayerWorm())
        if (player->massManager && player->massManager != this && player->massManager->massCount > 0)
            playerHead = player->massManager->massPoses[0].xy();
    const engine::Vec2 park = ParkingPoint(headPos, playerHead);
    // Starts at 1 because the head keeps its place. Hiding and showing both gather the body on one
    // freshly computed point, so a re-shown body unrolls from where the head is now.
    for (int k = 1; k < massCount; ++k) {
        engine::Transform* seg = massList[static_cast<std::size_t>(k)];
        engine::Vec3& p = massPoses[static_cast<std::size_t>(k)];
        p = {park.x, park.y, p.z};
        seg->gameObject()->SetActive(IsActive);
        seg->SetPosition(p);
    }
    RefreshLine();
    if (engine::StripRenderer* line = lineRenderer.Get()) line->SetEnabled(IsActive);
}

void MassManager::CorpsePieces(std::vector<CorpsePiece>& out) const {
    out.clear();
    // A chain of 30 gives 10 × 30 − 190 = 110 for each piece, and pieces at 0, 4, … 28, eight in
    // all.
    const int price = 10 * massCount - 190;
    for (int i = 0; i < massCount; i += 4) out.push_back({massPoses[static_cast<std::size_t>(i)], price, i});
}

void MassManager::SpawnCorpse() {
    // Reads massPoses and massCount, so the chain must still be intact when this is called.
    CorpsePieces(corpseScratch_);
    const std::vector<CorpsePiece>& pieces = corpseScratch_;
    const GameManager* gm = GameManager::Instance();
    const bool treasure = gm && gm->currentGameMode == GameplayMode::Treasure;
    if (treasure) {
        CoinSpawner* coins = CoinSpawner::SharedInstance();
        if (!coins) return;
        for (const CorpsePiece& piece : pieces) coins->SpawnAndScale(piece.position, piece.price, piece.sortLayer);
    } else {
        FoodSpawner* food = FoodSpawner::SharedInstance();
        if (!food) return;
        for (const CorpsePiece& piece : pieces)
            food->SpawnWithBling(piece.position, piece.price, scaleSize, piece.sortLayer);
    }
}

void MassManager::SetMadBreathe(bool mad) {
    if (mad) {
        breatheSpeed = 2 * breatheSpeed;
        breatheStrength *= kMadBreatheStrength;
    } else {
        breatheSpeed = breatheSpeed / 2;
        breatheStrength /= kMadBreatheStrength;
    }
}

}  // namespace game
