/*
 * Turns a touch or the movement keys into two drive values between -1 and 1. The finger listeners
 * record which finger owns the stick and may move the base; the rest happens once a frame in
 * update, which fades the stick, places the knob, and reads its offset back as input. With nothing
 * held, or with input disabled, update hands over to Rest, which zeroes the input and glides the
 * base towards the home saved earlier.
 */
#include "ui/battle/hud/JoystickPositionController.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace ui {

TL_COMPONENT(JoystickPositionController);

void JoystickPositionController::describe(engine::Fields& fields) {
    fields.add("joystickCanvasGroup", joystickCanvasGroup);
    fields.add("stick", stick);
    fields.add("topRightCorner", topRightCorner);
    fields.add("hideAlpha", hideAlpha);
    fields.add("changeStateSpeed", changeStateSpeed);
    fields.add("range", range);
    fields.add("deadZoneHorizontal", deadZoneHorizontal);
    fields.add("deadZoneVerticalTop", deadZoneVerticalTop);
    fields.add("deadZoneVerticalBottom", deadZoneVerticalBottom);
    fields.add("returnToOriginalSpeed", returnToOriginalSpeed);
    fields.add("disableHideAlpha", disableHideAlpha);
    fields.add("disableMoveToOriginalPosition", disableMoveToOriginalPosition);
    fields.add("disableInput", disableInput);
    fields.add("disableJoystickMoveOnFirstTouch", disableJoystickMoveOnFirstTouch);
    fields.add("disableLeft", disableLeft);
    fields.add("disableRight", disableRight);
    fields.add("disableForward", disableForward);
    fields.add("disableBackward", disableBackward);
}

void JoystickPositionController::onEnable() {
    // Both callbacks capture this, so their ids are kept for onDisable to remove them.
    _downListener = engine::Input::onFingerDown([this](const engine::Finger& finger) { OnFingerDown(finger); }, this);
    _upListener = engine::Input::onFingerUp([this](const engine::Finger& finger) { OnFingerUp(finger); }, this);
}

void JoystickPositionController::onDisable() {
    engine::Input::removeListener(_downListener);
    engine::Input::removeListener(_upListener);
    // A disabled stick misses the finger's lift, so it lets go now.
    _finger.reset();
    verticalInput = horizontalInput = 0;
}

void JoystickPositionController::start() { SaveOriginalPosition(); }

engine::GameObject* JoystickPositionController::Base() const {
    return joystickCanvasGroup ? &joystickCanvasGroup->gameObject() : nullptr;
}

// Home is kept in the base's own anchored units where it has a rectangle, so that it does not depend on whether the
// canvas has laid the screen out yet, nor on the window's size.
void JoystickPositionController::SaveOriginalPosition() {
    // Without the flag, a later call could take a spot the base had jumped to under a finger as
    // its home.
    if (_savedOriginalPosition || !joystickCanvasGroup) return;
    const engine::RectTransform* rect = engine::RectOf(joystickCanvasGroup->gameObject());
    _originalPosition = rect ? engine::vec3(rect->anchoredPosition(), 0) : joystickCanvasGroup->transform().position();
    _savedOriginalPosition = true;
}

void JoystickPositionController::OnFingerDown(const engine::Finger& finger) {
    // The first finger keeps the stick until it lifts; further touches are ignored meanwhile.
    if (_finger || !topRightCorner) return;
    const engine::vec3 corner = topRightCorner->transform().position();
    // The grab area reaches left and down from the marker, edges included: with the marker at
    // (400, 300), a touch at (400, 120) grabs and one at (401, 120) does not.
    if (finger.screenPosition.x > corner.x || finger.screenPosition.y > corner.y) return;
    _finger = finger.id;
    if (!disableJoystickMoveOnFirstTouch && joystickCanvasGroup)
        joystickCanvasGroup->transform().setPosition(engine::vec3(finger.screenPosition, 0));
}

void JoystickPositionController::OnFingerUp(const engine::Finger& finger) {
    // An empty _finger equals no id, and another finger's lift leaves the grip alone.
    if (_finger == finger.id) _finger.reset();
}

// Looks the finger up afresh because its position changes. If its id is not listed, the result is
// empty and update falls back to the keys or Rest, though _finger stays set.
std::optional<engine::vec2> JoystickPositionController::HeldFingerPosition() const {
    if (!_finger) return std::nullopt;
    for (const engine::Finger& finger : engine::Input::allFingers())
        if (finger.id == *_finger) return finger.screenPosition;
    return std::nullopt;
}

void JoystickPositionController::update() {
    // Rest uses both references unchecked and relies on this test.
    if (!joystickCanvasGroup || !stick) return;
    const float dt = world().time().deltaTime();
    const bool shown = _finger.has_value() || disableHideAlpha;
    // Runs before the disableInput exit, so fading continues while input is off. Keys alone do not
    // brighten the stick.
    joystickCanvasGroup->setAlpha(
        engine::MoveTowards(joystickCanvasGroup->alpha(), shown ? 1 : hideAlpha, dt * changeStateSpeed));

    using engine::Input;
    using engine::Key;
    // W wins over S, but a locked W lets a held S through.
    const float keyVertical = Input::key(Key::W) && !disableForward ? 1.0f
                              : Input::key(Key::S)                  ? (disableBackward ? 0.0f : -1.0f)
                                                                    : 0.0f;
    const float keyHorizontal = Input::key(Key::D) && !disableRight ? 1.0f
                                : Input::key(Key::A)                ? (disableLeft ? 0.0f : -1.0f)
                                                                    : 0.0f;

    if (disableInput) return Rest();
    // The tutorial waits for the player's first move of the stick.
    if (_tutorial && (_finger || keyVertical != 0 || keyHorizontal != 0)) _tutorial->setIsJoystickMoved(true);
    engine::Transform& knob = stick->transform();
    if (const auto finger = HeldFingerPosition())
        knob.setPosition(engine::vec3(*finger, 0));
    else if (keyVertical != 0 || keyHorizontal != 0)
        // In the base's own units, so that a held key gives full output at every window size.
        knob.setLocalPosition(engine::vec3(keyHorizontal * range, keyVertical * range, 0));
    else
        return Rest();

    engine::vec2 offset(knob.localPosition());
    // Limits the knob to a circle, so diagonals are no faster: W and D give (35, 35) at range 35,
    // cut to about (24.7, 24.7), or 0.71 on each axis.
    if (glm::length(offset) > range) {
        offset = glm::normalize(offset) * range;
        knob.setLocalPosition(engine::vec3(offset, 0));
    }
    horizontalInput = offset.x / range;
    verticalInput = offset.y / range;
    // Values past a dead zone are not rescaled: at 0.1, an input of 0.1 becomes 0 while 0.11 stays
    // 0.11.
    if (std::abs(horizontalInput) <= deadZoneHorizontal) horizontalInput = 0;
    if (verticalInput >= -deadZoneVerticalBottom && verticalInput <= deadZoneVerticalTop) verticalInput = 0;
    // A finger can still drag the knob in a locked direction; only the output is cancelled.
    if ((disableLeft && horizontalInput < 0) || (disableRight && horizontalInput > 0)) horizontalInput = 0;
    if ((disableBackward && verticalInput < 0) || (disableForward && verticalInput > 0)) verticalInput = 0;
}

void JoystickPositionController::Rest() {
    verticalInput = horizontalInput = 0;
    stick->transform().setLocalPosition(engine::vec3(0));
    if (disableMoveToOriginalPosition || !_savedOriginalPosition) return;
    // Covers a share of the remaining distance: speed 10 and a 0.02 s frame give 0.2. The cap
    // stops a long frame from overshooting home.
    const float blend = std::min(1.0f, returnToOriginalSpeed * world().time().deltaTime());
    // Must choose the same units as SaveOriginalPosition, anchored or world, or the base would
    // glide to the wrong place.
    if (engine::RectTransform* rect = engine::RectOf(joystickCanvasGroup->gameObject())) {
        rect->setAnchoredPosition(glm::mix(rect->anchoredPosition(), engine::vec2(_originalPosition), blend));
        return;
    }
    engine::Transform& base = joystickCanvasGroup->transform();
    base.setPosition(glm::mix(base.position(), _originalPosition, blend));
}

}  // namespace ui
