/*
 * Checks how the internet verifier judges probe replies, builds probe addresses and moves through
 * its states. The first tests call the verifier directly with made-up replies or addresses; the
 * fixture tests run it in a world against a back-end server started in the same process, or
 * against a port where nothing should answer. There the object stays inactive until its probes and
 * HTTP client are set. Each step polls the client, advances the world and sleeps briefly so that
 * real answers can arrive.
 */
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "framework/connection/InetVerifier.h"
#include "framework/core/ApplicationSettings.h"
#include "platform/device/ServerAddresses.h"
#include "server/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <thread>

namespace framework {
namespace {

using Method = InetCaptivePortalDetectionMethod;

// The numeric status is 200 throughout, so the status text in the header is what can set a 204
// reply apart. An empty text adds no header at all, which is a case of its own.
platform::HttpResponse Reply(std::string body, std::string status = "") {
    platform::HttpResponse reply;
    reply.status = 200;
    reply.body = std::move(body);
    if (!status.empty()) reply.headers.emplace_back("STATUS", std::move(status));
    return reply;
}

TEST(InetVerifier, AcceptsOnlyTheReplyEachProbeIsKnownToGive) {
    // The filler puts the known text at index 109, where this probe's reply is expected to have
    // it. The reply "short" ends long before that index and must be refused, not read past its
    // end.
    const std::string ubuntu = std::string(109, 'x') + "Lorem ipsum dolor sit amet, consectetur";
    struct Case {
        Method method;
        platform::HttpResponse reply;
        bool accepted;
    };
    // Each probe has its own rule, so a blank body passes for GoogleBlank but not for
    // DefaultByPlatform, which names no probe to compare with. The Apple2 reply holds the success
    // text behind 60 blanks and is still refused.
    const Case cases[] = {
        {Method::Google204, Reply("", "HTTP/1.1 204 No Content"), true},
        {Method::Google204, Reply("<html>hotel login</html>", "HTTP/1.1 200 OK"), false},
        {Method::Google204, Reply(""), true},  // no status text at all: the blank-page rule
        {Method::GoogleBlank, Reply(""), true},
        {Method::GoogleBlank, Reply("login"), false},
        {Method::MicrosoftNcsi, Reply("Microsoft NCSI"), true},
        {Method::MicrosoftNcsi, Reply("Welcome"), false},
        {Method::Apple, Reply("<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>"), true},
        {Method::Apple2, Reply(std::string(60, ' ') + "<BODY>Success</BODY>"), false},
        {Method::Ubuntu, Reply(ubuntu), true},
        {Method::Ubuntu, Reply("short"), false},
        {Method::DefaultByPlatform, Reply(""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InetVerifier::checkCaptivePortalDetectionResult(c.method, &c.reply), c.accepted)
            << static_cast<int>(c.method) << " " << c.reply.body.substr(0, 20);
    platform::HttpResponse failed = Reply("");
    // The body is blank, which GoogleBlank would accept, so a refusal here can only come from the
    // error.
    failed.error = "connection refused";
    EXPECT_FALSE(InetVerifier::checkCaptivePortalDetectionResult(Method::GoogleBlank, &failed));
    EXPECT_FALSE(InetVerifier::checkCaptivePortalDetectionResult(Method::GoogleBlank, nullptr));
}

TEST(InetVerifier, TheRandomPathIsDrawnOnce) {
    engine::World world;
    auto& verifier = world.createObject("v").addComponent<InetVerifier>();
    // The addresses are held in the order of the methods, and the sixth belongs to Apple2.
    verifier.setProbes({"", "", "", "", "", "http://probe/"});
    const std::string first = verifier.probeAddress(Method::Apple2);
    // The random part is 17 characters: eight, a slash at index 8, and eight more.
    EXPECT_EQ(first.size(), std::string("http://probe/").size() + 17);
    EXPECT_EQ(first[std::string("http://probe/").size() + 8], '/');
    EXPECT_EQ(verifier.probeAddress(Method::Apple2), first);
    // A value outside the enumeration has no address and is rejected, not used as an index.
    EXPECT_THROW(verifier.probeAddress(static_cast<Method>(9)), std::invalid_argument);
}

/// The verifier in a world, probing the game's own back-end.
class VerifierLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time from sharing, or deleting,
        // each other's data.
        config.dataDir = std::filesystem::temp_directory_path() / ("treadline-verifier-" + std::to_string(::getpid()));
        engine::GameObject& object = world.createObject("Connection");
        // Inactive so that the verifier does not start before begin has given it its probe and its
        // client.
        object.setActive(false);
        verifier = &object.addComponent<InetVerifier>();
        // The 30 is the wait in seconds before a failed probe is tried again; the last test
        // depends on it.
        verifier->setNetActivityTimes(1, 30, 7);
        verifier->StatusChanged = [this](InetVerifierStatus status) { seen.push_back(status); };
    }
    void TearDown() override {
        // The server is stopped first, as it may still use the directory removed next.
        if (server) server->stop();
        std::filesystem::remove_all(config.dataDir);
    }
    // Activation comes last because it starts the verifier, which needs both the address and the
    // client by then. Only the first address is set; the rest stay empty.
    void begin(const std::string& probe) {
        verifier->setProbes({probe});
        inject();
        verifier->gameObject().setActive(true);
    }
    void inject() {
        // Outside the application: fill the members by hand.
        auto points = verifier->injectionPoints();
        points[0]->assign(&http);
    }
    /// Steps frames of 0.1 s, letting real answers arrive between them.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            http.poll();
            world.frame(0.1);
            // Answers arrive in real time while the world's time is made up: each 0.1 s step costs
            // about 2 ms, so ten steps pass a second of the world's time in some 20 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    engine::World world;
    platform::HttpClient http;
    server::BackendConfig config;
    std::unique_ptr<server::BackendServer> server;
    InetVerifier* verifier = nullptr;
    std::vector<InetVerifierStatus> seen;
};

TEST_F(VerifierLoop, VerifiesAgainstTheBackEndsProbe) {
    server = std::make_unique<server::BackendServer>(config);
    server->start();
    begin(server->address() + "/connectivity");
    // Stops as soon as the state is reached; the limit of 100 steps keeps a lost answer from
    // hanging the test.
    for (int i = 0; i < 100 && verifier->Status() != InetVerifierStatus::NetVerified; ++i) run(0.1);
    EXPECT_EQ(verifier->Status(), InetVerifierStatus::NetVerified);
    EXPECT_EQ(verifier->getTimeWithoutInternetConnection(), 0);
}

TEST_F(VerifierLoop, EveryShippedProbeIsAnsweredByTheGamesOwnServer) {
    server = std::make_unique<server::BackendServer>(config);
    server->start();
    engine::Assets assets(std::filesystem::path(TREADLINE_SOURCE_DIR) / "assets");
    const auto settings = assets.load<ApplicationSettings>(ApplicationSettings::kResourcePath);
    ASSERT_TRUE(settings);
    const platform::ServerAddresses servers{server->address(), ""};
    std::array<std::string, 6> probes;
    // The probe addresses come from the game's real settings, with the back-end's part filled in
    // by this server's address.
    for (std::size_t i = 0; i < probes.size(); ++i) probes[i] = servers.withBackend(settings->internetProbes[i]);
    for (Method method :
         {Method::Google204, Method::GoogleBlank, Method::MicrosoftNcsi, Method::Apple, Method::Ubuntu, Method::Apple2}) {
        // A fresh verifier for each method starts unverified, so a success cannot be carried over
        // from the method before.
        engine::GameObject& object = world.createObject("Probe");
        object.setActive(false);
        auto& probe = object.addComponent<InetVerifier>();
        probe.injectionPoints()[0]->assign(&http);
        probe.setProbes(probes);
        probe.CaptivePortalDetectionMethod = method;
        object.setActive(true);
        for (int i = 0; i < 100 && probe.Status() != InetVerifierStatus::NetVerified; ++i) run(0.1);
        EXPECT_EQ(probe.Status(), InetVerifierStatus::NetVerified) << "method " << static_cast<int>(method);
        // Otherwise the finished verifiers would go on running in the world beside the next one.
        object.destroy();
    }
}

TEST_F(VerifierLoop, AFailedProbeIsAnErrorRetriedLater) {
    // Nothing is expected to listen on port 1, so the connection fails without a server having to
    // be started.
    begin("http://127.0.0.1:1/connectivity");
    // Three seconds are enough for one failure and far short of the 30 s wait, so Error must be
    // seen exactly once.
    run(3);
    EXPECT_EQ(verifier->Status(), InetVerifierStatus::Error);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), InetVerifierStatus::Error), 1) << "no second probe before 30 s";
    EXPECT_GT(verifier->getTimeWithoutInternetConnection(), 2.0);
}

}  // namespace
}  // namespace framework
