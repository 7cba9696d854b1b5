/*
 * Checks how Bulwark_MainCamera::Of() finds the camera of a world: null when there is none,
 * otherwise the active one. The lookups are repeated after the camera is switched off, switched
 * on, destroyed or joined by one in another world, so an answer remembered from an earlier call
 * must not outlive its truth.
 */
#include "HudFixture.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "engine/render/Camera.h"

namespace ui::testing {
namespace {

class BattleCameraTest : public HudFixture {
protected:
    combat::Bulwark_MainCamera& AddCamera(engine::World& into, const std::string& name) {
        // The rig carries the component and its child the engine camera, which is in place before
        // the component is added.
        engine::GameObject& rig = into.createObject(name);
        rig.createChild("pivot").addComponent<engine::Camera>();
        return rig.addComponent<combat::Bulwark_MainCamera>();
    }
};

TEST_F(BattleCameraTest, FindsWhatASearchOfTheSceneFindsAndLooksAgainWhenItEndsOrGoesInactive) {
    EXPECT_EQ(combat::Bulwark_MainCamera::Of(world), nullptr);
    world.createObject("Arena").createChild("Props");
    combat::Bulwark_MainCamera& first = AddCamera(world, "MainCamera");
    EXPECT_EQ(combat::Bulwark_MainCamera::Of(world), &first);

    first.gameObject().setActive(false);
    EXPECT_EQ(combat::Bulwark_MainCamera::Of(world), nullptr) << "a search passes an inactive camera by";
    first.gameObject().setActive(true);
    EXPECT_EQ(combat::Bulwark_MainCamera::Of(world), &first);

    combat::Bulwark_MainCamera& second = AddCamera(world, "NextCamera");
    first.gameObject().destroy();
    // One frame passes after destroy() before the lookup; the reference to the first camera must
    // not be used from here on.
    Run(1.0 / 60);
    EXPECT_EQ(combat::Bulwark_MainCamera::Of(world), &second) << "the camera that ended is not handed out";
}

TEST_F(BattleCameraTest, EachWorldHasItsOwn) {
    combat::Bulwark_MainCamera& here = AddCamera(world, "MainCamera");
    engine::World other;
    combat::Bulwark_MainCamera& there = AddCamera(other, "MainCamera");
    EXPECT_EQ(combat::Bulwark_MainCamera::Of(world), &here);
    EXPECT_EQ(combat::Bulwark_MainCamera::Of(other), &there);
    // The first world is asked again after the other, so an answer kept for one world cannot pass
    // for the next.
    EXPECT_EQ(combat::Bulwark_MainCamera::Of(world), &here);
    other.destroyAll();
}

}  // namespace
}  // namespace ui::testing
