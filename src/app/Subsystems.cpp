#include "app/Subsystems.h"

#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/connection/ConnectionService.h"
#include "framework/core/App.h"
#include "framework/locale/LocaleService.h"
#include "framework/startup/LevelLoaderService.h"
#include "framework/ui/DialogsService.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"
#include "services/ads/AdvertisementService.h"
#include "services/backend/BackendService.h"
#include "services/notifications/LocalNotificationService.h"
#include "services/store/StoreService.h"

namespace app {

// Services join their subsystem here as they are built.

void NativeSubsystem::awake() {
    addService<services::StoreService>();
    addService<services::LocalNotificationService>();
    addService<services::AdvertisementService>();
}

void DataSubsystem::awake() { addService<framework::LocaleService>().setSystemLanguage(framework::DesktopLanguageName); }

void CommunicationSubsystem::awake() {
    addService<framework::ConnectionService>();
    addService<match::TandemMultiplayerService>();
}

void AnalyticsSubsystem::awake() {}

// The game service, the back-end service and (to come) the tutorial service.
void GameSubsystem::awake() {
    addService<match::GameService>();
    addService<services::BackendService>();
}

void UISubsystem::awake() {
    addService<framework::LevelLoaderService>();
    addService<framework::DialogsService>();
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
