#pragma once

#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"

namespace data {
class TankRecord;
}

namespace ui::hangar {

class InfoUpgradePanel;

/// One tank in full as a dialog, opened with its TankRecord* by the rank list and the offers: on the hangar tab it
/// offers the upgrade, the missing cards, the use of the tank and the next and previous tanks of the hangar's
/// list; on any other tab it is a read-only view of the tank's first level.
class InfoUpgradeDialog final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(InfoUpgradeDialog)

    void describe(engine::Fields& fields) override;

    void InitWithData(const std::any& data) override;
    void OnUseButtonClick();
    void OnNextButtonClick();
    void OnPrevButtonClick();
    void OnCloseButtonClick();

    InfoUpgradePanel* view() const { return _view.getOrNull(); }
    int listIndex() const { return _tankRecordListIndex; }

protected:
    void awake() override;

private:
    void Step(int by);
    void OnUpgraded();

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};

    engine::Ref<InfoUpgradePanel> _view;
    engine::Ref<engine::Button> _closeButton;
    const data::TankRecord* _tankRecord = nullptr;
    int _tankRecordListIndex = -1;
    /// Set once the dialog is on its way out: its buttons do nothing more.
    bool _leaving = false;
};

}  // namespace ui::hangar
