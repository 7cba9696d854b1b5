/*
 * Binds the ability buttons to the AbilityController of the tank the main camera follows and
 * redraws their reload state every frame. start() wires the presses once, while FillButtons() can
 * run many times: update() calls it until a controller with abilities is found, and again when
 * that controller is gone. A press goes through ActivateAbility(), which also starts a timer in
 * the ActiveAbilityIndicator if the ability really fired.
 */
#include "ui/battle/hud/AbilityWidget.h"

#include "combat/abilities/AbilityController.h"
#include "combat/abilities/ActiveAbilitySettings.h"
#include "combat/abilities/BaseActiveAbility.h"
#include "combat/aim/Bulwark_MainCamera.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "ui/battle/hud/ActiveAbilityIndicator.h"
#include "ui/battle/hud/WholeSeconds.h"

#include <algorithm>
#include <cmath>

namespace ui {

TL_COMPONENT(AbilityWidget);

std::string AbilityIconPath(const combat::BaseActiveAbility& ability) {
    return "Media/AbilityIcons/" + std::string(engine::EnumName(ability.abilityType));
}

void AbilityWidget::describe(engine::Fields& fields) {
    fields.add("buttons", buttons);
    fields.add("timers", timers);
    fields.add("icons", icons);
}

// The camera is looked up again whenever the kept reference is empty, so the widget may start
// before the camera exists.
combat::Bulwark_MainCamera* AbilityWidget::MainCamera() {
    if (!mainCamera) mainCamera = combat::Bulwark_MainCamera::Of(world());
    return mainCamera.getOrNull();
}

void AbilityWidget::start() {
    for (std::size_t slot = 0; slot < buttons.size(); ++slot) {
        engine::GameObject* button = buttons[slot] ? buttons[slot]->gameObject().parent() : nullptr;
        // The Button sits on the cover's parent, not on the cover itself. The slot is captured by
        // value, so each handler keeps its own number after the loop ends.
        if (auto* press = button ? button->getComponent<engine::Button>() : nullptr)
            press->onClick.add(*this, [this, slot] { ActivateAbility(static_cast<int>(slot)); });
    }
    FillButtons();
}

// Starts from a clean state: the binding is dropped and all buttons are hidden, so slots beyond
// the tank's abilities stay hidden.
void AbilityWidget::FillButtons() {
    _bound = false;
    _abilities.clear();
    for (const auto& cover : buttons)
        if (cover && cover->gameObject().parent()) cover->gameObject().parent()->setActive(false);
    combat::Bulwark_MainCamera* camera = MainCamera();
    engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
    const auto* controller = tank ? tank->getComponent<combat::AbilityController>() : nullptr;
    // Leaving here keeps _bound false, which makes update() try again on the next frame.
    if (!controller || controller->ActiveAbilities().empty()) return;
    _controller = controller;
    _bound = true;
    const auto& abilities = controller->ActiveAbilities();
    for (std::size_t slot = 0; slot < buttons.size() && slot < abilities.size(); ++slot) {
        const combat::BaseActiveAbility* ability = abilities[slot].getOrNull();
        if (!ability) continue;
        _abilities.push_back(abilities[slot]);
        if (buttons[slot] && buttons[slot]->gameObject().parent()) buttons[slot]->gameObject().parent()->setActive(true);
        if (slot < icons.size() && icons[slot]) icons[slot]->setSprite(AbilityIconPath(*ability));
    }
}

void AbilityWidget::update() {
    if (!_bound || !_controller) FillButtons();
    if (!_bound) return;
    for (std::size_t slot = 0; slot < _abilities.size(); ++slot) {
        const combat::BaseActiveAbility* ability = _abilities[slot].getOrNull();
        if (!ability) continue;
        // The cover is the part still to reload: progress 0.25 gives a fill of 0.75, and progress
        // 1 gives 0, which switches the cover off.
        const float cover = 1 - ability->GetReloadingProgress();
        // No range check is needed for buttons, since FillButtons() stops at their count; timers
        // and icons are separate lists that may be shorter.
        if (buttons[slot]) {
            buttons[slot]->setFillAmount(cover);
            buttons[slot]->gameObject().setActive(cover > 0);
        }
        if (slot < timers.size() && timers[slot]) timers[slot]->setText(WholeSeconds(ability->GetReloadingRemainedTime()));
    }
}

void AbilityWidget::ActivateAbility(int index) {
    if (!_bound || index < 0 || index >= static_cast<int>(_abilities.size())) return;
    // Searched from the root of the hierarchy at the first press that needs it, then kept while it
    // lives.
    if (!_activeAbilityIndicator) _activeAbilityIndicator = gameObject().root().getComponentInChildren<ActiveAbilityIndicator>();
    combat::BaseActiveAbility* ability = _abilities[static_cast<std::size_t>(index)].getOrNull();
    // An ability that refuses to start returns false, and no timer is shown for it.
    if (!ability || !ability->ActivateAbility()) return;
    if (_activeAbilityIndicator) _activeAbilityIndicator->AddIndicator(ability->durationTime, AbilityIconPath(*ability));
}

}  // namespace ui
