#pragma once

#include "data/DataContext.h"
#include "data/gamedb/DBManager.h"
#include "data/settings/GameSettings.h"
#include "data/sqlite/SQLiteDB.h"
#include "data/userdb/HttpClient.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserMissionTables.h"
#include "data/userdb/UserSmallTables.h"
#include "data/userdb/UserTable.h"

#include "engine/core/Routine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace data {

/// The owner of the player database "user.db": opens or creates it, builds the nine player tables one per frame,
/// exports and imports the profile JSON, and keeps a copy of it on the backup endpoint.
class UserDBManager {
public:
    static constexpr const char* UserDBFilename = "user.db";
    static constexpr int kTableCount = 9;

    /// `deviceIdentifier` gives the platform's unique id of this device (stable across runs, distinct per client).
    UserDBManager(DataContext& context, std::filesystem::path persistentFolder, std::function<std::string()> deviceIdentifier);
    ~UserDBManager();

    void Init(engine::Component& initScript);
    /// Opens and builds every table in one go (tools and tests). Throws DBError on failure.
    void LoadNow();
    void Shutdown();

    bool WasInited() const { return _wasInited; }
    float loadingProgress = 0;
    const std::string& LastError() const { return _lastError; }
    std::function<void(const std::string&)> onLoadFailed;
    /// Called once the tables are built, before anything else reads them.
    std::function<void()> onLoaded;

    SQLiteDB2* database() { return _database.get(); }
    const std::string& DeviceId();

    // The backup.
    void SetBackup(IHttpClient* http, BackupSettings settings, std::function<std::string()> sessionTicket);
    /// The object that runs the upload routines (the application object).
    void SetApplicationHost(engine::Component* host) { _applicationHost = host; }
    engine::Component* ApplicationHost() const { return _applicationHost; }
    /// The profile: one member per exported table, in creation order.
    ProfileJson ExportToJSON() const;
    /// Checks the whole profile, then replaces the tables in one transaction. On failure nothing changes, the
    /// reason is logged and returned, and nothing is uploaded for the rest of the run.
    std::optional<std::string> ImportFromJSON(const ProfileJson& allTableNode);
    engine::Routine CheckUserProfileOnServer();
    /// Imports the downloaded server copy; false when there is none or it was refused.
    bool ApplyUserProfile();
    void AllowSendProfileToServer();
    void SaveUserProfileToServer();
    /// Store purchases are granted once per store transaction: the id is kept in the player database in the same
    /// commit as what the purchase gives, so a purchase that the store hands over again after the game was killed
    /// between that commit and the store's own record is recognised.
    bool WasStoreTransactionGranted(const std::string& transactionId) const;
    /// Runs `grant` and records the transaction with it in one commit. When the grant or the commit fails, neither
    /// is kept on disk and the exception goes on to the caller.
    void GrantStoreTransaction(const std::string& transactionId, const std::string& productId,
                               const std::function<void()>& grant);
    /// A save failed (a full disk): said once in the log, and the start-up may show it.
    void OnSaveFailed(const std::string& table);
    bool UploadsBlocked() const { return _uploadsBlocked; }
    bool UploadPending() const { return _savingCoroutine.running(); }
    int uploadCount = 0;

    bool checkingUserProfileOnServer = false;
    std::optional<ProfileJson> jsonClass;

    std::vector<WriteableDBTable2*> initedTables;
    std::unique_ptr<UserDeviceTable> userDevice;
    std::unique_ptr<UserMissionTable> userMissionTable;
    std::unique_ptr<UserMissionTargetTable> userMissionTargetTable;
    std::unique_ptr<UserRaitingRewardTable> userRaitingReward;
    std::unique_ptr<UserTable> user;
    std::unique_ptr<UserInventoryTable> userInventory;
    std::unique_ptr<UserPlayersRaitingTable> userPlayersRaiting;
    std::unique_ptr<UserTankShopSlotTable> userTankShopSlotTable;
    std::unique_ptr<UserPreferredTankTable> userPreferredTank;

    /// The application's version, kept in a new record.
    std::string appVersion;
    /// Tells the relay client to forget its remembered best region (a new player record).
    std::function<void()> forgetRelayRegion;

    DataContext& context() { return _context; }
    /// The tuning asset, or the defaults of a new asset when none is set.
    const GameSettings& Settings() const;
    DateTime UtcNow() const;
    DateTime LocalNow() const;
    std::string DeviceIdentifier() const { return _deviceIdentifier ? _deviceIdentifier() : std::string(); }

private:
    engine::Routine InitWithDelay();
    void Open();
    void BuildTable(int index);
    void FinishLoading();
    void Fail(const std::string& message);
    engine::Routine WaitAndSaveProfile();
    engine::Routine SendUserProfileToServer();
    std::string Address(const char* endpoint, const std::string& code) const;
    HttpRequest Request(std::string method, std::string url) const;

    DataContext& _context;
    std::filesystem::path _folder;
    std::function<std::string()> _deviceIdentifier;
    std::unique_ptr<SQLiteDB2> _database;
    engine::Component* _applicationHost = nullptr;
    IHttpClient* _http = nullptr;
    BackupSettings _backup;
    std::function<std::string()> _sessionTicket;
    int _loadingTableCount = 0;
    bool _wasInit = false, _wasInited = false, _wasOpened = false;
    bool _enableSendProfileToServer = false;
    bool _uploadsBlocked = false;
    bool _saveFailureLogged = false;
    std::string _lastError;
    engine::RoutineHandle _savingCoroutine, _checkingCoroutine;
};

}  // namespace data
