/*
 * Turns UI shapes into draw-list geometry, mapping their points to window space on the way, and
 * ties a graphic to its element's RectTransform, which points to one graphic at a time.
 */
#include "engine/ui/graphic.h"

#include "engine/log.h"

namespace engine::ui {

void UIMesh::Quad(TextureId texture, const Rect& r, Vec2 uv0, Vec2 uv1, const Color& color) const {
    if (r.width <= 0 || r.height <= 0) return;
    const Vec2 corners[4] = {ToWindow({r.xMin(), r.yMin()}), ToWindow({r.xMax(), r.yMin()}),
                             ToWindow({r.xMax(), r.yMax()}), ToWindow({r.xMin(), r.yMax()})};
    list->AddQuad(texture, corners, uv0, uv1, Pack(color), BlendMode::Alpha, clip);
}

void UIMesh::Fan(TextureId texture, const Vec2* points, const Vec2* uvs, int count, const Color& color) const {
    if (count < 3) return;
    std::uint32_t packed = Pack(color);
    std::uint32_t v = list->Reserve(texture, BlendMode::Alpha, clip, count, (count - 2) * 3);
    for (int i = 0; i < count; ++i)
        list->vertices[v + static_cast<std::uint32_t>(i)] = {ToWindow(points[i]), packed, uvs[i]};
    // Every triangle shares point 0: 5 points give 0-1-2, 0-2-3 and 0-3-4, the 9 indices announced
    // to Reserve, so each point must be visible from the first.
    for (int i = 1; i + 1 < count; ++i) {
        const std::uint32_t tri[3] = {v, v + static_cast<std::uint32_t>(i), v + static_cast<std::uint32_t>(i) + 1};
        list->indices.insert(list->indices.end(), tri, tri + 3);
    }
}

void Graphic::Awake() {
    RectTransform* rt = RectTransform::Ensure(gameObject());
    Graphic* other = rt->graphic();
    if (other && other != this)
        Log::Warning("UI element '" + gameObject()->name + "' has two graphics: only the last one added is drawn");
    rt->graphic_ = this;
    rect_ = rt;
}

Graphic::~Graphic() {
    RectTransform* rt = rect_.Get();
    // A graphic replaced by a later Awake must leave the slot alone, since it now holds its
    // successor.
    if (rt && rt->graphic() == this) rt->graphic_.Reset();
}

}  // namespace engine::ui
