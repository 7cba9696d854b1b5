/*
 * Runs HTTP requests side by side on one curl multi handle, without threads of its own. send()
 * sets up a transfer and returns; the data moves when progress() runs, which poll() calls before
 * it hands finished responses to their callbacks. Callbacks therefore run on the thread that
 * polls, and nothing arrives if nobody polls. A transfer passes from the running list to the
 * finished list and is destroyed after its callback. Failures come back as text in the response's
 * error field.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace platform {
namespace {

constexpr long kMaxRedirects = 5;

void GlobalInit() {
    // Curl's global set-up runs once per process, however many clients are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool SameText(std::string_view a, std::string_view b) {
    // The casts matter: tolower() is undefined for negative values, which a plain char above 127
    // can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Also takes off the line break that curl leaves at the end of each header line.
std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

std::string HttpResponse::header(std::string_view name) const {
    // The first match wins, so a repeated header gives its first value. An absent header and an
    // empty one look the same.
    for (const auto& [key, value] : headers)
        if (SameText(key, name)) return value;
    return {};
}

// One request with all that curl needs while it runs. Curl keeps raw pointers to this object, its
// error buffer, body and header list, so it must not move in memory; the lists hold it by
// unique_ptr for that reason.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    HttpResponse response;
    Callback callback;
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;

    ~Transfer() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // Checked before appending, so the body never exceeds the limit: with a limit of 10 and 8
        // bytes held, 2 more fit but 4 do not. Returning 0 makes curl abort the transfer, and the
        // flag lets finish() give the real reason.
        if (transfer.response.body.size() + bytes > transfer.request.maxResponseBytes) {
            transfer.tooLarge = true;
            return 0;
        }
        transfer.response.body.append(data, bytes);
        return bytes;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto& response = static_cast<Transfer*>(self)->response;
        const std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line (after a redirect or "100 Continue") starts the headers afresh.
            response.headers.clear();
            response.headers.emplace_back("STATUS", Trim(line));
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            // Splits at the first colon only, so "Location: a:80" keeps "a:80" whole. The blank
            // line that ends the headers has no colon and is skipped.
            response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return size * count;
    }
};

HttpClient::HttpClient() {
    GlobalInit();
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Each easy handle has to leave the multi handle before its cleanup, and the multi handle goes
    // last. Callbacks of requests still running are dropped without a call.
    for (auto& transfer : _transfers) curl_multi_remove_handle(static_cast<CURLM*>(_multi), transfer->easy);
    _transfers.clear();
    _finished.clear();
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

void HttpClient::send(HttpRequest request, Callback callback) {
    if (_fault) {
        // An error from the fault hook replaces the request: curl never sees it, and the answer
        // comes through the queue at a poll. Without an error the request goes on as usual.
        if (auto error = _fault(request)) {
            _answers.post([callback = std::move(callback), error = *error] {
                HttpResponse response;
                response.error = error;
                if (callback) callback(response);
            });
            return;
        }
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->callback = std::move(callback);
    CURL* easy = transfer->easy = curl_easy_init();
    std::string url = transfer->request.url;
    // The fragment is a local setting and is cut off before the request: "/x#sha256//K" asks for
    // "/x" and pins "sha256//K". Other fragments are just dropped.
    if (const auto hash = url.find('#'); hash != std::string::npos) {
        const std::string fragment = url.substr(hash + 1);
        url.resize(hash);
        if (fragment.rfind("sha256//", 0) == 0) {
            // The pinned key replaces the authorities: a self-signed certificate passes only with that key.
            curl_easy_setopt(easy, CURLOPT_PINNEDPUBLICKEY, fragment.c_str());
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
        }
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps curl from using signals for its timeouts, which is unsafe in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer->request.timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // Lets progress() find its way from a finished curl handle back to this object.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    const std::string& method = transfer->request.method;
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        // Curl does not copy the body, so this points into the request the transfer owns. The
        // explicit size lets a body contain zero bytes. These options make the request a POST; for
        // other methods the line above changes only the verb.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->request.body.size()));
    }
    for (const auto& [name, value] : transfer->request.headers)
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    // Without this curl waits a second for "100 Continue" before a large body.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_multi_add_handle(static_cast<CURLM*>(_multi), easy);
    _transfers.push_back(std::move(transfer));
}

void HttpClient::finish(Transfer& transfer, int curlCode) {
    auto& response = transfer.response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    // The size check comes first because the abort it causes also shows up as a curl error, with a
    // less helpful text. A status of 400 or more counts as an error too, but the body stays
    // readable.
    if (transfer.tooLarge)
        response.error = "the response is too large";
    else if (curlCode != CURLE_OK)
        response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    else if (response.status >= 400)
        response.error = "HTTP " + std::to_string(response.status);
}

void HttpClient::progress() {
    // With nothing on the wire there is nothing to move along and no message to read: the game polls every frame,
    // nearly always with no request out. Curl's upkeep of idle connections waits for the next request.
    if (_transfers.empty()) return;
    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result must be read before the handle is removed, because removal invalidates
        // `message`.
        finish(*transfer, message->data.result);
        curl_multi_remove_handle(multi, transfer->easy);
        const auto found = std::find_if(_transfers.begin(), _transfers.end(), [&](const auto& t) { return t.get() == transfer; });
        _finished.push_back(std::move(*found));
        _transfers.erase(found);
    }
}

void HttpClient::poll() {
    // Answers queued by faults first: they were due at the last poll's end.
    _answers.poll("HttpClient");
    progress();
    // Taken into a local list so that a callback can send or poll again without changing the list
    // being walked. It also keeps each response alive until its callback returns.
    std::vector<std::unique_ptr<Transfer>> done = std::move(_finished);
    _finished.clear();
    for (auto& transfer : done) {
        const auto& response = transfer->response;
        const auto& callback = transfer->callback;
        RunGuarded("HttpClient", [&] {
            if (callback) callback(response);
        });
    }
}

std::size_t HttpClient::inFlight() const { return _transfers.size() + _finished.size() + _answers.pending(); }

// Puts the path before the fragment, so a pinned key survives for send(): "host#sha256//K" and
// "/v1" give "host/v1#sha256//K".
std::string HttpClient::JoinAddress(std::string_view address, std::string_view pathAndQuery) {
    const auto hash = address.find('#');
    std::string joined(address.substr(0, hash));
    joined += pathAndQuery;
    if (hash != std::string_view::npos) joined += address.substr(hash);
    return joined;
}

// Works byte by byte: a space, 0x20, becomes "%20", and a two-byte UTF-8 letter becomes two
// groups. "/" and "?" are encoded as well, so pass single components, not a whole address.
std::string HttpClient::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

}  // namespace platform
