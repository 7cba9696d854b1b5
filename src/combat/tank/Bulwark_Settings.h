#pragma once

#include "engine/assets/SettingsAsset.h"
#include "engine/input/Input.h"

#include <array>
#include <memory>
#include <string>

namespace combat {

enum class ControllerType { Keyboard = 0, Mobile = 1, Custom = 2 };
constexpr auto EnumTable(ControllerType) {
    return std::array{std::pair{ControllerType::Keyboard, "Keyboard"}, std::pair{ControllerType::Mobile, "Mobile"},
                      std::pair{ControllerType::Custom, "Custom"}};
}

/// Tuning of the tank drive, its controls and the battle camera's input.
class Bulwark_Settings final : public engine::SettingsAsset {
public:
    static constexpr const char* Path = "Bulwark Assets/Bulwark_Settings";
    /// The game's one instance, loaded on first use; the defaults when the game has none.
    static std::shared_ptr<Bulwark_Settings> Instance();

    void describe(engine::Fields& fields) override;

    bool overrideFixedTimeStep = true;
    float fixedTimeStep = 0.02f;   ///< seconds
    float maxAngularVelocity = 6;  ///< radians a second
    ControllerType controllerType = ControllerType::Keyboard;
    std::string gasInput = "Vertical";
    std::string steerInput = "Horizontal";
    std::string mainGunXInput = "Mouse X";
    std::string mainGunYInput = "Mouse Y";
    /// The battle camera's zoom in keyboard mode.
    engine::Key changeCameraKB = engine::Key::C;
    bool runEngineAtAwake = true;
    bool autoReset = true;
    float BattleCameraSensitivityNormal = 3;
    float BattleCameraSensitivityZoom = 3;
};

}  // namespace combat
