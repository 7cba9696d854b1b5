#pragma once

#include "framework/core/NotificationHandler.h"
#include "framework/util/MyRandom.h"
#include "match/MatchInterfaces.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace platform::relay {
class RelayClient;
}

namespace match {

class ITandemMultiplayerService;

/// The capture points' tuning, held by the game settings.
struct PointCaptureSettings {
    std::int32_t maxProgress = 20;
    std::int32_t pointsPerSecond = 4;
    std::int32_t pointsPerTankDestroy = 50;
    std::int32_t speedToZero = 1;
    float progressPercentWhenStartShine = 0.9f;
    std::int32_t winScore = 500;
    glm::vec4 neutralColor{0.5f, 0.5f, 0.5f, 0.1f};
    glm::vec4 redColor{1, 0, 0, 0.1f};
    glm::vec4 blueColor{0, 0, 1, 0.1f};
    float colorChangeTimer = 1;
    float colorBlinkTimer = 0.8f;
    /// The battle messages of the other side's captures, already translated.
    std::string messageOnEnemyBeginCapturePoint;
    std::string messageOnEnemyCapturedPoint;
};

/// What every part of one battle shares: the relay, the bus, the neighbours that the match calls and the two
/// sides' paths (index = side, point 0 the base).
struct MatchContext {
    platform::relay::RelayClient* relay = nullptr;
    /// The game's gateway to the relay, through which a match leaves its room; none in a battle on a bare relay.
    ITandemMultiplayerService* multiplayer = nullptr;
    framework::INotificationDispatcher* bus = nullptr;
    ITankSpawner* spawner = nullptr;
    IBattleScreens* screens = nullptr;
    IMatchData* data = nullptr;
    PointCaptureSettings* capture = nullptr;
    framework::MyRandom* gameplay = nullptr;
    framework::MyRandom* global = nullptr;
    bool tutorialRun = false;
    std::int32_t completeTutorialStages = 1;
    /// Where the tutorial's battles place the player's tank and what it faces, and where the first one's enemy
    /// stands; none outside the tutorial.
    std::optional<glm::vec3> tutorialPlayerPosition, tutorialPlayerFacing, tutorialBotPosition;
    /// The upgrade level from which the tutorial's bots draw every tank.
    std::int32_t tutorialBotLevel = 1;
    std::array<std::vector<glm::vec3>, 2> paths;
    /// Seconds of real time since start-up, advanced by the battle's update.
    double realTime = 0;
    /// The world's game time in seconds, as the battle's update last saw it.
    double gameTime = 0;

    void dispatch(framework::NotificationType type, const framework::NotificationParams& params = {}) const {
        if (bus) bus->dispatch(type, params);
    }
};

}  // namespace match
