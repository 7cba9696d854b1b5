#include "RunningGame.h"
#include "app/PurchaseSheetView.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/store/SandboxStore.h"
#include "services/store/IStoreService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

TEST(PurchaseSheet, APurchaseShowsItsPriceAboveEverythingAndTheAnswerReachesTheBuyerOnce) {
    testing::RunningGame run;
    platform::SandboxStore store(run.folder.path / "sheet-store.json", {{"gems_small", {0.99, "USD"}}});
    // Declared before the store service opens the store, as the shop's catalogue does.
    store.addConsumable("gems_small");
    run.app().provide<platform::StoreClient>(&store);
    run.app().provide<platform::PurchaseSheet>(&store);
    ASSERT_TRUE(run.running());
    engine::World& world = run.game->world();
    PurchaseSheetView* view = nullptr;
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
        onClick.invoke();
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

}  // namespace
}  // namespace app
