/*
 * Shows a tank and passes a tap on to the handler its owner has set. InitData supplies the record
 * and SetClickHandler the receiver; Click needs both and does nothing until they are there. The
 * looks and the button's state are set separately by the owner.
 */
#include "ui/battle/flow/TankChooseCard.h"

#include "data/gamedb/TankTables.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/locale/ILocaleService.h"

#include <fmt/format.h>

namespace ui::battle {

TL_COMPONENT(TankChooseCard);

void TankChooseCard::describe(engine::Fields& fields) {
    fields.add("_group", _group);
    fields.add("_button", _button);
    fields.add("_picture", _picture);
    fields.add("_name", _name);
    fields.add("_level", _level);
    fields.add("_destroyedMark", _destroyedMark);
}

void TankChooseCard::awake() {
    DIBehaviour::awake();
    if (_button) _button->onClick.add(*this, [this] { Click(); });
}

void TankChooseCard::InitData(const data::TankRecord& tank, int level) {
    // The card keeps the address, not a copy, so the record must outlive the card.
    _tank = &tank;
    // The prefab name serves as both folder and file: "T1" gives "Tanks/T1/T1".
    if (_picture) _picture->setSprite(fmt::format("Tanks/{0}/{0}", tank.tankPrefab));
    if (_name) {
        const framework::ILocaleService* locale = _locale.getOrNull();
        const std::string text = locale ? locale->GetString(tank.tankName) : std::string();
        // Without a locale service or a translation, the name key itself is shown.
        _name->setText(text.empty() ? tank.tankName : text);
    }
    // Levels are stored from 0 and shown from 1.
    if (_level) _level->setText(fmt::format("{0}", level + 1));
}

void TankChooseCard::SetGreyscale(bool grey) {
    if (_picture) _picture->setGreyscale(grey);
}

void TankChooseCard::SetDestroyed(bool destroyed) {
    if (_destroyedMark) _destroyedMark->setActive(destroyed);
}

void TankChooseCard::SetInteractable(bool interactable) {
    if (_button) _button->setInteractable(interactable);
}

// Can also be called from code, and does not look at the button's interactable state.
void TankChooseCard::Click() {
    if (_onClick && _tank) _onClick(*_tank);
}

}  // namespace ui::battle
