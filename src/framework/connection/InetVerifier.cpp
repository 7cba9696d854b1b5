/*
 * Turns network reachability and the reply to a probe request into one status, inside a single
 * long-running routine. Each pass first sits out the wait owed to a failed probe, then looks for a
 * change in reachability, and sends a request only while the status is pending. Status changes go
 * through setStatus(), which also stamps the moment a verified connection was lost.
 */
#include "framework/connection/InetVerifier.h"

#include "engine/core/World.h"
#include "framework/util/MyRandom.h"
#include "platform/device/ServerAddresses.h"

#include <memory>
#include <stdexcept>

namespace framework {
void InetVerifier::setNetActivityTimes(double defaultReachabilityCheckPeriod, double netVerificationErrorRetryTime,
                                       double netVerificationMismatchRetryTime) {
    _defaultReachabilityCheckPeriod.seconds = defaultReachabilityCheckPeriod;
    _netVerificationErrorRetryTime.seconds = netVerificationErrorRetryTime;
    _netVerificationMismatchRetryTime.seconds = netVerificationMismatchRetryTime;
}

double InetVerifier::getTimeWithoutInternetConnection() const {
    if (_inetStatus == InetVerifierStatus::NetVerified) return 0;
    return world().time().time() - _noInternetStartTime;
}

void InetVerifier::setStatus(InetVerifierStatus status) {
    // Only leaving NetVerified stamps the time; moves between unverified states keep the earlier
    // stamp. Lost at 100 and turned to Error at 130, the connection counts as 50 seconds gone at
    // 150.
    if (_inetStatus == InetVerifierStatus::NetVerified && status != InetVerifierStatus::NetVerified)
        _noInternetStartTime = world().time().time();
    // Stored before the callback runs, so a handler that calls Status() sees the new value.
    _inetStatus = status;
    if (StatusChanged) StatusChanged(status);
}

void InetVerifier::chooseMethod() {
    // Every desktop the game runs on supports the 204 probe.
    if (CaptivePortalDetectionMethod == InetCaptivePortalDetectionMethod::DefaultByPlatform)
        CaptivePortalDetectionMethod = InetCaptivePortalDetectionMethod::Google204;
}

std::string InetVerifier::probeAddress(InetCaptivePortalDetectionMethod method) {
    const auto index = static_cast<int>(method);
    if (index == 0) return {};
    if (index < 0 || index > 6) throw std::invalid_argument("cpdm");
    // DefaultByPlatform has no probe, so methods 1 to 6 use slots 0 to 5; Apple2 (6) reads slot 5.
    const std::string& probe = _probes[static_cast<std::size_t>(index - 1)];
    const platform::ServerAddresses servers = _servers ? *_servers : platform::ServerAddresses{};
    std::string address = servers.withBackend(probe);
    if (method == InetCaptivePortalDetectionMethod::Apple2) {
        // Made once and then kept, so later Apple2 probes of this component ask for the same path:
        // eight characters, a slash, eight more. It is appended with no separator, so the base
        // must bring its own.
        if (_apple2MethodUrl.empty()) {
            std::string path(17, 'a');
            for (char& c : path) c = static_cast<char>('a' + URandom::global().Range(0, 26));
            path[8] = '/';
            _apple2MethodUrl = path;
        }
        address += _apple2MethodUrl;
    }
    return address;
}

bool InetVerifier::checkCaptivePortalDetectionResult(InetCaptivePortalDetectionMethod method,
                                                     const platform::HttpResponse* reply) {
    if (!reply || !reply->ok()) return false;
    const std::string& body = reply->body;
    switch (method) {
        case InetCaptivePortalDetectionMethod::Google204: {
            std::string status = reply->header("STATUS");
            if (status.empty()) status = reply->header("NULL");
            // With no status text under either header name, an empty body is the only sign left of
            // a 204 reply.
            if (status.empty()) return body.empty();
            return status.find("204 No Content") != std::string::npos;
        }
        case InetCaptivePortalDetectionMethod::GoogleBlank: return body.empty();
        case InetCaptivePortalDetectionMethod::MicrosoftNcsi: return body.rfind("Microsoft NCSI", 0) == 0;
        case InetCaptivePortalDetectionMethod::Apple:
        case InetCaptivePortalDetectionMethod::Apple2: {
            const auto at = body.find("<BODY>Success</BODY>");
            // The marker must start within the first 50 characters: position 49 passes, 50 does
            // not.
            return at != std::string::npos && at < 50;
        }
        case InetCaptivePortalDetectionMethod::Ubuntu: {
            constexpr std::string_view kText = "Lorem ipsum dolor sit amet";
            // The size test comes first because compare() throws std::out_of_range when the body
            // is shorter than 109. The text has 26 characters, so a body needs at least 135.
            return body.size() >= 109 + kText.size() && body.compare(109, kText.size(), kText) == 0;
        }
        default: return false;
    }
}

void InetVerifier::start() {
    chooseMethod();
    startRoutine(VerifierLoop(), "InetVerifier");
}

engine::Routine InetVerifier::VerifierLoop() {
    _netActivityRunning = true;
    bool reachable = _reachable();
    setStatus(reachable ? InetVerifierStatus::PendingVerification : InetVerifierStatus::Offline);
    // Nothing has been verified yet, so setStatus() has stamped no loss; time without internet
    // counts from here.
    _noInternetStartTime = world().time().time();
    while (_netActivityRunning) {
        if (_inetStatus == InetVerifierStatus::Mismatch) {
            co_await _netVerificationMismatchRetryTime;
            setStatus(InetVerifierStatus::PendingVerification);
        } else if (_inetStatus == InetVerifierStatus::Error) {
            co_await _netVerificationErrorRetryTime;
            setStatus(InetVerifierStatus::PendingVerification);
        }
        // Comes after the retry waits, so a network that vanished during one turns the fresh
        // PendingVerification into Offline before a request is sent.
        if (const bool now = _reachable(); now != reachable) {
            setStatus(now ? InetVerifierStatus::PendingVerification : InetVerifierStatus::Offline);
            reachable = now;
        }
        // A verified status also ends here: no new probe is sent until reachability changes.
        if (_inetStatus != InetVerifierStatus::PendingVerification) {
            co_await _defaultReachabilityCheckPeriod;
            continue;
        }
        chooseMethod();
        // Copied because the public field may change while the request is out; the reply must be
        // judged by the method that chose its address.
        const InetCaptivePortalDetectionMethod method = CaptivePortalDetectionMethod;
        // Shared with the callback and the wait condition, so the slot still exists if the reply
        // arrives after this routine is gone.
        auto reply = std::make_shared<std::optional<platform::HttpResponse>>();
        if (!_http) {
            // The Error branch of the next pass does the waiting, so this continue does not spin.
            setStatus(InetVerifierStatus::Error);
            continue;
        }
        platform::HttpRequest request;
        request.url = probeAddress(method);
        _http->send(request, [reply](const platform::HttpResponse& response) { *reply = response; });
        // Named first: this compiler destroys a capturing temporary inside a co_await expression once too often.
        const engine::Wait answered = engine::until([reply] { return reply->has_value(); });
        co_await answered;
        // A failed request becomes Error, a good reply with the wrong content Mismatch; each has
        // its own retry time.
        if (!(*reply)->ok()) {
            setStatus(InetVerifierStatus::Error);
        } else if (checkCaptivePortalDetectionResult(method, &**reply)) {
            setStatus(InetVerifierStatus::NetVerified);
            co_await _defaultReachabilityCheckPeriod;
        } else {
            setStatus(InetVerifierStatus::Mismatch);
        }
    }
}

}  // namespace framework
