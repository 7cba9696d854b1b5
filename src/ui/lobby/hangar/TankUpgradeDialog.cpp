/*
 * Presents the result of a tank upgrade and sends its rewards flying when the player closes it.
 * InitWithData loads the current and previous records and fills the widgets; named messages then
 * start the card countdown and the sound, while update keeps writing the counter. A close tap
 * during the opening animation only skips to the end clip. A later tap closes the dialog through
 * the dialog service, or, if the player reached a new level, hides it until the flight ends and
 * then opens the level-up screen.
 */
#include "ui/lobby/hangar/TankUpgradeDialog.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/canvas/TextLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/TopPanel.h"
#include "ui/lobby/hangar/TankStats.h"
#include "ui/lobby/hangar/TankViews.h"
#include "ui/lobby/hangar/TextFormat.h"

#include <fmt/format.h>

namespace ui::hangar {

TL_COMPONENT(TankUpgradeDialog);

using framework::NotificationType;

void TankUpgradeDialog::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_titleTankNameText", _titleTankNameText);
    fields.add("_oldLevelText", _oldLevelText);
    fields.add("_newLevelText", _newLevelText);
    fields.add("_cardsCounter", _cardsCounter);
    fields.add("_upgradeGivesXp", _upgradeGivesXp);
    fields.add("_upgradeGivesSp", _upgradeGivesSp);
    fields.add("_tankIcon", _tankIcon);
    fields.add("_tankParams", _tankParams);
    fields.add("_animationClip", _animationClip);
    fields.add("_closeButton", _closeButton);
    fields.add("_countDownDuration", _countDownDuration);
}

void TankUpgradeDialog::awake() {
    BaseDialogController::awake();
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
}

void TankUpgradeDialog::InitWithData(const std::any& data) {
    BaseDialogController::InitWithData(data);
    _tankRecord = TankRecordOf(data);
    if (!_tankRecord) return;
    if (_musicService) _musicService->PlayMusic("MusicFXTankUpgrade", false, false, 1);

    const int tankId = _tankRecord->id;
    // The upgrade is already stored when the dialog opens, so the current record is the new level
    // and the previous record the old one.
    _currentTankUpgradeRecord = _dbDataService->GetCurrentTankUpgradeByTankId(tankId);
    _prevTankUpgradeRecord = _dbDataService->GetPrevTankUpgradeByTankId(tankId);
    if (!_currentTankUpgradeRecord) return;
    _currentTankUpgradeId = _currentTankUpgradeRecord->id;
    _currentTankWeaponRecord = _dbDataService->GetWeaponRecordByUpgradeId(_currentTankUpgradeId);
    // With no previous level the id is 0 and the weapon null, and UpgradeResultRows then shows
    // current values without gains.
    _prevTankUpgradeId = _prevTankUpgradeRecord ? _prevTankUpgradeRecord->id : 0;
    _prevTankWeaponRecord = _prevTankUpgradeRecord ? _dbDataService->GetWeaponRecordByUpgradeId(_prevTankUpgradeId) : nullptr;

    const std::string levelPattern = _localeService->GetString("ids_level_x");
    if (_titleTankNameText)
        _titleTankNameText->setText(
            FormatText(_localeService->GetString("ids_n_upgraded"), engine::ToUpper(_tankRecord->tankName)));
    // Levels are stored from 0 and shown from 1, so an upgradeLevel of 3 reads as 4.
    if (_newLevelText)
        _newLevelText->setText(FormatText(levelPattern, std::to_string(_currentTankUpgradeRecord->upgradeLevel + 1)));
    if (_oldLevelText && _prevTankUpgradeRecord)
        _oldLevelText->setText(FormatText(levelPattern, std::to_string(_prevTankUpgradeRecord->upgradeLevel + 1)));
    if (_tankIcon) _tankIcon->setSprite(TankPicturePath(*_tankRecord));

    const data::ItemRarity rarity = _dbDataService->GetItemRarityByItemId(_currentTankUpgradeRecord->idItem);
    // The reward depends on rarity and level together. Without a record, the labels here and the
    // amounts in FlyRewards are 0.
    _tankUpgradeRewardRecord =
        _data->game->tankUpgradeRewardTable->GetRecordByType(rarity, _currentTankUpgradeRecord->upgradeLevel);

    if (_currentTankWeaponRecord) {
        const auto rows = UpgradeResultRows(*_dbDataService, *_tankRecord, *_currentTankUpgradeRecord, *_currentTankWeaponRecord,
                                            _prevTankUpgradeRecord, _prevTankWeaponRecord);
        // Rows and widgets are paired by index, and the shorter list sets the limit.
        for (std::size_t k = 0; k < rows.size() && k < _tankParams.size(); ++k)
            if (_tankParams[k]) _tankParams[k]->InitData(_localeService->GetString(rows[k].nameId), rows[k].value, 0);
    }
    const int exp = _tankUpgradeRewardRecord ? _tankUpgradeRewardRecord->addExp : 0;
    const int skillPoints = _tankUpgradeRewardRecord ? _tankUpgradeRewardRecord->addSkillPoints : 0;
    if (_upgradeGivesXp) _upgradeGivesXp->setText(fmt::format("+{}", exp));
    if (_upgradeGivesSp) _upgradeGivesSp->setText(fmt::format("+{}", skillPoints));
    // Both start at the card cost, so a cost of 50 first shows "50/50"; the countdown lowers only
    // _cardsCount.
    _maxCardsCount = _cardsCount = _dbDataService->GetUpgradeCardCostByIdItem(_currentTankUpgradeRecord->idItem);
}

void TankUpgradeDialog::update() {
    // Written on every update, so the tween and the skip only have to change the number.
    if (_cardsCounter) _cardsCounter->setText(fmt::format("{}/{}", _cardsCount, _maxCardsCount));
}

void TankUpgradeDialog::onMessage(std::string_view message, const std::any& argument) {
    (void)argument;
    if (message == "StartCardsCountDown") StartCardsCountDown();
    if (message == "PlayUITankLevelupSound") PlayUITankLevelupSound();
}

void TankUpgradeDialog::StartCardsCountDown() {
    // Two tweens must not write _cardsCount at once. The new one starts from the present count,
    // not from the maximum.
    if (_counterTween) _counterTween->kill(false);
    const float from = static_cast<float>(_cardsCount);
    _counterTween = engine::tweens::Value(*this, from, 0, _countDownDuration,
                                          [this](float value) { _cardsCount = static_cast<int>(std::lround(value)); });
}

void TankUpgradeDialog::PlayUITankLevelupSound() {
    if (_soundService) _soundService->PlaySound("UITankLevelup", false, true);
}

bool TankUpgradeDialog::ShowAnimationPlaying() const {
    // The end clip does not count as the opening animation, so a tap while it plays closes the
    // dialog.
    return _animationClip && _animationClip->isPlaying() && _animationClip->current() != kEndClip;
}

void TankUpgradeDialog::OnCloseButtonClick() {
    if (_closing || isClosing()) return;
    if (_soundService) _soundService->PlaySound("UITap", false, true);
    if (ShowAnimationPlaying()) {
        // The tween goes before the count is zeroed, or its next step would write over the 0.
        if (_counterTween) _counterTween->kill(false);
        _cardsCount = 0;
        _animationClip->play(kEndClip);
        // Returns before _closing is set, so the next tap can still close the dialog.
        return;
    }
    // On the new-level path close starts only after the flight, so isClosing alone would not stop
    // a second run in between.
    _closing = true;
    dispatch(NotificationType::UpdateHangarItems);
    if (_playerDataService->IsNewLevel) {
        // Cleared at once, so the same new level is not handled again.
        _playerDataService->IsNewLevel = false;
        dispatch(NotificationType::UIBlockingOperationStart);
        gameObject().setActive(false);
        // Subscribed before FlyRewards, so the end of the flight it starts cannot be missed.
        subscribe(NotificationType::FlyResourcesAnimationEnd, &TankUpgradeDialog::OnFlyResourcesAnimationEnd);
        dispatch(NotificationType::DecrementCoinsInTopPanelForLevel);
        FlyRewards();
        return;
    }
    FlyRewards();
    _dialogsService->closeDialog(DialogUID());
}

void TankUpgradeDialog::OnFlyResourcesAnimationEnd(NotificationType, const framework::NotificationParams&) {
    // Handles one flight only; without this a later one would open the level-up screen again.
    unsubscribe(NotificationType::FlyResourcesAnimationEnd, &TankUpgradeDialog::OnFlyResourcesAnimationEnd);
    // Ends the blocking operation begun in OnCloseButtonClick; the two must stay paired.
    dispatch(NotificationType::UIBlockingOperationEnd);
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(framework::ViewName::LevelUpScreen));
    // The dialog was hidden for the flight and is made active again before its close routine
    // starts.
    gameObject().setActive(true);
    startRoutine(close(true), "close");
}

void TankUpgradeDialog::FlyRewards() {
    ui::lobby::FlyResourcesVO skillPoints, experience;
    skillPoints.Count = _tankUpgradeRewardRecord ? _tankUpgradeRewardRecord->addSkillPoints : 0;
    experience.Count = _tankUpgradeRewardRecord ? _tankUpgradeRewardRecord->addExp : 0;
    // Both notifications go out even when an amount is 0.
    dispatch(NotificationType::StartFlySP, skillPoints);
    dispatch(NotificationType::StartFlyXP, experience);
}

void TankUpgradeDialog::onClosedInternal() {
    BaseDialogController::onClosedInternal();
    dispatch(NotificationType::ShowNextStepMainMenuTutorial);
}

void TankUpgradeDialog::onDestroy() {
    // The upgrade music is stopped here and not at the close tap, so the hidden wait for the
    // flight does not cut it off.
    if (_musicService) _musicService->StopMusic(false);
    BaseDialogController::onDestroy();
}

}  // namespace ui::hangar
