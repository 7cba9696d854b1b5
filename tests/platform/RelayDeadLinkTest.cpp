/*
 * Checks that the relay server drops a peer which falls silent without closing its connection. A
 * forked child connects, creates the room and is then stopped with SIGSTOP, while the parent runs
 * the server and a guest that watches the room. The child is forked before the server has a port,
 * so the port reaches it through a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/RelayTestPeer.h"
#include "server/relay/RelayServer.h"

namespace testing_support {
namespace {

TEST(RelayDeadLink, APeerThatStopsAnsweringIsDroppedAfterTheLinkTimeout) {
    const protocol::TicketKey key = protocol::MakeTicketKey();
    const std::string frozenTicket = protocol::MakeTicket(key, {"frozen", 4'000'000'000});
    // The peer to freeze runs in a process of its own, started before this one has threads.
    int portPipe[2];
    ASSERT_EQ(pipe(portPipe), 0);
    const pid_t child = fork();
    if (child == 0) {
        std::uint16_t port = 0;
        // The read blocks until the parent has started the server and written its port.
        if (read(portPipe[0], &port, sizeof port) != sizeof port) _exit(1);
        TestPeer master;
        master.client.connect({"127.0.0.1", port, "1.0", frozenTicket});
        PollUntil({&master}, [&] { return master.journal.has("master"); });
        RoomOptions options;
        options.name = "arena";
        master.client.createRoom(options);
        PollFor({&master}, 60);
        _exit(0);
    }
    server::relay::RelayServer relay({"127.0.0.1", 0, key, "EU", /*linkTimeoutMs=*/1000, {}});
    relay.start();
    const std::uint16_t port = relay.port();
    ASSERT_EQ(write(portPipe[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));

    TestPeer guest;
    guest.client.connect({"127.0.0.1", port, "1.0", protocol::MakeTicket(key, {"guest", 4'000'000'000})});
    ASSERT_TRUE(PollUntil({&guest}, [&] { return guest.journal.has("master"); }));
    ASSERT_TRUE(PollUntil(
        {&guest},
        [&] {
            // The child may not have created the room yet, so the join is tried again whenever the
            // client is back in this state.
            if (guest.client.state() == ClientState::ConnectedToMaster) guest.client.joinRoom("arena");
            return guest.client.room() != nullptr;
        },
        10));
    // A stopped process keeps its sockets open, so silence is the server's only sign.
    kill(child, SIGSTOP);
    const auto frozenAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(PollUntil({&guest}, [&] { return guest.journal.has("player-left 1"); }, 8));
    EXPECT_LT(std::chrono::steady_clock::now() - frozenAt, std::chrono::seconds(6));
    EXPECT_TRUE(guest.client.isMasterClient()) << "the lowest remaining actor takes over";
    // SIGKILL ends even a stopped process, and waitpid then reaps it.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace testing_support
