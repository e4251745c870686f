#pragma once
// Tweens for UI elements, bound to the element's object (they die with it).
//
//   ui::Tweens::MoveAnchored(*keyBar, {0, 0}, 0.4f).SetEase(Ease::OutBack);
//   ui::Tweens::Fade(*group, 0, 0.25f);
//   ui::Tweens::Fill(*bar, 0, duration).SetEase(Ease::Linear);

#include "engine/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace engine::ui::Tweens {

TweenHandle MoveAnchored(RectTransform& target, Vec2 to, float duration);
TweenHandle Fade(CanvasGroup& target, float toAlpha, float duration);
TweenHandle Fade(Graphic& target, float toAlpha, float duration);
TweenHandle Fill(Image& target, float toAmount, float duration);

}  // namespace engine::ui::Tweens
