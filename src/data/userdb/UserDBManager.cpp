/*
 * Loads the player's tables from one SQLite file, publishes itself through the data context, and
 * backs the profile up to a server as JSON. Init spreads loading over frames and LoadNow does it
 * in one call; both open the file, build the tables in a fixed order and then announce completion.
 * Saving to the server passes several gates: uploads must be enabled, the server's copy must have
 * been fetched, and _uploadsBlocked must be unset. That flag is raised when a table cannot be read
 * or an import is refused, so that doubtful local data does not replace the server's copy.
 */
#include "data/userdb/UserDBManager.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace data {

namespace {

/// The store transactions already granted; kept beside the player tables and never part of the profile.
constexpr const char* kStoreTransactionTable = "StoreTransaction";

}  // namespace

UserDBManager::UserDBManager(DataContext& context, std::filesystem::path persistentFolder,
                             std::function<std::string()> deviceIdentifier)
    : _context(context), _folder(std::move(persistentFolder)), _deviceIdentifier(std::move(deviceIdentifier)) {
    _context.user = this;
}

UserDBManager::~UserDBManager() {
    Shutdown();
    // Another manager may have registered itself in the meantime; its pointer is left alone.
    if (_context.user == this) _context.user = nullptr;
}

const GameSettings& UserDBManager::Settings() const {
    // Static, because the function returns a reference that must outlive the call.
    static const GameSettings kDefaults;
    return _context.settings ? *_context.settings : kDefaults;
}

DateTime UserDBManager::UtcNow() const { return _context.clock ? _context.clock->UtcNow() : SystemClock().UtcNow(); }
DateTime UserDBManager::LocalNow() const { return _context.clock ? _context.clock->LocalNow() : SystemClock().LocalNow(); }

// Gives an empty string until the device table has been built.
const std::string& UserDBManager::DeviceId() {
    static const std::string kNone;
    return userDevice ? userDevice->Current().deviceId : kNone;
}

void UserDBManager::Fail(const std::string& message) {
    _lastError = message;
    engine::Log::error("{}", message);
    if (onLoadFailed) onLoadFailed(message);
}

void UserDBManager::Open() {
    _database = std::make_unique<SQLiteDB2>();
    std::error_code error;
    // The error code is not examined: a folder that could not be made shows up as a DBError from
    // the Open call that follows.
    std::filesystem::create_directories(_folder, error);
    _database->Open((_folder / UserDBFilename).string(), true);
    // A fully synchronous write-ahead log: every finished save survives the process being killed, and a commit
    // stays well inside a frame.
    _database->Exec("PRAGMA journal_mode = WAL;");
    _database->Exec("PRAGMA synchronous = FULL;");
    _wasOpened = true;
    _loadingTableCount = 0;
    loadingProgress = 0;
    initedTables.clear();
}

// Builds one table; the generic lambda takes the concrete type from the unique_ptr field it is
// given. The index order is the load order and must be kept when tables are added, together with
// kTableCount.
void UserDBManager::BuildTable(int index) {
    auto build = [&](auto& field) {
        using Table = typename std::decay_t<decltype(field)>::element_type;
        // The field is set before the rows are read: a table's load steps reach the tables built before it.
        field = std::make_unique<Table>(*this);
        field->Load();
    };
    switch (index) {
        case 0: build(userDevice); break;
        case 1: build(userMissionTable); break;
        case 2: build(userMissionTargetTable); break;
        case 3: build(userRaitingReward); break;
        case 4:
            build(user);
            // Runs when the device, mission, target and rating reward tables exist but the
            // inventory and later ones do not.
            user->AfterLoad();
            break;
        case 5: build(userInventory); break;
        case 6: build(userPlayersRaiting); break;
        case 7: build(userTankShopSlotTable); break;
        case 8: build(userPreferredTank); break;
        default: break;
    }
    _loadingTableCount = index + 1;
    // After index 4, progress is 5 / kTableCount; the last table brings it to 1.
    loadingProgress = static_cast<float>(_loadingTableCount) / kTableCount;
}

void UserDBManager::FinishLoading() {
    // A mismatch is only logged, and loading still completes.
    if (initedTables.size() != kTableCount) engine::Log::error("Error table count after load");
    _wasInited = true;
    // Needs the built inventory, and runs before onLoaded so that listeners see its outcome.
    userInventory->CheckTankCards();
    if (onLoaded) onLoaded();
}

// Exceptions from opening or reading go straight to the caller; neither Fail nor onLoadFailed is
// involved.
void UserDBManager::LoadNow() {
    Open();
    for (int i = 0; i < kTableCount; ++i) BuildTable(i);
    FinishLoading();
}

void UserDBManager::Init(engine::Component& initScript) {
    // Later calls do nothing, even when the first load failed.
    if (_wasInit) return;
    _wasInit = true;
    // The host also runs the upload routines, so a host that is already set takes precedence over
    // the script.
    if (!_applicationHost) _applicationHost = &initScript;
    initScript.startRoutine(InitWithDelay(), "UserDBManager.InitWithDelay");
}

engine::Routine UserDBManager::InitWithDelay() {
    try {
        Open();
    } catch (const std::exception& e) {
        Fail(std::string("Error open user DB: ") + e.what());
        co_return;
    }
    for (int i = 0; i < kTableCount; ++i) {
        try {
            BuildTable(i);
        } catch (const std::exception& e) {
            // The file is left as it is: nothing is written over progress that could not be read.
            Fail(std::string("Error reading user DB: ") + e.what());
            // A partly loaded profile would otherwise be exported over the complete copy on the
            // server.
            _uploadsBlocked = true;
            co_return;
        }
        // One table per frame, so the screen can show loadingProgress between them.
        co_await engine::nextFrame();
    }
    FinishLoading();
}

// May be called repeatedly, and the destructor calls it as well. The database object stays,
// closed, which is why other methods test IsOpen and not just the pointer.
void UserDBManager::Shutdown() {
    if (_database && _database->IsOpen()) {
        _wasOpened = false;
        _database->Close();
    }
}

// Call this right after the failure, because the text comes from the connection's most recent
// error. Only the first failure is logged; later ones just update _lastError.
void UserDBManager::OnSaveFailed(const std::string& table) {
    const std::string message = "Cannot save the player's progress (" + table +
                                "): " + (_database ? _database->LastErrorMessage() : std::string("no database"));
    if (!_saveFailureLogged) engine::Log::error("{}", message);
    _saveFailureLogged = true;
    _lastError = message;
}

bool UserDBManager::WasStoreTransactionGranted(const std::string& transactionId) const {
    if (transactionId.empty() || !_database || !_database->IsOpen()) return false;
    // Made with the first grant, so that opening the file writes nothing.
    auto table = _database->PrepareQuery("SELECT COUNT(*) AS tables FROM sqlite_master WHERE type = 'table' AND name = ?1;", {},
                                         {std::string(kStoreTransactionTable)});
    // COUNT(*) yields a row even for no matches, so the number decides. Without this test, the
    // next query would fail to prepare while the table does not exist.
    const bool made = table->Step() && table->GetInt("tables") > 0;
    table->Release();
    if (!made) return false;
    // A table name cannot be a bound parameter, so the constant is joined into the text while the
    // id is bound.
    auto query = _database->PrepareQuery(
        std::string("SELECT COUNT(*) AS granted FROM ") + kStoreTransactionTable + " WHERE transactionId = ?1;", {},
        {transactionId});
    const bool granted = query->Step() && query->GetInt("granted") > 0;
    query->Release();
    return granted;
}

// Runs the grant and records its id in one transaction, so either both reach the file or neither
// does. The id is the primary key: recording it a second time fails and rolls back what the
// repeated grant wrote.
void UserDBManager::GrantStoreTransaction(const std::string& transactionId, const std::string& productId,
                                          const std::function<void()>& grant) {
    if (transactionId.empty() || !_database || !_database->IsOpen()) {
        // With no id or no open database there is nothing to record against, yet the grant still
        // runs.
        grant();
        return;
    }
    try {
        // This holds depth 1, so saves inside the grant go to 2 and back to 1 without committing.
        _database->BeginTransaction();
        // Created inside the transaction, so a failed first grant removes the table again.
        _database->Exec(std::string("CREATE TABLE IF NOT EXISTS ") + kStoreTransactionTable +
                        " (transactionId TEXT PRIMARY KEY, productId TEXT);");
        grant();
        // A nested save that rolled back leaves depth 0. Going on would record the id outside any
        // transaction, marking as granted something that was undone.
        if (_database->TransactionDepth() == 0) throw DBError("the grant's own save failed and was undone");
        _database->Exec(std::string("INSERT INTO ") + kStoreTransactionTable + " (transactionId, productId) VALUES (?1, ?2);", {},
                        {transactionId, productId});
        _database->EndTransaction();
    } catch (...) {
        // Skipped when a nested rollback has already ended the transaction, as a second one would
        // throw. A failing rollback is swallowed so that the original exception is the one
        // rethrown.
        if (_database->TransactionDepth() > 0) {
            try {
                _database->RollbackTransaction();
            } catch (const DBError&) {
            }
        }
        throw;
    }
}

ProfileJson UserDBManager::ExportToJSON() const {
    ProfileJson profile = ProfileJson::object();
    for (const WriteableDBTable2* table : initedTables)
        if (!table->notStoreOnServer) profile[table->TableName()] = table->ExportToJSON();
    return profile;
}

// Returns nothing on success and the reason on refusal. All the chosen tables are checked before
// the first one is changed, and a failure during the import restores both the file and the rows in
// memory.
std::optional<std::string> UserDBManager::ImportFromJSON(const ProfileJson& all) {
    auto refuse = [&](std::string reason) {
        engine::Log::error("Profile import refused: {}", reason);
        // After a refusal the local profile must not be uploaded over the one that could not be
        // taken.
        _uploadsBlocked = true;
        return std::optional<std::string>(std::move(reason));
    };
    if (!all.is_object()) return refuse("the profile is not an object");
    if (!_database || !_database->IsOpen()) return refuse("the player database is not open");
    std::vector<WriteableDBTable2*> targets;
    for (WriteableDBTable2* table : initedTables) {
        // The device table keeps its local rows even if the profile carries some, and tables
        // absent from the profile are left unchanged.
        if (table->notStoreOnServer || table == userDevice.get() || !all.contains(table->TableName())) continue;
        const auto& node = all.at(table->TableName());
        if (auto problem = table->CheckJSON(&node)) return refuse(*problem);
        targets.push_back(table);
    }
    std::vector<WriteableDBTable2::Snapshot> snapshots;
    // Taken in the order of targets, so that index i matches in both lists when restoring.
    for (WriteableDBTable2* table : targets) snapshots.push_back(table->TakeSnapshot());
    try {
        _database->BeginTransaction();
        for (WriteableDBTable2* table : targets) {
            const auto& node = all.at(table->TableName());
            table->ImportFromJSON(node.is_array() ? &node : nullptr);
        }
        _database->EndTransaction();
    } catch (const std::exception& e) {
        if (_database->TransactionDepth() > 0) {
            try {
                _database->RollbackTransaction();
            } catch (const DBError&) {
            }
        }
        // The rollback covers only the file; the tables' rows in memory have to be put back
        // separately.
        for (std::size_t i = 0; i < targets.size(); ++i) targets[i]->RestoreSnapshot(snapshots[i]);
        return refuse(std::string("the import failed: ") + e.what());
    }
    return std::nullopt;
}

// Expects the server's answer as {"profile": {...}}. False means either that no profile was there
// or that the import was refused, and only a refusal blocks uploads.
bool UserDBManager::ApplyUserProfile() {
    if (!jsonClass || !jsonClass->is_object()) return false;
    auto profile = jsonClass->find("profile");
    if (profile == jsonClass->end() || !profile->is_object()) return false;
    return !ImportFromJSON(*profile).has_value();
}

std::string UserDBManager::Address(const char* endpoint, const std::string& code) const {
    const std::string id = user ? user->Current().backendId.value_or("") : "";
    // A server with a certificate of its own is given with its key's pin after '#', which stays at the end.
    std::string base = _backup.endpointBase, pin;
    if (const auto hash = base.find('#'); hash != std::string::npos) {
        pin = base.substr(hash);
        base.resize(hash);
    }
    // With endpointBase "B#P" and endpoint "/x", the result is "B/x?code=...&id=...#P". Without a
    // '#', pin stays empty and nothing is appended.
    return base + endpoint + "?code=" + PercentEncode(code) + "&id=" + PercentEncode(id) + pin;
}

HttpRequest UserDBManager::Request(std::string method, std::string url) const {
    HttpRequest request{std::move(method), std::move(url), {}, {}};
    // The ticket is asked for anew with each request, so a renewed one is picked up.
    if (_sessionTicket) request.headers.emplace_back(_backup.ticketHeader, _sessionTicket());
    return request;
}

// The client is held as a plain pointer and must outlive its use here. A null one makes the check
// and send routines end without a request.
void UserDBManager::SetBackup(IHttpClient* http, BackupSettings settings, std::function<std::string()> sessionTicket) {
    _http = http;
    _backup = std::move(settings);
    _sessionTicket = std::move(sessionTicket);
}

engine::Routine UserDBManager::CheckUserProfileOnServer() {
    while (!user || user->Current().backendId.value_or("").empty()) co_await engine::nextFrame();
    if (!_http) co_return;
    struct Pending {
        bool done = false;
        HttpResponse response;
    };
    // Shared with the callback, so an answer arriving after the routine has been destroyed still
    // has somewhere to go.
    auto pending = std::make_shared<Pending>();
    _http->Send(Request("GET", Address("/api/GetUserProfile", _backup.downloadCode)), [pending](HttpResponse response) {
        pending->response = std::move(response);
        pending->done = true;
    });
    // Named first: this compiler destroys a capturing temporary inside a co_await expression once too often.
    const engine::Wait answered = engine::until([pending] { return pending->done; });
    co_await answered;
    const HttpResponse& response = pending->response;
    if (response.IsError()) {
        // The comparison stays pending: no upload happens in this run until it completes.
        engine::Log::info("Get profile error: {}", response.ErrorText());
        co_return;
    }
    // Parsing is told not to throw; malformed text comes back as a discarded value instead.
    ProfileJson answer = ProfileJson::parse(response.body, nullptr, false);
    if (answer.is_discarded()) {
        // An answer that cannot be read is no evidence that the server has no copy: stay pending.
        engine::Log::info("Get profile parse error");
        co_return;
    }
    // Kept whatever it is: the start-up takes an answer that is not an object for a failed check.
    jsonClass = std::move(answer);
    engine::Log::info("Get profile ok");
    // Cleared only after jsonClass is stored, so whoever sees the flag drop finds the answer in
    // place. This also releases the wait in WaitAndSaveProfile.
    checkingUserProfileOnServer = false;
}

void UserDBManager::AllowSendProfileToServer() {
    if (_enableSendProfileToServer) return;
    _enableSendProfileToServer = true;
    SaveUserProfileToServer();
}

void UserDBManager::SaveUserProfileToServer() {
    // A save that is already waiting absorbs further requests, because the profile is exported
    // only when it is sent.
    if (_savingCoroutine.running() || !_enableSendProfileToServer || _uploadsBlocked || !_applicationHost) return;
    if (checkingUserProfileOnServer && !_checkingCoroutine.state())
        _checkingCoroutine = _applicationHost->startRoutine(CheckUserProfileOnServer(), "UserDBManager.CheckUserProfileOnServer");
    _savingCoroutine = _applicationHost->startRoutine(WaitAndSaveProfile(), "UserDBManager.WaitAndSaveProfile");
}

engine::Routine UserDBManager::WaitAndSaveProfile() {
    // Saves requested in quick succession are gathered into one upload during these seconds.
    co_await engine::realSeconds(4);
    co_await engine::until([this] {
        if (!user) return false;
        const UserRecord& record = user->Current();
        return !record.backendId.value_or("").empty() && record.profileWasCheckedOnServer && !checkingUserProfileOnServer;
    });
    // Tested again because an import may have been refused while this routine was waiting.
    if (_uploadsBlocked || !_applicationHost) co_return;
    // Sending runs as its own routine, so _savingCoroutine ends here and changes made during the
    // transfer can queue another save.
    _applicationHost->startRoutine(SendUserProfileToServer(), "UserDBManager.SendUserProfileToServer");
}

engine::Routine UserDBManager::SendUserProfileToServer() {
    if (!_http || _uploadsBlocked) co_return;
    HttpRequest request = Request("POST", Address("/api/SaveUserProfile", _backup.uploadCode));
    request.headers.emplace_back("Content-Type", "application/json");
    // The whole profile is exported at this moment, including changes made since the save was
    // requested.
    request.body = ExportToJSON().dump();
    struct Pending {
        bool done = false;
        HttpResponse response;
    };
    auto pending = std::make_shared<Pending>();
    // Counts attempts, whatever the outcome.
    ++uploadCount;
    _http->Send(std::move(request), [pending](HttpResponse response) {
        pending->response = std::move(response);
        pending->done = true;
    });
    // Named first: this compiler destroys a capturing temporary inside a co_await expression once too often.
    const engine::Wait answered = engine::until([pending] { return pending->done; });
    co_await answered;
    // A failure is only logged; there is no retry here, and the next requested save sends the full
    // profile again.
    if (pending->response.IsError())
        engine::Log::info("Send profile error: {}", pending->response.ErrorText());
    else
        engine::Log::info("Send profile ok");
}

}  // namespace data
