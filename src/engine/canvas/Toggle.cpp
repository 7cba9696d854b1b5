/*
 * Flips a switch, shows its mark and keeps the toggles of a group exclusive. A click goes through
 * setIsOn, which stores the state, lets the group switch the others off and then raises the event.
 */
#include "engine/canvas/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

TL_COMPONENT(Toggle);
TL_COMPONENT(ToggleGroup);

void Toggle::describe(Fields& fields) {
    Selectable::describe(fields);
    fields.add("isOn", _isOn);
    fields.add("mark", _mark);
    fields.add("group", _group);
}

void Toggle::awake() {
    Selectable::awake();
    // Joining twice is harmless, since add ignores a toggle it already holds.
    if (_group) _group->add(*this);
    showMark();
}

void Toggle::setGroup(ToggleGroup* group) {
    _group.reset(group);
    if (group) group->add(*this);
}

void Toggle::showMark() {
    if (_mark) _mark->setActive(_isOn);
}

void Toggle::setIsOnSilently(bool on) {
    _isOn = on;
    showMark();
}

void Toggle::setIsOn(bool on) {
    if (on == _isOn) return;
    // A group can refuse to switch off its lit toggle by a click; turnedOn gets past this with
    // setIsOnSilently.
    if (!on && _group && !_group->allowSwitchOff()) return;
    setIsOnSilently(on);
    if (on && _group) _group->turnedOn(*this);
    onValueChanged.invoke(on);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!_isOn);
}

void ToggleGroup::add(Toggle& toggle) {
    for (const auto& t : _toggles)
        if (t.getOrNull() == &toggle) return;
    _toggles.emplace_back(&toggle);
}

// By now the new toggle is on, so listeners of the others already see the final choice.
void ToggleGroup::turnedOn(Toggle& toggle) {
    for (const auto& t : _toggles)
        if (Toggle* other = t.getOrNull(); other && other != &toggle && other->isOn()) {
            other->setIsOnSilently(false);
            other->onValueChanged.invoke(false);
        }
}

}  // namespace engine
