#pragma once

#include <cstdint>

namespace match {

/// What a room plays; also indexes the room sizes.
enum class GameMode : std::int32_t { PointsCapture = 0, TeamPointCapture = 1 };

/// A match's phase, mirrored in the room property "C6".
enum class GamePhase : std::int32_t { NotStarted = 0, Playing = 1, GameEnd = 2 };

/// How a match ended.
enum class GameEndTypes : std::int32_t { Kills = 0, Scores = 1 };

/// Room places by mode: two for the solo match, eight for a team match.
inline constexpr std::int32_t MaxPlayerCounts[] = {2, 8};

/// Offline rooms: the solo match is one player against a bot, a team match is six places filled with bots.
inline constexpr std::int32_t OfflineRoomSize[] = {1, 6};

/// Room and player property keys.
namespace keys {
inline constexpr const char* Map = "C0";
inline constexpr const char* Mode = "C1";
inline constexpr const char* Rating = "C2";
inline constexpr const char* Crew = "C3";
inline constexpr const char* WinScore = "C4";
inline constexpr const char* Token = "C5";
inline constexpr const char* Phase = "C6";
inline constexpr const char* Closed = "C7";
inline constexpr const char* Side = "T";
inline constexpr const char* BackendId = "PI";
inline constexpr const char* Ready = "R";
inline constexpr const char* ChosenTank = "ITUC";
inline constexpr const char* CrewCount = "TC";
inline constexpr const char* TankUpgrades = "TU";
inline constexpr const char* BotName = "BN";
inline constexpr const char* Rank = "PRNK";
inline constexpr const char* PlayerRating = "PR";
inline constexpr const char* Level = "PL";
inline constexpr const char* ActiveSkills = "AS";
}  // namespace keys

/// The fixed view ids of a battle scene's networked behaviours.
namespace views {
inline constexpr std::int32_t GameController = 900;
inline constexpr std::int32_t GameModeManager = 901;
inline constexpr std::int32_t GameMode = 902;
inline constexpr std::int32_t CapturePointController = 903;
/// Point i has view id CapturePointFirst + i.
inline constexpr std::int32_t CapturePointFirst = 910;
}  // namespace views

}  // namespace match
