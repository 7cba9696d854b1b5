/*
 * Sends requests through the HTTP client, mostly to a back-end on loopback, and checks when and
 * how their answers arrive. A send only starts a request; poll moves it along and runs the
 * callback, while progress moves it along without answering. Failures of each kind come back
 * through that same callback as a response that is not ok. The TLS tests cover addresses that
 * carry the server's key pin behind a '#'.
 */
#include "PlatformFixture.h"

#include "platform/http/HttpClient.h"
#include "server/ServerProcess.h"
#include "server/backend/ServerSecrets.h"

namespace platform::testing {
namespace {

// Gathers responses in the order they arrive, which need not be the order of sending. The callback
// holds `this`, so an Answers must stay where it is until its last response has come.
struct Answers {
    std::vector<HttpResponse> responses;
    HttpClient::Callback collect() {
        return [this](const HttpResponse& response) { responses.push_back(response); };
    }
};

TEST(HttpClient, AnswersOnceInALaterPollWithTheStatusLineAsAHeader) {
    LocalBackend local;
    HttpClient http;
    Answers answers;
    http.send({"GET", local.backend->address() + "/connectivity"}, answers.collect());
    EXPECT_TRUE(answers.responses.empty()) << "never inside the call";
    ASSERT_TRUE(PollUntil([&] { http.poll(); }, [&] { return !answers.responses.empty(); }));
    // Further polls after the answer, so that a callback run twice would show in the count below.
    for (int i = 0; i < 5; ++i) http.poll();
    ASSERT_EQ(answers.responses.size(), 1u);
    const auto& probe = answers.responses[0];
    EXPECT_TRUE(probe.ok()) << probe.error;
    EXPECT_EQ(probe.status, 204);
    EXPECT_TRUE(probe.body.empty());
    // The status line is stored like a header under the name "status", which gives access to the
    // reason text as well as the number.
    EXPECT_NE(probe.header("status").find("204 No Content"), std::string::npos) << probe.header("STATUS");
}

TEST(HttpClient, MovingAlongFinishesARequestWithoutAnsweringItBeforeThePoll) {
    LocalBackend local;
    HttpClient http;
    Answers answers;
    http.send({"GET", local.backend->address() + "/connectivity"}, answers.collect());
    EXPECT_TRUE(http.busy());
    // Once the transfer is over the client is no longer busy, yet the request still counts as in
    // flight until poll has delivered its answer.
    ASSERT_TRUE(PollUntil([&] { http.progress(); }, [&] { return !http.busy(); }));
    EXPECT_TRUE(answers.responses.empty()) << "the answer waits for the game's poll";
    EXPECT_EQ(http.inFlight(), 1u);
    http.poll();
    ASSERT_EQ(answers.responses.size(), 1u);
    EXPECT_EQ(answers.responses[0].status, 204);
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST(HttpClient, ARequestSentAfterIdlePollsIsAnsweredAgainAndAgain) {
    LocalBackend local;
    HttpClient http;
    Answers answers;
    // Polls with nothing on the wire, before the first request and between the later ones, leave curl untouched.
    for (std::size_t sent = 1; sent <= 3; ++sent) {
        for (int i = 0; i < 5; ++i) http.poll();
        http.send({"GET", local.backend->address() + "/connectivity"}, answers.collect());
        ASSERT_TRUE(PollUntil([&] { http.poll(); }, [&] { return answers.responses.size() == sent; })) << sent;
        EXPECT_EQ(answers.responses.back().status, 204) << sent;
        EXPECT_EQ(http.inFlight(), 0u);
    }
}

TEST(HttpClient, StatusFourHundredAndUpAndTransportFailuresAreErrors) {
    LocalBackend local;
    HttpClient http;
    Answers answers;
    // Three ways to fail: a page the server does not have, a port where no server is expected, and
    // a scheme that is not HTTP. The loop checks them alike, so their order does not matter.
    http.send({"GET", local.backend->address() + "/no-such-page"}, answers.collect());
    http.send({"GET", "http://127.0.0.1:1/"}, answers.collect());
    http.send({"GET", "file:///etc/hostname"}, answers.collect());
    ASSERT_TRUE(PollUntil([&] { http.poll(); }, [&] { return answers.responses.size() == 3; }));
    for (const auto& response : answers.responses) EXPECT_FALSE(response.ok()) << response.status;
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST(HttpClient, AnAnswerLargerThanAllowedIsAnError) {
    LocalBackend local;
    HttpClient http;
    Answers answers;
    HttpRequest request{"GET", HttpClient::JoinAddress(local.backend->address(), "/someone/picture?type=large")};
    request.maxResponseBytes = 1000;
    http.send(request, answers.collect());
    // Raises the limit from 1000 to 1048576 bytes after the first send. Exactly one answer may be
    // too large, so the change must not reach the request already sent.
    request.maxResponseBytes = 1u << 20;
    http.send(request, answers.collect());
    ASSERT_TRUE(PollUntil([&] { http.poll(); }, [&] { return answers.responses.size() == 2; }));
    int tooLarge = 0;
    for (const auto& response : answers.responses) tooLarge += response.error == "the response is too large";
    EXPECT_EQ(tooLarge, 1);
}

TEST(HttpClient, ATestCanFailAnyRequestAndAThrowingCallbackStaysInside) {
    HttpClient http;
    // The fault sees each request before it goes out: a text it returns becomes the error of the
    // response, and nullopt sends the request as usual.
    http.setFault([](const HttpRequest& request) -> std::optional<std::string> {
        if (request.url.find("fail") != std::string::npos) return "made to fail";
        return std::nullopt;
    });
    Answers answers;
    http.send({"GET", "http://127.0.0.1:1/fail"}, [&](const HttpResponse& r) {
        // Stored before the throw, so the count below shows that the callback ran and poll kept
        // its exception inside.
        answers.responses.push_back(r);
        throw std::runtime_error("a game callback that throws");
    });
    // A made-up failure waits for the poll as well, like a real answer.
    EXPECT_TRUE(answers.responses.empty());
    EXPECT_NO_THROW(http.poll());
    ASSERT_EQ(answers.responses.size(), 1u);
    EXPECT_EQ(answers.responses[0].error, "made to fail");
}

TEST(HttpClient, ASelfSignedServerPassesOnlyWithItsPinnedKey) {
    LocalBackend local(/*tls=*/true);
    const std::string address = local.backend->address();
    // The server's address ends in '#' and its pin; cutting there gives the plain address, which
    // the next requests use with another pin and with none.
    const std::string base = address.substr(0, address.find('#'));
    HttpClient http;
    Answers answers;
    http.send({"GET", HttpClient::JoinAddress(address, "/connectivity")}, answers.collect());
    http.send({"GET", base + "/connectivity#sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="}, answers.collect());
    http.send({"GET", base + "/connectivity"}, answers.collect());
    ASSERT_TRUE(PollUntil([&] { http.poll(); }, [&] { return answers.responses.size() == 3; }));
    int passed = 0;
    // ok() adds 1 or 0, so this counts the successes whatever order they came in.
    for (const auto& response : answers.responses) passed += response.ok();
    EXPECT_EQ(passed, 1) << "only the pinned request";
    // Answers arrive in completion order; the one that passed is the 204.
    for (const auto& response : answers.responses)
        if (response.ok()) {
            EXPECT_EQ(response.status, 204);
        }
}

TEST(HttpClient, AServerGivenACertificateServesItOverTlsWithoutAPin) {
    // The operator's own certificate; this one signs itself, so only its pin lets the client trust it here.
    TempFolder given;
    // Made in a folder apart from the server's own data, so a tls-key.pem found there later could
    // only be one the server made for itself.
    const server::TlsIdentity identity = server::LoadOrMakeTlsIdentity(given.path(), "127.0.0.1");
    testing_support::ServerProcess process({}, 0, {"--certificate", identity.certificate, "--key", identity.privateKey});
    const std::string address = process.address();
    // rfind with position 0 looks at the start of the text alone, so 0 means the address begins
    // this way.
    EXPECT_EQ(address.rfind("https://127.0.0.1:", 0), 0u) << "TLS on loopback too: " << address;
    EXPECT_EQ(address.find('#'), std::string::npos) << "a given certificate is not pinned: " << address;
    EXPECT_FALSE(std::filesystem::exists(process.data() / "tls-key.pem")) << "no identity of its own is made";

    HttpClient http;
    Answers pinned, unpinned;
    // The test adds the pin itself, as the server's address has none. An answer here proves that
    // the server uses the key of the given certificate.
    http.send({"GET", HttpClient::JoinAddress(address + "#" + identity.publicKeyPin, "/connectivity")}, pinned.collect());
    http.send({"GET", address + "/connectivity"}, unpinned.collect());
    // One loop waits for both lists, since either answer may come first.
    ASSERT_TRUE(PollUntil([&] { http.poll(); }, [&] { return pinned.responses.size() + unpinned.responses.size() == 2; }));
    ASSERT_EQ(pinned.responses.size(), 1u);
    EXPECT_EQ(pinned.responses[0].status, 204) << "the server presents the given certificate";
    ASSERT_EQ(unpinned.responses.size(), 1u);
    EXPECT_FALSE(unpinned.responses[0].ok()) << "a certificate that nobody vouches for is refused";
}

TEST(HttpClient, AddressesKeepTheirPinLastAndQueryValuesAreEncoded) {
    // A space becomes %20 and not '+', and a real '+' becomes %2B, so the two cannot be confused;
    // the marks ~-._ pass unchanged.
    EXPECT_EQ(HttpClient::PercentEncode("a+b/c=d&e f~-._"), "a%2Bb%2Fc%3Dd%26e%20f~-._");
    // The path goes in ahead of the '#'. Simply appending it would make it part of the pin.
    EXPECT_EQ(HttpClient::JoinAddress("https://h:1#sha256//K=", "/api/x?id=1"), "https://h:1/api/x?id=1#sha256//K=");
    EXPECT_EQ(HttpClient::JoinAddress("http://127.0.0.1:5", "/connectivity"), "http://127.0.0.1:5/connectivity");
}

}  // namespace
}  // namespace platform::testing
