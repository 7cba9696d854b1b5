/*
 * Routes finger, wheel and keyboard input to handler components found by hit testing. fingerDown()
 * records the handlers of a press under its finger's number, fingerMove() may turn that press into
 * a drag, and fingerUp() or fingerCancel() removes it. Text and edit keys skip the hit test and go
 * to the focused component. Targets are held as references and looked up again at each delivery,
 * because an earlier handler may have changed the scene.
 */
#include "engine/canvas/EventSystem.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

/// The first active, enabled component of type H on `object` or above it.
template <class H>
Component* FindHandler(GameObject* object) {
    // The nearest handler wins: a tap on a label inside a button finds no click handler on the
    // label and goes on up to the button.
    for (GameObject* o = object; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return c.get();
    return nullptr;
}

template <class H, class F>
void Deliver(const Ref<Component>& target, const char* what, F&& call) {
    // A target that is gone gives null, and the cast of null is null too, so one test covers both
    // a missing target and one of the wrong type.
    Component* c = target.getOrNull();
    H* handler = dynamic_cast<H*>(c);
    if (!handler || !c->isActiveAndEnabled()) return;
    World::safeCall(what, [&] { call(*handler); });
}

}  // namespace

GameObject* EventSystem::objectAt(vec2 position) const { return _canvas.raycast(position); }

bool EventSystem::isOverInterface(vec2 position) const { return objectAt(position) != nullptr; }

void EventSystem::fingerDown(int finger, vec2 position) {
    // The hit test reads rectangles, so they must be current before it runs.
    _canvas.layout();
    GameObject* hit = objectAt(position);
    Press press;
    press.pressPosition = press.last = position;
    if (hit) {
        // The three targets are searched for separately and may differ, as with a button inside a
        // scrolling list: the button takes the click, the list the drag.
        press.down = FindHandler<PointerDownHandler>(hit);
        press.click = FindHandler<PointerClickHandler>(hit);
        press.drag = FindHandler<DragHandler>(hit);
    }
    Component* text = hit ? FindHandler<TextInputHandler>(hit) : nullptr;
    // A tap on anything without a text field at or above it passes null here and so takes the
    // keyboard away.
    if (text != _focus.getOrNull()) setFocus(text);
    _presses[finger] = press;
    const PointerEvent event{finger, position, position, {0, 0}, {0, 0}};
    Deliver<PointerDownHandler>(press.down, "pointer down", [&](PointerDownHandler& h) { h.onPointerDown(event); });
    // Every other handler on the pressed object hears the press too, as a card with a button does: the button for
    // its pressed look, the card for its own tap.
    if (Component* down = press.down.getOrNull())
        for (Component* other : down->gameObject().getComponents<Component>())
            if (other != down && dynamic_cast<PointerDownHandler*>(other))
                Deliver<PointerDownHandler>(Ref<Component>(other), "pointer down",
                                            [&](PointerDownHandler& h) { h.onPointerDown(event); });
}

void EventSystem::fingerMove(int finger, vec2 position) {
    auto it = _presses.find(finger);
    // Moves of a finger without a recorded press are ignored.
    if (it == _presses.end()) return;
    Press& press = it->second;
    const PointerEvent event{finger, position, press.pressPosition, position - press.last, {0, 0}};
    press.last = position;
    // The distance is measured straight from the press position, not along the path: at the
    // default threshold of 10, an offset of (6, 8) starts a drag and (6, 7) does not. Without a
    // drag handler the press can still become a click however far it moves.
    if (!press.dragging && press.drag && glm::length(position - press.pressPosition) >= _dragThreshold) {
        press.dragging = true;
        // The press now belongs to the drag: whatever was pressed underneath is released without a click.
        if (press.down.getOrNull() != press.drag.getOrNull()) {
            // A component that handles both the press and the drag skips this block and keeps its
            // press until the finger lifts.
            Ref<Component> released = press.down;
            press.down.reset();
            Deliver<PointerUpHandler>(released, "pointer up", [&](PointerUpHandler& h) { h.onPointerUp(event); });
        }
        press.click.reset();
        // The drag begins where the finger went down; the current move then follows as the first
        // onDrag.
        const PointerEvent begin{finger, press.pressPosition, press.pressPosition, {0, 0}, {0, 0}};
        Deliver<DragHandler>(press.drag, "begin drag", [&](DragHandler& h) { h.onBeginDrag(begin); });
    }
    if (press.dragging) Deliver<DragHandler>(press.drag, "drag", [&](DragHandler& h) { h.onDrag(event); });
}

void EventSystem::fingerUp(int finger, vec2 position) {
    auto it = _presses.find(finger);
    if (it == _presses.end()) return;
    // The release position counts as a last move, so a jump past the threshold becomes a drag
    // instead of a click.
    fingerMove(finger, position);
    const Press press = it->second;
    // The press is copied and erased before any handler runs, so a handler cannot meet a press
    // that has already ended.
    _presses.erase(it);
    _canvas.layout();
    const PointerEvent event{finger, position, press.pressPosition, {0, 0}, {0, 0}};
    const Ref<Component> up = dynamic_cast<PointerUpHandler*>(press.down.getOrNull()) ? press.down : Ref<Component>();
    Deliver<PointerUpHandler>(up, "pointer up", [&](PointerUpHandler& h) { h.onPointerUp(event); });
    if (press.click) {
        GameObject* hit = objectAt(position);
        // A click needs the release to resolve to the same handler as the press, though not to the
        // same graphic: pressing a button's label and releasing on its background still counts.
        if (hit && FindHandler<PointerClickHandler>(hit) == press.click.getOrNull())
            Deliver<PointerClickHandler>(press.click, "click", [&](PointerClickHandler& h) { h.onPointerClick(event); });
    }
    if (press.dragging) Deliver<DragHandler>(press.drag, "end drag", [&](DragHandler& h) { h.onEndDrag(event); });
}

void EventSystem::fingerCancel(int finger) {
    auto it = _presses.find(finger);
    if (it == _presses.end()) return;
    const Press press = it->second;
    _presses.erase(it);
    // A cancel brings no position, so the last known one is used. The press and drag are ended,
    // but no click follows.
    const PointerEvent event{finger, press.last, press.pressPosition, {0, 0}, {0, 0}};
    if (dynamic_cast<PointerUpHandler*>(press.down.getOrNull()))
        Deliver<PointerUpHandler>(press.down, "pointer up", [&](PointerUpHandler& h) { h.onPointerUp(event); });
    if (press.dragging) Deliver<DragHandler>(press.drag, "end drag", [&](DragHandler& h) { h.onEndDrag(event); });
}

void EventSystem::wheel(vec2 position, vec2 delta) {
    _canvas.layout();
    GameObject* hit = objectAt(position);
    if (!hit) return;
    const PointerEvent event{0, position, position, {0, 0}, delta};
    Deliver<ScrollHandler>(Ref<Component>(FindHandler<ScrollHandler>(hit)), "scroll",
                           [&](ScrollHandler& h) { h.onScroll(event); });
}

void EventSystem::setFocus(Component* field) {
    if (field == _focus.getOrNull()) return;
    Ref<Component> previous = _focus;
    // Focus moves before either call, so a field told that it lost the keyboard already sees the
    // new owner in focus().
    _focus.reset(field);
    Deliver<TextInputHandler>(previous, "focus", [](TextInputHandler& h) { h.onFocus(false); });
    Deliver<TextInputHandler>(_focus, "focus", [](TextInputHandler& h) { h.onFocus(true); });
}

void EventSystem::textInput(const std::string& utf8) {
    Deliver<TextInputHandler>(_focus, "text input", [&](TextInputHandler& h) { h.onTextInput(utf8); });
}

void EventSystem::editKey(EditKey key) {
    Deliver<TextInputHandler>(_focus, "edit key", [&](TextInputHandler& h) { h.onEditKey(key); });
}

}  // namespace engine
