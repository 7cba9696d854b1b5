/*
 * Switches on the room's mode and then brings the local player into the battle through a chain of
 * timed steps. ActivateGameMode makes the mode at need and queues the chain, which advances only
 * while update ticks it. The chain ends in an RPC to all peers, and onRpc on each of them hands
 * the sender to the mode that is current there.
 */
#include "match/GameModeManager.h"

#include "engine/core/Log.h"
#include "match/BaseGameMode.h"
#include "platform/relay/RelayClient.h"

#include <memory>

namespace match {

using platform::relay::RpcTarget;

GameModeManager::GameModeManager(MatchContext& context, std::vector<GameModeInfo> gameModes)
    : _context(context), _gameModes(std::move(gameModes)) {
    _context.relay->registerView(views::GameModeManager, this);
}

GameModeManager::~GameModeManager() { _context.relay->unregisterView(views::GameModeManager); }

const GameModeManager::GameModeInfo* GameModeManager::GetGameModeInfo(GameMode gameMode) const {
    for (const auto& info : _gameModes)
        if (info.gameMode == gameMode) return &info;
    return nullptr;
}

bool GameModeManager::ActivateGameMode(GameMode gameMode) {
    // Cleared first, so a failed call leaves no mode current, even if one was before.
    _current = nullptr;
    for (auto& info : _gameModes)
        if (info.gameMode == gameMode) {
            _current = &info;
            break;
        }
    // The mode is kept in its entry, so a second activation skips the recipe and goes straight to
    // Init.
    if (_current && !_current->baseGameMode && _current->create) _current->baseGameMode = _current->create();
    if (!_current || !_current->baseGameMode) {
        _current = nullptr;
        engine::Log::error("match: the scene has no mode {}", static_cast<int>(gameMode));
        return false;
    }
    _current->baseGameMode->Init();
    auto frames = std::make_shared<int>(0);
    // True from its second call on; the shared counter lets copies of the lambda count together.
    // After that, messages flow at 0.5 s and Ready is set at 1 s, with the spawn request in a step
    // of its own.
    _steps.when([frames] { return ++*frames >= 2; },
                [this] {
                    _steps.after(0.5f, [this] {
                        _context.relay->setMessageQueueRunning(true);
                        _steps.after(0.5f, [this] {
                            _context.relay->setPlayerProperties({{keys::Ready, true}});
                            _steps.after(0, [this] {
                                _context.relay->rpc(views::GameModeManager, "RequestPlayerSpawnRPC", RpcTarget::AllBuffered, {});
                            });
                        });
                    });
                });
    return true;
}

bool GameModeManager::onRpc(const std::string& method, const protocol::ValueList& arguments,
                            const platform::relay::RpcInfo& info) {
    if (method != "RequestPlayerSpawnRPC") return false;
    if (!arguments.empty()) return false;
    // Without a current mode, or with a sender below 1, the request is dropped but still counts as
    // handled.
    if (_current && info.sender >= 1) _current->baseGameMode->PlayerReady(info.sender);
    return true;
}

}  // namespace match
