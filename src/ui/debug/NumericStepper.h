#pragma once

#include "data/userdb/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace ui {

/// A number between two bounds with an up and a down button, shown with a suffix.
class NumericStepper final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(NumericStepper)

    void describe(engine::Fields& fields) override;

    /// Raised after every change, and once when the stepper starts.
    data::Event<int> OnValueChanged;

    int value() const { return Value; }
    void setValue(int value);
    /// Each moves by Step towards its bound; at the bound nothing happens.
    void Up();
    void Down();

    engine::Ref<engine::Button> UpNumberButton;
    engine::Ref<engine::Button> DownNumberButton;
    engine::Ref<engine::Label> ValueText;
    int MinValue = 0;
    int MaxValue = 100;
    int Step = 1;
    int Value = 0;
    std::string Suffix;

protected:
    void awake() override;
    void start() override;

private:
    void show();
};

}  // namespace ui
