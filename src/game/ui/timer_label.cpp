/*
 * Copies the match timer's text and colour to the label in LateUpdate, keeping the old text while
 * the timer's is empty.
 */
#include "game/ui/timer_label.h"

#include "game/match/match_timer.h"

namespace game {

void TimerLabel::LateUpdate() {
    const Timer* t = timer.Get();
    if (!t) return;
    if (engine::ui::Text* label = text.Get(); label && !t->timerText.empty() && label->text != t->timerText)
        label->text = t->timerText;
    if (engine::ui::Image* image = background.Get()) image->color = t->backgroundTimer;
}

}  // namespace game
