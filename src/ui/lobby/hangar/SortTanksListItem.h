#pragma once

#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

namespace ui::hangar {

class HangarScreen;

/// The header cell at the top of the hangar's list: owned over total tanks, and the button that cycles the sort.
class SortTanksListItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(SortTanksListItem)

    void describe(engine::Fields& fields) override;

    HangarScreen* HangarScreenInstance() const { return _hangarScreen.getOrNull(); }
    /// Binds the cell to the hangar and fills it.
    void SetHangarScreenInstance(HangarScreen* hangar);
    void OnSortClick();

protected:
    void onAppInitialized() override;

private:
    void RefreshSortText();

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    engine::Ref<HangarScreen> _hangarScreen;
    engine::Ref<engine::Label> _countText;
    engine::Ref<engine::Label> _sortText;
    engine::Ref<engine::Button> _sortButton;
};

/// One deck selector of the hangar; it cannot be pressed while its deck is the current one.
class DecksPanelButton final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(DecksPanelButton)

    void describe(engine::Fields& fields) override;
    void OnDeckButtonClick();
    int deckIndex() const { return _deckIndex; }

protected:
    void onAppInitialized() override;

private:
    void OnHangarDeckChanged(framework::NotificationType type, const framework::NotificationParams& params);
    void Refresh();

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    int _deckIndex = 0;
    engine::Ref<engine::Button> _button;
};

}  // namespace ui::hangar
