#include "app/Subsystems.h"

#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/connection/ConnectionService.h"
#include "framework/core/App.h"
#include "framework/startup/LevelLoaderService.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"

namespace app {

// Services join their subsystem here as they are built.

void NativeSubsystem::awake() {}

void DataSubsystem::awake() {}

void CommunicationSubsystem::awake() {
    addService<framework::ConnectionService>();
    addService<match::TandemMultiplayerService>();
}

void AnalyticsSubsystem::awake() {}

void GameSubsystem::awake() { addService<match::GameService>(); }

void UISubsystem::awake() { addService<framework::LevelLoaderService>(); }

void AudioSubsystem::awake() {
    addService<framework::SoundService>();
    addService<framework::MusicService>();
}

void AddSubsystems(framework::App& app) {
    app.addSubsystem<NativeSubsystem>();
    app.addSubsystem<DataSubsystem>();
    app.addSubsystem<CommunicationSubsystem>();
    app.addSubsystem<AnalyticsSubsystem>();
    app.addSubsystem<GameSubsystem>();
    app.addSubsystem<UISubsystem>();
    app.addSubsystem<AudioSubsystem>();
}

}  // namespace app
