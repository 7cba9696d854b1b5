/*
 * Tests the purchase sheet of a running game over a sandbox store whose prices the test sets. One
 * store object is provided both as the store client and as the purchase sheet, before the first
 * frame runs. BuyProduct makes the view show, a click on Pay or Cancel answers it, and the buyer's
 * callbacks have run after a few frames with store.poll() called around them.
 */
#include "RunningGame.h"
#include "app/PurchaseSheetView.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/store/SandboxStore.h"
#include "services/store/IStoreService.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace app {
namespace {

TEST(PurchaseSheet, APurchaseShowsItsPriceAboveEverythingAndTheAnswerReachesTheBuyerOnce) {
    testing::RunningGame run;
    // The store's file lies in the run's own temporary folder, so no purchase from an earlier test
    // can be in it.
    platform::SandboxStore store(run.folder.path / "sheet-store.json", {{"gems_small", {0.99, "USD"}}});
    // Declared before the store service opens the store, as the shop's catalogue does.
    store.addConsumable("gems_small");
    run.app().provide<platform::StoreClient>(&store);
    run.app().provide<platform::PurchaseSheet>(&store);
    ASSERT_TRUE(run.running());
    engine::World& world = run.game->world();
    PurchaseSheetView* view = nullptr;
    // The condition also does work: it polls the store before each frame and keeps the view it
    // finds. Both the view and the store have to be ready, as a purchase needs the two together.
    ASSERT_TRUE(run.frameUntil([&] {
        store.poll();
        return (view = world.findObjectOfType<PurchaseSheetView>()) != nullptr && store.isInitialized();
    }));
    auto* buyer = run.injected<services::IStoreService>();
    ASSERT_TRUE(buyer);
    const engine::GameObject* sheet = world.find("GameContainer/PurchaseSheet");
    ASSERT_TRUE(sheet) << "on the game's container";
    const engine::GameObject* panel = sheet->find("Sheet");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->activeInHierarchy()) << "hidden until a purchase waits";

    std::vector<std::string> bought, refused;
    // Cancel comes first and pay second, on the same view, so the sheet must also come back after
    // a refusal. The lists are kept across both rounds: one entry in each at the end shows that
    // neither answer came twice or went to the wrong callback.
    for (bool pay : {false, true}) {
        buyer->BuyProduct(
            "gems_small", [&](const std::string& id) { bought.push_back(id); },
            [&](const std::string& id) { refused.push_back(id); });
        run.frameUntil([] { return false; }, 1);
        ASSERT_TRUE(view->shown()) << (pay ? "pay" : "cancel");
        EXPECT_TRUE(panel->activeInHierarchy());
        const auto* price = sheet->find("Sheet/Panel/Price")->getComponent<engine::Label>();
        EXPECT_NE(price->text().find("0.99"), std::string::npos) << price->text();
        const auto& onClick =
            sheet->find(pay ? "Sheet/Panel/Buttons/Pay" : "Sheet/Panel/Buttons/Cancel")->getComponent<engine::Button>()->onClick;
        onClick.invoke();
        // The second click of a double tap, made before any frame has run in between.
        onClick.invoke();
        // The condition is never true, so this runs exactly three frames. It polls before each one
        // and once more at the end, four times in all.
        run.frameUntil(
            [&] {
                store.poll();
                return false;
            },
            3);
        EXPECT_FALSE(view->shown());
        EXPECT_FALSE(panel->activeInHierarchy());
    }
    EXPECT_EQ(refused, std::vector<std::string>{"gems_small"}) << "the cancel";
    EXPECT_EQ(bought, std::vector<std::string>{"gems_small"}) << "a double tap pays once";
}

TEST(PurchaseSheet, NamesTheProductAsTheShopDoes) {
    testing::RunningGame run;
    const std::vector<std::pair<std::string, std::string>> cases{
        {"treadline.gems.small", "Handful of gems"},  // a currency pack
        {"treadline.keys.small", "Key ring"},         // a key pack
        {"treadline.tank.monolith", "Monolith"},      // a tank sold for money
        {"treadline.offer.super", "Super pack"},      // an offer
        {"treadline.offer.rank6", "Rampart cards"},   // an offer of tank cards names its tank
        {"unknown.product", "unknown.product"},       // nothing in the catalogue: the store's own id
    };
    std::map<std::string, platform::SandboxPrice> prices;
    // The unknown id gets a price and is declared like the others, so its purchase opens the sheet
    // too and only the search for a name comes up empty.
    for (const auto& [id, name] : cases) prices[id] = {1.99, "USD"};
    platform::SandboxStore store(run.folder.path / "sheet-store.json", prices);
    for (const auto& [id, name] : cases) store.addConsumable(id);
    run.app().provide<platform::StoreClient>(&store);
    run.app().provide<platform::PurchaseSheet>(&store);
    ASSERT_TRUE(run.running());
    // The tanks' names come from the game's tables.
    ASSERT_TRUE(run.loadDatabases());
    engine::World& world = run.game->world();
    ASSERT_TRUE(run.frameUntil([&] {
        store.poll();
        return world.findObjectOfType<PurchaseSheetView>() != nullptr && store.isInitialized();
    }));
    auto* buyer = run.injected<services::IStoreService>();
    ASSERT_TRUE(buyer);
    const engine::GameObject* sheet = world.find("GameContainer/PurchaseSheet");
    ASSERT_TRUE(sheet);
    // Fetched once and read in every pass, which relies on the sheet changing the text of this
    // label and not making a new one.
    const auto* product = sheet->find("Sheet/Panel/Product")->getComponent<engine::Label>();
    for (const auto& [id, name] : cases) {
        buyer->BuyProduct(id, [](const std::string&) {}, [](const std::string&) {});
        run.frameUntil([] { return false; }, 1);
        EXPECT_EQ(product->text(), name) << id;
        // Answers this purchase before the next begins, so each name is read with a single
        // purchase waiting.
        sheet->find("Sheet/Panel/Buttons/Cancel")->getComponent<engine::Button>()->onClick.invoke();
        run.frameUntil(
            [&] {
                store.poll();
                return false;
            },
            3);
    }
}

}  // namespace
}  // namespace app
