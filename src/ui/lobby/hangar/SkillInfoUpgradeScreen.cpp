/*
 * Shows the upgrade dialog for one skill-tree node and carries out the purchase. Opening it
 * resolves the node's tree and item records, reads the owned level from the inventory, and fills
 * either the progress or the unlock block. The missing requirements then decide which button
 * appears, and the prices of the next level are kept for the press handler. A successful purchase
 * announces UpdateSkills, on which the nodes refresh themselves, and closes the dialog. The
 * records stay null until the dialog is opened with a usable node, and the press handler relies on
 * that to ignore early presses.
 */
#include "ui/lobby/hangar/SkillInfoUpgradeScreen.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/SkillTables.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserTable.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/lobby/hangar/SkillItem.h"
#include "ui/lobby/hangar/TextFormat.h"

#include <fmt/format.h>

namespace ui::hangar {

TL_COMPONENT(SkillInfoUpgradeScreen);

using framework::NotificationType;

namespace {

// Applied to the icon's holder, so the cloned icon grows with it.
constexpr float kCommonIconScale = 1.2f;

// Like SetText below, tolerates a field that the layout leaves unbound, so the fill code can call
// it without checks.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

engine::Color ColourOf(const data::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Covers the three types that SkillItem::IsCommon accepts. DescriptionText asks for a name in that
// case alone, so the empty default is not reached for valid types.
const char* CommonClassNameId(SkillTreeType type) {
    switch (type) {
        case SkillTreeType::MBTCommon: return "ids_mbt";
        case SkillTreeType::LightCommon: return "ids_lt";
        case SkillTreeType::TankDestroyerCommon: return "ids_td";
        default: return "";
    }
}

}  // namespace

// Each test is the opposite of one in StateOf, so the result is empty exactly when the node counts
// as open; change both together. Meeting a threshold exactly is enough. With 7 light skills
// against a required 10 the entry holds 3, while a player of level 8 facing level 12 gets an entry
// holding 12, not 4.
std::vector<SkillRequirement> MissingRequirements(const data::DataContext& data, const data::SkillTreeRecord& tree,
                                                  int playerLevel) {
    const data::UserInventoryTable& inventory = *data.user->userInventory;
    std::vector<SkillRequirement> missing;
    if (playerLevel < tree.playerLevel) missing.push_back({SkillRequirement::Kind::PlayerLevel, tree.playerLevel});
    const int light = inventory.GetSkillCount(data::TankTypes::Light);
    const int mbt = inventory.GetSkillCount(data::TankTypes::MBT);
    const int destroyer = inventory.GetSkillCount(data::TankTypes::TankDestroyer);
    if (light < tree.spentLight) missing.push_back({SkillRequirement::Kind::LightSkills, tree.spentLight - light});
    if (mbt < tree.spentMBT) missing.push_back({SkillRequirement::Kind::MBTSkills, tree.spentMBT - mbt});
    if (destroyer < tree.spentDestroyer)
        missing.push_back({SkillRequirement::Kind::DestroyerSkills, tree.spentDestroyer - destroyer});
    return missing;
}

void SkillInfoUpgradeScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_iconHolder", _iconHolder);
    fields.add("_nameText", _nameText);
    fields.add("_unlockBlock", _unlockBlock);
    fields.add("_unlockDescText", _unlockDescText);
    fields.add("_levelOneText", _levelOneText);
    fields.add("_levelOneValue", _levelOneValue);
    fields.add("_maxLevelText", _maxLevelText);
    fields.add("_maxLevelValue", _maxLevelValue);
    fields.add("_progressBlock", _progressBlock);
    fields.add("_progressDescText", _progressDescText);
    fields.add("_progressValueText", _progressValueText);
    fields.add("_levelOfMaxText", _levelOfMaxText);
    fields.add("_levelBar", _levelBar);
    fields.add("_nextLevelLine", _nextLevelLine);
    fields.add("_nextLevelText", _nextLevelText);
    fields.add("_nextLevelValue", _nextLevelValue);
    fields.add("_commonBlock", _commonBlock);
    fields.add("_commonText", _commonText);
    fields.add("_requirementList", _requirementList);
    fields.add("_requirementTemplate", _requirementTemplate);
    fields.add("_skillPointPriceText", _skillPointPriceText);
    fields.add("_moneyPriceText", _moneyPriceText);
    fields.add("_upgradeButton", _upgradeButton);
    fields.add("_lockedUpgradeButton", _lockedUpgradeButton);
    fields.add("_closeButton", _closeButton);
}

void SkillInfoUpgradeScreen::awake() {
    BaseDialogController::awake();
    if (_upgradeButton) _upgradeButton->onClick.add(*this, [this] { OnUpgradeButtonClick(); });
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
    // The template is a live object in the layout, so it is hidden here and FillRequirements
    // activates each clone it makes.
    if (_requirementTemplate) _requirementTemplate->gameObject().setActive(false);
}

// A common tree puts its class name into the item's own description and ignores the pattern. Other
// trees put the description into the pattern, which lets the caller add punctuation such as the
// colon of the unlock block.
std::string SkillInfoUpgradeScreen::DescriptionText(const std::string& pattern) const {
    const std::string description = _localeService->GetString(_itemRecord->description);
    if (_skillItem->IsCommon())
        return FormatText(description, _localeService->GetString(CommonClassNameId(_skillItem->SkillType())));
    return FormatText(pattern, description);
}

// Order matters here: the records come first, then the texts for the owned level, then the
// requirements, and the buttons last because they depend on both the level and the requirements.
void SkillInfoUpgradeScreen::InitWithData(const std::any& data) {
    BaseDialogController::InitWithData(data);
    // The pointer form of any_cast yields null for a different type instead of throwing, so a
    // wrong argument, an empty reference and a node without a tree all end here with nothing
    // filled.
    const auto* node = std::any_cast<engine::Ref<SkillItem>>(&data);
    if (!node || !*node || !(*node)->SkillTreeRecord()) return;
    _skillItem = *node;
    _skillTreeRecord = _skillItem->SkillTreeRecord();
    _itemRecord = _data->game->itemTable->GetRecordById(_skillTreeRecord->idItem);
    if (!_itemRecord) return;
    const std::string name = _localeService->GetString(_itemRecord->name);
    SetText(_nameText, name);

    if (_iconHolder && _skillItem->IconImage()) {
        // The icon is cloned from the node, which keeps its own. The copy brings along the
        // position it had there, so it is moved to the holder's origin.
        engine::GameObject& copy = engine::Clone(*_skillItem->IconImage(), _iconHolder.get());
        copy.transform().setLocalPosition(engine::vec3(0));
        if (_skillItem->IsCommon()) {
            _iconHolder->transform().setLocalScale(engine::vec3(kCommonIconScale));
            // White replaces whatever tint the copy took over from the node.
            if (auto* image = copy.getComponent<engine::Image>()) image->setColor({1, 1, 1, 1});
        }
    }

    // The level is the number of the tree's items that the player holds, so buying one item raises
    // it by one.
    const int level = _data->user->userInventory->GetItemCount(_skillTreeRecord->idItem);
    const int max = _skillTreeRecord->maxSkillLevel;
    const auto skills = _data->game->skillTable->GetRecordsBySkillTree(_skillTreeRecord->id);
    // The tree's first skill supplies the values shown for each level. A tree without skills gives
    // empty texts.
    const data::SkillRecord* skill = skills.empty() ? nullptr : skills.front();
    auto value = [skill](int at) { return skill ? skill->GetStringValue(at) : std::string(); };
    // All three blocks start hidden. The common block can then appear together with the progress
    // or the unlock block, but those two exclude each other.
    Show(_unlockBlock, false);
    Show(_progressBlock, false);
    Show(_commonBlock, false);

    if (_skillItem->IsCommon()) {
        Show(_commonBlock, true);
        SetText(_commonText, FormatText(_localeService->GetString("ids_unlocks_all_skills"), name));
    }
    if (level > 0) {
        Show(_progressBlock, true);
        SetText(_progressDescText, DescriptionText("{0}"));
        SetText(_progressValueText, value(level));
        SetText(_levelOfMaxText, fmt::format("{} / {}", level, max));
        // Level 3 of 5 fills 0.6 of the bar. A maximum of zero would divide by zero, so the bar is
        // shown full instead.
        if (_levelBar) _levelBar->setFillAmount(max > 0 ? static_cast<float>(level) / static_cast<float>(max) : 1.0f);
        // At level 4 of 5 the line shows the value of level 5; at level 5 it is hidden.
        const bool hasNext = level + 1 <= max;
        Show(_nextLevelLine, hasNext);
        if (hasNext) {
            // The value stands in its own label at the line's end.
            SetText(_nextLevelText, FormatText(_localeService->GetString("ids_new_rank"), std::string()));
            SetText(_nextLevelValue, value(level + 1));
        }
    } else {
        // With no level owned there is no current value, so the dialog compares level 1 with the
        // maximum.
        Show(_unlockBlock, true);
        SetText(_unlockDescText, DescriptionText("{0}:"));
        SetText(_levelOneText, FormatText(_localeService->GetString("ids_rank_x_x"), {"1", std::to_string(max), ""}));
        SetText(_levelOneValue, value(1));
        SetText(_maxLevelText,
                FormatText(_localeService->GetString("ids_max_rank_x_x"), {std::to_string(max), std::to_string(max), ""}));
        SetText(_maxLevelValue, value(max));
    }

    const auto missing = MissingRequirements(*_data, *_skillTreeRecord, _playerDataService->PlayerLevel());
    FillRequirements(missing);
    // Both buttons are switched off before at most one is switched on: the locked one while
    // something is missing, the buying one below the maximum level, and neither at the maximum.
    if (_upgradeButton) _upgradeButton->gameObject().setActive(false);
    Show(_lockedUpgradeButton, false);
    if (!missing.empty()) {
        // FillRequirements leaves the list hidden, so this has to come after that call.
        Show(_requirementList, true);
        Show(_lockedUpgradeButton, true);
    } else if (level < max) {
        if (_upgradeButton) _upgradeButton->gameObject().setActive(true);
        // Costs are looked up by the level already owned: a player at level 2 asks with 2 to get
        // the price of reaching level 3. Both are kept in members because the press handler
        // charges these same amounts.
        _skillPointCost = _skillTreeRecord->GetSkillPointCost(level);
        _moneyCost = _skillTreeRecord->GetMoneyCost(level);
        SetText(_skillPointPriceText, fmt::format("{}", _skillPointCost));
        SetText(_moneyPriceText, fmt::format("{}", _moneyCost));
        const engine::Color enough = ColourOf(_gameSettings->priceTextColorEnough);
        const engine::Color short_ = ColourOf(_gameSettings->priceTextColorNotEnough);
        // Each price is coloured on its own, so a player can see which of the two currencies falls
        // short.
        if (_moneyPriceText) _moneyPriceText->setColor(_playerDataService->IsEnoughCoins(_moneyCost, false) ? enough : short_);
        if (_skillPointPriceText)
            _skillPointPriceText->setColor(_playerDataService->IsEnoughSkillPoints(_skillPointCost, false) ? enough : short_);
    }
    // A branch tree follows the other trees of its class and is never bought here.
    if (_skillTreeRecord->useMinBrachValue) {
        if (_upgradeButton) _upgradeButton->gameObject().setActive(false);
        Show(_lockedUpgradeButton, false);
    }
}

void SkillInfoUpgradeScreen::FillRequirements(const std::vector<SkillRequirement>& missing) {
    // Rows from an earlier fill are destroyed first, so that filling again replaces them instead
    // of adding to them.
    for (const auto& row : _requirementRows)
        if (row) row->destroy();
    _requirementRows.clear();
    Show(_requirementList, false);
    if (!_requirementTemplate) return;
    for (const SkillRequirement& need : missing) {
        std::string text;
        const std::string amount = std::to_string(need.amount);
        switch (need.kind) {
            case SkillRequirement::Kind::PlayerLevel:
                // The placeholder is appended to the localized label, so a requirement of level 12
                // reads as the label followed by 12.
                text = FormatText(_localeService->GetString("ids_player_level") + " {0}", amount);
                break;
            case SkillRequirement::Kind::LightSkills:
                text = FormatText(_localeService->GetString("ids_need_l_skills_upgraded"), amount);
                break;
            case SkillRequirement::Kind::MBTSkills:
                text = FormatText(_localeService->GetString("ids_need_mtb_skills_upgraded"), amount);
                break;
            case SkillRequirement::Kind::DestroyerSkills:
                text = FormatText(_localeService->GetString("ids_need_td_skills_upgraded"), amount);
                break;
        }
        // The clone goes under the template's own parent, next to the rows before it.
        engine::GameObject& row = engine::Clone(_requirementTemplate->gameObject(), _requirementTemplate->gameObject().parent());
        row.setActive(true);
        if (auto* item = row.getComponent<RequirementListItem>()) item->SetMessageText(text);
        _requirementRows.emplace_back(&row);
    }
}

void SkillInfoUpgradeScreen::OnUpgradeButtonClick() {
    if (_soundService) _soundService->PlaySound("UITap", false, true);
    // The prices were worked out for one level: after a purchase the dialog only closes.
    if (_purchased || isClosing() || !_skillTreeRecord || !_itemRecord) return;
    // The level is read again from the inventory, because it may have changed since the dialog was
    // filled.
    if (_data->user->userInventory->GetItemCount(_skillTreeRecord->idItem) >= _skillTreeRecord->maxSkillLevel) return;
    // Coins are tested before skill points, and the first shortage ends the press with nothing
    // bought.
    if (!_playerDataService->IsEnoughCoins(_moneyCost, true)) return;
    if (!_playerDataService->IsEnoughSkillPoints(_skillPointCost, true)) return;
    // A refused purchase leaves the dialog open and _purchased unset, so the player can press
    // again.
    if (!_data->user->user->BuyItem(_itemRecord->id, _moneyCost, _skillPointCost, data::MoneyType::Coins, 1,
                                    data::OutcomeMoneyReasons::SkillUpgrade))
        return;
    // Set before the dispatch and the closing, so a further press cannot buy a second level at the
    // old price.
    _purchased = true;
    dispatch(NotificationType::UpdateSkills);
    _dialogsService->closeDialog(DialogUID());
}

// The closing test keeps a second tap from asking for the same dialog to be closed twice.
void SkillInfoUpgradeScreen::OnCloseButtonClick() {
    if (_soundService) _soundService->PlaySound("UITap", false, true);
    if (isClosing()) return;
    _dialogsService->closeDialog(DialogUID());
}

}  // namespace ui::hangar
