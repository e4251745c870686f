/*
 * Gives a worm's body line and head ring either the outline from the colour settings or the worm's
 * own rim. Find looks up the renderers, Refresh and LateUpdate copy the settings into on_, color_
 * and width_, and Apply writes them out. Apply runs each frame because the worm's thickness and
 * its shield can change without any change of settings. The WormManager methods at the end supply
 * the worm's own look, which Apply falls back to when the outline is off.
 */
#include "game/worm/own_outline.h"

#include "engine/world.h"
#include "game/worm/mass_manager.h"
#include "game/worm/shield_effect.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"

namespace game {

void OwnOutline::Find() {
    WormManager* worm = GetComponent<WormManager>();
    worm_ = worm;
    // Leaves found_ false while the worm is incomplete, so LateUpdate searches again on the next
    // frame.
    if (!worm || !worm->massManager || !worm->Head()) return;
    found_ = true;
    line_ = worm->massManager->lineRenderer;
    if (!line_) line_ = worm->Head()->gameObject()->GetComponentInChildren<engine::StripRenderer>(true);
    if (engine::Transform* sprite = worm->Head()->GetChild(WormManager::kHeadSpriteChild))
        if (engine::Transform* ring = sprite->GetChild(0)) {
            headRing_ = ring->gameObject()->GetComponent<engine::SpriteRenderer>();
            // Taken once, before Apply first enlarges the ring. Reading it again later would make
            // the growth pile up.
            baseRingScale_ = ring->localScale();
        }
    shield_ = worm->Head()->gameObject()->GetComponentInChildren<WormShieldEffect>(true);
}

void OwnOutline::Start() {
    Find();
    Refresh();
}

void OwnOutline::Refresh() {
    watch_.Poll();
    const ColorPalette& palette = watch_.Palette();
    on_ = watch_.OwnWormOutline();
    color_ = palette.outline;
    width_ = palette.outlineWidth;
    Apply();
}

void OwnOutline::LateUpdate() {
    if (!found_) Find();
    // The frame test comes first, so the settings are polled only every kPollFrames frames, and
    // copied only when Poll reports true.
    if (engine::Time::FrameCount() % ColorSettings::kPollFrames == 0 && watch_.Poll()) {
        const ColorPalette& palette = watch_.Palette();
        on_ = watch_.OwnWormOutline();
        color_ = palette.outline;
        width_ = palette.outlineWidth;
    }
    Apply();
}

void OwnOutline::Apply() {
    const WormManager* worm = worm_.Get();
    if (!worm) return;
    const float thickness = worm->massManager ? worm->massManager->scaleSize : 1.0f;
    const WormShieldEffect* shield = shield_.Get();
    // While the shield shows, the line's rim is left alone; the head ring below is still updated.
    if (engine::StripRenderer* line = line_.Get(); line && !(shield && shield->Showing())) {
        const WormManager::BodyRimLook base = worm->BodyRim();
        // The settings' width is for thickness 1 and grows with the body: at scaleSize 2 the rim
        // is twice as wide. The worm's own rim width is used unscaled.
        const float width = on_ ? width_ * thickness : base.width;
        const engine::Color color = on_ ? color_ : base.color;
        if (line->outlineWidth != width) line->outlineWidth = width;
        if (!(line->outlineColor == color)) line->outlineColor = color;
    }
    if (engine::SpriteRenderer* ring = headRing_.Get()) {
        // The ring is sized with the head; it grows by the rim's width on each side.
        const float grow = on_ ? (WormTemplates::kHeadOutlineSize + 2 * width_) / WormTemplates::kHeadOutlineSize : 1;
        // Computed from the stored scale, not the current one, so repeated calls give the same
        // size, and a grow of 1 restores the original ring when the outline is off.
        const engine::Vec3 scale{baseRingScale_.x * grow, baseRingScale_.y * grow, baseRingScale_.z};
        engine::Transform& t = ring->transform();
        const engine::Vec3 now = t.localScale();
        if (now.x != scale.x || now.y != scale.y) t.SetLocalScale(scale);
        const engine::Color color = on_ ? color_ : worm->OutlineColor;
        if (!(ring->color == color)) ring->color = color;
    }
}

// The rings of a worm's look (head and segments) in a new colour, as ChangeSkin gives them.
void WormManager::SetOutlineColor(engine::Color color) {
    // Stored before anything else, because BodyRim reads it for the line below and OwnOutline
    // reads it on later frames; it is kept even if there is no chain yet.
    OutlineColor = color;
    if (!massManager) return;
    if (engine::Transform* head = Head())
        if (engine::Transform* sprite = head->GetChild(kHeadSpriteChild))
            if (engine::Transform* ring = sprite->GetChild(0))
                if (auto* sr = ring->gameObject()->GetComponent<engine::SpriteRenderer>()) sr->color = color;
    MassManager& m = *massManager;
    // Starts at 1: the head's ring sits on a child of its sprite and was coloured above, while a
    // body segment carries its renderer itself.
    for (int k = 1; k < m.massCount; ++k)
        if (auto* sr = m.massList[static_cast<std::size_t>(k)]->gameObject()->GetComponent<engine::SpriteRenderer>())
            sr->color = color;
    ApplyBodyRim();
}

WormManager::BodyRimLook WormManager::BodyRim() const {
    // The worm's own colour makes the rim only with a positive width and an alpha of at least 0.5.
    // A colour with alpha 0.4 gets the template's plain edge, whatever its width.
    if (OutlineRimWidth > 0 && OutlineColor.a >= 0.5f) return {OutlineRimWidth, OutlineColor};
    return {WormTemplates::kBodyEdgeWidth, WormTemplates::kBodyEdgeColor};
}

void WormManager::ApplyBodyRim() {
    engine::StripRenderer* line = massManager ? massManager->lineRenderer.Get() : nullptr;
    if (!line) return;
    const BodyRimLook rim = BodyRim();
    line->outlineWidth = rim.width;
    line->outlineColor = rim.color;
}

}  // namespace game
