#pragma once

#include "data/userdb/UserSmallTables.h"
#include "engine/core/Component.h"
#include "platform/games/PlatformGamesClient.h"

#include <functional>
#include <string>
#include <vector>

namespace services {

/// One row of a platform leaderboard, as the player's leaderboard cache keeps it.
using LeaderboardInfo = data::LeaderboardInfo;

/// A platform's own leaderboard service, run on a behaviour of its owner.
class BasePlatformService {
public:
    /// Hands a converted page to the player's leaderboard cache, with whether it is the friends page.
    using RaitingsSink = std::function<void(const std::vector<LeaderboardInfo>&, bool isFriendsOnly)>;

    BasePlatformService(engine::Component& owner, RaitingsSink sink) : _owner(owner), _sink(std::move(sink)) {}
    virtual ~BasePlatformService() = default;

    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void FillLeaderBoard(bool isFriendsOnly) = 0;
    virtual void ReportScore(int score) = 0;

    void SendInfosToDatabase(bool isFriendsOnly);

    const std::vector<LeaderboardInfo>& infosAll() const { return _infosAll; }
    const std::vector<LeaderboardInfo>& infosFriends() const { return _infosFriends; }

protected:
    engine::Component& owner() const { return _owner; }
    std::vector<LeaderboardInfo> _infosAll;
    std::vector<LeaderboardInfo> _infosFriends;

private:
    engine::Component& _owner;
    RaitingsSink _sink;
};

/// The platform games service: the player's rating reported as a score once the player has signed in.
class PlatformGamesService final : public BasePlatformService {
public:
    /// `playerRank` gives the local player's current rank for the converted pages.
    PlatformGamesService(engine::Component& owner, platform::PlatformGamesClient& client, std::string leaderboardId,
                         std::function<int()> playerRank, RaitingsSink sink);

    void Login() override {}
    void Logout() override {}
    void FillLeaderBoard(bool) override {}
    /// Waits for sign-in on the owner's behaviour, then reports; returns at once.
    void ReportScore(int score) override;

    /// Turns a loaded page of the platform leaderboard into rows and hands them on.
    void ConvertPage(const std::vector<platform::PlatformScore>& scores,
                     const std::vector<platform::PlatformUserProfile>& profiles, bool isFriendsOnly);

private:
    engine::Routine ReportScoreWithDelay(int score);

    platform::PlatformGamesClient& _client;
    std::string _leaderboardId;
    std::function<int()> _playerRank;
};

}  // namespace services
