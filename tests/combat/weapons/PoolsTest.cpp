/*
 * These tests cover the life of pooled effect objects, first through the pools alone and then
 * through the effects manager that draws on them. An instance is handed out inactive, activated by
 * the caller and later returned, and it becomes idle only when a frame has run after the return.
 * Many checks therefore depend on where Run stands between the calls. Pools are reached by name
 * through static functions, while each test has its own world and assets, made current by the
 * fixture. The manager adds indices for shown effects, timers that end them and targets they
 * follow.
 */
#include "combat/effects/GamePoolManager.h"
#include "combat/effects/ManagerFX.h"
#include "combat/effects/SyncObjectToRelayView.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "platform/relay/RelayNetworkView.h"

#include <gtest/gtest.h>

namespace combat::testing {
namespace {

/// A world with the shipped effect templates and, when asked, a battle's effects manager.
class Effects : public ::testing::Test {
protected:
    Effects() : assets(TREADLINE_SOURCE_DIR "/assets") {
        engine::World::setCurrent(&world);
        engine::Assets::setCurrent(&assets);
    }
    ~Effects() override {
        // The objects are destroyed while the world and assets are still current, so whatever they
        // look up on their way out is still there.
        world.destroyAll();
        engine::Assets::setCurrent(nullptr);
        engine::World::setCurrent(nullptr);
    }
    std::shared_ptr<const engine::Template> Load(const std::string& path) { return assets.load<engine::Template>(path); }
    void Run(int frames = 1, double step = 1.0 / 30) {
        for (int i = 0; i < frames; ++i) world.frame(step, false);
    }
    // The manager is built detached and joins the world only once its list is full, so it never
    // starts with templates missing. The list is indexed by kind, so the templates must be added
    // in the order of the enum.
    ManagerFX& MakeManager() {
        std::unique_ptr<engine::GameObject> owned = world.createDetached("ManagerFX");
        auto& fx = owned->addComponent<ManagerFX>();
        for (int kind = 0; kind < kEffectTypeCount; ++kind)
            fx.effectList.push_back(
                assets.load<engine::Template>("Effects/" + std::string(engine::EnumName(static_cast<EffectTypes>(kind)))));
        world.adoptRoot(std::move(owned));
        return fx;
    }

    engine::World world;
    engine::Assets assets;
};

TEST_F(Effects, APoolHandsOutItsInstancesInTurnAndGrowsWhenAllAreBusy) {
    GamePoolManager::CreatePool("Test");
    const auto prefab = Load("Effects/ActiveShield");
    // The 2 is the average count: the pool may grow past it under load and shrinks back to it as
    // instances are returned.
    auto settings = std::make_shared<GamePoolSettings>(GamePoolSettings{true, 2});
    const int id = GamePoolManager::AddGameObjectToPool("Test", prefab, 2, settings);
    // A second registration of the same prefab returns the first id and ignores the new count, so
    // there are still 2 instances and not 7.
    EXPECT_EQ(GamePoolManager::AddGameObjectToPool("Test", prefab, 5, settings), id) << "registered once";
    EXPECT_EQ(GamePoolManager::AddGameObjectToPool("Nowhere", prefab, 1, settings), -1);
    GamePoolObject& object = *GamePoolManager::Pool("Test")->Find(id);
    EXPECT_EQ(object.Count(), 2u);

    engine::GameObject* a = GamePoolManager::GetGameObjectFromPool("Test", prefab.get());
    engine::GameObject* b = GamePoolManager::GetGameObjectFromPool("Test", prefab.get());
    // The third request finds both instances busy, although none was activated. Being handed out
    // is what makes an instance busy.
    engine::GameObject* c = GamePoolManager::GetGameObjectFromPool("Test", prefab.get());
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(object.Count(), 3u) << "all were busy, so one more was made";
    EXPECT_FALSE(a->activeSelf()) << "the caller places and activates it";

    // Activation has to come before the return, because an instance returned while inactive never
    // becomes idle again.
    GamePoolManager::ActivateGameObject(*c);
    EXPECT_TRUE(GamePoolManager::ReturnGameObjectToPool(c, false));
    // The return takes effect in the next frame. The pool then holds 3, one above its average, so
    // this instance is destroyed and c must not be used any more.
    Run();
    EXPECT_EQ(object.Count(), 2u) << "above the average count a returned instance is destroyed";

    // Now the count is 2 and no longer above the average, so the same steps park the instance
    // instead of destroying it.
    GamePoolManager::ActivateGameObject(*a);
    EXPECT_TRUE(GamePoolManager::ReturnGameObjectToPool(a, false));
    Run();
    EXPECT_FALSE(a->activeSelf()) << "parked a frame after its return";
    EXPECT_FALSE(GamePoolManager::ReturnGameObjectToPool(a, false)) << "returning an idle instance changes nothing";
    EXPECT_EQ(GamePoolManager::GetGameObjectFromPool("Test", prefab.get()), a) << "and it is handed out again";
}

TEST_F(Effects, AReturnedInstanceStaysBusyForTheFrameOfItsReturn) {
    GamePoolManager::CreatePool("Test");
    const auto prefab = Load("Effects/XRay");
    GamePoolManager::AddGameObjectToPool("Test", prefab, 1, std::make_shared<GamePoolSettings>());
    engine::GameObject* only = GamePoolManager::GetGameObjectFromPool("Test", prefab.get());
    GamePoolManager::ActivateGameObject(*only);
    // There is no frame between the return and the next request, so the instance is still busy and
    // the pool has to supply another.
    GamePoolManager::ReturnGameObjectToPool(only, false);
    EXPECT_NE(GamePoolManager::GetGameObjectFromPool("Test", prefab.get()), only);
}

TEST_F(Effects, APoolThatShrankBelowItsLastHandedOutInstanceStillHandsOutItsIdleOnes) {
    GamePoolManager::CreatePool("Test");
    const auto prefab = Load("Effects/ActiveShield");
    GamePoolManager::AddGameObjectToPool("Test", prefab, 1, std::make_shared<GamePoolSettings>(GamePoolSettings{true, 1}));
    std::vector<engine::GameObject*> burst;
    // The first request takes the only instance and the other three each add one, so the last one
    // handed out lies beyond what remains after shrinking. A search that goes on from that
    // position must wrap round to the idle instance.
    for (int i = 0; i < 4; ++i) burst.push_back(GamePoolManager::GetGameObjectFromPool("Test", prefab.get()));
    for (engine::GameObject* each : burst) {
        GamePoolManager::ActivateGameObject(*each);
        GamePoolManager::ReturnGameObjectToPool(each, false);
    }
    Run(2);
    // The prefab is looked up by id 1, the number of the first registration in this pool.
    ASSERT_EQ(GamePoolManager::Pool("Test")->Find(1)->Count(), 1u) << "back to its average count";
    engine::GameObject* again = GamePoolManager::GetGameObjectFromPool("Test", prefab.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(GamePoolManager::Pool("Test")->Find(1)->Count(), 1u) << "the idle one, not a new one";
}

TEST_F(Effects, ReturningAnObjectWithoutAPoolDestroysItOnlyWhenAsked) {
    // The object belongs to no pool, so the second argument decides: false leaves it alone and
    // reports failure, true asks for its destruction and reports success. A null object gives
    // false even then.
    engine::GameObject& loose = world.createObject("Loose");
    EXPECT_FALSE(GamePoolManager::ReturnGameObjectToPool(&loose, false));
    EXPECT_TRUE(GamePoolManager::ReturnGameObjectToPool(&loose, true));
    EXPECT_TRUE(loose.destroyRequested());
    EXPECT_FALSE(GamePoolManager::ReturnGameObjectToPool(nullptr, true));
}

TEST_F(Effects, AnInstanceReturnedWhileInactiveStaysBusyForEver) {
    GamePoolManager::CreatePool("Test");
    const auto prefab = Load("Effects/XRay");
    GamePoolManager::AddGameObjectToPool("Test", prefab, 1, std::make_shared<GamePoolSettings>());
    engine::GameObject* only = GamePoolManager::GetGameObjectFromPool("Test", prefab.get());
    // The return reports success although the instance was never activated, but three frames later
    // it is still not idle. Callers must activate what they take or lose it to the pool.
    EXPECT_TRUE(GamePoolManager::ReturnGameObjectToPool(only, false));
    Run(3);
    EXPECT_NE(GamePoolManager::GetGameObjectFromPool("Test", prefab.get()), only);
}

TEST_F(Effects, ParkedTrailsComeBackWhenTheirInstanceIsActivatedAgain) {
    GamePoolManager::CreatePool("Test");
    const auto prefab = Load("Effects/StandartTrail");
    GamePoolManager::AddGameObjectToPool("Test", prefab, 1, std::make_shared<GamePoolSettings>());
    engine::GameObject* trail = GamePoolManager::GetGameObjectFromPool("Test", prefab.get());
    GamePoolManager::ActivateGameObjectWithParticles(*trail, std::pair<int, int>{0, 0}, false);
    auto* ribbon = trail->getComponentInChildren<engine::TrailRenderer>();
    ASSERT_TRUE(ribbon);
    // Read before the trail is stopped, since stopping makes the ribbon's time negative.
    // Activation has to bring back exactly this value, or a reused trail would stay invisible.
    const float time = ribbon->time;
    GamePoolManager::StopTrailPath(*trail);
    EXPECT_LT(ribbon->time, 0);
    EXPECT_FALSE(ribbon->enabled());
    GamePoolManager::ActivateGameObjectWithParticles(*trail, std::pair<int, int>{0, 0}, false);
    EXPECT_FLOAT_EQ(ribbon->time, time);
    EXPECT_TRUE(ribbon->enabled());
}

TEST_F(Effects, ATrailIsOpaqueWhenHandedOutAndFadesBySecondsThen) {
    GamePoolManager::CreatePool("Test");
    const auto prefab = Load("Effects/StandartTrail");
    GamePoolManager::AddGameObjectToPool("Test", prefab, 1, std::make_shared<GamePoolSettings>());
    engine::GameObject* trail = GamePoolManager::GetGameObjectFromPool("Test", prefab.get());
    GamePoolManager::ActivateGameObjectWithParticles(*trail, std::pair<int, int>{0, 0}, false);
    auto* ribbon = trail->getComponentInChildren<engine::TrailRenderer>();
    ASSERT_TRUE(ribbon);
    EXPECT_FLOAT_EQ(ribbon->material().color("_TintColor").a, 1);
    // Thirty frames of 1/30 s make one second, in which the alpha falls from 1 to about 0.5. At
    // that rate one frame is worth about 0.017, so the tolerance of 0.02 forgives a single frame
    // more or less.
    Run(30);
    EXPECT_NEAR(ribbon->material().color("_TintColor").a, 0.5f, 0.02f) << "half gone after a second";
    GamePoolManager::ActivateGameObjectWithParticles(*trail, std::pair<int, int>{0, 0}, false);
    EXPECT_FLOAT_EQ(ribbon->material().color("_TintColor").a, 1) << "opaque again when handed out again";
}

TEST_F(Effects, TheManagerShowsEachKindFromItsPoolAndForgetsWhatWentBack) {
    ManagerFX& fx = MakeManager();
    ASSERT_EQ(ManagerFX::Instance(), &fx);
    // The warm-up needs these frames to show every kind and return it. Only then is the count of
    // shown effects 0.
    Run(2);
    EXPECT_EQ(fx.ShownCount(), 0u) << "the warm-up shows every kind once, out of sight, and lets it go";
    const int shot = fx.PlayEffect(EffectTypes::StandartShot, {1, 2, 3}, {0, 90, 0});
    engine::GameObject* shown = fx.EffectObject(shot);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->activeInHierarchy());
    EXPECT_EQ(shown->transform().position(), engine::vec3(1, 2, 3));
    // These kinds lie below, just past and far past the list. Each must give an index that leads
    // to no object, without reading outside the list.
    for (int kind : {-1, kEffectTypeCount, 99}) {
        const int index = fx.PlayEffect(kind, {0, 0, 0}, {0, 0, 0});
        EXPECT_FALSE(fx.EffectObject(index)) << "kind " << kind << " has no template";
    }
    // Seventy frames are about 2.3 s, enough for the 1.8 s timer and the frame in which the return
    // takes effect.
    Run(70);  // its own timer returns the flash after 1.8 s
    EXPECT_FALSE(fx.EffectObject(shot));
}

TEST_F(Effects, ALastingEffectFollowsItsTankAndStopsAfterItsDelay) {
    ManagerFX& fx = MakeManager();
    engine::GameObject& tank = world.createObject("Tank");
    auto& view = tank.addComponent<platform::relay::RelayNetworkView>();
    // The view id 777 is the only link between effect and tank: PlayEffect gets the same number
    // and finds the object to follow by it.
    view.Setup({777, 0, 0, "", {}, {}, 0, {}});
    tank.transform().setPosition({5, 0, 5});
    const int shield = fx.PlayEffect(EffectTypes::ActiveShield, tank.transform().position(), {0, 0, 0}, 777, false, true);
    engine::GameObject* shown = fx.EffectObject(shield);
    ASSERT_TRUE(shown);
    tank.transform().setPosition({10, 0, 5});
    Run(30);
    EXPECT_EQ(shown->transform().position(), engine::vec3(10, 0, 5)) << "it follows the tank";
    EXPECT_TRUE(fx.EffectObject(shield)) << "no timer ends a lasting effect";

    // The target is cleared before the tank moves on, with no frame in between, so the effect
    // keeps its last followed position of 10 and never sees 20.
    fx.ClearTarget(shield);
    tank.transform().setPosition({20, 0, 5});
    fx.StopEffect(shield, 2);
    // After three frames, 0.1 s, the stop is under way: the loops are off but the object is still
    // held. Sixty more make 2.1 s in all, just past the delay of 2 s.
    Run(3);
    EXPECT_EQ(shown->transform().position(), engine::vec3(10, 0, 5)) << "released, it stays where the tank was";
    for (auto* particles : shown->getComponentsInChildren<engine::ParticleSystem>())
        EXPECT_FALSE(particles->looping) << "its loops die down";
    EXPECT_TRUE(fx.EffectObject(shield));
    Run(60);
    EXPECT_FALSE(fx.EffectObject(shield)) << "back in its pool after 2 s";
    fx.StopEffect(shield, 0);  // a stop for an index it no longer holds does nothing
}

TEST_F(Effects, TheManagerGoesWithItsSceneAndCallersFindNone) {
    ManagerFX& fx = MakeManager();
    fx.gameObject().destroy();
    // The destruction is carried out by the frame. After it the instance pointer must be null, so
    // that later callers do not reach a manager that is gone.
    Run();
    EXPECT_EQ(ManagerFX::Instance(), nullptr);
}

}  // namespace
}  // namespace combat::testing
