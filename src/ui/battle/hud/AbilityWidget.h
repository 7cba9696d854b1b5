#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace combat {
class AbilityController;
class BaseActiveAbility;
class Bulwark_MainCamera;
}  // namespace combat
namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace ui {

class ActiveAbilityIndicator;

/// One button for each active ability of the tank the battle camera follows: the ability's icon, its reload as a
/// covering sweep with the whole seconds left, and the ability used when pressed. It finds the abilities again
/// whenever the tank it showed is gone.
class AbilityWidget final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(AbilityWidget)

    void describe(engine::Fields& fields) override;

    void ActivateAbility(int index);
    std::size_t AbilityCount() const { return _abilities.size(); }

protected:
    void start() override;
    void update() override;

private:
    void FillButtons();
    combat::Bulwark_MainCamera* MainCamera();

    /// Per slot: the reload cover (its parent is the whole button), the seconds left and the icon.
    std::vector<engine::Ref<engine::Image>> buttons;
    std::vector<engine::Ref<engine::Label>> timers;
    std::vector<engine::Ref<engine::Image>> icons;
    engine::Ref<combat::Bulwark_MainCamera> mainCamera;
    engine::Ref<const combat::AbilityController> _controller;  ///< the followed tank's, while it lives
    std::vector<engine::Ref<combat::BaseActiveAbility>> _abilities;
    engine::Ref<ActiveAbilityIndicator> _activeAbilityIndicator;
    bool _bound = false;
};

/// "Media/AbilityIcons/" and the kind's name.
std::string AbilityIconPath(const combat::BaseActiveAbility& ability);

}  // namespace ui
