#pragma once

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "framework/core/Injection.h"
#include "platform/device/ServerAddresses.h"
#include "platform/http/HttpClient.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace framework {

/// How the verifier tells the internet from a captive portal's login page.
enum class InetCaptivePortalDetectionMethod : std::int32_t {
    DefaultByPlatform = 0,
    Google204 = 1,
    GoogleBlank = 2,
    MicrosoftNcsi = 3,
    Apple = 4,
    Ubuntu = 5,
    Apple2 = 6,
};

enum class InetVerifierStatus : std::int32_t { Offline = 0, PendingVerification = 1, Error = 2, Mismatch = 3, NetVerified = 4 };
constexpr auto EnumTable(InetVerifierStatus) {
    using enum InetVerifierStatus;
    return std::array{std::pair{Offline, "Offline"}, std::pair{PendingVerification, "PendingVerification"},
                      std::pair{Error, "Error"}, std::pair{Mismatch, "Mismatch"}, std::pair{NetVerified, "NetVerified"}};
}

/// Decides whether the internet is really there: whenever the platform reports a network it fetches a probe
/// address and accepts only the reply that address is known to give, so that a captive portal's login page is not
/// taken for the internet. It re-checks when the platform's reachability changes and backs off after failures.
class InetVerifier final : public engine::Component, public Injectable {
public:
    TL_OWN_FRAME_STEPS(InetVerifier)

    using Probes = std::array<std::string, 6>;

    InetVerifierStatus Status() const { return _inetStatus; }
    std::function<void(InetVerifierStatus)> StatusChanged;
    InetCaptivePortalDetectionMethod CaptivePortalDetectionMethod = InetCaptivePortalDetectionMethod::DefaultByPlatform;

    void setNetActivityTimes(double defaultReachabilityCheckPeriod, double netVerificationErrorRetryTime,
                             double netVerificationMismatchRetryTime);
    /// 0 while verified; otherwise the game time since the internet was lost.
    double getTimeWithoutInternetConnection() const;

    /// The probe addresses of Google204 .. Apple2 (the last a base for a random path); "{backend}" in them becomes
    /// the back-end's address.
    void setProbes(Probes probes) { _probes = std::move(probes); }
    /// Whether the platform reports any network; the desktop always has one.
    void setReachability(std::function<bool()> reachable) { _reachable = std::move(reachable); }

    /// The address probed for a method; throws std::invalid_argument "cpdm" for one outside the list.
    std::string probeAddress(InetCaptivePortalDetectionMethod method);
    /// Whether a reply is what the method's address is known to return.
    static bool checkCaptivePortalDetectionResult(InetCaptivePortalDetectionMethod method, const platform::HttpResponse* reply);

protected:
    void start() override;

private:
    void setStatus(InetVerifierStatus status);
    void chooseMethod();
    engine::Routine VerifierLoop();

    Inject<platform::HttpClient> _http{this};
    Inject<platform::ServerAddresses> _servers{this};
    InetVerifierStatus _inetStatus = InetVerifierStatus::Offline;
    double _noInternetStartTime = 0;
    engine::WaitForSeconds _defaultReachabilityCheckPeriod{5};
    engine::WaitForSeconds _netVerificationErrorRetryTime{30};
    engine::WaitForSeconds _netVerificationMismatchRetryTime{7};
    bool _netActivityRunning = false;
    std::string _apple2MethodUrl;
    Probes _probes;
    std::function<bool()> _reachable = [] { return true; };
};

}  // namespace framework
