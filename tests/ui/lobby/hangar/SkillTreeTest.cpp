/*
 * Tests buying skill levels through the mastery tree, from a tap on a node to the dialog and the
 * resulting balances. Node finds a skill by its code, and WalletOf takes the coins, points and
 * level together, so each test can compare the state before and after. BusLog listens on the
 * shared dispatcher to see which notification a refused purchase sends. The cases cover a
 * successful purchase, too few coins, too few points and unmet requirements.
 */
#include "HangarFixture.h"

#include "data/gamedb/ItemTables.h"
#include "data/gamedb/SkillTables.h"
#include "ui/lobby/hangar/SkillInfoUpgradeScreen.h"
#include "ui/lobby/hangar/SkillItem.h"
#include "ui/lobby/hangar/SkillTreeScreen.h"

namespace ui::hangar::testing {
namespace {

using framework::NotificationType;
using framework::ViewName;

/// Counts the notifications of some kinds on the bus.
struct BusLog {
    std::map<NotificationType, int> counts;
    std::vector<framework::ViewName> shown;
    // Each handler is bound to this object, so a log must stay where it was built for as long as
    // it is subscribed; a copy would not receive the notifications itself.
    explicit BusLog(std::initializer_list<NotificationType> types) {
        for (NotificationType type : types)
            framework::App::SharedNotificationDispatcher().subscribe(type, framework::NotificationHandler(this, &BusLog::On));
        _types = types;
    }
    ~BusLog() {
        // Removes exactly the subscriptions made in the constructor. Without this the dispatcher
        // would go on calling an object that no longer exists.
        for (NotificationType type : _types)
            framework::App::SharedNotificationDispatcher().unsubscribe(type, framework::NotificationHandler(this, &BusLog::On));
    }
    void On(NotificationType type, const framework::NotificationParams& params) {
        ++counts[type];
        // Only notifications with show-dialog parameters name a view, so an alert raises its count
        // but adds nothing to `shown`.
        if (const auto* show = framework::ParamIf<framework::ShowDialogNotificationParams>(params))
            shown.push_back(show->viewName);
    }
    std::vector<NotificationType> _types;
};

// Returns null both when the tree has no node of that code and when the node has no SkillItem.
SkillItem* Node(SkillTreeScreen& screen, const std::string& code) {
    engine::GameObject* node = screen.ScrollRectContent()->find(code);
    return node ? node->getComponent<SkillItem>() : nullptr;
}

// A snapshot by value, so it does not change with the purchase. The level is the number of the
// skill's items in the inventory, which means that a level is bought as one more item.
struct Wallet {
    int coins, skillPoints, level;
};
Wallet WalletOf(HangarGame& game, const data::SkillTreeRecord& tree) {
    return {game.player().Coins(), game.player().SkillPoints(), game.inventory().GetItemCount(tree.idItem)};
}

TEST(SkillTree, ATapBuysOneLevelAtItsPricesAndADoubleTapBuysNoMore) {
    HangarGame game({"playerLevel=10", "skillPoints=30", "coins=5000"});
    game.player().mainMenuTab = data::MainMenuTab::Mastery;
    auto* screen = game.open<SkillTreeScreen>(ViewName::SkillTreeScreen, {}, framework::DialogCreationOptions::NoShroud);
    ASSERT_NE(screen, nullptr);
    SkillItem* node = Node(*screen, "MBT2");
    ASSERT_TRUE(node && node->SkillTreeRecord());
    EXPECT_EQ(node->countLabel()->text(), "0 / 10");
    EXPECT_EQ(screen->skillPointsLabel()->text(), "30");
    const data::SkillTreeRecord& tree = *node->SkillTreeRecord();
    const Wallet before = WalletOf(game, tree);

    game.tap(node);
    game.frames(15);
    auto* dialog = dynamic_cast<SkillInfoUpgradeScreen*>(game.dialogs().GetOpenedDialogByName(ViewName::SkillInfoUpgradeScreen));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->upgradeOffered());
    // Prices are looked up by the level already reached, so index 0 holds the price of the step
    // from 0 to 1.
    EXPECT_EQ(dialog->skillPointCost(), tree.GetSkillPointCost(0));
    EXPECT_EQ(dialog->moneyCost(), tree.GetMoneyCost(0));
    // The prices are copied now because the dialog closes after the purchase and must not be read
    // then.
    const int skillPointCost = dialog->skillPointCost(), moneyCost = dialog->moneyCost();

    // Both calls come with no frame between them, so the dialog itself has to refuse the second. A
    // second purchase would show as level 2 and a double charge.
    dialog->OnUpgradeButtonClick();
    dialog->OnUpgradeButtonClick();  // the second tap of a double tap, while the dialog closes
    game.frames(20);
    const Wallet after = WalletOf(game, tree);
    EXPECT_EQ(after.level, before.level + 1);
    EXPECT_EQ(after.coins, before.coins - moneyCost);
    EXPECT_EQ(after.skillPoints, before.skillPoints - skillPointCost);
    EXPECT_EQ(game.dialogs().GetOpenedDialogByName(ViewName::SkillInfoUpgradeScreen), nullptr);
    EXPECT_EQ(node->countLabel()->text(), "1 / 10");
    EXPECT_EQ(screen->skillPointsLabel()->text(), std::to_string(after.skillPoints)) << "the free points follow the purchase";

    const int treeItem = tree.idItem;  // the records go with the run
    game.Restart();
    EXPECT_EQ(game.inventory().GetItemCount(treeItem), after.level) << "the level is saved";
    EXPECT_EQ(game.player().Coins(), after.coins);
    EXPECT_EQ(game.player().SkillPoints(), after.skillPoints);
}

// Each case lacks one thing only: 10 coins with 30 points, then 0 points with 5000 coins. The
// notification expected therefore tells which shortage the dialog found.
TEST(SkillTree, ShortMoneyOpensTheShopAndShortPointsTheAlertAndNothingIsTaken) {
    for (const auto& [writes, expected] :
         {std::pair{std::vector<std::string>{"playerLevel=10", "skillPoints=30", "coins=10"}, NotificationType::ShowDialog},
          std::pair{std::vector<std::string>{"playerLevel=10", "skillPoints=0", "coins=5000"}, NotificationType::ShowAlert}}) {
        HangarGame game(writes);
        // Put in place before the click, because the case short of coins opens the shop view.
        game.standInView(ViewName::InstantShopScreen);
        auto* screen = game.open<SkillTreeScreen>(ViewName::SkillTreeScreen, {}, framework::DialogCreationOptions::NoShroud);
        ASSERT_NE(screen, nullptr);
        SkillItem* node = Node(*screen, "MBT1");
        ASSERT_NE(node, nullptr);
        const data::SkillTreeRecord& tree = *node->SkillTreeRecord();
        const Wallet before = WalletOf(game, tree);
        game.tap(node);
        game.frames(15);
        auto* dialog =
            dynamic_cast<SkillInfoUpgradeScreen*>(game.dialogs().GetOpenedDialogByName(ViewName::SkillInfoUpgradeScreen));
        ASSERT_NE(dialog, nullptr);
        // Created only after the skill dialog is open. Otherwise that dialog's own ShowDialog
        // would be counted too, and the expected count of 1 would fail.
        BusLog log({NotificationType::ShowDialog, NotificationType::ShowAlert});
        dialog->OnUpgradeButtonClick();
        game.frames(5);
        // writes[2] is the coins entry, which differs between the cases and so names the failing
        // one.
        EXPECT_EQ(log.counts[expected], 1) << writes[2];
        if (expected == NotificationType::ShowDialog) {
            ASSERT_FALSE(log.shown.empty());
            EXPECT_EQ(log.shown.front(), ViewName::InstantShopScreen);
        }
        const Wallet after = WalletOf(game, tree);
        EXPECT_EQ(after.level, before.level);
        EXPECT_EQ(after.coins, before.coins);
        EXPECT_EQ(after.skillPoints, before.skillPoints);
        // A refused purchase leaves the dialog open, unlike a successful one, which closes it.
        EXPECT_NE(game.dialogs().GetOpenedDialogByName(ViewName::SkillInfoUpgradeScreen), nullptr) << "the dialog stays";
    }
}

TEST(SkillTree, MissingRequirementsAreListedTogetherAndOfferNoPurchase) {
    // Points and coins are plentiful, so only the requirements can hold the purchase back.
    HangarGame game({"playerLevel=2", "skillPoints=30", "coins=5000"});
    auto* screen = game.open<SkillTreeScreen>(ViewName::SkillTreeScreen, {}, framework::DialogCreationOptions::NoShroud);
    ASSERT_NE(screen, nullptr);
    SkillItem* shared = Node(*screen, "MBLT1");
    SkillItem* open = Node(*screen, "MBT2");
    ASSERT_TRUE(shared && open);
    EXPECT_TRUE(shared->locked()) << "level 8 and five skills of two classes are needed";
    EXPECT_FALSE(open->locked());
    // A locked node still opens its dialog on a tap; there the requirements take the place of the
    // offer.
    game.tap(shared);
    game.frames(15);
    auto* dialog = dynamic_cast<SkillInfoUpgradeScreen*>(game.dialogs().GetOpenedDialogByName(ViewName::SkillInfoUpgradeScreen));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->upgradeOffered());
    EXPECT_EQ(dialog->requirementRows(), 3u) << "the player level, the light and the MBT skills";
}

}  // namespace
}  // namespace ui::hangar::testing
