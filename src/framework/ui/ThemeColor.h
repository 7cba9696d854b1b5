#pragma once

#include "engine/assets/SettingsAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <map>
#include <string>

namespace framework {

/// The interface's colours by role ("panel", "text", "action" ...), kept in one file, Kit/Theme.
class UITheme final : public engine::SettingsAsset {
public:
    static constexpr const char* kPath = "Kit/Theme";

    void describe(engine::Fields& fields) override { fields.add("colours", colours); }
    std::map<std::string, engine::Color> colours;
};

/// Gives the graphic on its object the theme's colour for `role`, times `alpha`, when it wakes.
class ThemeColor final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(ThemeColor)

    void describe(engine::Fields& fields) override;
    /// Applies the colour again; an unknown role is an error naming it.
    void apply();

protected:
    void awake() override { apply(); }

private:
    std::string _role;
    float _alpha = 1;
};

}  // namespace framework
