#pragma once

#include "framework/core/App.h"
#include "framework/core/Subsystem.h"

namespace app {

// The seven subsystems of the application, added in this order. Each creates its services as components of the
// application object when it wakes; the services of each are listed in the order they are made.

/// The store, local notifications and rewarded videos.
class NativeSubsystem final : public framework::Subsystem {
public:
    TL_OWN_FRAME_STEPS(NativeSubsystem)

    TL_INJECTION_SELF(NativeSubsystem)

protected:
    void awake() override;
};

/// The player's data, the game database, options, offers and texts.
class DataSubsystem final : public framework::Subsystem {
public:
    TL_OWN_FRAME_STEPS(DataSubsystem)

    TL_INJECTION_SELF(DataSubsystem)

protected:
    void awake() override;
};

/// The internet check and the multiplayer service.
class CommunicationSubsystem final : public framework::Subsystem {
public:
    TL_OWN_FRAME_STEPS(CommunicationSubsystem)

    TL_INJECTION_SELF(CommunicationSubsystem)

protected:
    void awake() override;
};

/// The analytics service.
class AnalyticsSubsystem final : public framework::Subsystem {
public:
    TL_OWN_FRAME_STEPS(AnalyticsSubsystem)

    TL_INJECTION_SELF(AnalyticsSubsystem)

protected:
    void awake() override;
};

/// The running match, the back-end and the tutorial.
class GameSubsystem final : public framework::Subsystem {
public:
    TL_OWN_FRAME_STEPS(GameSubsystem)

    TL_INJECTION_SELF(GameSubsystem)

protected:
    void awake() override;
};

/// Scene changes and the dialogs.
class UISubsystem final : public framework::Subsystem {
public:
    TL_OWN_FRAME_STEPS(UISubsystem)

    TL_INJECTION_SELF(UISubsystem)

protected:
    void awake() override;
};

/// Sounds and music.
class AudioSubsystem final : public framework::Subsystem {
public:
    TL_OWN_FRAME_STEPS(AudioSubsystem)

    TL_INJECTION_SELF(AudioSubsystem)

protected:
    void awake() override;
};

/// Adds the seven subsystems to the application, in their order.
void AddSubsystems(framework::App& app);

}  // namespace app
