/*
 * Drives a dialog built around one tank view. Presses arrive here, are checked against a shared
 * leaving flag, and end in a refill of the view, a notification or the closing of the dialog. A
 * paid upgrade comes back from the view through a callback, which opens the upgrade screen and
 * closes this dialog.
 */
#include "ui/lobby/hangar/InfoUpgradeDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/hangar/InfoUpgradePanel.h"
#include "ui/lobby/hangar/TankViews.h"

#include <algorithm>

namespace ui::hangar {

TL_COMPONENT(InfoUpgradeDialog);

using framework::NotificationType;

void InfoUpgradeDialog::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_view", _view);
    fields.add("_closeButton", _closeButton);
}

void InfoUpgradeDialog::awake() {
    BaseDialogController::awake();
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
    if (!_view) return;
    if (auto* use = _view->UseButton()) use->onClick.add(*this, [this] { OnUseButtonClick(); });
    if (auto* next = _view->NextButton()) next->onClick.add(*this, [this] { OnNextButtonClick(); });
    if (auto* prev = _view->PrevButton()) prev->onClick.add(*this, [this] { OnPrevButtonClick(); });
    _view->onUpgraded = [this] { OnUpgraded(); };
}

void InfoUpgradeDialog::InitWithData(const std::any& data) {
    BaseDialogController::InitWithData(data);
    _tankRecord = TankRecordOf(data);
    const auto& list = _playerDataService->HangarSortedTankList;
    const auto found = std::find(list.begin(), list.end(), _tankRecord);
    // -1 marks a tank that the sorted list does not hold; a step forward from there lands on 0,
    // the first tank.
    _tankRecordListIndex = found == list.end() ? -1 : static_cast<int>(found - list.begin());
    if (_view) _view->InitWithData(_tankRecord);
    dispatch(NotificationType::UpdateHangarItems);
}

void InfoUpgradeDialog::Step(int by) {
    if (_soundService) _soundService->PlaySound("UITap", false, true);
    const auto& list = _playerDataService->HangarSortedTankList;
    // While cards fly, the view must keep its tank: the end of the animation refills it from the
    // record it holds then.
    if (_leaving || list.empty() || !_view || _view->flying()) return;
    const int count = static_cast<int>(list.size());
    // Adding count before the second remainder keeps the index from going negative: with 5 tanks,
    // a step back from 0 gives (-1 + 5) % 5 = 4, the last one.
    _tankRecordListIndex = ((_tankRecordListIndex + by) % count + count) % count;
    _tankRecord = list[static_cast<std::size_t>(_tankRecordListIndex)];
    _view->InitWithData(_tankRecord);
}

void InfoUpgradeDialog::OnNextButtonClick() { Step(1); }
void InfoUpgradeDialog::OnPrevButtonClick() { Step(-1); }

void InfoUpgradeDialog::OnUseButtonClick() {
    if (_soundService) _soundService->PlaySound("UITap", false, true);
    if (_leaving || !_view) return;
    _leaving = true;
    dispatch(NotificationType::UseInfoUpgrade, _view->currentUpgradeId());
    _dialogsService->closeDialog(DialogUID());
}

void InfoUpgradeDialog::OnCloseButtonClick() {
    if (_soundService) _soundService->PlaySound("UITap", false, true);
    if (_leaving || isClosing()) return;
    _leaving = true;
    _dialogsService->closeDialog(DialogUID());
}

void InfoUpgradeDialog::OnUpgraded() {
    _leaving = true;
    // The closing routine takes time, so the view's own purchase buttons are locked along with
    // this dialog's.
    if (_view) _view->LockActions();
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(framework::ViewName::TankUpgradeScreen,
                                                          framework::DialogCreationOptions::NoShroud, _tankRecord));
    startRoutine(close(true), "close");
}

}  // namespace ui::hangar
