/*
 * Adapters between the data layer and the framework's services, notification bus and engine. Each
 * service is handed its data in attach, which builds the object that registerInjection then binds,
 * so attach has to come first: before it there is nothing to bind and most later calls do nothing.
 * Player data reaches outward through this code: dialogs and alerts leave on the bus, ratings go
 * to the platform's games service, and reminders to whichever notification service is set. In the
 * other direction, pauses and completed mission targets are passed in to it.
 */
#include "app/DataServices.h"

#include "app/GameData.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/ViewName.h"

#include <algorithm>

namespace app {

using framework::NotificationType;

void PlayerDataUi::ShowInstantShop(data::InstantShopTab tab) {
    _bus.dispatch(NotificationType::ShowDialog,
                  framework::ShowDialogNotificationParams::Get(framework::ViewName::InstantShopScreen,
                                                               framework::DialogCreationOptions::None, tab));
}

// The three arguments are text ids, not texts; each goes through text(), which returns the id
// itself when no lookup was given. Only the positive button is set.
void PlayerDataUi::ShowAlert(const std::string& titleId, const std::string& bodyId, const std::string& okId) {
    framework::ShowAlertNotificationParams alert;
    alert.alertType = framework::AlertDialogType::Ok;
    alert.title = text(titleId);
    alert.titleAlignment = framework::kAlignCentred;
    alert.body = text(bodyId);
    alert.bodyAlignment = framework::kAlignCentred;
    alert.positiveButtonText = text(okId);
    _bus.dispatch(NotificationType::ShowAlert, alert);
}

void PlayerDataUi::ShowUserProfileChoice(data::UserProfileChoice choice) {
    _bus.dispatch(NotificationType::ShowDialog,
                  framework::ShowDialogNotificationParams::Get(framework::ViewName::UserProfileScreen,
                                                               framework::DialogCreationOptions::None, std::move(choice)));
}

void PlayerDataUi::UpdateNotifyIcons() { _bus.dispatch(NotificationType::UpdateNotifyIcons); }

void PlayerDataUi::NewTankListUpdate() { _bus.dispatch(NotificationType::NewTankListUpdate); }

// The back-end's account fields.

int BackendAccountData::maxLeaderBoardPosition() const {
    // 0 also stands for having no user table or an empty one, so Current() is called only when
    // there is a record.
    return _user.user && _user.user->Count() > 0 ? _user.user->Current().maxLeaderBoardPosition : 0;
}

// Without a user record the position is dropped. Otherwise each call saves the record, even when
// the position is unchanged.
void BackendAccountData::setMaxLeaderBoardPosition(int position) {
    if (!_user.user || _user.user->Count() == 0) return;
    data::UserRecord& record = _user.user->Current();
    record.maxLeaderBoardPosition = position;
    record.Save();
}

// The player data.

void PlayerDataFrameworkService::registerInjection(framework::InjectionMap& map) {
    // Bindings are raw pointers to objects this service or the game data owns, so they are valid
    // only until onDestroy releases the player data and account.
    if (!_playerData) return;
    map.bind<data::IPlayerDataService>(_playerData.get());
    map.bind<services::IBackendAccountData>(_account.get());
    // The tables and the preferences, for the screens and rules that read them directly (the match's settlement).
    if (_data) map.bind<data::DataContext>(&_data->context());
    if (_data && _data->preferences()) map.bind<data::IPreferences>(_data->preferences());
}

void PlayerDataFrameworkService::attach(GameData& data, data::IDBDataService& dbData) {
    _data = &data;
    _dbData = &dbData;
    // The application's one bus, which it also hands its services when they initialise.
    _ui = std::make_unique<PlayerDataUi>(framework::App::SharedNotificationDispatcher(), [](const std::string& id) {
        // The locale service is looked up for each text rather than once in attach, so one
        // registered later is still found; until then the alert shows the id.
        const auto* locale = framework::App::get<framework::ILocaleService>();
        return locale ? locale->GetString(id) : id;
    });
    // The player data keeps to this object for its reminders, not to the injected service, so
    // setLocalNotifications can change the destination at any time.
    _playerData = std::make_unique<data::PlayerDataService>(data.context(), dbData, _ui.get(),
                                                            static_cast<data::ILocalNotificationService*>(this));
    // Made last because it holds a reference to the player data.
    _account = std::make_unique<BackendAccountData>(*_playerData, data.user());
}

void PlayerDataFrameworkService::AddNotification(data::LocalNotificationType type, double delaySeconds,
                                                 const std::string& soundName) {
    if (_notifications) _notifications->AddNotification(type, delaySeconds, soundName);
}

void PlayerDataFrameworkService::CancelAllLocalNotification() {
    if (_notifications) _notifications->CancelAllLocalNotification();
}

void PlayerDataFrameworkService::RemoveNotification(data::LocalNotificationType type) {
    if (_notifications) _notifications->RemoveNotification(type);
}

void PlayerDataFrameworkService::initialize(framework::INotificationDispatcher* notificationDispatcher) {
    Service::initialize(notificationDispatcher);
    if (!_playerData) return;
    // Without a games client or the settings no leaderboard service is made, and reportRating then
    // drops each rating.
    if (_games && _appSettings) {
        // The rating goes to the platform's leaderboard once the player has signed in, however late.
        _platformGames = std::make_unique<services::PlatformGamesService>(
            *this, *_games, _appSettings->androidLeaderBoardRaitingName,
            [this] {
                // Read afresh whenever the service asks, so it gets the rank of that moment, or 0
                // while there is no user record.
                return _data && _data->user().user && _data->user().user->Count() > 0 ? _data->user().user->Current().playerRank
                                                                                      : 0;
            },
            [this](const std::vector<data::LeaderboardInfo>& infos, bool isFriendsOnly) {
                if (_data && _data->user().userPlayersRaiting)
                    _data->user().userPlayersRaiting->ApplyRaitings(
                        infos, isFriendsOnly ? data::PlayerRaitingRecordTypes::Friends : data::PlayerRaitingRecordTypes::All);
            });
    }
    // Comes after the leaderboard service is made, so a rating reported during this call already
    // has somewhere to go.
    _playerData->Initialize([this](int rating) { reportRating(rating); });
    subscribe(NotificationType::MissionTargetComplete,
              framework::NotificationHandler(this, &PlayerDataFrameworkService::onMissionTargetComplete));
}

void PlayerDataFrameworkService::Run() {
    Service::Run();
    if (_playerData) _playerData->Run(*this);
}

void PlayerDataFrameworkService::reportRating(int rating) {
    if (_platformGames) _platformGames->ReportScore(rating);
}

void PlayerDataFrameworkService::pause(bool paused) {
    // Taken before the base class changes the state. Only a real change is passed on: pause(true)
    // twice gives one OnPause, and pause(false) while running gives no OnResume.
    const bool was = IsPaused();
    Service::pause(paused);
    if (!_playerData || was == paused) return;
    if (paused)
        _playerData->OnPause();
    else
        _playerData->OnResume();
}

void PlayerDataFrameworkService::onMissionTargetComplete(NotificationType type, const framework::NotificationParams& params) {
    if (type != NotificationType::MissionTargetComplete || !_playerData) return;
    // The sender may give the target as the enum or as a plain int, which is cast without a range
    // check here. Anything else is logged and not counted.
    if (const auto* target = framework::ParamIf<data::MissionTargetTypes>(params))
        _playerData->OnMissionTargetComplete(*target);
    else if (const auto* number = framework::ParamIf<int>(params))
        _playerData->OnMissionTargetComplete(static_cast<data::MissionTargetTypes>(*number));
    else
        logWarn("MissionTargetComplete without a target type");
}

void PlayerDataFrameworkService::onDestroy() {
    // The handler is rebuilt from the same object and method as in initialize, which is how the
    // bus is told which subscription to end.
    if (dispatcher())
        dispatcher()->unsubscribe(NotificationType::MissionTargetComplete,
                                  framework::NotificationHandler(this, &PlayerDataFrameworkService::onMissionTargetComplete));
    if (_playerData) _playerData->OnDestroy();
    // The account refers to the player data, so it goes first.
    _account.reset();
    _playerData.reset();
}

// The game database's answers.

void DBDataFrameworkService::registerInjection(framework::InjectionMap& map) {
    if (_dbData) map.bind<data::IDBDataService>(_dbData.get());
}

void DBDataFrameworkService::attach(GameData& data) { _dbData = std::make_unique<data::DBDataService>(data.context()); }

void DBDataFrameworkService::onDestroy() { _dbData.reset(); }

// The options.

void GameOptionsFrameworkService::registerInjection(framework::InjectionMap& map) {
    if (_options) map.bind<data::IGameOptionsService>(_options.get());
}

void GameOptionsFrameworkService::attach(data::IPreferences& preferences) {
    // This service is also the target the options are applied to, through the three setters below.
    _options = std::make_unique<data::GameOptionsService>(preferences, *this);
}

void GameOptionsFrameworkService::Run() {
    Service::Run();
    if (_options) _options->Run();
}

void GameOptionsFrameworkService::SetMixerParameter(const std::string& name, float decibels) {
    framework::AudioSettings* audio = _audio.getOrNull();
    // Without audio settings or a mixer the value is skipped silently; only a name the mixer
    // doesn't know is logged.
    if (!audio || !audio->AudioMixer) return;
    if (!audio->AudioMixer->setFloat(name, decibels)) logWarn("the mixer has no parameter {}", name);
}

void GameOptionsFrameworkService::SetQualityLevel(int level) {
    // A game without a window has no render system, so the level is then ignored. Others are held
    // to 0..2 before the cast: 5 becomes 2 and -1 becomes 0.
    if (auto* render = world().system<engine::RenderSystem>())
        render->setQuality(static_cast<engine::RenderQuality>(std::clamp(level, 0, 2)));
}

void GameOptionsFrameworkService::SetTargetFrameRate(int framesPerSecond) { world().time().setTargetFrameRate(framesPerSecond); }

}  // namespace app
