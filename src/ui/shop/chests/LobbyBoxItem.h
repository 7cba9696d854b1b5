#pragma once

#include "data/DataContext.h"
#include "data/gamedb/Economy.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "services/ads/IAdvertisementService.h"
#include "services/tutorial/ITutorialService.h"

#include <optional>
#include <vector>

namespace data {
class ChestRecord;
}

namespace ui::chests {

class ChestFlyAnimation;
class PriceItem;

enum class BoxItemState { None = 0, Closed = 1, Opening = 2, Open = 3 };
constexpr auto EnumTable(BoxItemState) {
    return std::array{std::pair{BoxItemState::None, "None"}, std::pair{BoxItemState::Closed, "Closed"},
                      std::pair{BoxItemState::Opening, "Opening"}, std::pair{BoxItemState::Open, "Open"}};
}

/// One of the player's four chest slots on the battle tab: empty, a closed chest, a chest unlocking with its
/// countdown, open-now price and speed-up video, or a chest ready to open with a tap. Template: UI/Chests/LobbyBoxItem.
class LobbyBoxItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(LobbyBoxItem)

    static constexpr int kSlotCount = 4;
    static constexpr const char* kTemplate = "UI/Chests/LobbyBoxItem";

    void describe(engine::Fields& fields) override;

    /// Gives each widget its slot and shows what the slot holds; a slot that a chest is still flying into shows
    /// empty until it lands.
    static void ShowSlots(const std::vector<engine::Ref<LobbyBoxItem>>& items, const ChestFlyAnimation* flight);

    /// Shows the slot's chest (0 for none); ignored while the widget is inactive. Called before the widget has
    /// woken, it waits for that.
    void SetChest(int chestId);
    /// Shows the chest stored in the slot, or an empty slot while a chest is still flying into it.
    void ShowStoredChest(bool landingHere);
    BoxItemState State() const { return _state; }
    void setState(BoxItemState state);
    void OnItemClick();
    void OnDecreaseChestTimeButtonClick();

    int Index = 0;
    int ChestId() const { return _chestId; }
    engine::Image* CaseImage() const { return _caseImage.getOrNull(); }

protected:
    void onAppInitialized() override;

private:
    void ShowChest(int chestId);
    engine::Routine BoxTimerCo();
    void UpdateTimer();
    void UpdateOpenNowPrice();
    void OpenChest();
    void OnVideoResult(platform::ShowResult result);
    void show(engine::Ref<engine::GameObject>& object, bool shown);
    void tap();
    data::UserTable* users() const;

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _caseImage;
    engine::Ref<engine::GameObject> _caseSlotText;
    engine::Ref<engine::GameObject> _content;
    engine::Ref<engine::Label> _upperText;
    engine::Ref<engine::Label> _bottomText;
    engine::Ref<engine::GameObject> _timer;
    engine::Ref<engine::Label> _timeText;
    engine::Ref<engine::GameObject> _hoverTimer;
    engine::Ref<engine::GameObject> _hoverOpen;
    engine::Ref<PriceItem> _priceItem;
    engine::Ref<engine::GameObject> _videoButton;

    int _chestId = 0;
    std::optional<int> _pendingChest;
    std::optional<bool> _pendingStored;
    BoxItemState _state = BoxItemState::None;
    data::ChestRecord* _chestRecord = nullptr;
    data::MoneyType _unlockNowMoneyType = data::MoneyType::None;
    int _unlockNowPrice = 0;
    engine::RoutineHandle _timerRoutine;
    bool _waitingForVideo = false;
    /// The countdown follows a change of language at once, not at its next tick.
    bool _timerFollowsLanguage = false;

    /// Injected and set up; a parent that wakes first may call in before that.
    bool _woken = false;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<services::IAdvertisementService> _advertisementService{this};
    framework::Inject<services::ITutorialService> _tutorialService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::chests
