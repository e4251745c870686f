/*
 * Turns an element's rectangle and sprite into textured quads or a triangle fan. Populate takes
 * the tinted colour, has DrawRect fit the rectangle to the sprite's shape, then hands both to the
 * branch for the image type. The filled branch passes on to the radial one when the fill is an
 * angle. Positions and texture coordinates are cut by the same fractions, so a partial fill
 * reveals the picture instead of squeezing it. No geometry is kept between calls, so a changed
 * field shows at the next Populate.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::SetNativeSize() {
    if (!sprite.valid()) return;
    if (RectTransform* rt = rectTransform()) rt->SetSize(sprite.size);
}

// Shrinks one side so the sprite keeps its shape, centred in the rectangle. A 200 x 100 sprite in
// a 100 x 100 rectangle has aspect 2, so the height becomes 50 and y moves down 25. Sliced is left
// out because its middle cells are meant to stretch, and an empty rectangle returns early because
// the ratio would divide by zero.
Rect Image::DrawRect(const Rect& r) const {
    if (!preserveAspect || !sprite.valid() || type == ImageType::Sliced || r.width <= 0 || r.height <= 0) return r;
    float aspect = sprite.size.x / sprite.size.y;
    float w = r.width, h = r.height;
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

void Image::Populate(UIMesh& mesh) {
    Color c = FinalColor();
    if (c.a <= 0) return;
    Rect r = DrawRect(mesh.rect);
    switch (type) {
        case ImageType::Simple: mesh.Quad(sprite.texture, r, sprite.uvMin, sprite.uvMax, c); break;
        case ImageType::Sliced: PopulateSliced(mesh, r, c); break;
        case ImageType::Filled: PopulateFilled(mesh, r, c); break;
    }
}

// Draws a 3 x 3 grid: the corners keep the border size, the edge cells stretch along one axis and
// the middle along both. Without borders it is one stretched quad, and fillCenter plays no part.
void Image::PopulateSliced(UIMesh& mesh, const Rect& r, const Color& c) const {
    if (!sprite.valid() || !sprite.border.Any()) {
        mesh.Quad(sprite.texture, r, sprite.uvMin, sprite.uvMax, c);
        return;
    }
    float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    float l = sprite.border.left * k, rt = sprite.border.right * k;
    float t = sprite.border.top * k, b = sprite.border.bottom * k;
    if (l + rt > r.width && l + rt > 0) {  // too narrow for the borders: shrink them together
        // Borders of 30 and 10 in a width of 20 give s = 0.5, so they become 15 and 5 and the
        // middle column has no width. Without this the columns would overlap.
        float s = r.width / (l + rt);
        l *= s;
        rt *= s;
    }
    if (t + b > r.height && t + b > 0) {
        float s = r.height / (t + b);
        t *= s;
        b *= s;
    }
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + t, r.yMax() - b, r.yMax()};
    Vec2 du = sprite.uvMax - sprite.uvMin;
    // The texture is cut by the unscaled border, so the multiplier changes the border's thickness
    // on screen but not which part of the picture it shows. A border of 16 in a 64 pixel sprite
    // cuts a quarter of the way across its uv box.
    const float us[4] = {sprite.uvMin.x, sprite.uvMin.x + du.x * sprite.border.left / sprite.size.x,
                         sprite.uvMax.x - du.x * sprite.border.right / sprite.size.x, sprite.uvMax.x};
    const float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + du.y * sprite.border.top / sprite.size.y,
                         sprite.uvMax.y - du.y * sprite.border.bottom / sprite.size.y, sprite.uvMax.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            mesh.Quad(sprite.texture, cell, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}, c);
        }
}

// Cuts the rectangle and the uv box together. With amount 0.25 from the right, a width of 200
// leaves the last 50 pixels, showing the last quarter of the picture. Origins that don't fit the
// method fall to the else branch: left for Horizontal, bottom for Vertical.
void Image::PopulateFilled(UIMesh& mesh, const Rect& r, const Color& c) const {
    float amount = mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    Vec2 uv0 = sprite.uvMin, uv1 = sprite.uvMax;
    Rect part = r;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            float w = r.width * amount, du = (uv1.x - uv0.x) * amount;
            if (fillOrigin == FillOrigin::Right) {
                part = {r.xMax() - w, r.y, w, r.height};
                uv0.x = uv1.x - du;
            } else {
                part = {r.x, r.y, w, r.height};
                uv1.x = uv0.x + du;
            }
            break;
        }
        case FillMethod::Vertical: {
            float h = r.height * amount, dv = (uv1.y - uv0.y) * amount;
            if (fillOrigin == FillOrigin::Top) {
                part = {r.x, r.y, r.width, h};
                uv1.y = uv0.y + dv;
            } else {  // from the bottom (y grows downwards)
                part = {r.x, r.yMax() - h, r.width, h};
                uv0.y = uv1.y - dv;
            }
            break;
        }
        // Returns instead of breaking, because the quad below would cover the fan with the whole
        // picture.
        case FillMethod::Radial360: PopulateRadial(mesh, r, c, amount); return;
    }
    mesh.Quad(sprite.texture, part, uv0, uv1, c);
}

void Image::PopulateRadial(UIMesh& mesh, const Rect& r, const Color& c, float amount) const {
    if (r.width <= 0 || r.height <= 0) return;
    // Angles in the UI's y-down space: growing angles turn clockwise on screen.
    Vec2 centre = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float start = 0;
    switch (fillOrigin) {
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Bottom: start = 0.5f * kPi; break;
        case FillOrigin::Left: start = kPi; break;
        case FillOrigin::Top: start = 1.5f * kPi; break;
    }
    float sign = fillClockwise ? 1.0f : -1.0f;
    float sweep = amount * 2 * kPi;
    // Where a ray from the centre leaves the rectangle, kept on it: rounding would otherwise put
    // the point a hair outside, and its texture coordinate past the picture's edge.
    auto edge = [&](float a) {
        Vec2 d{std::cos(a), std::sin(a)};
        // A ray almost parallel to a side gets a huge distance instead of a division by nearly
        // zero, so the other side decides where it leaves.
        float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
        float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
        const Vec2 p = centre + d * std::min(tx, ty);
        return Vec2{std::clamp(p.x, r.xMin(), r.xMax()), std::clamp(p.y, r.yMin(), r.yMax())};
    };
    // At most seven points are used: the centre, the start, four corners and the end. The centre
    // comes first because the fan turns around it.
    Vec2 points[8];
    float along[4];
    int n = 0;
    points[n++] = centre;
    points[n++] = edge(start);
    // The corners the sweep passes, in the order it reaches them.
    const Vec2 corners[4] = {{r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}, {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}};
    Vec2 passed[4];
    int count = 0;
    for (const Vec2& k : corners) {
        float a = std::atan2(k.y - centre.y, k.x - centre.x);
        // How far the sweep turns before it meets this corner, brought into 0 to 2 pi. In a
        // square, from Top (1.5 pi) clockwise, the top-right corner at -pi/4 gives -7pi/4, then
        // pi/4 after the wrap. A quarter fill sweeps pi/2, so it passes that corner and no other.
        float d = std::fmod((a - start) * sign, 2 * kPi);
        if (d < 0) d += 2 * kPi;
        if (d < sweep) {
            int i = count++;
            // Insertion sort by distance: the fixed corner order matches the sweep only for some
            // starts and directions, and unsorted points would make the fan cross itself.
            while (i > 0 && along[i - 1] > d) {
                along[i] = along[i - 1];
                passed[i] = passed[i - 1];
                --i;
            }
            along[i] = d;
            passed[i] = k;
        }
    }
    for (int i = 0; i < count; ++i) points[n++] = passed[i];
    points[n++] = edge(start + sign * sweep);
    Vec2 uvs[8];
    Vec2 du = sprite.uvMax - sprite.uvMin;
    for (int i = 0; i < n; ++i)
        uvs[i] = {sprite.uvMin.x + du.x * (points[i].x - r.x) / r.width,
                  sprite.uvMin.y + du.y * (points[i].y - r.y) / r.height};
    mesh.Fan(sprite.texture, points, uvs, n, c);
}

}  // namespace engine::ui
