#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_walk.h"
#include "engine/world.h"

namespace engine::ui {
namespace {

struct Remembered {
    Handle<Component> scope;
    Handle<Selectable> focus;
};

struct State {
    const World* world = nullptr;
    Handle<Selectable> focused;
    Handle<Component> scope;
    std::vector<Remembered> remembered;  // the focus of each scope still shown, for its return
    bool ringShown = false;
    bool backTaken = false;
    // A held direction (keys, D-pad or stick) and when it moves again.
    bool held = false;
    NavDirection heldDirection = NavDirection::Up;
    double nextRepeat = 0;
    bool stickHeld = false;                    // the held direction is the stick's
    std::optional<NavDirection> stickLatched;  // the stick's tilt already counted
    // The ring as drawn: it glides to the focused control.
    bool drawnValid = false;
    Rect drawn;
    double drawnTime = 0;
    double submitTime = -1;
};

State& S() {
    static State s;
    return s;
}

// Whether a rectangle covers the whole reference canvas (a backdrop).
bool Covers(const Rect& r, Vec2 ref) { return r.x <= 1 && r.y <= 1 && r.xMax() >= ref.x - 1 && r.yMax() >= ref.y - 1; }

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

FocusScope* ScopeOf(const Component* c, Component** owner) {
    if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) return nullptr;
    auto* scope = dynamic_cast<FocusScope*>(const_cast<Component*>(c));
    if (scope && owner) *owner = const_cast<Component*>(c);
    return scope;
}

// The nearest scope from an object up.
FocusScope* ScopeAbove(GameObject* from, Component** owner) {
    for (Transform* t = &from->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (FocusScope* scope = ScopeOf(c.get(), owner)) return scope;
    return nullptr;
}

// The scroll view whose content holds `rt`, if any.
ScrollRect* ScrollAbove(const RectTransform* rt) {
    for (Transform* t = rt->transform().parent(); t; t = t->parent()) {
        auto* scroll = t->gameObject()->GetComponent<ScrollRect>();
        if (!scroll || !scroll->isActiveAndEnabled()) continue;
        RectTransform* content = scroll->content.Get();
        if (content && rt->transform().IsChildOf(&content->transform())) return scroll;
    }
    return nullptr;
}

// How far along the move `r` reaches (its far side), or where its centre is: larger is further.
float Along(const Rect& r, NavDirection d, bool centre) {
    switch (d) {
        case NavDirection::Left: return centre ? -r.center().x : -r.x;
        case NavDirection::Right: return centre ? r.center().x : r.xMax();
        case NavDirection::Up: return centre ? -r.center().y : -r.y;
        case NavDirection::Down: return centre ? r.center().y : r.yMax();
    }
    return 0;
}

// The edge of `r` facing back towards where a move comes from (its near side).
float NearSide(const Rect& r, NavDirection d) {
    switch (d) {
        case NavDirection::Left: return -r.xMax();
        case NavDirection::Right: return r.x;
        case NavDirection::Up: return -r.yMax();
        case NavDirection::Down: return r.y;
    }
    return 0;
}

bool Horizontal(NavDirection d) { return d == NavDirection::Left || d == NavDirection::Right; }

// Whether two rectangles share some of the span across the move (the same row or column).
bool Level(const Rect& a, const Rect& b, NavDirection d) {
    float a0 = Horizontal(d) ? a.y : a.x, a1 = Horizontal(d) ? a.yMax() : a.xMax();
    float b0 = Horizontal(d) ? b.y : b.x, b1 = Horizontal(d) ? b.yMax() : b.xMax();
    return std::min(a1, b1) - std::max(a0, b0) > 0;
}

float CrossCentre(const Rect& a, const Rect& b, NavDirection d) {
    return Horizontal(d) ? std::fabs(a.center().y - b.center().y) : std::fabs(a.center().x - b.center().x);
}

// Edge gap from `from` to `r` along the move (0 when they overlap).
float MajorGap(const Rect& from, const Rect& r, NavDirection d) {
    return std::max(0.0f, NearSide(r, d) - Along(from, d, false));
}

// The best candidate beyond `from` in direction d (index), or -1: the nearest along the move,
// weighted well above the offset across it. `inLine` picks those level with `from` across the move
// (its row for Left / Right, its column for Up / Down), or those that are not.
int Best(const FocusNavigator::View& view, int skip, const Rect& from, NavDirection d, bool inLine) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    const float fromCentre = Along(from, d, true);
    for (std::size_t i = 0; i < view.candidates.size(); ++i) {
        if (static_cast<int>(i) == skip) continue;
        const Rect& r = view.rects[i];
        if (Along(r, d, true) <= fromCentre + 1) continue;  // not that way
        if (Level(from, r, d) != inLine) continue;
        const float major = MajorGap(from, r, d);
        const float minor = CrossCentre(from, r, d);
        const float score = 13 * major * major + minor * minor;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Of the best one in line and the best one off it: sideways the row wins; up and down the one
// in the column wins unless the other one lies wholly nearer.
int Choose(const FocusNavigator::View& view, int skip, const Rect& from, NavDirection d) {
    const int inLine = Best(view, skip, from, d, true);
    const int offLine = Best(view, skip, from, d, false);
    if (inLine < 0 || offLine < 0) return inLine >= 0 ? inLine : offLine;
    if (Horizontal(d)) return inLine;
    const Rect& a = view.rects[static_cast<std::size_t>(inLine)];
    const Rect& b = view.rects[static_cast<std::size_t>(offLine)];
    const float farEdgeOfB = std::max(0.0f, Along(b, d, false) - Along(from, d, false));
    return MajorGap(from, a, d) < farEdgeOfB ? inLine : offLine;
}

// Drops the candidates wholly under `over` (drawn after them), but not the control `over`
// belongs to; whether any was dropped.
bool Covered(FocusNavigator::View& view, const RectTransform* over, const Rect& area) {
    if (area.Empty()) return false;
    bool any = false;
    for (std::size_t i = 0; i < view.candidates.size();) {
        const Rect& r = view.rects[i];
        const bool inside = r.x >= area.x && r.y >= area.y && r.xMax() <= area.xMax() && r.yMax() <= area.yMax();
        if (inside && !over->transform().IsChildOf(&view.candidates[i]->transform())) {
            view.candidates.erase(view.candidates.begin() + static_cast<std::ptrdiff_t>(i));
            view.rects.erase(view.rects.begin() + static_cast<std::ptrdiff_t>(i));
            any = true;
        } else {
            ++i;
        }
    }
    return any;
}

int IndexOf(const FocusNavigator::View& view, const Selectable* s) {
    for (std::size_t i = 0; i < view.candidates.size(); ++i)
        if (view.candidates[i] == s) return static_cast<int>(i);
    return -1;
}

Selectable* Remembers(const Component* scope) {
    for (const Remembered& r : S().remembered)
        if (r.scope.Get() == scope) return r.focus.Get();
    return nullptr;
}

void Remember(Component* scope, Selectable* focus) {
    if (!scope) return;
    for (Remembered& r : S().remembered)
        if (r.scope.Get() == scope) {
            r.focus = focus;
            return;
        }
    S().remembered.push_back({Handle<Component>(scope), Handle<Selectable>(focus)});
}

// A scope closed (or gone) forgets its focus: shown again, it starts from its default.
void ForgetClosedScopes() {
    auto& v = S().remembered;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [](const Remembered& r) {
                               const Component* c = r.scope.Get();
                               return !c || c->IsDestroyed() || !c->isActiveAndEnabled();
                           }),
            v.end());
    if (const Component* c = S().scope.Get(); !c || !c->isActiveAndEnabled()) S().scope.Reset();
}

Selectable* DefaultOf(const FocusNavigator::View& view) {
    if (Selectable* d = view.scope->DefaultFocus(); d && IndexOf(view, d) >= 0) return d;
    // The biggest control of the scope itself (the main button), the first in reading order on a tie.
    Selectable* best = nullptr;
    float bestArea = -1;
    for (Selectable* s : FocusNavigator::ReadingOrder(view)) {
        if (view.scopeComponent && !s->transform().IsChildOf(&view.scopeComponent->transform())) continue;
        const Rect& r = view.rects[static_cast<std::size_t>(IndexOf(view, s))];
        float area = r.width * r.height;
        if (area > bestArea + 1) {
            bestArea = area;
            best = s;
        }
    }
    if (!best && !view.candidates.empty()) best = FocusNavigator::ReadingOrder(view).front();
    return best;
}

// Keeps the focus on a candidate of the scope on top: a new scope takes its remembered control or
// its default.
void Settle(const FocusNavigator::View& view) {
    State& s = S();
    if (!view.scope) return;
    if (view.scopeComponent != s.scope.Get()) {
        if (Component* old = s.scope.Get()) Remember(old, s.focused.Get());
        s.scope = view.scopeComponent;
        Selectable* back = Remembers(view.scopeComponent);
        s.focused = back && IndexOf(view, back) >= 0 ? back : DefaultOf(view);
    } else if (IndexOf(view, s.focused.Get()) < 0) {
        s.focused = DefaultOf(view);
    }
    Remember(view.scopeComponent, s.focused.Get());
}

// A scroll view holding the focused control turns to its page.
void EnsureVisible(Selectable* focused) {
    RectTransform* rt = focused ? RectTransform::Of(focused->gameObject()) : nullptr;
    if (!rt) return;
    ScrollRect* scroll = ScrollAbove(rt);
    if (!scroll) return;
    RectTransform* viewport = scroll->viewport.Get();
    if (!viewport) viewport = RectTransform::Of(scroll->gameObject());
    if (!viewport) return;
    const Rect view = viewport->ScreenRect();
    const Rect item = rt->ScreenRect();
    const bool horizontal = scroll->axis == ScrollAxis::Horizontal;
    const float size = horizontal ? view.width : view.height;
    if (size <= 0) return;
    // Where the item stands once the view has settled on the page it is going to.
    const float settle = (scroll->position() - static_cast<float>(scroll->currentPage())) * size;
    const float offset = (horizontal ? item.center().x - view.x : item.center().y - view.y) + settle;
    const int pages = static_cast<int>(std::floor(offset / size));
    if (pages != 0) scroll->SetPage(scroll->currentPage() + pages);
}

bool AnyKey(std::initializer_list<Key> keys, bool edge) {
    for (Key k : keys)
        if (edge ? Input::GetKeyDown(k) : Input::GetKey(k)) return true;
    return false;
}

bool AnyPad(std::initializer_list<PadButton> buttons, bool edge) {
    for (PadButton b : buttons)
        if (edge ? Input::GetPadButtonDown(b) : Input::GetPadButton(b)) return true;
    return false;
}

bool DirectionHeld(NavDirection d) {
    switch (d) {
        case NavDirection::Up: return AnyKey({Key::Up, Key::W}, false) || AnyPad({PadButton::DPadUp}, false);
        case NavDirection::Down: return AnyKey({Key::Down, Key::S}, false) || AnyPad({PadButton::DPadDown}, false);
        case NavDirection::Left: return AnyKey({Key::Left, Key::A}, false) || AnyPad({PadButton::DPadLeft}, false);
        case NavDirection::Right: return AnyKey({Key::Right, Key::D}, false) || AnyPad({PadButton::DPadRight}, false);
    }
    return false;
}

bool DirectionPressed(NavDirection d) {
    switch (d) {
        case NavDirection::Up: return AnyKey({Key::Up, Key::W}, true) || AnyPad({PadButton::DPadUp}, true);
        case NavDirection::Down: return AnyKey({Key::Down, Key::S}, true) || AnyPad({PadButton::DPadDown}, true);
        case NavDirection::Left: return AnyKey({Key::Left, Key::A}, true) || AnyPad({PadButton::DPadLeft}, true);
        case NavDirection::Right: return AnyKey({Key::Right, Key::D}, true) || AnyPad({PadButton::DPadRight}, true);
    }
    return false;
}

// The stick's direction when tilted past the press threshold (past the release one while held).
std::optional<NavDirection> StickDirection(bool held) {
    Vec2 v = Input::PadStick();  // y up
    float threshold = held ? FocusNavigator::kStickRelease : FocusNavigator::kStickPress;
    if (v.Magnitude() < threshold) return std::nullopt;
    if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0 ? NavDirection::Right : NavDirection::Left;
    return v.y > 0 ? NavDirection::Up : NavDirection::Down;
}

// This frame's move: a fresh press (a key, the D-pad, the stick tilted out of its rest), or a
// held direction's repeat.
std::optional<NavDirection> ReadMove(double now) {
    State& s = S();
    constexpr NavDirection kAll[] = {NavDirection::Up, NavDirection::Down, NavDirection::Left, NavDirection::Right};
    for (NavDirection d : kAll)
        if (DirectionPressed(d)) {
            s.held = true;
            s.stickHeld = false;
            s.heldDirection = d;
            s.nextRepeat = now + FocusNavigator::kRepeatDelay;
            return d;
        }
    // The stick counts once per tilt: it must come back towards the middle to count again.
    std::optional<NavDirection> stick = StickDirection(s.stickLatched.has_value());
    if (!stick) {
        s.stickLatched.reset();
    } else if (!s.stickLatched || *s.stickLatched != *stick) {
        s.stickLatched = stick;
        s.held = true;
        s.stickHeld = true;
        s.heldDirection = *stick;
        s.nextRepeat = now + FocusNavigator::kRepeatDelay;
        return stick;
    }
    if (!s.held) return std::nullopt;
    const bool still = s.stickHeld ? stick && *stick == s.heldDirection : DirectionHeld(s.heldDirection);
    if (!still) {
        s.held = false;
        return std::nullopt;
    }
    if (now < s.nextRepeat) return std::nullopt;
    s.nextRepeat = now + FocusNavigator::kRepeatInterval;
    return s.heldDirection;
}

}  // namespace

Selectable* NavigationScope::DefaultFocus() { return defaultSelectable.Get(); }

bool NavigationScope::OnNavigateBack() {
    if (Button* b = backButton.Get(); b && b->isActiveAndEnabled() && b->IsInteractable()) {
        b->Submit();
        return true;
    }
    if (onBack) {
        onBack();
        return true;
    }
    return false;
}

FocusNavigator::View FocusNavigator::Look(const World& world) {
    View view;
    const Vec2 ref = Screen::ReferenceSize();
    const Rect canvas{0, 0, ref.x, ref.y};
    RectTransform* topBlocker = nullptr;
    auto visit = [&](RectTransform* rt, const detail::WalkState& s) {
        if (s.alpha <= 0 || !s.blocksRaycasts) return false;  // nothing below takes a pointer
        const Rect bounds = detail::ScreenBounds(s);
        const bool covers = Covers(bounds, ref);
        if (Graphic* g = rt->graphic(); g && g->isActiveAndEnabled() && g->raycastTarget) {
            if (covers) {
                view.candidates.clear();  // everything drawn so far lies under it
                view.rects.clear();
                topBlocker = rt;
            } else if (Covered(view, rt, Rect::Intersect(bounds, s.clip))) {
                topBlocker = rt;  // a panel over part of the view (a popup's dim in a column)
            }
        }
        auto* sel = rt->gameObject()->GetComponent<Selectable>();
        if (sel && !covers && sel->navigable && sel->isActiveAndEnabled() && sel->interactable && s.interactable) {
            const bool onView = Overlaps(bounds, Rect::Intersect(s.clip, canvas));
            if (onView || ScrollAbove(rt)) {
                view.candidates.push_back(sel);
                view.rects.push_back(bounds);
            }
        }
        return true;
    };
    for (Canvas* c : detail::SortedRootCanvases(world)) detail::WalkCanvas(c, visit);
    if (topBlocker) {
        view.scope = ScopeAbove(topBlocker->gameObject(), &view.scopeComponent);
    } else {
        for (auto it = view.candidates.rbegin(); it != view.candidates.rend() && !view.scope; ++it)
            view.scope = ScopeAbove((*it)->gameObject(), &view.scopeComponent);
    }
    if (!view.scope) view.scopeComponent = nullptr;
    return view;
}

std::vector<Selectable*> FocusNavigator::ReadingOrder(const View& view) {
    std::vector<std::size_t> order(view.candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return view.rects[a].center().y < view.rects[b].center().y; });
    // Rows: a control whose centre lies within the row's first control's height joins it.
    std::vector<Selectable*> out;
    out.reserve(order.size());
    for (std::size_t start = 0; start < order.size();) {
        const Rect& first = view.rects[order[start]];
        std::size_t end = start + 1;
        while (end < order.size() && view.rects[order[end]].center().y <= first.yMax() - 1) ++end;
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(start),
                         order.begin() + static_cast<std::ptrdiff_t>(end), [&](std::size_t a, std::size_t b) {
                             return view.rects[a].center().x < view.rects[b].center().x;
                         });
        for (std::size_t i = start; i < end; ++i) out.push_back(view.candidates[order[i]]);
        start = end;
    }
    return out;
}

Selectable* FocusNavigator::Neighbour(const View& view, Selectable* from, NavDirection direction) {
    const int at = IndexOf(view, from);
    if (at < 0) return nullptr;
    const Handle<Selectable>* named = direction == NavDirection::Up     ? &from->navUp
                                      : direction == NavDirection::Down ? &from->navDown
                                      : direction == NavDirection::Left ? &from->navLeft
                                                                        : &from->navRight;
    if (Selectable* n = named->Get(); n && IndexOf(view, n) >= 0) return n;
    const Rect& rect = view.rects[static_cast<std::size_t>(at)];
    // Wrapping comes in again from beyond the far edge of everything, level with `from`.
    Rect wrapped = rect;
    float shift = 0;
    for (const Rect& r : view.rects) shift = std::min(shift, NearSide(r, direction) - Along(rect, direction, false));
    shift -= 1;
    switch (direction) {
        case NavDirection::Right: wrapped.x += shift; break;
        case NavDirection::Left: wrapped.x -= shift; break;
        case NavDirection::Down: wrapped.y += shift; break;
        case NavDirection::Up: wrapped.y -= shift; break;
    }
    // Nothing that way: come in again from the far side.
    int best = Choose(view, at, rect, direction);
    if (best < 0) best = Choose(view, at, wrapped, direction);
    return best >= 0 ? view.candidates[static_cast<std::size_t>(best)] : nullptr;
}

void FocusNavigator::Process(World& world) {
    State& s = S();
    if (s.world != &world) {
        Reset();
        s.world = &world;
    }
    s.backTaken = false;
    if (!Input::PointerEvents().empty() || Input::MouseMovedThisFrame()) s.ringShown = false;
    ForgetClosedScopes();
    if (EventSystem::Selected()) {
        s.held = false;  // the keys are the field's (or the binding's)
        return;
    }
    const double now = world.clock().realTime;
    const std::optional<NavDirection> move = ReadMove(now);
    const bool shift = Input::GetKey(Key::Shift);
    const bool next = (Input::GetKeyDown(Key::Tab) && !shift) || Input::GetPadButtonDown(PadButton::RightShoulder);
    const bool previous = (Input::GetKeyDown(Key::Tab) && shift) || Input::GetPadButtonDown(PadButton::LeftShoulder);
    const bool submit = Input::GetKeyDown(Key::Enter) || Input::GetPadButtonDown(PadButton::A);
    const bool back = Input::GetKeyDown(Key::Escape) || Input::GetPadButtonDown(PadButton::B);
    const bool any = move || next || previous || submit || back;
    const bool wasShown = s.ringShown;
    // Any key or button (steering a match too) puts the ring in play; it shows on a menu.
    if (any || Input::GetPadButtonDown(PadButton::Start)) s.ringShown = true;
    if (!any && !s.ringShown) return;

    View view = Look(world);
    if (!view.scope) {
        s.scope.Reset();  // no menu on top: the keys are the match's
        s.held = false;   // and a steering key still held moves no menu that opens later
        return;
    }
    const bool hadScope = s.scope.Get() != nullptr;
    Settle(view);
    Selectable* focused = s.focused.Get();
    Selectable* target = focused;
    if (wasShown && hadScope && focused) {
        if (move) {
            if (focused->OnNavigate(*move)) {
                // the control used it (a page turned)
            } else if (Selectable* n = Neighbour(view, focused, *move)) {
                target = n;
            }
        } else if (next || previous) {
            std::vector<Selectable*> order = ReadingOrder(view);
            auto it = std::find(order.begin(), order.end(), focused);
            if (it != order.end() && order.size() > 1) {
                std::ptrdiff_t i = it - order.begin();
                std::ptrdiff_t n = static_cast<std::ptrdiff_t>(order.size());
                target = order[static_cast<std::size_t>((i + (next ? 1 : n - 1)) % n)];
            }
        }
    }
    if (target != focused) {
        s.focused = target;
        Remember(view.scopeComponent, target);
        EnsureVisible(target);
    }
    if (back) {
        s.backTaken = view.scope->OnNavigateBack();
    } else if (submit && target) {
        s.submitTime = now;
        target->Submit();
    }
}

Selectable* FocusNavigator::Focused() { return S().focused.Get(); }

void FocusNavigator::SetFocus(Selectable* selectable) {
    S().focused = selectable;
    if (Component* scope = S().scope.Get()) Remember(scope, selectable);
    EnsureVisible(selectable);
}

bool FocusNavigator::RingVisible() { return S().ringShown && S().scope.Get() && S().focused.Get(); }
bool FocusNavigator::BackTakenThisFrame() { return S().backTaken; }

void FocusNavigator::Reset() { S() = State{}; }

namespace {

// A rounded rectangle's outline at `offset` outside `r` (corner radius `radius` at offset 0).
constexpr int kCornerSteps = 8;
constexpr int kContour = 4 * (kCornerSteps + 1);

void Contour(const Rect& r, float radius, float offset, Vec2* out) {
    const float rc = std::max(0.0f, radius + offset);
    const Vec2 centres[4] = {{r.x + radius, r.y + radius},
                             {r.xMax() - radius, r.y + radius},
                             {r.xMax() - radius, r.yMax() - radius},
                             {r.x + radius, r.yMax() - radius}};
    const float starts[4] = {180, 270, 0, 90};  // degrees, y down: top-left turns from the left side up
    int n = 0;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= kCornerSteps; ++i) {
            float a = (starts[k] + 90.0f * static_cast<float>(i) / kCornerSteps) * kDeg2Rad;
            out[n++] = {centres[k].x + rc * std::cos(a), centres[k].y + rc * std::sin(a)};
        }
}

}  // namespace

void FocusNavigator::DrawRing(const World& world, DrawList& list, const Affine2& refToWindow, const ClipRect& clip) {
    State& s = S();
    // No menu on top at this frame's Process (a match being steered with the keys): nothing to
    // look for; a menu that opened during the frame gets its ring from the next one.
    if (!s.ringShown || !s.scope.Get()) {
        s.drawnValid = false;
        return;
    }
    View view = Look(world);
    if (!view.scope) {
        s.drawnValid = false;
        return;
    }
    Settle(view);
    Selectable* focused = s.focused.Get();
    const int at = IndexOf(view, focused);
    if (at < 0) {
        s.drawnValid = false;
        return;
    }
    const double now = world.clock().realTime;
    const Rect target = view.rects[static_cast<std::size_t>(at)];
    if (!s.drawnValid) {
        s.drawn = target;
    } else {
        // Glides over in about a tenth of a second.
        float k = 1.0f - std::exp(-static_cast<float>(std::max(0.0, now - s.drawnTime)) * 22.0f);
        s.drawn = {s.drawn.x + (target.x - s.drawn.x) * k, s.drawn.y + (target.y - s.drawn.y) * k,
                   s.drawn.width + (target.width - s.drawn.width) * k,
                   s.drawn.height + (target.height - s.drawn.height) * k};
    }
    s.drawnValid = true;
    s.drawnTime = now;

    // A light breathing of the ring, and a quick squeeze when the control is pressed.
    float outset = 10.0f + 3.0f * std::sin(static_cast<float>(now) * 2.0f * kPi * 0.9f);
    if (s.submitTime >= 0 && now - s.submitTime < 0.18)
        outset -= 6.0f * static_cast<float>(1.0 - (now - s.submitTime) / 0.18);
    const Rect& r = s.drawn;
    const float radius = std::min(30.0f, std::min(r.width, r.height) * 0.5f);
    // Offsets outward from the control's edge and their colours: a bright gold core edged in a
    // dark navy, fading out on both sides, so it reads on light and dark backgrounds alike.
    const Color dark = Color::FromRGBA8(0x10, 0x14, 0x38);
    const Color gold = Color::FromRGBA8(0xFF, 0xE0, 0x4A);
    struct Stop {
        float offset;
        Color color;
    };
    const Stop stops[] = {
        {outset - 10.0f, {dark.r, dark.g, dark.b, 0}},
        {outset - 7.0f, {dark.r, dark.g, dark.b, 0.8f}},
        {outset - 5.5f, gold},
        {outset + 4.5f, gold},
        {outset + 6.0f, {dark.r, dark.g, dark.b, 0.85f}},
        {outset + 12.0f, {dark.r, dark.g, dark.b, 0}},
    };
    constexpr int kStops = static_cast<int>(sizeof(stops) / sizeof(stops[0]));
    Vec2 points[kContour];
    const std::uint32_t first =
        list.Reserve(TextureId{}, BlendMode::Alpha, clip, kStops * kContour, (kStops - 1) * kContour * 6);
    for (int k = 0; k < kStops; ++k) {
        Contour(r, radius, stops[k].offset, points);
        const std::uint32_t color = PackColor(stops[k].color);
        for (int i = 0; i < kContour; ++i)
            list.vertices[first + static_cast<std::uint32_t>(k * kContour + i)] = {
                refToWindow.Apply(points[i]), color, {0.5f, 0.5f}};
    }
    for (int k = 0; k + 1 < kStops; ++k)
        for (int i = 0; i < kContour; ++i) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(k * kContour + i);
            const std::uint32_t b = first + static_cast<std::uint32_t>(k * kContour + (i + 1) % kContour);
            const std::uint32_t c = b + kContour;
            const std::uint32_t d = a + kContour;
            const std::uint32_t quad[6] = {a, b, c, a, c, d};
            list.indices.insert(list.indices.end(), quad, quad + 6);
        }
}

}  // namespace engine::ui
