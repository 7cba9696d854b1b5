#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace services {

/// The kinds of tutorial step. The numbers travel in notifications and are kept as they are; the order in which the
/// steps are walked is `TutorialList`, not this one.
enum class TutorialType : std::int32_t {
    MainMenuStep1 = 0,
    MainMenuStep2 = 1,
    MainMenuStep3 = 2,
    MainMenuStep4 = 3,
    MainMenuStep5 = 4,
    MainMenuStep6 = 5,
    MainMenuStep7 = 6,
    GameStep1 = 7,
    GameStep2 = 8,
    GameStep3 = 9,
    GameStep4 = 10,
    GameStep5 = 11,
    GameStep6 = 12,
    GameStep7 = 13,
    GameStep8 = 14,
    GameStep9 = 15,
    GameStep10 = 16,
    GameStep11 = 17,
    GameStep12 = 18,
    GameStep3_1 = 19,
    MainMenuStep8 = 20,
    MainMenuStep9 = 21,
    MainMenuStep10 = 22,
    MainMenuStep11 = 23,
    MainMenuStep12 = 24,
};

constexpr auto EnumTable(TutorialType) {
    using T = TutorialType;
    return std::array{
        std::pair{T::MainMenuStep1, "MainMenuStep1"},   std::pair{T::MainMenuStep2, "MainMenuStep2"},
        std::pair{T::MainMenuStep3, "MainMenuStep3"},   std::pair{T::MainMenuStep4, "MainMenuStep4"},
        std::pair{T::MainMenuStep5, "MainMenuStep5"},   std::pair{T::MainMenuStep6, "MainMenuStep6"},
        std::pair{T::MainMenuStep7, "MainMenuStep7"},   std::pair{T::GameStep1, "GameStep1"},
        std::pair{T::GameStep2, "GameStep2"},           std::pair{T::GameStep3, "GameStep3"},
        std::pair{T::GameStep4, "GameStep4"},           std::pair{T::GameStep5, "GameStep5"},
        std::pair{T::GameStep6, "GameStep6"},           std::pair{T::GameStep7, "GameStep7"},
        std::pair{T::GameStep8, "GameStep8"},           std::pair{T::GameStep9, "GameStep9"},
        std::pair{T::GameStep10, "GameStep10"},         std::pair{T::GameStep11, "GameStep11"},
        std::pair{T::GameStep12, "GameStep12"},         std::pair{T::GameStep3_1, "GameStep3_1"},
        std::pair{T::MainMenuStep8, "MainMenuStep8"},   std::pair{T::MainMenuStep9, "MainMenuStep9"},
        std::pair{T::MainMenuStep10, "MainMenuStep10"}, std::pair{T::MainMenuStep11, "MainMenuStep11"},
        std::pair{T::MainMenuStep12, "MainMenuStep12"},
    };
}

/// The 24 steps in the order they are walked; a step's index here is its number in the player record and in
/// analytics. `MainMenuStep3` is not among them.
inline constexpr std::array<TutorialType, 24> TutorialList{
    TutorialType::GameStep1,     TutorialType::GameStep2,      TutorialType::GameStep4,      TutorialType::GameStep3,
    TutorialType::GameStep3_1,   TutorialType::GameStep5,      TutorialType::GameStep6,      TutorialType::GameStep7,
    TutorialType::GameStep8,     TutorialType::GameStep9,      TutorialType::MainMenuStep1,  TutorialType::MainMenuStep2,
    TutorialType::MainMenuStep4, TutorialType::MainMenuStep5,  TutorialType::MainMenuStep10, TutorialType::MainMenuStep6,
    TutorialType::MainMenuStep7, TutorialType::GameStep10,     TutorialType::GameStep11,     TutorialType::GameStep12,
    TutorialType::MainMenuStep8, TutorialType::MainMenuStep11, TutorialType::MainMenuStep12, TutorialType::MainMenuStep9,
};

/// The first index of `type` in the step list; -1 when it is not there.
constexpr int StepIndexOf(TutorialType type) {
    for (std::size_t i = 0; i < TutorialList.size(); ++i)
        if (TutorialList[i] == type) return static_cast<int>(i);
    return -1;
}

/// Tutorial stages kept in the player record's `completeTutorialStages`.
namespace TutorialStage {
inline constexpr int None = 0;
inline constexpr int FirstBattleWon = 1;
inline constexpr int UpgradeDone = 2;
inline constexpr int SecondBattleOver = 3;
inline constexpr int Finished = 4;
}  // namespace TutorialStage

}  // namespace services
