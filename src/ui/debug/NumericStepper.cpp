/*
 * Steps an integer between two bounds: button clicks go through Up() or Down() to setValue, which
 * clamps, and show() then refreshes the label and raises the event.
 */
#include "ui/debug/NumericStepper.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace ui {

TL_COMPONENT(NumericStepper);

void NumericStepper::describe(engine::Fields& fields) {
    fields.add("UpNumberButton", UpNumberButton);
    fields.add("DownNumberButton", DownNumberButton);
    fields.add("ValueText", ValueText);
    fields.add("MinValue", MinValue);
    fields.add("MaxValue", MaxValue);
    fields.add("Step", Step);
    fields.add("Value", Value);
    fields.add("Suffix", Suffix);
}

void NumericStepper::awake() {
    if (UpNumberButton) UpNumberButton->onClick.add(*this, [this] { Up(); });
    if (DownNumberButton) DownNumberButton->onClick.add(*this, [this] { Down(); });
}

void NumericStepper::start() { show(); }

void NumericStepper::Up() {
    if (Value < MaxValue) setValue(Value + Step);
}

void NumericStepper::Down() {
    if (Value > MinValue) setValue(Value - Step);
}

void NumericStepper::setValue(int value) {
    // A step past the bound lands on it: Value 95 with Step 10 and MaxValue 100 gives 100.
    // std::clamp needs MinValue to be no greater than MaxValue.
    Value = std::clamp(value, MinValue, MaxValue);
    show();
}

void NumericStepper::show() {
    if (ValueText) ValueText->setText(std::to_string(Value) + Suffix);
    // Raised even without a label, and also when clamping leaves the number unchanged.
    OnValueChanged.Raise(Value);
}

}  // namespace ui
