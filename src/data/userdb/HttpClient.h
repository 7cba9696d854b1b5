#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace data {

struct HttpRequest {
    std::string method;  ///< "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct HttpResponse {
    int status = 0;
    std::string body;
    /// Transport failure (no connection, time-out); empty when an answer came.
    std::string error;
    /// A transport failure or a status of 400 and above.
    bool IsError() const { return !error.empty() || status == 0 || status >= 400; }
    std::string ErrorText() const { return error.empty() ? "HTTP status " + std::to_string(status) : error; }
};

/// The platform's HTTP client as the profile backup uses it: asynchronous, completing on the main thread.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual void Send(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
};

/// Percent-encodes everything but the unreserved characters of a URL.
std::string PercentEncode(const std::string& text);

}  // namespace data
