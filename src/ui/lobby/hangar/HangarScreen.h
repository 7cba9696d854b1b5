#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/GameOptionsService.h"
#include "data/services/PlayerDataService.h"
#include "engine/assets/Template.h"
#include "engine/canvas/CanvasGroup.h"
#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"

#include <memory>
#include <vector>

namespace data {
class TankRecord;
}  // namespace data

namespace ui::lobby {
class TankListEnhanced;
}

namespace ui::hangar {

class HangarSlot;
class InfoUpgradePanel;

/// The hangar tab: every tank of the game as a sorted list of cards, the three slots of the current deck, the three
/// deck buttons, and the embedded tank panel showing the tank last tapped. A tap on an owned tank puts it into
/// slot 0 of the current deck.
class HangarScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(HangarScreen)

    void describe(engine::Fields& fields) override;

    /// Owned tanks of the list, and all tanks of the list; the header cell reads them.
    int OpenedTanksCount() const { return _openedTanksCount; }
    int TotalTanksCount() const { return _totalTanksCount; }
    InfoUpgradePanel* UpgradePanel() const { return _infoUpgradePanel.getOrNull(); }
    ui::lobby::TankListEnhanced* ListEnhanced() const { return _tankListEnhanced.getOrNull(); }
    const std::vector<engine::Ref<HangarSlot>>& slots() const { return _slots; }
    /// The upgrade last offered for use by the info dialog; -1 before.
    int tankUpgradeIdToUse() const { return _tankUpgradeIdToUse; }

    /// The list view's callback for a tapped card.
    void OnTankItemClick(const data::TankRecord* tank, bool owned);
    void OnSlotClick(int slot);
    /// Sorts and groups every listed tank, keeps the list in the player data and hands it to the list view in
    /// the next frame.
    void DrawSortedList();
    void UpdateView();

protected:
    void onAppInitialized() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Routine FillListNextFrame(std::vector<data::TankRecord*> tanks);
    void OnUseInfoUpgrade(framework::NotificationType type, const framework::NotificationParams& params);
    void OnUpdateHangarItems(framework::NotificationType type, const framework::NotificationParams& params);
    void OnHangarDeckChanged(framework::NotificationType type, const framework::NotificationParams& params);
    void OnHangarSortButtonClick(framework::NotificationType type, const framework::NotificationParams& params);
    void OnEndTankItemDrag(framework::NotificationType type, const framework::NotificationParams& params);
    void OnFingerUp(const engine::vec2& position);
    void ShowFirstTankInPanel();
    void PlayTap();
    void RemoveFingerDown();
    engine::Routine FadeTeamUpdated();

    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::IMusicService> _musicService{this};
    framework::Inject<data::DataContext> _data{this};
    // Last: injection stops at the first member it cannot fill, and a run may have no preferences.
    framework::Inject<data::IPreferences> _preferences{this};

    std::vector<engine::Ref<HangarSlot>> _slots;
    std::shared_ptr<engine::Template> _tanksListItemPrefab;
    std::shared_ptr<engine::Template> _sortTanksListItemPrefab;
    engine::Ref<InfoUpgradePanel> _infoUpgradePanel;
    engine::Ref<ui::lobby::TankListEnhanced> _tankListEnhanced;
    engine::Ref<engine::CanvasGroup> _teamUpdatedCanvasGroup;
    int _openedTanksCount = 0;
    int _totalTanksCount = 0;
    int _tankUpgradeIdToUse = -1;
    float _teamUpdatedMessageShowDuration = 1.5f;
    /// Squared scaled drag of one frame above which a one-finger drag counts as a scroll.
    float _scrollDragThreshold = 5;
    /// Set while the arrows wait for the next finger-down.
    int _fingerDownHandle = -1;
    int _fingerUpHandle = -1;
    engine::RoutineHandle _fillRoutine;
};

}  // namespace ui::hangar
