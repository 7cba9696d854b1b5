/*
 * Gives relay tests a client whose callbacks end up as plain text lines that can be searched and
 * counted. A TestPeer wires its client to its own Journal as listener, object factory and, on
 * request, view. PollUntil and PollFor drive several peers in turn from the calling thread, so a
 * test issues calls, polls, and then reads the journals.
 */
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "platform/relay/RelayClient.h"

namespace testing_support {

using namespace platform::relay;

/// Everything a peer's listeners, views and factory were told, as lines in arrival order.
struct Journal : RelayListener, RelayView, RelayObjectFactory {
    std::vector<std::string> lines;
    std::vector<RpcInfo> rpcInfos;
    std::vector<ValueList> rpcArguments;
    // Runs inside onJoinedRoom, after "joined" is written, so a test can act from within the
    // callback itself.
    std::function<void()> whenJoined;
    // Set by the two failure callbacks only; onDisconnected ignores its cause and leaves this as
    // it was.
    DisconnectCause lastCause;

    // Compares whole lines, so "player-left 1" is not found in "player-left 12".
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::size_t count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }

    void onConnected() override { lines.push_back("connected"); }
    void onConnectedToMaster() override { lines.push_back("master"); }
    void onFailedToConnect(const DisconnectCause& cause) override {
        lastCause = cause;
        lines.push_back("failed-to-connect");
    }
    void onConnectionFailed(const DisconnectCause& cause) override {
        lastCause = cause;
        lines.push_back("connection-failed");
    }
    void onDisconnected(const DisconnectCause&) override { lines.push_back("disconnected"); }
    void onJoinedLobby() override { lines.push_back("lobby"); }
    void onRoomListUpdated() override { lines.push_back("room-list"); }
    void onCreatedRoom() override { lines.push_back("created"); }
    void onCreateRoomFailed(std::int32_t, const std::string&) override { lines.push_back("create-failed"); }
    void onJoinedRoom() override {
        lines.push_back("joined");
        if (whenJoined) whenJoined();
    }
    void onJoinRoomFailed(std::int32_t, const std::string&) override { lines.push_back("join-failed"); }
    void onJoinRandomFailed(std::int32_t, const std::string&) override { lines.push_back("random-failed"); }
    void onLeftRoom() override { lines.push_back("left"); }
    void onPlayerEntered(const RelayPlayer& p) override { lines.push_back("entered " + std::to_string(p.actor)); }
    void onPlayerLeft(const RelayPlayer& p) override { lines.push_back("player-left " + std::to_string(p.actor)); }
    void onMasterClientSwitched(const RelayPlayer& p) override { lines.push_back("master-is " + std::to_string(p.actor)); }
    void onRoomPropertiesChanged(const Properties& changed) override {
        // One line for each changed key, without its value: two changed keys give two lines and an
        // empty change gives none.
        for (const auto& [key, value] : changed) lines.push_back("room-prop " + key);
    }
    void onPlayerPropertiesChanged(const RelayPlayer& p, const Properties& changed) override {
        for (const auto& [key, value] : changed) lines.push_back("player-prop " + std::to_string(p.actor) + " " + key);
    }

    bool onRpc(const std::string& method, const ValueList& arguments, const RpcInfo& info) override {
        // Answers false for this one name and writes nothing down. For other methods rpcInfos and
        // rpcArguments grow together, so one index fits both, but not lines, which holds other
        // events too.
        if (method == "Unknown") return false;
        lines.push_back("rpc " + method);
        rpcInfos.push_back(info);
        rpcArguments.push_back(arguments);
        return true;
    }
    void onObjectCreated(const NetworkObject& object) override { lines.push_back("create " + std::to_string(object.viewId)); }
    void onObjectDestroyed(std::int32_t viewId) override { lines.push_back("destroy " + std::to_string(viewId)); }
};

/// A client with its journal; the journal also serves as the view of every id it is asked to register.
struct TestPeer {
    RelayClient client;
    Journal journal;
    // The client is handed the address of this peer's own journal, so a peer has to stay where it
    // was constructed.
    explicit TestPeer(RelayClient::LocalClock clock = {}) : client(std::move(clock)) {
        client.addListener(&journal);
        client.setObjectFactory(&journal);
    }
    void view(std::int32_t viewId) { client.registerView(viewId, &journal); }
};

/// Polls every peer until `done` holds or `seconds` pass; returns whether it held.
inline bool PollUntil(std::initializer_list<TestPeer*> peers, const std::function<bool()>& done, double seconds = 5) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        for (TestPeer* peer : peers) peer->client.poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

/// Polls for `seconds` whatever happens.
inline void PollFor(std::initializer_list<TestPeer*> peers, double seconds) {
    // The condition never holds, so the loop runs its full time and keeps the peers serviced
    // meanwhile.
    PollUntil(peers, [] { return false; }, seconds);
}

}  // namespace testing_support
