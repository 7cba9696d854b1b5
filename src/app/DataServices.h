#pragma once

#include "data/services/DBDataService.h"
#include "data/services/GameOptionsService.h"
#include "data/services/ILocalNotificationService.h"
#include "data/services/PlayerDataService.h"
#include "framework/audio/AudioSettings.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/Service.h"

#include "platform/games/PlatformGamesClient.h"
#include "services/backend/IBackendAccountData.h"
#include "services/games/PlatformGamesService.h"

#include <functional>
#include <memory>
#include <string>

namespace app {

class GameData;

/// The player-data requests to the interface, sent on the notification bus; alerts carry the texts of the player's
/// language for the ids the data gives.
class PlayerDataUi final : public data::IPlayerDataUi {
public:
    /// `text` gives an id's text; without it the ids are shown as they are.
    using TextOf = std::function<std::string(const std::string& id)>;
    explicit PlayerDataUi(framework::INotificationDispatcher& bus, TextOf text = {}) : _bus(bus), _text(std::move(text)) {}
    void ShowInstantShop(data::InstantShopTab tab) override;
    void ShowAlert(const std::string& titleId, const std::string& bodyId, const std::string& okId) override;
    void ShowUserProfileChoice(data::UserProfileChoice choice) override;
    void UpdateNotifyIcons() override;
    void NewTankListUpdate() override;

private:
    std::string text(const std::string& id) const { return _text ? _text(id) : id; }

    framework::INotificationDispatcher& _bus;
    TextOf _text;
};

/// The fields of the player record that the back-end keeps in step, over the player data.
class BackendAccountData final : public services::IBackendAccountData {
public:
    BackendAccountData(data::PlayerDataService& player, data::UserDBManager& user) : _player(player), _user(user) {}
    std::string BackendId() const override { return _player.BackendId(); }
    void setBackendId(const std::string& id) override { _player.SetBackendId(id); }
    std::string AvatarUrl() const override { return _player.UserAvatarUrl; }
    void setAvatarUrl(const std::string& url) override { _player.UserAvatarUrl = url; }
    int maxLeaderBoardPosition() const override;
    void setMaxLeaderBoardPosition(int position) override;

private:
    data::PlayerDataService& _player;
    data::UserDBManager& _user;
};

/// The player's progress in the framework: registered as IPlayerDataService, and for the back-end as its account; it starts
/// waiting for the player database when it runs and counts the mission targets that the match reports. Local notifications go to
/// the platform's service once one is set; until then there are none.
class PlayerDataFrameworkService final : public framework::Service, private data::ILocalNotificationService {
public:
    TL_OWN_FRAME_STEPS(PlayerDataFrameworkService)

    void registerInjection(framework::InjectionMap& map) override;

    /// Makes the player data over the game's data; the data subsystem calls it as it creates its services.
    void attach(GameData& data, data::IDBDataService& dbData);
    /// Puts other local notifications in the place of the injected ones (tests); null for none.
    void setLocalNotifications(data::ILocalNotificationService* notifications) { _notifications.set(notifications); }
    data::PlayerDataService* playerData() { return _playerData.get(); }

    void initialize(framework::INotificationDispatcher* notificationDispatcher) override;
    void Run() override;
    void pause(bool paused) override;

protected:
    void onDestroy() override;

private:
    void onMissionTargetComplete(framework::NotificationType type, const framework::NotificationParams& params);
    void reportRating(int rating);
    void AddNotification(data::LocalNotificationType type, double delaySeconds, const std::string& soundName) override;
    void CancelAllLocalNotification() override;
    void RemoveNotification(data::LocalNotificationType type) override;

    framework::Inject<framework::ApplicationSettings> _appSettings{this};
    /// The platform's games service, for the rating leaderboard; there may be none.
    framework::Inject<platform::PlatformGamesClient> _games{this};
    framework::Inject<data::ILocalNotificationService> _notifications{this};
    GameData* _data = nullptr;
    data::IDBDataService* _dbData = nullptr;
    std::unique_ptr<PlayerDataUi> _ui;
    std::unique_ptr<data::PlayerDataService> _playerData;
    std::unique_ptr<BackendAccountData> _account;
    std::unique_ptr<services::PlatformGamesService> _platformGames;
};

/// The economy answers in the framework, registered as IDBDataService.
class DBDataFrameworkService final : public framework::Service {
public:
    TL_OWN_FRAME_STEPS(DBDataFrameworkService)

    void registerInjection(framework::InjectionMap& map) override;
    void attach(GameData& data);
    data::DBDataService* dbData() { return _dbData.get(); }

protected:
    void onDestroy() override;

private:
    std::unique_ptr<data::DBDataService> _dbData;
};

/// The local options in the framework, registered as IGameOptionsService. They reach the audio settings' mixer,
/// the render quality and the frame-rate target when the service runs and whenever they change.
class GameOptionsFrameworkService final : public framework::Service, public data::IOptionsTarget {
public:
    TL_OWN_FRAME_STEPS(GameOptionsFrameworkService)

    void registerInjection(framework::InjectionMap& map) override;
    void attach(data::IPreferences& preferences);
    data::GameOptionsService* options() { return _options.get(); }

    void Run() override;

    void SetMixerParameter(const std::string& name, float decibels) override;
    void SetQualityLevel(int level) override;
    void SetTargetFrameRate(int framesPerSecond) override;

private:
    framework::Inject<framework::AudioSettings> _audio{this};
    std::unique_ptr<data::GameOptionsService> _options;
};

}  // namespace app
