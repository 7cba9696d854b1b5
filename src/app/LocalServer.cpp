/*
 * Starts a relay and then a back-end on loopback, both working from one data folder, and stops
 * them in the reverse order.
 */
#include "app/LocalServer.h"

#include "engine/core/Log.h"
#include "server/backend/BackendServer.h"
#include "server/relay/RelayServer.h"
#include "server/relay/TicketKeyFile.h"

#include <fmt/format.h>

namespace app {

struct LocalServer::Servers {
    // Members are destroyed in reverse order, so the back-end object goes before the relay.
    std::unique_ptr<server::relay::RelayServer> relay;
    std::unique_ptr<server::BackendServer> backend;
};

LocalServer::LocalServer(const std::filesystem::path& dataFolder, const std::string& acceptedVersions,
                         std::function<double()> relayClock)
    : _servers(std::make_unique<Servers>()) {
    server::relay::RelayServer::Options relay;
    relay.listen = "127.0.0.1";
    // Port 0 lets the system pick a free port, so the real one is known only once the relay runs;
    // `relayAddress()` asks it for the number.
    relay.port = 0;
    relay.ticketKey = server::relay::LoadOrCreateTicketKey(dataFolder);
    relay.clock = std::move(relayClock);
    _servers->relay = std::make_unique<server::relay::RelayServer>(relay);
    _servers->relay->start();

    server::BackendConfig backend;
    backend.host = "127.0.0.1";
    backend.port = 0;
    backend.dataDir = dataFolder;
    backend.appVersions = acceptedVersions;
    // If the back-end throws from here on, `~LocalServer` does not run; the relay already started
    // is then ended by its own destructor, through `_servers`.
    _servers->backend = std::make_unique<server::BackendServer>(backend);
    _servers->backend->start();
    engine::Log::info("Local server: relay {}, back-end {}", relayAddress(), backendAddress());
}

LocalServer::~LocalServer() {
    if (_servers->backend) _servers->backend->stop();
    if (_servers->relay) _servers->relay->stop();
}

std::string LocalServer::backendAddress() const { return _servers->backend->address(); }

std::string LocalServer::relayAddress() const { return fmt::format("127.0.0.1:{}", _servers->relay->port()); }

}  // namespace app
