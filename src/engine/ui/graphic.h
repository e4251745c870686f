#pragma once
// The base of every UI element that draws (Image, Text), and the mesh it draws into.
//
// One graphic per element: it registers with its RectTransform (added when missing) so the UI
// walk finds it without searching. `color` is the element's colour; a Selectable (Button, ...)
// multiplies its state's tint on top. raycastTarget says whether it catches pointers.

#include <cstdint>

#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Where a graphic draws this frame: its local rectangle, the map to window pixels, the clip
// rectangle of the masks above it and the alpha of its canvas groups.
class UIMesh {
public:
    DrawList* list = nullptr;
    Affine2 toWindow;  // local -> window pixels
    ClipRect clip;
    float alpha = 1;       // canvas groups
    float pixelScale = 1;  // window pixels per reference pixel (crisp text)
    Rect rect;             // the element's local rectangle

    Vec2 ToWindow(Vec2 local) const { return toWindow.Apply(local); }
    std::uint32_t Pack(const Color& c) const { return PackColor({c.r, c.g, c.b, c.a * alpha}); }
    // A local rectangle with its uv box (uv0 at its top-left).
    void Quad(TextureId texture, const Rect& local, Vec2 uv0, Vec2 uv1, const Color& color) const;
    // A convex polygon as a fan around points[0].
    void Fan(TextureId texture, const Vec2* points, const Vec2* uvs, int count, const Color& color) const;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return rect_.Get(); }
    // color times the selectable state's tint.
    Color FinalColor() const { return color * tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    const Color& tint() const { return tint_; }

    virtual void Populate(UIMesh& mesh) = 0;
    // `local` is in the element's local space; `rect` its rectangle.
    virtual bool HitTest(Vec2 local, const Rect& rect) const { return rect.Contains(local); }

    void Awake() override;
    ~Graphic() override;

protected:
    Graphic() = default;

private:
    Handle<RectTransform> rect_;
    Color tint_ = Color::White();
};

}  // namespace engine::ui
