#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

#include <functional>

namespace ui::lobby {
class CardsProgressBar;
}

namespace ui::hangar {

/// One slot of the current deck in the hangar: the tank in it (name, level, power, rarity, class and cards toward
/// the next level), or, while the player's rank has not opened it, the rank that does.
class HangarSlot final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(HangarSlot)

    void describe(engine::Fields& fields) override;

    int SlotIndex() const { return _slotIndex; }
    bool IsOpen() const;
    /// The first rank (in table order) that gives SlotIndex + 1 tank slots; 0 when none does.
    int RankToUnlock() const;
    engine::RectTransform* HitZone() const { return _hitZone.getOrNull(); }
    std::function<void(int)> OnSlotClick;

    /// Shows the tank of this slot of the current deck.
    void UpdateView();
    void ShowArrow(bool shown);
    bool arrowShown() const { return _arrow && _arrow->activeSelf(); }
    void OnSlotButtonClick();
    const engine::Label* nameLabel() const { return _nameText.getOrNull(); }
    const engine::Label* levelLabel() const { return _levelText.getOrNull(); }

protected:
    void onAppInitialized() override;

private:
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<data::DataContext> _data{this};

    int _slotIndex = 0;
    engine::Ref<engine::RectTransform> _hitZone;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::GameObject> _openedContainer;
    engine::Ref<engine::GameObject> _closedContainer;
    engine::Ref<engine::GameObject> _tankInfo;
    engine::Ref<engine::GameObject> _emptyInfo;
    engine::Ref<engine::Label> _nameText;
    engine::Ref<engine::Label> _levelText;
    engine::Ref<engine::Label> _powerText;
    engine::Ref<engine::Image> _tankIcon;
    engine::Ref<engine::Image> _rarityLight;
    engine::Color _commonColor{0.68f, 0.73f, 0.78f, 1};
    engine::Color _uncommonColor{0.36f, 0.8f, 0.42f, 1};
    engine::Color _rareColor{0.3f, 0.55f, 1, 1};
    engine::Color _epicColor{0.73f, 0.42f, 1, 1};
    engine::Ref<engine::GameObject> _classMBT;
    engine::Ref<engine::GameObject> _classLight;
    engine::Ref<engine::GameObject> _classTankDestroyer;
    engine::Ref<ui::lobby::CardsProgressBar> _progressBar;
    engine::Ref<engine::GameObject> _arrow;
    engine::Ref<engine::Label> _unlockText;
};

}  // namespace ui::hangar
