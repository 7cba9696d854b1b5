/*
 * Keeps a polled yes-or-no copy of the verifier's status. awake() has to run before initialize(),
 * which uses the verifier created there.
 */
#include "framework/connection/ConnectionService.h"

#include "engine/core/GameObject.h"
#include "framework/core/ApplicationSettings.h"

namespace framework {

void ConnectionService::awake() {
    _verifier = &gameObject().addComponent<InetVerifier>();
    const auto settings = ApplicationSettings::Instance();
    _verifier->setProbes(settings->internetProbes);
}

void ConnectionService::initialize(INotificationDispatcher* dispatcher) {
    Service::initialize(dispatcher);
    _connected = false;
    _verifier->setNetActivityTimes(1, 30, 7);
}

engine::Routine ConnectionService::verifyConnection_co(double checkTime) {
    for (;;) {
        _connected = _verifier->Status() == InetVerifierStatus::NetVerified;
        // The flag is read anew each round, so an alert raised during a long wait shortens only
        // the next one.
        co_await engine::seconds(_isDisplayNoInternetAlert ? 1.0 : checkTime);
    }
}

}  // namespace framework
