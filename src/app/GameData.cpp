/*
 * Gathers what the databases need in open() and hands it on as one context: settings, clock,
 * random streams and asset source, filled in before either manager is built from it. The context
 * and the backup hold plain pointers to objects owned here, so the managers must go before those
 * objects do. Two small adapters turn the platform's HTTP client and preferences into the
 * interfaces the data side expects. Player fields can also be written and read as text, and open()
 * queues such writes until the player database reports that it has loaded.
 */
#include "app/GameData.h"

#include "data/userdb/WriteableDBTable2.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "platform/device/Files.h"
#include "platform/device/Preferences.h"
#include "platform/http/HttpClient.h"

#include <stdexcept>

namespace app {
namespace fs = std::filesystem;

namespace {

/// The platform's HTTP client as the profile backup speaks to it.
class BackupHttp final : public data::IHttpClient {
public:
    explicit BackupHttp(platform::HttpClient& http) : _http(http) {}
    void Send(data::HttpRequest request, std::function<void(data::HttpResponse)> done) override {
        platform::HttpRequest sent;
        sent.method = std::move(request.method);
        sent.url = std::move(request.url);
        sent.headers = std::move(request.headers);
        sent.body = std::move(request.body);
        _http.send(std::move(sent), [done = std::move(done)](const platform::HttpResponse& answer) {
            data::HttpResponse response;
            // With a status of 503 the error stays empty and the receiver judges by the number;
            // with 0 and a failed answer it gets the client's own text.
            response.status = static_cast<int>(answer.status);
            response.body = answer.body;
            // A status of 400 and above is an answer, not a transport failure.
            if (!answer.ok() && answer.status == 0) response.error = answer.error;
            done(std::move(response));
        });
    }

private:
    platform::HttpClient& _http;
};

/// The platform's preferences file as the options keep themselves in it.
class PreferencesStore final : public data::IPreferences {
public:
    explicit PreferencesStore(platform::Preferences& preferences) : _preferences(preferences) {}
    std::optional<std::string> GetString(const std::string& key) const override {
        // An absent key gives nullopt, which keeps it apart from a key stored with empty text.
        if (!_preferences.hasKey(key)) return std::nullopt;
        return _preferences.getString(key);
    }
    void SetString(const std::string& key, const std::string& value) override { _preferences.setString(key, value); }
    void Save() override { _preferences.save(); }

private:
    platform::Preferences& _preferences;
};

}  // namespace

// Kept out of the header so that BackupHttp stays private to this source. Both members are lent
// out by address, so they have to outlive the managers.
struct GameData::Adapters {
    data::SystemClock clock;
    std::unique_ptr<BackupHttp> http;
};

TL_COMPONENT(GameData);

GameData::GameData() : _adapters(std::make_unique<Adapters>()) {}

GameData::~GameData() {
    // The player database closes before the game database whose tables it reads.
    _user.reset();
    _game.reset();
    // Comes last, so that nothing the managers do while closing finds the events already cleared.
    data::UserTable::ClearStaticEvents();
}

fs::path GameData::FindReadOnlyData() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // An executable at /opt/game/bin/treadline leads to /opt/game/share/treadline/data. The
        // folder counts only if "db_ver" is in it; otherwise, or when the link cannot be read, the
        // build's folder is returned.
        const fs::path installed = exe.parent_path().parent_path() / "share/treadline/data";
        if (fs::exists(installed / "db_ver", error)) return installed;
    }
    return TREADLINE_DATA_DIR;
}

void GameData::open(GameDataSetup setup) {
    _setup = std::move(setup);
    _assets = std::make_unique<data::FolderAssetSource>(_setup.assetFolder);
    // The cache hands out shared objects, while the folder source yields plain values that are
    // wrapped here, so the context's pointer is filled the same way in both cases.
    if (_setup.assets) {
        _settings = data::GameSettings::Load(*_setup.assets);
        _randomNames = data::RandomNamesSettings::Load(*_setup.assets);
    } else {
        _settings = std::make_shared<data::GameSettings>(data::GameSettings::Load(*_assets));
        _randomNames = std::make_shared<data::RandomNamesSettings>(data::RandomNamesSettings::Load(*_assets));
    }
    _context.settings = _settings.get();
    _context.clock = &_adapters->clock;
    _context.random = &_random;
    _context.assets = _assets.get();
    if (_setup.preferences) _preferences = std::make_unique<PreferencesStore>(*_setup.preferences);

    _game = std::make_unique<data::DBManager>(_context,
                                              data::DataFolders{_setup.readOnlyData, _setup.cacheFolder, _setup.dataFolder});
    const std::string deviceId = platform::LoadOrMakeDeviceId(_setup.dataFolder);
    _user = std::make_unique<data::UserDBManager>(_context, _setup.dataFolder, [deviceId] { return deviceId; });
    _user->appVersion = _setup.appVersion;
    _user->SetApplicationHost(this);
    if (_setup.http) {
        // A copy, so the address and header set below do not reach the settings object shared
        // through the cache.
        data::BackupSettings backup =
            _setup.assets ? *data::BackupSettings::Load(*_setup.assets) : data::BackupSettings::Load(*_assets);
        // The backup lives on the back-end that the game talks to; the asset's address serves when it has none.
        if (!_setup.backend.empty()) backup.endpointBase = _setup.backend;
        // It knows the player by the session of the back-end's login, which it takes as a bearer.
        std::function<std::string()> session;
        if (_setup.sessionTicket) {
            backup.ticketHeader = "Authorization";
            // The ticket is asked for on each call, so a renewed session is picked up without
            // setting the backup again.
            session = [ticket = _setup.sessionTicket] { return "Bearer " + ticket(); };
        }
        _adapters->http = std::make_unique<BackupHttp>(*_setup.http);
        _user->SetBackup(_adapters->http.get(), std::move(backup), std::move(session));
    }
    if (!_setup.playerWrites.empty()) {
        // The writes need a current record, which does not exist until loading is done. One that
        // is refused is logged and the rest still run.
        _user->onLoaded = [this] {
            for (const std::string& write : _setup.playerWrites) {
                try {
                    WritePlayerField(*_user, write);
                } catch (const std::invalid_argument& error) {
                    engine::Log::error("--player {}: {}", write, error.what());
                }
            }
        };
    }
}

void GameData::WritePlayerField(data::UserDBManager& user, const std::string& assignment) {
    // The first equals sign splits the text: "name=a=b" writes "a=b" into name, and "name=" passes
    // an empty value on, while "=5" is refused.
    const auto equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) throw std::invalid_argument("a write is FIELD=VALUE");
    const std::string field = assignment.substr(0, equals);
    if (!user.user || user.user->Count() == 0) throw std::invalid_argument("the player database is not loaded");
    const data::ColumnDef* column = user.user->FindColumn(field);
    if (!column) throw std::invalid_argument("the player record has no field " + field);
    data::UserRecord& record = user.user->Current();
    // Whatever the conversion throws becomes std::invalid_argument, the one type the caller in
    // open() catches. Save stays outside, so a failure to save is not reported as a bad value.
    try {
        data::WriteableDBTable2::SetFieldValue(record, *column, assignment.substr(equals + 1));
    } catch (const std::exception& error) {
        throw std::invalid_argument(error.what());
    }
    record.Save();
}

std::string GameData::PlayerField(data::UserDBManager& user, const std::string& field) {
    if (!user.user || user.user->Count() == 0) throw std::invalid_argument("the player database is not loaded");
    const data::ColumnDef* column = user.user->FindColumn(field);
    if (!column) throw std::invalid_argument("the player record has no field " + field);
    // A field without a value and a field holding the word "null" read the same to the caller.
    return data::ColumnText(column->get(user.user->Current())).value_or("null");
}

}  // namespace app
