/*
 * Creates the application's services, grouped in seven subsystems that each add their own on
 * waking. The services become components of the one application object, which is how a subsystem
 * reaches `GameData` there. `GameData` must be present and open before the data subsystem wakes;
 * the communication subsystem also uses it, but does without it if need be. Services that need
 * data get it through `attach` right after they are added.
 */
#include "app/Subsystems.h"
#include "app/PlayerRecordAdapters.h"

#include "app/DataServices.h"
#include "app/GameData.h"
#include "app/MatchBattlePhase.h"

#include "combat/tank/TankSpawner.h"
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
#include "services/analytics/AnalyticsService.h"
#include "services/backend/BackendService.h"
#include "services/notifications/LocalNotificationService.h"
#include "services/offers/OffersService.h"
#include "services/store/StoreCatalogue.h"
#include "services/store/StoreService.h"
#include "ui/tutorial/TutorialService.h"

#include <stdexcept>

namespace app {

// Services join their subsystem here as they are built.

void NativeSubsystem::awake() {
    addService<services::StoreService>();
    addService<services::LocalNotificationService>();
    addService<services::AdvertisementService>();
    addService<services::StoreCatalogue>();
}

void DataSubsystem::awake() {
    GameData* data = gameObject().getComponent<GameData>();
    // Failing here, at wake, stops a wrong start-up order before any service is attached to data
    // that is not open.
    if (!data || !data->isOpen()) throw std::logic_error("the game's data is opened before the data subsystem");
    auto& player = addService<PlayerDataFrameworkService>();
    auto& database = addService<DBDataFrameworkService>();
    auto& options = addService<GameOptionsFrameworkService>();
    // The database is attached before the player's data, because `player.attach` dereferences the
    // `dbData()` that the database service hands out.
    database.attach(*data);
    player.attach(*data, *database.dbData());
    // Preferences may be missing; the options service then exists but stays unattached.
    if (data->preferences()) options.attach(*data->preferences());
    // The adapters keep only a pointer to this context, so it has to outlive them.
    addService<PlayerRecordAdapters>().attach(data->context());
    addService<services::OffersService>();
    addService<framework::LocaleService>().setSystemLanguage(framework::DesktopLanguageName);
}

void CommunicationSubsystem::awake() {
    addService<framework::ConnectionService>();
    // Unlike in the data subsystem, absent or closed data is no error here: the multiplayer
    // service is still added, only without tables, record or names.
    addService<match::TandemMultiplayerService>();
    // The match reads the game's tables, the player's record and the bots' names.
    if (GameData* data = gameObject().getComponent<GameData>(); data && data->isOpen())
        gameObject().getComponent<match::TandemMultiplayerService>()->attach(data->context(), data->randomNames());
}

void AnalyticsSubsystem::awake() { addService<services::AnalyticsService>(); }

// The game service, the back-end service and the tutorial service.
void GameSubsystem::awake() {
    // `MatchBattlePhase` looks this service up on each query, so installing the phase below needs
    // no controller to exist yet. The phase is a function-local static, which keeps the installed
    // pointer valid while the program runs.
    addService<match::GameService>();
    // The tanks drive and fire while the match plays; a proving ground puts its own phase in place.
    if (!combat::IBattlePhase::Current()) combat::IBattlePhase::SetCurrent(&MatchBattlePhase::Instance());
    addService<services::BackendService>();
    addService<ui::tutorial::TutorialService>();
    addService<combat::TankSpawner>();
}

void UISubsystem::awake() {
    addService<framework::LevelLoaderService>();
    addService<framework::DialogsService>();
}

void AudioSubsystem::awake() {
    addService<framework::SoundService>();
    addService<framework::MusicService>();
}

// A new subsystem needs a line here as well as its class; its services belong in its own `awake`.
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
