/*
 * Declares the controller that puts tank models into three slots, moves them between two sets of
 * anchors and switches cameras and touch controls when notifications arrive. The current tab is
 * not stored here but in the shared player data service, which the tab bar reads as well. Scene
 * objects are held through Ref and may be absent, so code that uses them has to check first.
 */
#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/audio/AudioSettings.h"
#include "framework/audio/MusicService.h"
#include "framework/core/DIBehaviour.h"
#include "framework/ui/IDialogsService.h"
#include "framework/ui/UISystemSettings.h"
#include "services/tutorial/ITutorialService.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
// Forward declarations are enough here because the header holds these types only through Ref. Code
// that calls into them has to include the full type.
class Camera;
class GameObject;
}  // namespace engine

namespace data {
class ChestRecord;
}

namespace ui::lobby {

class TouchDollyControl;
class TouchOrbitControl;

/// The controller of the lobby scene: it brings up the tab bar and the top panel, owns the three lobby cameras and
/// the player's tank in the garage, and hands over to the chest opening and back.
class MainMenu final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(MainMenu)

    void describe(engine::Fields& fields) override;

    // No copy of the tab is kept: both accessors go straight to the player data service.
    // MainMenuPanel reads the same field when its opening coroutine starts, so a tab set after
    // that point does not change which one it opens.
    data::MainMenuTab CurrentMainMenuTab() const { return _playerDataService->mainMenuTab; }
    void setCurrentMainMenuTab(data::MainMenuTab tab) { _playerDataService->mainMenuTab = tab; }

    void ShowEnterNameDialog();
    void OnNameChanged();
    void Init();
    void ShowMainMenuAndTopPanel();
    void RedrawTankModels();
    void CreateTank(int slot);
    void CreateClosedTank(int slot);
    void CreateTankLocked(int tankUpgradeId);

    /// The model standing for a slot, or null.
    engine::GameObject* tankModel(int slot) const { return _tankModels.at(static_cast<std::size_t>(slot)).getOrNull(); }

    static constexpr const char* kClosedTank = "Tanks/ClosedTank";
    static constexpr float kReturnBlockSeconds = 0.33f;

protected:
    void onAppInitialized() override;

private:
    // These return a Routine, so their work can be spread over several frames. Anything read
    // before a suspension may have changed or gone by the time the body resumes.
    engine::Routine StartMusicDelayed();
    engine::Routine CloseLoaderScreenDelayed();
    engine::Routine CallStartTutorialDelayed();
    engine::Routine DelayedBlocking();

    // The handlers share the signature that subscribe binds by member pointer. The payload comes
    // as the base type, so a handler that needs data must first get at the kind it expects.
    void OnSwitchToHangarCamera(framework::NotificationType, const framework::NotificationParams&);
    void OnSwitchToLobbyCamera(framework::NotificationType, const framework::NotificationParams&);
    void OnSwitchToMastery(framework::NotificationType, const framework::NotificationParams&);
    void OnSwitchToShop(framework::NotificationType, const framework::NotificationParams&);
    void OnChangePlayerTankForSlot(framework::NotificationType, const framework::NotificationParams& params);
    void OnChangePlayerTankForSlotLocked(framework::NotificationType, const framework::NotificationParams& params);
    void OnRedrawTankModels(framework::NotificationType, const framework::NotificationParams&);
    void OnOpenContainerFromLobby(framework::NotificationType, const framework::NotificationParams& params);
    void OnOpenContainerFromShop(framework::NotificationType, const framework::NotificationParams& params);
    void OnMainMenuReturnFromCaseOpening(framework::NotificationType, const framework::NotificationParams&);

    void OpenContainer(const framework::NotificationParams& chest);
    /// Puts a new model of `path` in the slot, replacing the one there; `active` false hides it.
    void PlaceModel(int slot, const std::string& path, bool active);
    void MoveModelsTo(const std::vector<engine::Ref<engine::GameObject>>& anchors);
    void MoveTopPanels();
    // One flag for each camera field, in the order the fields are declared. The signature does not
    // make the flags exclusive, so the choice of a single active camera rests with the caller.
    void setCameras(bool lobby, bool hangar, bool openCase);
    // The order is that of the three control fields below: lobby orbit, lobby dolly, hangar orbit.
    // Swapped arguments still compile, as all are plain bools.
    void setControls(bool lobbyOrbit, bool lobbyDolly, bool hangarOrbit);
    void hideCaseOpening();
    // The list comes back by reference, so the result must not be kept past a change to that list.
    const std::vector<engine::Ref<engine::GameObject>>& currentAnchors() const;

    // Present in every lobby; the settings and the data context last, as injection stops at the first it lacks.
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<framework::IMusicService> _musicService{this};
    framework::Inject<framework::UISystemSettings> _uiSystemSettings{this};
    framework::Inject<framework::IDialogsService> _dialogsService{this};
    framework::Inject<framework::AudioSettings> _audioSettings{this};
    framework::Inject<data::DataContext> _data{this};
    // Being last, this one stays unset when any injection before it is lacking.
    framework::Inject<services::ITutorialService> _tutorialService{this};

    engine::Ref<engine::GameObject> _caseOpeningAnimation;
    engine::Ref<engine::Camera> _lobbyCamera;
    engine::Ref<engine::Camera> _hangarCamera;
    engine::Ref<engine::Camera> _openCaseCamera;
    engine::Ref<TouchOrbitControl> _lobbyPitchYawSmooth;
    engine::Ref<TouchDollyControl> _lobbyCameraDollySmooth;
    engine::Ref<TouchOrbitControl> _hangarPitchYawSmooth;
    // Both anchor lists have the type that MoveModelsTo takes, so either can be passed to it.
    std::vector<engine::Ref<engine::GameObject>> _lobbyTankContainer;
    std::vector<engine::Ref<engine::GameObject>> _hangarTankContainers;
    // One entry per slot, so a slot must be 0, 1 or 2. tankModel reads through at(), which throws
    // for 3, and for -1 too, since the cast turns it into a huge index.
    std::array<engine::Ref<engine::GameObject>, 3> _tankModels;
};

}  // namespace ui::lobby
