/*
 * Shows an outline on the other tanks while the ability is active. Activation goes through the
 * outlines that exist and then listens for new tanks; both ways lead through Reveal, which
 * remembers what it has shown. Deactivation stops listening and hides just those.
 */
#include "combat/abilities/XrayActiveAbility.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Outline.h"

namespace combat {

TL_COMPONENT(XrayActiveAbility);
TL_SETTINGS(XrayActiveSettings);

void XrayActiveSettings::describe(engine::Fields& fields) {
    ActiveAbilitySettings::describe(fields);
    fields.add("effectType", effectType);
}

void XrayActiveAbility::InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) {
    BaseActiveAbility::InitSettings(std::move(settings));
    if (const auto* own = SettingsAs<XrayActiveSettings>()) effectType = own->effectType;
}

void XrayActiveAbility::Reveal(engine::Outline& outline) {
    // The own tank is never outlined.
    if (&outline.gameObject().root() == &Tank()) return;
    outline.show(ShaderColorIndex);
    _outlines.emplace_back(&outline);
}

void XrayActiveAbility::OnAbilityActivate() {
    _effectIndex = PlayTankEffect(effectType);
    const std::vector<engine::Outline*> all = engine::Outline::all();
    for (engine::Outline* outline : all) Reveal(*outline);
    subscribe(framework::NotificationType::TankCreated, &XrayActiveAbility::OnTankCreated);
}

void XrayActiveAbility::OnTankCreated(framework::NotificationType, const framework::NotificationParams& params) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    auto* const* tank = std::any_cast<engine::GameObject*>(&params);
    if (!tank || !*tank) return;
    if (auto* outline = (*tank)->getComponent<engine::Outline>()) Reveal(*outline);
}

void XrayActiveAbility::OnAbilityDeactivate() {
    // Comes before the list is emptied, so that no tank is added to it after the ability has
    // ended.
    unsubscribe(framework::NotificationType::TankCreated, &XrayActiveAbility::OnTankCreated);
    StopTankEffect(_effectIndex);
    // A tank may have been destroyed meanwhile, so each reference is tested. Only this channel is
    // hidden; the outline of an aimed-at tank uses channel 0 and stays.
    for (const auto& outline : _outlines)
        if (outline) outline->hide(ShaderColorIndex);
    _outlines.clear();
}

}  // namespace combat
