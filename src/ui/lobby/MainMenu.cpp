/*
 * Runs the lobby scene behind the menus: which camera and touch controls are live, which tank
 * model stands where, and which tab is current. Start-up either asks for a player name first or
 * goes straight to Init, which draws the tank and opens the panels. After that, notifications
 * drive everything: tab switches change cameras, controls and anchors, tank changes go through
 * PlaceModel, and a chest hands the scene to the case-opening camera. The current tab is shared
 * state, since it decides which anchors a new model uses.
 */
#include "ui/lobby/MainMenu.h"

#include "data/gamedb/TankTables.h"
#include "data/userdb/UserDBManager.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/TouchDollyControl.h"
#include "ui/lobby/TouchOrbitControl.h"

namespace ui::lobby {

using data::MainMenuTab;
using framework::DialogCreationOptions;
using framework::NotificationParams;
using framework::NotificationType;
using framework::ViewName;

TL_COMPONENT(MainMenu);

namespace {

constexpr DialogCreationOptions kPanelOptions = DialogCreationOptions::DisplayWithoutAnimation | DialogCreationOptions::NoShroud;

// The prefab name appears twice: "Abc" gives "Tanks/Abc/LobbyAbc".
std::string LobbyModelPath(const data::TankRecord& tank) { return "Tanks/" + tank.tankPrefab + "/Lobby" + tank.tankPrefab; }

}  // namespace

void MainMenu::describe(engine::Fields& fields) {
    fields.add("_caseOpeningAnimation", _caseOpeningAnimation);
    fields.add("_lobbyCamera", _lobbyCamera);
    fields.add("_hangarCamera", _hangarCamera);
    fields.add("_openCaseCamera", _openCaseCamera);
    fields.add("_lobbyPitchYawSmooth", _lobbyPitchYawSmooth);
    fields.add("_lobbyCameraDollySmooth", _lobbyCameraDollySmooth);
    fields.add("_hangarPitchYawSmooth", _hangarPitchYawSmooth);
    fields.add("_lobbyTankContainer", _lobbyTankContainer);
    fields.add("_hangarTankContainers", _hangarTankContainers);
}

void MainMenu::onAppInitialized() {
    // The lobby opens on the battle tab's view; the tab screens switch from there.
    setCameras(true, false, false);
    setControls(true, true, false);
    if (_audioSettings && _audioSettings->AudioMixer) _audioSettings->AudioMixer->setFloat("VolumeOfBattle", 0);
    // Read once, so the profile upload and the tutorial start below act on the same answer.
    const bool tutorialRuns = _tutorialService && _tutorialService->IsTutorialRun();
    // The profile goes up only from a lobby outside the tutorial.
    if (!tutorialRuns && _data && _data->user) _data->user->AllowSendProfileToServer();
    startRoutine(StartMusicDelayed(), "StartMusicDelayed");
    // A player without a name names himself first, where the game has a way to.
    const bool canName = _uiSystemSettings && _uiSystemSettings->getDialogPrefabForName(ViewName::EnterNameDialog);
    // Init normally closes the loading screen, but here it waits for OnNameChanged. The loader
    // therefore has to go now, or it would remain while the name is being asked for.
    if (_playerDataService->PlayerName().empty() && canName) {
        startRoutine(CloseLoaderScreenDelayed(), "CloseLoaderScreenDelayed");
        ShowEnterNameDialog();
    } else {
        Init();
    }
    // Without user data the stage counts as 0, which starts no tutorial. Stages 1 and 3 do, unless
    // one is already running.
    const int stage = _data && _data->user ? _data->user->user->Current().completeTutorialStages : 0;
    if ((stage == 1 || stage == 3) && !tutorialRuns) startRoutine(CallStartTutorialDelayed(), "CallStartTutorialDelayed");

    subscribe(NotificationType::SwitchToHangarCamera, &MainMenu::OnSwitchToHangarCamera);
    subscribe(NotificationType::SwitchToLobbyCamera, &MainMenu::OnSwitchToLobbyCamera);
    subscribe(NotificationType::SwitchToMastery, &MainMenu::OnSwitchToMastery);
    subscribe(NotificationType::SwitchToShop, &MainMenu::OnSwitchToShop);
    subscribe(NotificationType::ChangePlayerTankForSlot, &MainMenu::OnChangePlayerTankForSlot);
    subscribe(NotificationType::ChangePlayerTankForSlotLocked, &MainMenu::OnChangePlayerTankForSlotLocked);
    subscribe(NotificationType::RedrawTankModels, &MainMenu::OnRedrawTankModels);
    subscribe(NotificationType::OpenContainerFromLobby, &MainMenu::OnOpenContainerFromLobby);
    subscribe(NotificationType::OpenContainerFromShop, &MainMenu::OnOpenContainerFromShop);
    subscribe(NotificationType::MainMenuReturnFromCaseOpening, &MainMenu::OnMainMenuReturnFromCaseOpening);
}

engine::Routine MainMenu::StartMusicDelayed() {
    co_await engine::nextFrame();
    _musicService->PlayMusic(framework::Sounds::MusicLobby, /*loop=*/true, /*isMain=*/true, 1);
}

engine::Routine MainMenu::CloseLoaderScreenDelayed() {
    co_await engine::nextFrame();
    dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(ViewName::LoadingScreen, false));
}

engine::Routine MainMenu::CallStartTutorialDelayed() {
    co_await engine::nextFrame();
    // The input block ends before the tutorial is announced, so the tutorial does not begin under
    // it.
    dispatch(NotificationType::UIBlockingOperationEnd);
    dispatch(NotificationType::StartMainMenuTutorial);
}

// Holds input for kReturnBlockSeconds; the start and the end are dispatched as a pair from this
// one routine.
engine::Routine MainMenu::DelayedBlocking() {
    dispatch(NotificationType::UIBlockingOperationStart);
    co_await engine::seconds(kReturnBlockSeconds);
    dispatch(NotificationType::UIBlockingOperationEnd);
}

void MainMenu::ShowEnterNameDialog() {
    // The name dialog is told to show its background; it calls back once the name is stored.
    std::vector<std::any> data{std::function<void()>([self = engine::Ref<MainMenu>(this)] {
                                   // The dialog holds this callback and may call it when the menu
                                   // is gone, hence the check on the reference instead of a bare
                                   // this.
                                   if (self) self->OnNameChanged();
                               }),
                               true};
    // The dialog is looked up right after this dispatch; if none is found open, its closing is
    // left as it is.
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(ViewName::EnterNameDialog, DialogCreationOptions::None, data));
    // Until the player has a name, the lobby has nothing behind the dialog: a tap beside it must not close it.
    if (auto* dialog = _dialogsService ? _dialogsService->GetOpenedDialogByName(ViewName::EnterNameDialog) : nullptr)
        dialog->setIsCloseEnable(false);
}

void MainMenu::OnNameChanged() {
    dispatch(NotificationType::BackendUpdateName, _playerDataService->PlayerName());
    Init();
}

// Reached once a name is known or cannot be asked for: directly from onAppInitialized, or from
// OnNameChanged after the dialog.
void MainMenu::Init() {
    dispatch(NotificationType::BackendUpdateRating, _playerDataService->Rating());
    _playerDataService->CheckNewSlots();
    for (auto& model : _tankModels) model.reset();
    RedrawTankModels();
    ShowMainMenuAndTopPanel();
    setCurrentMainMenuTab(MainMenuTab::Lobby);
    startRoutine(CloseLoaderScreenDelayed(), "CloseLoaderScreenDelayed");
}

void MainMenu::ShowMainMenuAndTopPanel() {
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(ViewName::MainMenuPanel, kPanelOptions));
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(ViewName::TopPanel, kPanelOptions));
}

// Draws slot 0 only. It counts as empty when the list is empty, its first id is 0 or that id has
// no record, and then gets the placeholder.
void MainMenu::RedrawTankModels() {
    const std::vector<int> slots = _playerDataService->TankList();
    if (!slots.empty() && slots.front() != 0 && _playerDataService->TankRecordsDataList().front())
        CreateTank(0);
    else
        CreateClosedTank(0);
}

void MainMenu::CreateTank(int slot) {
    const std::vector<data::TankRecord*> tanks = _playerDataService->TankRecordsDataList();
    // A slot outside the list reads as no tank: with three records, slot 3 or -1 gives null and
    // leads to the placeholder.
    const data::TankRecord* tank =
        slot >= 0 && slot < static_cast<int>(tanks.size()) ? tanks[static_cast<std::size_t>(slot)] : nullptr;
    // An empty slot shows the placeholder, as a redraw would.
    if (!tank) return CreateClosedTank(slot);
    PlaceModel(slot, LobbyModelPath(*tank), true);
}

// Unlike a real tank, the placeholder is instantiated and then set inactive.
void MainMenu::CreateClosedTank(int slot) { PlaceModel(slot, kClosedTank, false); }

// Takes an upgrade id, not a slot, and puts the tank that has it into slot 0 in place of the
// current model. An unknown id leaves the current model standing.
void MainMenu::CreateTankLocked(int tankUpgradeId) {
    const data::TankRecord* tank = _dbDataService->GetTankRecordByUpgradeId(tankUpgradeId);
    if (!tank) {
        engine::Log::warn("[MainMenu] no tank has the upgrade {}", tankUpgradeId);
        return;
    }
    PlaceModel(0, LobbyModelPath(*tank), true);
}

// The one place where a slot's model is created or replaced. A slot outside _tankModels is
// ignored.
void MainMenu::PlaceModel(int slot, const std::string& path, bool active) {
    if (slot < 0 || slot >= static_cast<int>(_tankModels.size())) return;
    engine::Ref<engine::GameObject>& entry = _tankModels[static_cast<std::size_t>(slot)];
    // The old model goes before the new one is loaded, so a slot does not hold two, and a failed
    // load leaves it empty. The reset keeps the entry from pointing at the destroyed object.
    if (entry) entry->destroy();
    entry.reset();
    std::shared_ptr<engine::Template> prefab = engine::Assets::current()->load<engine::Template>(path);
    if (!prefab) {
        // The slot stays empty rather than showing a wrong tank.
        engine::Log::warn("[MainMenu] no lobby model at {}", path);
        return;
    }
    // Created at the origin and then moved onto the slot's anchor; where the slot has no anchor,
    // it stays at the origin.
    engine::GameObject& model = prefab->instantiate(world(), engine::vec3(0), engine::quat(1, 0, 0, 0));
    if (!active) model.setActive(false);
    entry.reset(&model);
    const auto& anchors = currentAnchors();
    if (slot < static_cast<int>(anchors.size()) && anchors[static_cast<std::size_t>(slot)]) {
        const engine::Transform& anchor = anchors[static_cast<std::size_t>(slot)]->transform();
        model.transform().setPositionAndRotation(anchor.position(), anchor.rotation());
    }
}

// Only the hangar tab has anchors of its own. A model made while the shop or mastery tab is
// current goes to the lobby anchors, and OnSwitchToHangarCamera moves it later.
const std::vector<engine::Ref<engine::GameObject>>& MainMenu::currentAnchors() const {
    return CurrentMainMenuTab() == MainMenuTab::Hangar ? _hangarTankContainers : _lobbyTankContainer;
}

void MainMenu::MoveModelsTo(const std::vector<engine::Ref<engine::GameObject>>& anchors) {
    // The shorter list ends the loop: with one anchor and two models, the second model keeps its
    // place. Empty slots and unset anchors are skipped.
    for (std::size_t slot = 0; slot < _tankModels.size() && slot < anchors.size(); ++slot) {
        if (!_tankModels[slot] || !anchors[slot]) continue;
        const engine::Transform& anchor = anchors[slot]->transform();
        _tankModels[slot]->transform().setPositionAndRotation(anchor.position(), anchor.rotation());
    }
}

void MainMenu::MoveTopPanels() {
    dispatch(NotificationType::MoveTopMainMenuPanel);
    dispatch(NotificationType::MoveTopTopPanel);
}

// Each call sets all three cameras, so the previous one is switched off along with the change.
// Every caller here enables exactly one.
void MainMenu::setCameras(bool lobby, bool hangar, bool openCase) {
    if (_lobbyCamera) _lobbyCamera->setEnabled(lobby);
    if (_hangarCamera) _hangarCamera->setEnabled(hangar);
    if (_openCaseCamera) _openCaseCamera->setEnabled(openCase);
}

// Like setCameras, states all three controls at once. The lobby uses orbit and dolly, the hangar
// orbit alone, and the mastery tab, the shop and case opening none.
void MainMenu::setControls(bool lobbyOrbit, bool lobbyDolly, bool hangarOrbit) {
    if (_lobbyPitchYawSmooth) _lobbyPitchYawSmooth->setEnabled(lobbyOrbit);
    if (_lobbyCameraDollySmooth) _lobbyCameraDollySmooth->setEnabled(lobbyDolly);
    if (_hangarPitchYawSmooth) _hangarPitchYawSmooth->setEnabled(hangarOrbit);
}

void MainMenu::hideCaseOpening() {
    if (!_caseOpeningAnimation) return;
    _caseOpeningAnimation->setActive(false);
    if (auto* animator = _caseOpeningAnimation->getComponent<engine::Animator>()) animator->setEnabled(false);
}

void MainMenu::OnSwitchToLobbyCamera(NotificationType, const NotificationParams&) {
    // The tab is stored before the panels are told to move, so code that reacts to that reads the
    // new tab.
    setCurrentMainMenuTab(MainMenuTab::Lobby);
    MoveTopPanels();
    MoveModelsTo(_lobbyTankContainer);
    setCameras(true, false, false);
    setControls(true, true, false);
    hideCaseOpening();
}

void MainMenu::OnSwitchToHangarCamera(NotificationType, const NotificationParams&) {
    setCurrentMainMenuTab(MainMenuTab::Hangar);
    MoveTopPanels();
    // The same model objects serve both views; they are carried to the hangar anchors instead of
    // being loaded again.
    MoveModelsTo(_hangarTankContainers);
    setCameras(false, true, false);
    setControls(false, false, true);
    hideCaseOpening();
}

void MainMenu::OnSwitchToMastery(NotificationType, const NotificationParams&) {
    setCurrentMainMenuTab(MainMenuTab::Mastery);
    MoveTopPanels();
    // The cameras and models stay as the previous tab left them. Only the touch controls go off,
    // so a drag on this tab does not move the view behind it.
    setControls(false, false, false);
}

void MainMenu::OnSwitchToShop(NotificationType, const NotificationParams&) {
    setCurrentMainMenuTab(MainMenuTab::Shop);
    MoveTopPanels();
    setControls(false, false, false);
}

void MainMenu::OnChangePlayerTankForSlot(NotificationType, const NotificationParams& params) {
    // The parameter is the slot to redraw; a notification without an int is ignored.
    if (const int* slot = framework::ParamIf<int>(params)) CreateTank(*slot);
}

void MainMenu::OnChangePlayerTankForSlotLocked(NotificationType, const NotificationParams& params) {
    // Here the int is a tank upgrade id, not a slot as in OnChangePlayerTankForSlot.
    if (const int* upgradeId = framework::ParamIf<int>(params)) CreateTankLocked(*upgradeId);
}

void MainMenu::OnRedrawTankModels(NotificationType, const NotificationParams&) { RedrawTankModels(); }

void MainMenu::OnOpenContainerFromLobby(NotificationType, const NotificationParams& params) {
    setCurrentMainMenuTab(MainMenuTab::Lobby);
    OpenContainer(params);
}

void MainMenu::OnOpenContainerFromShop(NotificationType, const NotificationParams& params) {
    // The shop and its chest page are recorded as current before OpenContainer closes the shop
    // screen.
    setCurrentMainMenuTab(MainMenuTab::Shop);
    _playerDataService->shopTab = data::ShopTab::Chests;
    OpenContainer(params);
}

// Shared end of both ways into a chest. The parameters are passed on unread to whatever plays the
// opening.
void MainMenu::OpenContainer(const NotificationParams& chest) {
    setCameras(false, false, true);
    setControls(false, false, false);
    for (ViewName view : {ViewName::BattleScreen, ViewName::ShopScreen, ViewName::MainMenuPanel, ViewName::TopPanel})
        dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(view, true));
    // Activated before the start is announced, so the object is already active when listeners
    // respond.
    if (_caseOpeningAnimation) _caseOpeningAnimation->setActive(true);
    dispatch(NotificationType::CaseOpeningAnimationStart, chest);
}

void MainMenu::OnMainMenuReturnFromCaseOpening(NotificationType, const NotificationParams&) {
    // Brings back the two panels OpenContainer closed. Cameras, controls and the case object are
    // not touched here; OnSwitchToLobbyCamera and OnSwitchToHangarCamera are what reset them.
    ShowMainMenuAndTopPanel();
    startRoutine(DelayedBlocking(), "DelayedBlocking");
}

}  // namespace ui::lobby
