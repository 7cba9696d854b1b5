/*
 * Runs the tutorial as a counter over services::TutorialList, driven by two notifications. The
 * start notification loads the saved step and, at two of the saved stages, launches a routine that
 * joins a battle room. The next-step notification advances the counter and, a few frames later,
 * asks for a dialog that carries the step's type. Next-step posts are ignored while the run flag
 * is off, and stepping past the end of the list clears that flag.
 */
#include "ui/tutorial/TutorialService.h"

#include "data/DataContext.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/ui/NotificationParams.h"
#include "match/TandemMultiplayerService.h"
#include "services/analytics/IAnalyticsService.h"

#include <stdexcept>

namespace ui::tutorial {

TL_COMPONENT(TutorialService);

namespace {

/// The tutorial arena's scene and the search depth of its join.
constexpr int kTutorialGameLevel = 4;
constexpr int kJoinDepth = 6;
constexpr int kShowDelayFrames = 3;

}  // namespace

services::TutorialType TutorialService::GetStepTutorialType() const {
    // The counter comes from the user record or from setTutorialStep, neither of which checks its
    // range, so it is checked here before it becomes an index.
    if (_tutorialStep < 0 || _tutorialStep >= static_cast<int>(services::TutorialList.size()))
        throw std::out_of_range("tutorial step " + std::to_string(_tutorialStep) + " is outside the step list");
    return services::TutorialList[static_cast<std::size_t>(_tutorialStep)];
}

std::optional<std::vector<framework::NotificationType>> TutorialService::observedNotifications() const {
    return std::vector{framework::NotificationType::StartMainMenuTutorial,
                       framework::NotificationType::ShowNextStepMainMenuTutorial};
}

void TutorialService::onNotification(framework::NotificationType type, const framework::NotificationParams&) {
    if (type == framework::NotificationType::StartMainMenuTutorial) Start();
    if (type == framework::NotificationType::ShowNextStepMainMenuTutorial) NextStep();
}

void TutorialService::Start() {
    // Set ahead of the user check, so the run counts as started even without a user record; the
    // step then stays as it was.
    _isTutorialRun = true;
    data::DataContext* context = _data.getOrNull();
    if (!context || !context->user || !context->user->user) return;
    data::UserRecord& user = context->user->user->Current();
    // NextStep increments before it shows anything, so a saved 5 makes step 6 the next one shown.
    _tutorialStep = user.lastTutorialStep;
    const int stage = user.completeTutorialStages;
    if (stage == services::TutorialStage::None) {
        // A first battle that starts again is the first battle, whatever an earlier run counted.
        if (user.tutorialBattleCount != 0) {
            user.tutorialBattleCount = 0;
            user.Save();
        }
    }
    // At other stages a start only restores the step and sets the flag; no room is joined.
    if (stage == services::TutorialStage::None || stage == services::TutorialStage::UpgradeDone)
        startRoutine(JoinTutorialRoom(stage), "TutorialService.JoinTutorialRoom");
}

void TutorialService::NextStep() {
    if (!_isTutorialRun) return;
    // With 24 entries, step 22 still advances to 23; at 23 the test fails and the run ends below.
    if (_tutorialStep + 1 < static_cast<int>(services::TutorialList.size())) {
        ++_tutorialStep;
        const services::TutorialType type = services::TutorialList[static_cast<std::size_t>(_tutorialStep)];
        const services::TutorialInfo* info = _tutorialSettings ? _tutorialSettings->GetTutorialInfoByType(type) : nullptr;
        // Checked before the blocking operation is posted, so a step without a bubble leaves no
        // block behind.
        if (!info) {
            logError("No bubble for the tutorial step {}", engine::EnumName(type));
            return;
        }
        if (_analyticsService) _analyticsService->TutorialStep(info->Name, _tutorialStep);
        // Posted before the routine starts, so the block already holds during the frames ShowStep
        // waits.
        notify(framework::NotificationType::UIBlockingOperationStart);
        startRoutine(ShowStep(), "TutorialService.ShowStep");
        return;
    }
    _isTutorialRun = false;
    if (data::DataContext* context = _data.getOrNull(); context && context->user) context->user->AllowSendProfileToServer();
    if (_analyticsService) _analyticsService->TutorialFinish();
}

engine::Routine TutorialService::ShowStep() {
    for (int frame = 0; frame < kShowDelayFrames; ++frame) co_await engine::nextFrame();
    // The step is read now: two posts in one frame both show the later step.
    const services::TutorialType type = services::TutorialList[static_cast<std::size_t>(_tutorialStep)];
    notify(framework::NotificationType::ShowDialog,
           framework::ShowDialogNotificationParams::Get(framework::ViewName::MainMenuTutorialDialog,
                                                        framework::DialogCreationOptions::NoShroud, type));
}

engine::Routine TutorialService::JoinTutorialRoom(int stage) {
    match::ITandemMultiplayerService& multiplayer = *_multiplayer;
    co_await engine::until([&multiplayer] { return multiplayer.relay().isConnectedAndReady(); });
    // Start passes only None or UpgradeDone, so the second mode belongs to UpgradeDone.
    const match::GameMode mode =
        stage == services::TutorialStage::None ? match::GameMode::PointsCapture : match::GameMode::TeamPointCapture;
    multiplayer.JoinRandomRoom(kTutorialGameLevel, mode, kJoinDepth);
    multiplayer.CloseCurrentRoomForOtherPlayers();
    // The message queue and the level load below come after the relay reports a room.
    co_await engine::until([&multiplayer] { return multiplayer.relay().room() != nullptr; });
    // Held until the battle scene takes the room's messages.
    multiplayer.relay().setMessageQueueRunning(false);
    multiplayer.LoadTargetLevel();
}

bool TutorialService::ShortcutPressed() {
    // Tested first, so frames without the key press skip the canvas lookup.
    if (!engine::Input::keyDown(engine::Key::G)) return false;
    if (_applicationSettings && _applicationSettings->Production) return false;
    auto* canvas = world().system<engine::CanvasSystem>();
    return !(canvas && canvas->events().wantsTextInput());
}

void TutorialService::update() {
    // Goes through the notification, so a restart takes the same path as any other start.
    if (ShortcutPressed()) notify(framework::NotificationType::StartMainMenuTutorial);
}

}  // namespace ui::tutorial
