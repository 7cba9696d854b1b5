/*
 * Small display cells that write a given value into their widgets and skip any widget that is not
 * set. The class badge does the only lookup: it maps a tank type to a sprite and a text id, then
 * lets the locale service supply the name.
 */
#include "ui/lobby/hangar/TankClassIcon.h"

#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"

namespace ui::hangar {

TL_COMPONENT(TankClassIcon);
TL_COMPONENT(MoneyListItem);
TL_COMPONENT(RequirementListItem);

void TankClassIcon::describe(engine::Fields& fields) {
    fields.add("_iconImage", _iconImage);
    fields.add("_typeText", _typeText);
    fields.add("_spriteMTB", _spriteMTB);
    fields.add("_spriteLight", _spriteLight);
    fields.add("_spriteTankDestroyer", _spriteTankDestroyer);
}

void TankClassIcon::SetClass(data::TankTypes tankType) {
    // A view may fill the badge before the badge has woken.
    framework::App::inject(*this);
    const std::string* sprite = nullptr;
    const char* nameId = nullptr;
    switch (tankType) {
        case data::TankTypes::MBT: sprite = &_spriteMTB, nameId = "ids_mbt"; break;
        case data::TankTypes::Light: sprite = &_spriteLight, nameId = "ids_lt"; break;
        case data::TankTypes::TankDestroyer: sprite = &_spriteTankDestroyer, nameId = "ids_td"; break;
        // Leaving here means sprite and nameId are both set whenever the code below uses them.
        default: return;
    }
    if (_iconImage) _iconImage->setSprite(*sprite);
    if (!_typeText) return;
    if (auto* locale = _localeService.getOrNull()) {
        const std::string id = nameId;
        locale->AddLoacalizedFieldAction(*_typeText, [locale, id] { return locale->GetString(id); });
    } else {
        // With no locale service the raw id is shown, such as "ids_mbt".
        _typeText->setText(nameId);
    }
}

void MoneyListItem::SetMoneyCount(int value) {
    if (_countText) _countText->setText(std::to_string(value));
}

void RequirementListItem::SetMessageText(const std::string& text) {
    if (_messageText) _messageText->setText(text);
}

}  // namespace ui::hangar
