#pragma once

#include "engine/canvas/Selectable.h"
#include "engine/canvas/UiEvent.h"

namespace engine {

class ToggleGroup;

/// An on/off switch: a tap flips it, its mark shows while it is on. In a group, one toggle is on at a time.
class Toggle final : public Selectable, public PointerClickHandler {
public:
    TL_OWN_FRAME_STEPS(Toggle)

    UiEvent<bool> onValueChanged;

    void describe(Fields& fields) override;

    bool isOn() const { return _isOn; }
    void setIsOn(bool on);
    /// Sets the state without raising the event.
    void setIsOnSilently(bool on);
    void setGroup(ToggleGroup* group);
    void setMark(GameObject* mark) { _mark.reset(mark); }

    void onPointerClick(const PointerEvent& event) override;

protected:
    void awake() override;

private:
    void showMark();

    bool _isOn = false;
    Ref<GameObject> _mark;
    Ref<ToggleGroup> _group;
};

/// Keeps one of its toggles on.
class ToggleGroup final : public Component {
public:
    TL_OWN_FRAME_STEPS(ToggleGroup)

    void describe(Fields& fields) override { fields.add("allowSwitchOff", _allowSwitchOff); }
    bool allowSwitchOff() const { return _allowSwitchOff; }
    /// Turns the others off when `toggle` comes on.
    void turnedOn(Toggle& toggle);
    void add(Toggle& toggle);

private:
    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
