#pragma once
// A text label in the UI.
//
//   auto* label = go->AddComponent<ui::Text>();
//   label->text = "Top players (in the arena: 120)\n<color=#FFE600>7. You</color>";
//   label->fontSize = 40;
//   label->alignment = ui::TextAnchor::MiddleCenter;
//
// The text is rasterised through engine::Text() at the window's scale (crisp at any window
// size) and cached: it is rasterised again only when the text, its style, its colour (not its
// alpha), its rectangle (when wrapping or fitting) or the window scale change; the old texture
// is released then. With bestFit the size shrinks (down to minFontSize) until the text fits its
// rectangle. Without a font (headless) sizes are estimated and nothing is drawn.

#include <string>
#include <vector>

#include "engine/render/text.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 32;  // reference pixels
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;  // break lines at the rectangle's width
    bool bestFit = false;
    float minFontSize = 10;
    float lineSpacing = 1;

    // Size of the text at fontSize, in reference pixels (wrapped to `maxWidth` when > 0).
    Vec2 PreferredSize(float maxWidth = 0) const;
    // The size used after best fit (fontSize without it), as of the last draw.
    float fittedFontSize() const { return fitted_; }
    // How many times the text has been rasterised (a changed text raises it by one).
    int rasterCount() const { return rasterCount_; }
    const TextRaster& raster() const { return raster_; }

    // The input field's caret at the end of the text.
    void SetCaret(bool visible, const Color& caretColor) {
        caretVisible_ = visible;
        caretColor_ = caretColor;
    }

    void Populate(UIMesh& mesh) override;
    void OnDestroy() override;
    ~Text() override;

private:
    void Rasterize(const Rect& rect, float scale);
    void ReleaseRaster();
    void BuildRuns(std::vector<TextRun>& out) const;
    TextStyle StyleAt(float size, float scale, float rectWidth) const;

    TextRaster raster_;
    float rasterScale_ = 1;
    float fitted_ = 0;
    int rasterCount_ = 0;
    bool caretVisible_ = false;
    Color caretColor_ = Color::White();

    // What the raster was made from.
    bool cached_ = false;
    std::string keyText_;
    float keyFontSize_ = 0, keyMinFont_ = 0, keyLineSpacing_ = 0, keyWidth_ = 0, keyHeight_ = 0, keyScale_ = 0;
    bool keyBold_ = false, keyRich_ = false, keyWrap_ = false, keyFit_ = false;
    TextAnchor keyAlign_ = TextAnchor::UpperLeft;
    Color keyColor_;
    std::vector<TextRun> runs_;
};

}  // namespace engine::ui
