#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/GameOptionsService.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/UISystemSettings.h"
#include "ui/lobby/MainMenuPanelItem.h"

#include <vector>

namespace ui::lobby {

/// The lobby's tab bar: a column of tab buttons, each opening one full-screen tab screen, with a light highlight
/// behind the current one, the news ticker on the battle and hangar tabs, and a mark on tabs where something waits.
class MainMenuPanel final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(MainMenuPanel)

    static constexpr const char* kNewTankNotifyIcon = "NewTankNotifyIcon";
    static constexpr const char* kNewShopTankNotifyIcon = "NewShopTankNotifyIcon";

    void describe(engine::Fields& fields) override;

    void OnClickAction(MainMenuPanelItem& item, bool instant);
    void CheckNotifyIcons();
    /// The button of the first entry with that tab, or null.
    MainMenuPanelItem* GetMainMenuPanelItemByTab(data::MainMenuTab tab) const;
    void EnableAllButtons(bool instant);
    void CloseAllScreens();

    const std::vector<MainMenuPanelData>& itemsData() const { return ItemsData; }

protected:
    void onAppInitialized() override;
    void start() override;

private:
    engine::Routine Opening();
    /// A tab whose screen the game does not have yet is left out, and the others close up.
    void HideTabsWithoutScreen();
    void OnMoveTop(framework::NotificationType, const framework::NotificationParams&);
    void OnOpenBankShopMenu(framework::NotificationType, const framework::NotificationParams&);
    void OnCheckNotifyIcons(framework::NotificationType, const framework::NotificationParams&);
    void OnShowNotifyForTankShopTab(framework::NotificationType, const framework::NotificationParams&);

    /// The first enabled entry of the view; null when there is none or it is the current tab.
    MainMenuPanelItem* notifyTarget(framework::ViewName view) const;
    void showNotify(framework::ViewName view) const;
    bool preferenceIsSet(const char* key) const;
    void setPreference(const char* key) const;
    bool anyTankUpgradable() const;
    /// The codes of the skill trees' own nodes, read once a run from the skill-tree screen's template.
    void collectSkillCodes();
    bool anySkillAffordable();

    std::vector<MainMenuPanelData> ItemsData;
    float _fadeDuration = 0.5f;
    engine::Ref<engine::Image> _hoverImage;
    engine::Ref<engine::CanvasGroup> _ticker;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<framework::UISystemSettings> _uiSystemSettings{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<data::IPreferences> _preferences{this};
};

}  // namespace ui::lobby
