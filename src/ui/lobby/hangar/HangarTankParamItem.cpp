/*
 * Fills one stat row and tints its background. InitData resets the row, so InitBonusData has to
 * follow it for a bonus to be visible. The colour setters record the choice and apply it through
 * ApplyColour, which awake runs again.
 */
#include "ui/lobby/hangar/HangarTankParamItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace ui::hangar {

TL_COMPONENT(HangarTankParamItem);

void HangarTankParamItem::describe(engine::Fields& fields) {
    fields.add("_icons", _icons);
    fields.add("_paramNameText", _paramNameText);
    fields.add("_paramValueText", _paramValueText);
    fields.add("_bonusText", _bonusText);
    fields.add("_bonusHolder", _bonusHolder);
    fields.add("_bgImage", _bgImage);
    fields.add("_bgUpgradeColor", _bgUpgradeColor);
    fields.add("_bgNormalColor", _bgNormalColor);
}

void HangarTankParamItem::InitData(const std::string& paramName, const std::string& paramValue, int iconIndex) {
    if (_paramNameText) _paramNameText->setText(paramName);
    if (_paramValueText) _paramValueText->setText(paramValue);
    // All icons are cleared first, so a reused row does not keep its old one; an index outside the
    // list leaves the row without an icon.
    HideAllIcons();
    if (iconIndex >= 0 && iconIndex < static_cast<int>(_icons.size()) && _icons[iconIndex])
        _icons[iconIndex]->gameObject().setActive(true);
    if (_bonusHolder) _bonusHolder->setActive(false);
}

void HangarTankParamItem::InitBonusData(const std::string& bonusValue) {
    if (_bonusHolder) _bonusHolder->setActive(true);
    if (_bonusText) _bonusText->setText(bonusValue);
}

bool HangarTankParamItem::bonusShown() const { return _bonusHolder && _bonusHolder->activeSelf(); }

void HangarTankParamItem::awake() { ApplyColour(); }

void HangarTankParamItem::ApplyColour() {
    // The first test asks whether a colour was ever chosen, the dereference asks which. A stored
    // false thus still paints the normal colour, while an empty optional leaves the template's.
    if (_bgImage && _upgradeColour) _bgImage->setColor(*_upgradeColour ? _bgUpgradeColor : _bgNormalColor);
}

void HangarTankParamItem::SetUpgradeColor() {
    _upgradeColour = true;
    ApplyColour();
}

void HangarTankParamItem::SetNormalColor() {
    _upgradeColour = false;
    ApplyColour();
}

void HangarTankParamItem::HideAllIcons() {
    for (const auto& icon : _icons)
        if (icon) icon->gameObject().setActive(false);
}

}  // namespace ui::hangar
