/*
 * Finds the tint a global light gives a world and draws point lights as glow quads. Enabled global
 * lights sit in one list shared by all worlds, so TintOf filters by world and takes the first
 * match.
 */
#include "engine/render/light_2d.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {
namespace {
std::vector<GlobalLight2D*>& Lights() {
    static std::vector<GlobalLight2D*> lights;
    return lights;
}
}  // namespace

void GlobalLight2D::OnEnable() {
    if (registered_) return;
    registered_ = true;
    Lights().push_back(this);
}

void GlobalLight2D::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    auto& list = Lights();
    list.erase(std::find(list.begin(), list.end(), this));
}

GlobalLight2D::~GlobalLight2D() { GlobalLight2D::OnDisable(); }

Color GlobalLight2D::TintOf(const World& world) {
    for (GlobalLight2D* l : Lights()) {
        if (l->IsDestroyed() || &l->world() != &world) continue;
        // A negative intensity counts as zero and gives black instead of negative colours.
        float k = std::max(0.0f, l->intensity);
        return {l->color.r * k, l->color.g * k, l->color.b * k, 1};
    }
    return Color::White();
}

bool PointLight2D::GetBounds(Rect& out) const {
    if (outerRadius <= 0 || intensity <= 0) return false;
    Vec2 p = transform().position().xy();
    out = {p.x - outerRadius, p.y - outerRadius, 2 * outerRadius, 2 * outerRadius};
    return true;
}

void PointLight2D::Draw(RenderContext& ctx) {
    Vec2 p = transform().position().xy();
    float r = outerRadius;
    // Up to 1, intensity fades the alpha; above 1 it scales the colour instead. At 0.5 the alpha
    // is halved; at 2 the colour doubles, and PackColor clips each channel at 1.
    float boost = std::max(1.0f, intensity);
    Color glow{color.r * boost, color.g * boost, color.b * boost, std::min(1.0f, intensity) * color.a};
    const Vec2 corners[4] = {p + Vec2{-r, r}, p + Vec2{r, r}, p + Vec2{r, -r}, p + Vec2{-r, -r}};
    ctx.Glow(SoftDotTexture(), corners, {0, 0}, {1, 1}, PackColor(glow));
}

}  // namespace engine
