/*
 * Checks how a target loses and regains hit points, dies, is shielded and reacts to contacts, in
 * an offline room where a damage call takes effect before it returns. The base fixture spawns one
 * target, adds a death counter and runs a frame so that the handler is ready. Hits take two paths:
 * through a zone, which applies armour, or straight to the handler, which does not. The derived
 * fixture passes colliders to the handler's contact callback, so there the target is the one that
 * rams an obstacle or enters a death zone.
 */
#include "DamageWorld.h"

#include "combat/damage/BaseDamageZone.h"
#include "combat/damage/ObstacleDamageHandler.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "framework/util/CustomLayers.h"

namespace combat {
namespace {

using testing::DamageWorld;
using testing::DeathCounter;

/// A battle alone on the offline relay: this client is master and owner of everything.
class OfflineDamage : public ::testing::Test {
protected:
    OfflineDamage() {
        relay.setOfflineMode(true);
        relay.createRoom({});
        target = scene.Spawn();
        EXPECT_NE(target, nullptr);
        counter = &target->addComponent<DeathCounter>();
        handler = target->getComponent<BaseDamageHandler>();
        scene.Run();  // Init waits a frame
    }

    // Leaves the modifier, bonus and armour at their defaults, so that a direct hit takes exactly
    // `damage`. The source id 77 is the key under which the attacker's assist is looked up.
    DamageParams Hit(int damage) const {
        DamageParams params;
        params.damage = damage;
        params.sourceRelayViewId = 77;
        return params;
    }

    platform::relay::RelayClient relay;
    DamageWorld scene{relay};
    engine::GameObject* target = nullptr;
    DeathCounter* counter = nullptr;
    BaseDamageHandler* handler = nullptr;
};

TEST_F(OfflineDamage, StartsFullAndHitsThroughAZoneTakeItsArmour) {
    ASSERT_EQ(handler->HitPoints(), 1000);
    BaseDamageZone* front = target->find("Front")->getComponent<BaseDamageZone>();
    DamageParams params = Hit(100);
    params.damageMod = 1.5f;
    params.damageBonus = 10;
    const auto sent = front->Damage(params);
    // Must hold before `sent` is read: the result is empty when the zone has no handler to pass
    // the hit to.
    ASSERT_TRUE(sent);
    EXPECT_FLOAT_EQ(sent->armorMod, 0.5f);
    EXPECT_EQ(handler->HitPoints(), 920) << "(100 x 1.5 + 10) x 0.5 = 80";
    EXPECT_EQ(handler->OriginalSourceRelayViewId(), 77);
    EXPECT_EQ(handler->Assists().at(77).value, 80);
}

TEST_F(OfflineDamage, FallsBelowZeroDiesOnceAndIgnoresLaterHits) {
    handler->Damage(Hit(970));
    ASSERT_EQ(handler->HitPoints(), 30);
    // Deals more than the 30 points left. The result is not clamped, 30 - 100 = -70, which lets
    // the later checks tell an ignored hit or heal from one that was applied.
    handler->Damage(Hit(100));
    EXPECT_EQ(handler->HitPoints(), -70) << "hit points may fall below zero";
    EXPECT_EQ(counter->deaths, 1);
    handler->Damage(Hit(100));
    EXPECT_EQ(handler->HitPoints(), -70) << "the master ignores a hit after death";
    EXPECT_EQ(counter->deaths, 1);
    handler->Heal(Hit(500));
    EXPECT_EQ(handler->HitPoints(), -70) << "nor does the dead heal";
}

TEST_F(OfflineDamage, HealsUpToFullAndIgnoresEmptyRequests) {
    handler->Damage(Hit(300));
    handler->Heal(Hit(50));
    EXPECT_EQ(handler->HitPoints(), 750);
    handler->Heal(Hit(5000));
    EXPECT_EQ(handler->HitPoints(), 1000) << "never above full";
    handler->Damage(Hit(0));
    handler->Damage(Hit(-10));
    EXPECT_EQ(handler->HitPoints(), 1000);
}

TEST_F(OfflineDamage, AZoneWithoutAHandlerAbsorbsTheHit) {
    engine::GameObject& loose = scene.world.createObject("Loose");
    BaseDamageZone& zone = loose.addComponent<BaseDamageZone>();
    EXPECT_FALSE(zone.Damage(Hit(100)));
}

TEST_F(OfflineDamage, TheShieldsArmourMultipliesTheZonesButNotSelfDestruction) {
    handler->SetArmorMod(0.25f);  // a shield of armour 4
    BaseDamageZone* side = target->find("Side")->getComponent<BaseDamageZone>();
    // The side zone's own armour is 1, so only the shield counts: 100 x 1 x 0.25 = 25 points.
    side->Damage(Hit(100));
    EXPECT_EQ(handler->HitPoints(), 975) << "a quarter through the zone";
    handler->Damage(Hit(100));
    EXPECT_EQ(handler->HitPoints(), 875) << "a request that bypasses the zones is not reduced";
    // If the shield applied here, 1000 points would shrink to 250 and leave the target alive with
    // 625 of its 875.
    handler->DestroySelf();
    EXPECT_LE(handler->HitPoints(), 0) << "self-destruction takes the full hit points in the same frame";
    EXPECT_EQ(counter->deaths, 1);
}

TEST_F(OfflineDamage, InvulnerabilityCancelsEverythingUntilItsWindowEnds) {
    // Offline, the window is on the match's game time.
    const auto now = static_cast<float>(scene.world.time().time());
    handler->SetInvulnerabilty(now, now + 0.5f);
    EXPECT_TRUE(handler->IsInvulNerability());
    handler->Damage(Hit(100));
    EXPECT_EQ(handler->HitPoints(), 1000);
    // The static calculation finds the window through the target it is given, so it yields 0 as
    // well, without a request being sent.
    EXPECT_EQ(BaseDamageHandler::CalculateDamage(Hit(100), target, true), 0);
    // Sleeps 0.6 s, longer than the 0.5 s window, without running a frame. Game time stands still
    // meanwhile, so a window measured on the real clock would have ended here.
    usleep(600'000);
    EXPECT_TRUE(handler->IsInvulNerability()) << "real time passing does not end it";
    // These 18 frames of default length have to carry game time past the 0.5 s window.
    scene.Run(18);
    EXPECT_FALSE(handler->IsInvulNerability());
    handler->Damage(Hit(100));
    EXPECT_EQ(handler->HitPoints(), 900);
}

TEST_F(OfflineDamage, TheDeadAreDestroyedAfterTheirDelay) {
    handler->Damage(Hit(1000));
    // Taken while the dead target still exists, because its removal is delayed. The reference
    // turns null once the object is destroyed, whereas the raw pointer would be left dangling.
    engine::Ref<engine::GameObject> alive(target);
    scene.Run(3);
    EXPECT_TRUE(alive) << "0.2 s of delay";
    scene.Run(10);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace combat

namespace combat {
namespace {

/// The same battle, with contacts: another spawned target on the obstacle layer, scenery without a handler and a
/// death zone.
class OfflineContacts : public OfflineDamage {
protected:
    // The object must have a collider on itself or on a child, since the result is dereferenced
    // without a check.
    engine::Collider& Layered(engine::GameObject& object, int layer) {
        object.setLayer(layer);
        return *object.getComponentInChildren<engine::Collider>();
    }
    // Calls the contact callback directly, so no overlap or physics step is needed and the effect
    // can be checked on the next line. The fixture's own target is the one that makes the contact.
    void Touch(engine::Collider& other) { static_cast<engine::ContactListener&>(*handler).onTriggerEnter(other); }
};

TEST_F(OfflineContacts, RammingDamagesTheObstacleOncePerHalfSecond) {
    engine::GameObject* obstacle = scene.Spawn();
    scene.Run();
    auto* rammed = obstacle->getComponent<BaseDamageHandler>();
    engine::Collider& contact = Layered(*obstacle->find("Front"), framework::CustomLayers::Obstacle);
    Touch(contact);
    EXPECT_EQ(rammed->HitPoints(), 900) << "100 a ram when there are no game settings";
    scene.Run(9, 1.0 / 30);  // 0.3 s
    Touch(contact);
    EXPECT_EQ(rammed->HitPoints(), 900) << "a second contact 0.3 s later does nothing";
    // Six more frames bring the time since the first ram to 15/30 = 0.5 s. The ignored contact at
    // 0.3 s must not restart the wait, or this one would come only 0.2 s into it and be ignored
    // too.
    scene.Run(6, 1.0 / 30);
    Touch(contact);
    EXPECT_EQ(rammed->HitPoints(), 800);
    EXPECT_EQ(handler->HitPoints(), 1000) << "the rammer takes nothing";

    engine::GameObject& scenery = scene.world.createObject("Crate");
    scenery.addComponent<engine::BoxCollider>();
    // A full second passes first, so the half-second wait is over and can't be the reason why the
    // crate's contact does nothing.
    scene.Run(30, 1.0 / 30);
    Touch(Layered(scenery, framework::CustomLayers::Obstacle));  // no view, no handler: ignored
    EXPECT_EQ(rammed->HitPoints(), 800);
}

TEST_F(OfflineContacts, ADeathZoneTakesEveryHitPointAtOnceThroughArmour) {
    // With this armour an ordinary reduced hit of 1000 would take 250 and leave 750, so ending at
    // or below zero shows that the zone's damage is not reduced.
    handler->SetArmorMod(0.25f);
    engine::GameObject& zone = scene.world.createObject("Pit");
    zone.addComponent<engine::BoxCollider>().setTrigger(true);
    Touch(Layered(zone, framework::CustomLayers::DeathZone));
    EXPECT_LE(handler->HitPoints(), 0) << "in the same frame";
    EXPECT_EQ(counter->deaths, 1);
}

}  // namespace
}  // namespace combat
