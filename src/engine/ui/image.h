#pragma once
// A picture in the UI: a sprite (or a plain rectangle) stretched, nine-sliced or filled.
//
//   auto* bar = go->AddComponent<ui::Image>();
//   bar->sprite = barSprite;
//   bar->type = ui::ImageType::Filled;
//   bar->fillMethod = ui::FillMethod::Horizontal;
//   bar->fillAmount = 0.25f;                  // the left quarter shows
//
// Fill origins: Horizontal fills from Left or Right, Vertical from Bottom or Top, Radial360
// starts at the Bottom, Right, Top or Left edge's middle and turns clockwise or not. One sprite
// pixel is one reference pixel (times pixelsPerUnitMultiplier for nine-slice borders).

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    Sprite sprite;  // none: a plain rectangle in `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool fillCenter = true;             // Sliced: draw the middle cell
    bool preserveAspect = false;        // Simple and Filled: fit the sprite's shape inside the rect
    float pixelsPerUnitMultiplier = 1;  // Sliced: border size factor

    // Sizes the element to the sprite's pixel size.
    void SetNativeSize();

    void Populate(UIMesh& mesh) override;

private:
    Rect DrawRect(const Rect& r) const;
    void PopulateSliced(UIMesh& mesh, const Rect& r, const Color& c) const;
    void PopulateFilled(UIMesh& mesh, const Rect& r, const Color& c) const;
    void PopulateRadial(UIMesh& mesh, const Rect& r, const Color& c, float amount) const;
};

}  // namespace engine::ui
