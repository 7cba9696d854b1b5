#pragma once

#include "platform/device/AnswerQueue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    /// http or https only. "https://host/...#sha256//BASE64" pins the server's public key instead of trusting
    /// certificate authorities, for a back-end with a self-signed certificate.
    std::string url;
    HttpHeaders headers;
    std::string body;
    double timeoutSeconds = 15;
    std::size_t maxResponseBytes = 16u << 20;
};

struct HttpResponse {
    long status = 0;
    /// The response headers, and "STATUS" holding the status line (for example "HTTP/1.1 204 No Content").
    HttpHeaders headers;
    std::string body;
    /// Empty on success. A transport failure, or a status of 400 or above, is a request error.
    std::string error;

    bool ok() const { return error.empty(); }
    /// The first header of that name, compared without case; empty when absent.
    std::string header(std::string_view name) const;
};

/// Asynchronous HTTP on libcurl. Transfers advance and complete inside poll(), on the main thread.
class HttpClient final {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    /// Decides, for tests, that a request fails with the returned error instead of being sent.
    using Fault = std::function<std::optional<std::string>(const HttpRequest&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a request; `callback` runs exactly once, in a later poll. Destroying the client drops pending callbacks.
    void send(HttpRequest request, Callback callback);
    void poll();
    /// Moves the transfers along and keeps those that end for the next poll, calling nothing.
    void progress();
    /// Requests still waiting for their answer, answered ones not yet delivered included.
    std::size_t inFlight() const;
    /// Whether a request is still on the wire (an answer waiting for the next poll is not).
    bool busy() const { return !_transfers.empty(); }
    void setFault(Fault fault) { _fault = std::move(fault); }

    /// A path (with its query) under a server address, kept before the address's "#sha256//..." pin if it has one:
    /// JoinAddress("https://h:1#sha256//K", "/api/x?id=1") is "https://h:1/api/x?id=1#sha256//K".
    static std::string JoinAddress(std::string_view address, std::string_view pathAndQuery);

    /// RFC 3986 percent-encoding of everything but unreserved characters, for query values.
    static std::string PercentEncode(std::string_view text);

private:
    struct Transfer;
    void finish(Transfer& transfer, int curlCode);

    void* _multi;
    std::vector<std::unique_ptr<Transfer>> _transfers;
    std::vector<std::unique_ptr<Transfer>> _finished;
    AnswerQueue _answers;
    Fault _fault;
};

}  // namespace platform
