#pragma once

#include "framework/connection/InetVerifier.h"
#include "framework/core/Service.h"

namespace framework {

/// Whether the game is connected to the internet, as the verifier has found.
class IConnectionService {
public:
    virtual ~IConnectionService() = default;
    virtual bool Connected() const = 0;
    virtual bool InitialCheckComplete() const = 0;
    virtual bool IsDisplayNoInternetAlert() const = 0;
    virtual void setDisplayNoInternetAlert(bool display) = 0;
    /// Copies the verifier's answer into Connected every `checkTime` seconds (every second while the alert shows).
    virtual engine::Routine verifyConnection_co(double checkTime) = 0;
};

class ConnectionService final : public Service, public IConnectionService {
public:
    TL_OWN_FRAME_STEPS(ConnectionService)

    TL_INJECTION_ALIAS(IConnectionService)

    bool Connected() const override { return _connected; }
    bool InitialCheckComplete() const override { return _initialCheckComplete; }
    bool IsDisplayNoInternetAlert() const override { return _isDisplayNoInternetAlert; }
    void setDisplayNoInternetAlert(bool display) override { _isDisplayNoInternetAlert = display; }
    engine::Routine verifyConnection_co(double checkTime) override;

    void initialize(INotificationDispatcher* dispatcher) override;
    InetVerifier& verifier() { return *_verifier; }

protected:
    void awake() override;

private:
    InetVerifier* _verifier = nullptr;
    bool _connected = false;
    bool _isDisplayNoInternetAlert = false;
    bool _initialCheckComplete = false;
};

}  // namespace framework
