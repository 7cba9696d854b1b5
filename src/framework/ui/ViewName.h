/*
 * Gives each view a fixed number and a text name, and defines the bit flags that say how a dialog
 * is made. The enum and the name table are separate lists kept in step by hand, so a view added to
 * one must be added to the other. Flags are joined with the | operator and tested with HasFlag,
 * while IsTopLayerView sorts views into two layers. Everything here is constexpr and holds no
 * state.
 */
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace framework {

/// Every screen and dialog of the game. The names are also text: a dialog object is named "{view}_id:{n}".
enum class ViewName : std::int32_t {
    // The values run from 0 to 40 without gaps. Each is written out, so inserting or reordering a
    // line leaves the other views' numbers unchanged.
    ResultScreen = 0,
    BattleScreen = 1,
    GameScreen = 2,
    VersusScreen = 3,
    LookingForOpponentScreen = 4,
    HangarScreen = 5,
    InfoUpgradeScreen = 6,
    MainMenuPanel = 7,
    TopPanel = 8,
    ChooseSideScreen = 9,
    ChooseLevelScreen = 10,
    // One of the two views for which IsTopLayerView is true; the other is LoadingScreen.
    Alert = 11,
    EnterNameDialog = 12,
    LoadingScreen = 13,
    TankUpgradeScreen = 14,
    TankChooseScreen = 15,
    CasePreviewScreen = 16,
    CaseOpeningScreen = 17,
    RanksScreen = 18,
    MasteryScreen = 19,
    LevelUpScreen = 20,
    SkillTreeScreen = 21,
    SkillInfoUpgradeScreen = 22,
    ShopScreen = 23,
    LeaderboardScreen = 24,
    ShopCasePreviewScreen = 25,
    TankItemPurchaseScreen = 26,
    NotEnoughCoinsDialog = 27,
    MainMenuTutorialDialog = 28,
    TankSkillsInfoScreen = 29,
    WhatsNextScreen = 30,
    OfferScreen = 31,
    GameOptionsDialog = 32,
    RateUsDialog = 33,
    UserProfileScreen = 34,
    TrophyItemGetScreen = 35,
    NotEnoughGoldDialog = 36,
    StatsScreen = 37,
    ProfileDialog = 38,
    CrewInfoScreen = 39,
    InstantShopScreen = 40,
};

// The unnamed parameter carries no value; its type alone selects this overload. The array's size
// is deduced from its entries, so a missing view compiles without complaint and is simply absent
// from the table.
constexpr auto EnumTable(ViewName) {
    using enum ViewName;
    // Each literal decays to const char* inside its pair, which gives all pairs one type; the
    // array's element type could not be deduced otherwise.
    return std::array{
        std::pair{ResultScreen, "ResultScreen"},
        std::pair{BattleScreen, "BattleScreen"},
        std::pair{GameScreen, "GameScreen"},
        std::pair{VersusScreen, "VersusScreen"},
        std::pair{LookingForOpponentScreen, "LookingForOpponentScreen"},
        std::pair{HangarScreen, "HangarScreen"},
        std::pair{InfoUpgradeScreen, "InfoUpgradeScreen"},
        std::pair{MainMenuPanel, "MainMenuPanel"},
        std::pair{TopPanel, "TopPanel"},
        std::pair{ChooseSideScreen, "ChooseSideScreen"},
        std::pair{ChooseLevelScreen, "ChooseLevelScreen"},
        std::pair{Alert, "Alert"},
        std::pair{EnterNameDialog, "EnterNameDialog"},
        std::pair{LoadingScreen, "LoadingScreen"},
        std::pair{TankUpgradeScreen, "TankUpgradeScreen"},
        std::pair{TankChooseScreen, "TankChooseScreen"},
        std::pair{CasePreviewScreen, "CasePreviewScreen"},
        std::pair{CaseOpeningScreen, "CaseOpeningScreen"},
        std::pair{RanksScreen, "RanksScreen"},
        std::pair{MasteryScreen, "MasteryScreen"},
        std::pair{LevelUpScreen, "LevelUpScreen"},
        std::pair{SkillTreeScreen, "SkillTreeScreen"},
        std::pair{SkillInfoUpgradeScreen, "SkillInfoUpgradeScreen"},
        std::pair{ShopScreen, "ShopScreen"},
        std::pair{LeaderboardScreen, "LeaderboardScreen"},
        std::pair{ShopCasePreviewScreen, "ShopCasePreviewScreen"},
        std::pair{TankItemPurchaseScreen, "TankItemPurchaseScreen"},
        std::pair{NotEnoughCoinsDialog, "NotEnoughCoinsDialog"},
        std::pair{MainMenuTutorialDialog, "MainMenuTutorialDialog"},
        std::pair{TankSkillsInfoScreen, "TankSkillsInfoScreen"},
        std::pair{WhatsNextScreen, "WhatsNextScreen"},
        std::pair{OfferScreen, "OfferScreen"},
        std::pair{GameOptionsDialog, "GameOptionsDialog"},
        std::pair{RateUsDialog, "RateUsDialog"},
        std::pair{UserProfileScreen, "UserProfileScreen"},
        std::pair{TrophyItemGetScreen, "TrophyItemGetScreen"},
        std::pair{NotEnoughGoldDialog, "NotEnoughGoldDialog"},
        std::pair{StatsScreen, "StatsScreen"},
        std::pair{ProfileDialog, "ProfileDialog"},
        std::pair{CrewInfoScreen, "CrewInfoScreen"},
        std::pair{InstantShopScreen, "InstantShopScreen"},
    };
}

/// How a dialog is made; the flags combine.
enum class DialogCreationOptions : std::int32_t {
    // No bit is set, so joining None to other options changes nothing, and HasFlag(options, None)
    // is false for all options.
    None = 0,
    // This and the following flags take one bit each, so a sum can be read back without ambiguity:
    // 6 can only be DisplayWithoutAnimation with NoShroud.
    CreateWithoutDisplaying = 1,
    DisplayWithoutAnimation = 2,
    NoShroud = 4,
    DontRemoveOnSceneChange = 8,
};

// A scoped enum has no built-in |, hence the casts. The result may match no named value, as
// NoShroud | DontRemoveOnSceneChange gives 12, which the fixed underlying type allows.
constexpr DialogCreationOptions operator|(DialogCreationOptions a, DialogCreationOptions b) {
    return static_cast<DialogCreationOptions>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
// True when at least one bit is shared: 12 & 4 is 4, so NoShroud is found in 12. If `flag` is
// itself a combination, one matching bit is enough.
constexpr bool HasFlag(DialogCreationOptions options, DialogCreationOptions flag) {
    return (static_cast<std::int32_t>(options) & static_cast<std::int32_t>(flag)) != 0;
}

/// The top layer holds the loading screen and alerts; every other view lies on the bottom layer.
constexpr bool IsTopLayerView(ViewName view) { return view == ViewName::LoadingScreen || view == ViewName::Alert; }

}  // namespace framework
