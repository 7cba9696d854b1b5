#include "app/Subsystems.h"

#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/core/App.h"
#include "framework/locale/LocaleService.h"
#include "framework/startup/LevelLoaderService.h"
#include "framework/ui/DialogsService.h"

namespace app {

// Services join their subsystem here as they are built.

void NativeSubsystem::awake() {}

void DataSubsystem::awake() { addService<framework::LocaleService>().setSystemLanguage(framework::DesktopLanguageName); }

void CommunicationSubsystem::awake() {}

void AnalyticsSubsystem::awake() {}

void GameSubsystem::awake() {}

void UISubsystem::awake() {
    addService<framework::DialogsService>();
    addService<framework::LevelLoaderService>();
}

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
