#include "app/Subsystems.h"

#include "app/DataServices.h"
#include "app/GameData.h"

#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/connection/ConnectionService.h"
#include "framework/core/App.h"
#include "framework/startup/LevelLoaderService.h"

#include <stdexcept>

namespace app {

// Services join their subsystem here as they are built.

void NativeSubsystem::awake() {}

void DataSubsystem::awake() {
    GameData* data = gameObject().getComponent<GameData>();
    if (!data || !data->isOpen()) throw std::logic_error("the game's data is opened before the data subsystem");
    auto& player = addService<PlayerDataFrameworkService>();
    auto& database = addService<DBDataFrameworkService>();
    auto& options = addService<GameOptionsFrameworkService>();
    database.attach(*data);
    player.attach(*data, *database.dbData());
    if (data->preferences()) options.attach(*data->preferences());
}

void CommunicationSubsystem::awake() { addService<framework::ConnectionService>(); }

void AnalyticsSubsystem::awake() {}

void GameSubsystem::awake() {}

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
