/*
 * Draws one skill-tree node from the player's inventory and redraws it on each UpdateSkills
 * notification. Refresh looks up the tree by its code, StateOf works out its level and whether it
 * is open, and the result picks the colour, count and lock. The level of the last refresh is
 * remembered so that a rise can start an effect. A tap passes the node itself to the upgrade
 * dialog, which reads its tree and icon.
 */
#include "ui/lobby/hangar/SkillItem.h"

#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"

#include <fmt/format.h>

namespace ui::hangar {

TL_COMPONENT(SkillItem);

using framework::NotificationType;

// The tree is open only if the player level and all three class counts reach their thresholds;
// equality is enough.
SkillTreeState StateOf(const data::DataContext& data, const data::SkillTreeRecord& tree, int playerLevel) {
    const data::UserInventoryTable& inventory = *data.user->userInventory;
    SkillTreeState state;
    state.level = inventory.GetItemCount(tree.idItem);
    state.maxLevel = tree.maxSkillLevel;
    state.open = playerLevel >= tree.playerLevel && inventory.GetSkillCount(data::TankTypes::Light) >= tree.spentLight &&
                 inventory.GetSkillCount(data::TankTypes::MBT) >= tree.spentMBT &&
                 inventory.GetSkillCount(data::TankTypes::TankDestroyer) >= tree.spentDestroyer;
    return state;
}

void SkillItem::describe(engine::Fields& fields) {
    fields.add("_skillCode", _skillCode);
    fields.add("_skillType", _skillType);
    fields.add("_bgImage", _bgImage);
    fields.add("_iconImage", _iconImage);
    fields.add("_countHolder", _countHolder);
    fields.add("_countText", _countText);
    fields.add("_lockHolder", _lockHolder);
    fields.add("_button", _button);
}

void SkillItem::onAppInitialized() {
    if (_button) _button->onClick.add(*this, [this] { OnSkillItemClick(); });
    if (_gameSettings) {
        const auto index = static_cast<std::size_t>(_skillType);
        // The type's number is the index into the colour list, so MBTCommon needs at least seven
        // entries. A type beyond the list keeps the default white.
        if (index < _gameSettings->skillColors.size()) {
            const data::Color& c = _gameSettings->skillColors[index];
            _color = {c.r, c.g, c.b, c.a};
        }
        const data::Color& d = _gameSettings->SkillColorDisabled;
        _disabledColor = {d.r, d.g, d.b, d.a};
    }
    if (_bgImage) _bgImage->setColor(_color);
    subscribe(NotificationType::UpdateSkills, &SkillItem::OnUpdateSkills);
    Refresh();
}

void SkillItem::OnUpdateSkills(NotificationType, const framework::NotificationParams&) { Refresh(); }

void SkillItem::ShowLocked() {
    if (_lockHolder) _lockHolder->setActive(true);
    if (_countHolder) _countHolder->setActive(false);
    if (_bgImage) _bgImage->setColor(_disabledColor);
}

// The unlocked look is restored first, and the later steps only override it. Without that reset a
// node that has just opened would keep its lock.
void SkillItem::Refresh() {
    if (_countHolder) _countHolder->setActive(true);
    if (_lockHolder) _lockHolder->setActive(false);
    if (_bgImage) _bgImage->setColor(_color);
    _skillTreeRecord = _skillCode.empty() || !_data ? nullptr : _data->game->skillTreeTable->GetRecordByCode(_skillCode);
    if (!_skillTreeRecord) return ShowLocked();

    const SkillTreeState state = StateOf(*_data, *_skillTreeRecord, _playerDataService->PlayerLevel());
    // The starting value of -1 keeps the first refresh from counting as a rise. A node first drawn
    // at level 2 shows no effect, but going from 2 to 3 does.
    const bool rose = _prevLevel != -1 && _prevLevel < state.level;
    if (IsCommon()) {
        if (_countText) _countText->setText(fmt::format("{}", state.level));
        if (rose) dispatch(NotificationType::ShowUpdateCommonSkillFx, engine::Ref<SkillItem>(this));
    } else {
        if (_countText) _countText->setText(fmt::format("{} / {}", state.level, state.maxLevel));
        if (rose) dispatch(NotificationType::ShowUpdateSkillFx, engine::Ref<SkillItem>(this));
    }
    // An open tree with no level yet is dimmed like a locked one but keeps its count, for example
    // 0 / 5.
    if (!state.open)
        ShowLocked();
    else if (state.level == 0 && _bgImage)
        _bgImage->setColor(_disabledColor);
    _prevLevel = state.level;
}

void SkillItem::OnSkillItemClick() {
    if (_soundService) _soundService->PlaySound("UITap", false, true);
    // A locked node that has a tree still opens the dialog, where the missing requirements are
    // listed.
    if (!_skillTreeRecord) return;
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(framework::ViewName::SkillInfoUpgradeScreen,
                                                          framework::DialogCreationOptions::None, engine::Ref<SkillItem>(this)));
}

}  // namespace ui::hangar
