/*
 * Frames a death for the viewer by changing the camera and the worms' colours around a single
 * drawn frame. Follow keeps the last living position of the player's head, the nearest other worm
 * and the point of its body that lay closest. Stage saves the camera and each colour it touches,
 * then overwrites them; Unstage writes the saved values back. Stage and Unstage must come in pairs
 * with nothing destroyed in between, because the saved renderers are raw pointers.
 */
#include "game/replay/watch_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "game/core/level_manager.h"
#include "game/core/match_controller.h"
#include "game/worm/mass_manager.h"
#include "game/worm/worm_manager.h"

namespace game::replay {

namespace {

// The light a watched worm is drawn in: a warm gold over its own colours.
constexpr engine::Color kLight{1.0f, 0.86f, 0.25f, 1.0f};
// How much of the other worms is left to see while a death is watched.
constexpr float kFaded = 0.35f;

// Looks for worms directly under the bots' object and, where a child is no worm itself, one level
// further down. Inactive worms are passed to f too, so callers check for themselves.
template <class F>
void ForEachOtherWorm(const MatchController& match, F&& f) {
    const engine::GameObject* bots = match.botParent.Get();
    if (!bots || !bots->activeInHierarchy()) return;
    for (const engine::Transform* child : bots->transform().children()) {
        if (WormManager* worm = child->gameObject()->GetComponent<WormManager>()) {
            f(*worm);
            continue;
        }
        for (const engine::Transform* grandchild : child->children())
            if (WormManager* worm = grandchild->gameObject()->GetComponent<WormManager>()) f(*worm);
    }
}

}  // namespace

WatchView::WatchView() = default;
WatchView::~WatchView() = default;

void WatchView::Follow() {
    const LevelManager* level = LevelManager::SharedInstance();
    const MatchController* match = level ? level->GetGameplayManager() : nullptr;
    const WormManager* player = match ? match->playerManager.Get() : nullptr;
    // A player that is dead, switched off or of length 0 leaves the noted values as they were,
    // which is what Stage draws from after the death.
    if (!player || !player->Head() || !player->gameObject()->activeInHierarchy() || !player->massManager ||
        player->massManager->massCount <= 0)
        return;
    head_ = player->Head()->position();
    seen_ = true;
    // The body nearest the head: the one it is about to touch when it dies.
    float best = std::numeric_limits<float>::max();
    WormManager* nearest = nullptr;
    ForEachOtherWorm(*match, [&](WormManager& worm) {
        if (!worm.gameObject()->activeInHierarchy() || !worm.massManager) return;
        const MassManager& mass = *worm.massManager;
        // The count and the pose list can differ in length, so the smaller one bounds the loop.
        const int n = std::min<int>(mass.massCount, static_cast<int>(mass.massPoses.size()));
        for (int i = 0; i < n; ++i) {
            const engine::Vec3 d = mass.massPoses[static_cast<std::size_t>(i)] - head_;
            // Squared distance is enough for finding the smallest and saves a root: an offset of
            // (3, 4) compares as 25. Depth is left out.
            const float dist = d.x * d.x + d.y * d.y;
            if (dist < best) {
                best = dist;
                nearest = &worm;
                touched_ = mass.massPoses[static_cast<std::size_t>(i)];
            }
        }
    });
    // If no body could be measured, the worm noted earlier stays.
    if (nearest) other_ = nearest;
}

void WatchView::Stage() {
    camera_ = engine::Camera::main();
    // Until Follow has seen a living player there is no position to frame, and the camera stays
    // untouched.
    if (!camera_ || !seen_) return;
    cameraPosition_ = camera_->transform().position();
    cameraSize_ = camera_->orthographicSize;
    engine::Vec3 centre = head_;
    if (WormManager* other = other_.Get()) {
        centre = {(head_.x + touched_.x) * 0.5f, (head_.y + touched_.y) * 0.5f, head_.z};
        const float apart = std::hypot(head_.x - touched_.x, head_.y - touched_.y);
        // The view widens with the gap but never goes below its present size: points 10 apart ask
        // for 12, which counts only if the camera shows less.
        camera_->orthographicSize = std::max(cameraSize_, apart * 1.2f);
        std::vector<engine::SpriteRenderer*> sprites;
        other->gameObject()->GetComponentsInChildren(sprites);
        for (engine::SpriteRenderer* s : sprites) {
            lit_.push_back({s, nullptr, s->color});
            // Sprites keep 40% of their own colour and take 60% of the light, so a black one
            // becomes (0.6, 0.516, 0.15). Alpha is kept, so see-through parts stay so.
            s->color = engine::Color{s->color.r * 0.4f + kLight.r * 0.6f, s->color.g * 0.4f + kLight.g * 0.6f,
                                     s->color.b * 0.4f + kLight.b * 0.6f, s->color.a};
        }
        std::vector<engine::StripRenderer*> strips;
        other->gameObject()->GetComponentsInChildren(strips);
        for (engine::StripRenderer* s : strips) {
            lit_.push_back({nullptr, s, s->color});
            s->color = kLight;
        }
        // Every other worm fades back, so the two that meet stand out.
        const LevelManager* level = LevelManager::SharedInstance();
        if (const MatchController* match = level ? level->GetGameplayManager() : nullptr) {
            ForEachOtherWorm(*match, [&](WormManager& worm) {
                // The lit worm is skipped because a renderer must enter lit_ once: Unstage
                // restores in the order of saving, so a second entry would leave it with the
                // already changed colour.
                if (&worm == other || !worm.gameObject()->activeInHierarchy()) return;
                sprites.clear();
                worm.gameObject()->GetComponentsInChildren(sprites);
                for (engine::SpriteRenderer* s : sprites) {
                    lit_.push_back({s, nullptr, s->color});
                    s->color.a *= kFaded;
                }
                strips.clear();
                worm.gameObject()->GetComponentsInChildren(strips);
                for (engine::StripRenderer* s : strips) {
                    lit_.push_back({nullptr, s, s->color});
                    s->color.a *= kFaded;
                }
            });
        }
    }
    // The camera keeps its own depth and moves in the plane only.
    camera_->transform().SetPosition({centre.x, centre.y, cameraPosition_.z});
}

void WatchView::Unstage() {
    for (const Lit& l : lit_) {
        if (l.sprite) l.sprite->color = l.color;
        if (l.strip) l.strip->color = l.color;
    }
    lit_.clear();
    // The same test as in Stage: camera_ may be set while seen_ is false, and then no position or
    // size was saved.
    if (camera_ && seen_) {
        camera_->transform().SetPosition(cameraPosition_);
        camera_->orthographicSize = cameraSize_;
    }
    // Forgetting the camera makes a second Unstage without a Stage harmless to it.
    camera_ = nullptr;
}

}  // namespace game::replay
