#pragma once

#include "data/DataContext.h"
#include "data/services/GameOptionsService.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/UISystemSettings.h"
#include "match/TandemMultiplayerService.h"
#include "services/backend/IBackendService.h"
#include "services/offers/IOffersService.h"
#include "services/offers/OffersSettings.h"
#include "services/store/IAPProductsSettings.h"
#include "services/tutorial/ITutorialService.h"
#include "ui/shop/chests/CaseShopItemNew.h"
#include "ui/shop/chests/ChestFlyAnimation.h"
#include "ui/shop/chests/LobbyBoxItem.h"
#include "ui/shop/offers/OfferCompensation.h"

#include <memory>
#include <vector>

namespace ui::lobby {

/// The lobby's battle tab: the way into a match, with the rank's three chests for keys, the crew, the key bank and
/// the trophy mark around it; it also runs the screens that follow a return from a match.
class BattleScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(BattleScreen)

    static constexpr int kSearchDepth = 6;
    static constexpr int kTutorialScene = 4;
    static constexpr int kRateUsVersionCode = 238;
    static constexpr int kRateUsWins = 4;
    static constexpr double kRateUsSecondGap = 86399;
    static constexpr double kRateUsLaterGap = 259199;
    static constexpr const char* kRateUsShowCount = "rateUsShowCount";
    static constexpr const char* kRateUsLastShow = "rateUsLastShow";
    static constexpr const char* kRateUsRated = "rateUsRated";

    void describe(engine::Fields& fields) override;

    engine::Button* BattleButton() const { return _toBattleButton.getOrNull(); }
    engine::GameObject* CrewButton() const { return _crewButton.getOrNull(); }
    bool IsAnimationPlay = true;
    chests::ChestFlyAnimation* ChestFlyAnimation() const { return chestFlyAnimation.getOrNull(); }
    /// The chest tiles made last, in the order of the rank's chests.
    const std::vector<engine::Ref<chests::CaseShopItemNew>>& CaseLobbyItems() const { return _caseLobbyItems; }

    void OnToBattleButtonClick();
    void OnCrewPanelClick();
    void OnRatingPanelClick();
    void OnSelectArenaButtonClick();
    void OnLeaderboardClick();
    /// The event at the end of the opening animation.
    void OnAnimationEnd() { IsAnimationPlay = false; }
    void onMessage(std::string_view message, const std::any& argument) override;

    /// The rank's three chests for keys, made afresh.
    void InitChests();
    void InitCrews();
    void CheckRankTrophyNotification();
    void CheckRateUseDialogShowing();
    /// The icon of the top running offer, in place of any earlier one.
    void UpdateOffersView();

protected:
    void onAppInitialized() override;
    void onDestroy() override;
    void update() override;

private:
    engine::Routine TryShowRankUpgradeScreen();
    void UpdateKeysInBank();
    void CheckForRoomToken();
    void TryToReturnToGame(framework::AlertCloseResult result);
    void OnRankScreenClosed(framework::NotificationType, const framework::NotificationParams&);
    void OnUpdateCrewInfo(framework::NotificationType, const framework::NotificationParams&);
    void OnUpdateCaseSlots(framework::NotificationType, const framework::NotificationParams&);
    /// The player's data changed: the chest tiles and the slots show it.
    void UpdatePlayerData();
    /// A tile for `chestId` under the tile container; none for a chest that the game database does not have.
    void AddChestShopItem(int chestId, bool isFree);
    void OnChestBuyItem(chests::CaseShopItemNew& tile);
    /// False when the game has no ranks screen to show.
    bool showRanks();
    engine::Routine TryShowStartUpOfferScreen();
    void OnUpdateOffersView(framework::NotificationType, const framework::NotificationParams&);
    void showOffer(const std::shared_ptr<services::OfferInfo>& offer);
    void ApplyCompensations();
    /// Opens the view when the game has it; false when it does not.
    bool showIfThere(framework::ViewName view);
    void tap();
    bool TutorialRun() const { return _tutorial && _tutorial->IsTutorialRun(); }
    std::optional<std::int64_t> preference(const char* key) const;
    void setPreference(const char* key, std::int64_t value) const;

    engine::Ref<engine::Button> _toBattleButton;
    engine::Ref<engine::Button> _crewPanelButton, _ratingPanelButton, _selectArenaButton, _leaderboardButton;
    std::shared_ptr<engine::Template> _caseShopItemNewPrefab;
    engine::Ref<engine::GameObject> _caseShopItemNewContainer;
    std::vector<engine::Ref<chests::CaseShopItemNew>> _caseLobbyItems;
    int _bindingHandle = 0;
    engine::Ref<engine::GameObject> _offerButtonHolder;
    engine::Ref<engine::GameObject> _mapItem;
    engine::Ref<engine::GameObject> _trophyNotifyIcon;
    engine::Ref<engine::Label> _crewCountText;
    engine::Ref<engine::GameObject> _crewButton;
    engine::Ref<engine::GameObject> _crewBuyPlusOneLabel;
    engine::Ref<engine::Label> _keyBankText;
    engine::Ref<engine::Label> _keyBankTimerText;
    std::vector<engine::Ref<chests::LobbyBoxItem>> _lobbyBoxItems;
    engine::Ref<chests::ChestFlyAnimation> chestFlyAnimation;
    /// Given once per account; none are shipped.
    std::vector<ui::shop::CompensationEntry> _compensations;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<match::ITandemMultiplayerService> _tandemMultiplayerService{this};
    framework::Inject<framework::ApplicationSettings> _applicationSettings{this};
    framework::Inject<framework::UISystemSettings> _uiSystemSettings{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<data::IPreferences> _preferences{this};
    framework::Inject<services::IOffersService> _offersService{this};
    framework::Inject<services::OffersSettings> _offersSettings{this};
    framework::Inject<services::IBackendService> _backendService{this};
    framework::Inject<services::IAPProductsSettings> _iapProductsSettings{this};
    framework::Inject<services::ITutorialService> _tutorial{this};
};

}  // namespace ui::lobby
