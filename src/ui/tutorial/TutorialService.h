#pragma once

#include "data/DataContext.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/Injection.h"
#include "framework/core/Service.h"
#include "match/TandemMultiplayerService.h"
#include "services/analytics/IAnalyticsService.h"
#include "services/tutorial/ITutorialService.h"
#include "services/tutorial/TutorialSettings.h"

namespace ui::tutorial {

/// The guided tutorial's backbone for the whole run: whether it runs, which of the 24 steps it is on, the overlay
/// dialog of each step, the join of the tutorial battle room, and a report of every step.
class TutorialService final : public framework::Service, public services::ITutorialService {
public:
    TL_OWN_FRAME_STEPS(TutorialService)

    TL_INJECTION_ALIAS(services::ITutorialService)

    int TutorialStep() const override { return _tutorialStep; }
    void setTutorialStep(int step) override { _tutorialStep = step; }
    bool IsTutorialRun() const override { return _isTutorialRun; }
    void setIsTutorialRun(bool run) override { _isTutorialRun = run; }
    bool IsJoystickMoved() const override { return _isJoystickMoved; }
    void setIsJoystickMoved(bool moved) override { _isJoystickMoved = moved; }
    bool IsCameraMoved() const override { return _isCameraMoved; }
    void setIsCameraMoved(bool moved) override { _isCameraMoved = moved; }
    bool IsEnemyAimed() const override { return _isEnemyAimed; }
    void setIsEnemyAimed(bool aimed) override { _isEnemyAimed = aimed; }
    services::TutorialType GetStepTutorialType() const override;
    int GetStepIndex(services::TutorialType type) const override { return services::StepIndexOf(type); }

protected:
    std::optional<std::vector<framework::NotificationType>> observedNotifications() const override;
    void onNotification(framework::NotificationType type, const framework::NotificationParams& params) override;
    void update() override;

private:
    void Start();
    void NextStep();
    engine::Routine ShowStep();
    engine::Routine JoinTutorialRoom(int stage);
    /// The restart shortcut: only in builds for testing, and never while a text field takes the keys.
    bool ShortcutPressed();

    framework::Inject<services::TutorialSettings> _tutorialSettings{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<match::ITandemMultiplayerService> _multiplayer{this};
    framework::Inject<services::IAnalyticsService> _analyticsService{this};
    framework::Inject<framework::ApplicationSettings> _applicationSettings{this};

    int _tutorialStep = 0;
    bool _isTutorialRun = false;
    bool _isJoystickMoved = false;
    bool _isCameraMoved = false;
    bool _isEnemyAimed = false;
};

}  // namespace ui::tutorial
