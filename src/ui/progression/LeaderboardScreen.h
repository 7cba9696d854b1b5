#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"
#include "platform/backend/BackendClient.h"
#include "services/backend/IBackendService.h"

#include <memory>
#include <optional>

namespace engine {
class Template;
}
namespace ui::progression {

class LeaderboardListItem;

/// The back-end's rating board in tabs: the top of all players and of the player's friends, each followed by the
/// player's own row; rows show how far each player moved since last seen.
class LeaderboardScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(LeaderboardScreen)

    /// Each row's height in the list.
    static constexpr float kRowHeight = 110;

    void describe(engine::Fields& fields) override;

    void OnTabButtonClick(data::LeaderboardTab tab);
    void OnSocialButtonClick();
    void OnCloseButtonClick();

    bool Loading() const;

protected:
    void onAppInitialized() override;

private:
    void SetupTabs();
    void StartLoad();
    void EndLoad();
    void LoadGlobal();
    void LoadFriends();
    void DrawList(bool isFriends);
    void SetTabsInteractable(bool interactable, std::optional<data::LeaderboardTab> except = std::nullopt);

    engine::Ref<engine::Button> _globalTabMenuButton, _localTabMenuButton, _friendsTabMenuButton;
    engine::Ref<engine::GameObject> _globalTabMenuDisabled, _localTabMenuDisabled, _friendsTabMenuDisabled;
    engine::Ref<engine::RectTransform> _container;
    std::shared_ptr<engine::Template> _rowTemplate;
    engine::Ref<LeaderboardListItem> _playerLeaderboardItem;
    engine::Ref<engine::GameObject> _loadingWheel;
    engine::Ref<engine::Button> _socialButton, _closeButton;

    platform::LeaderboardPage _leaderboard;
    std::optional<platform::LeaderboardEntry> _playerLeaderboardInfo;
    /// Answers to an older load are dropped.
    int _loadNumber = 0;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<services::IBackendService> _backend{this};
};

}  // namespace ui::progression
