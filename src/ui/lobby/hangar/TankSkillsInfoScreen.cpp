/*
 * Shows a list of abilities in a fixed set of rows. InitWithData unpacks the list, switches rows
 * on or off by index and hands each used row its ability. The row waits in a routine until it has
 * started, then goes from the ability's type to its record and on to the item, whose name and
 * description are text ids for the locale service.
 */
#include "ui/lobby/hangar/TankSkillsInfoScreen.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/lobby/hangar/TankViews.h"

namespace ui::hangar {

TL_COMPONENT(SkillInfoItem);
TL_COMPONENT(TankSkillsInfoScreen);

void SkillInfoItem::describe(engine::Fields& fields) {
    fields.add("_iconImage", _iconImage);
    fields.add("_titleText", _titleText);
    fields.add("_descriptionText", _descriptionText);
}

void SkillInfoItem::SetAbility(std::shared_ptr<data::AbilityAsset> ability) {
    if (!ability || !gameObject().activeInHierarchy()) return;
    // The routine takes over the shared pointer, so the ability stays alive while the row waits.
    startRoutine(Fill(std::move(ability)), "Fill");
}

engine::Routine SkillInfoItem::Fill(std::shared_ptr<data::AbilityAsset> ability) {
    co_await waitForStarted();
    // The icon needs no table, so it is set even when the lookups below find nothing and the texts
    // stay as they were.
    if (_iconImage) _iconImage->setSprite(AbilityIconPath(ability->abilityType));
    if (!_data || !_localeService) co_return;
    const data::AbilityRecord* record =
        _data->game->abilityTable->GetRecordByType(static_cast<data::AbilityTypes>(ability->abilityType));
    const data::ItemRecord* item = record ? _data->game->itemTable->GetRecordById(record->idItem) : nullptr;
    if (!item) co_return;
    framework::ILocaleService* locale = _localeService.get();
    // Copies, so the text actions hold no reference into the item table.
    const std::string name = item->name, description = item->description;
    if (_titleText) locale->AddLoacalizedFieldAction(*_titleText, [locale, name] { return locale->GetString(name); });
    if (_descriptionText)
        locale->AddLoacalizedFieldAction(*_descriptionText, [locale, description] { return locale->GetString(description); });
}

void TankSkillsInfoScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_skillInfoItems", _skillInfoItems);
    fields.add("_closeButton", _closeButton);
}

void TankSkillsInfoScreen::awake() {
    BaseDialogController::awake();
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(false); });
}

void TankSkillsInfoScreen::InitWithData(const std::any& data) {
    BaseDialogController::InitWithData(data);
    if (const auto* list = std::any_cast<AbilityList>(&data)) _abilities = *list;
    for (std::size_t i = 0; i < _skillInfoItems.size(); ++i) {
        if (!_skillInfoItems[i]) continue;
        // With two abilities and four rows, rows 0 and 1 are used and rows 2 and 3 are hidden;
        // abilities beyond the last row are not shown.
        const bool used = i < _abilities.size();
        // Must come before SetAbility, which ignores a row that is not active.
        _skillInfoItems[i]->gameObject().setActive(used);
        if (used) _skillInfoItems[i]->SetAbility(_abilities[i]);
    }
}

void TankSkillsInfoScreen::OnCloseButtonClick(bool instant) {
    if (_soundService) _soundService->PlaySound("UITap", false, true);
    if (isClosing()) return;
    startRoutine(close(instant), "close");
}

}  // namespace ui::hangar
