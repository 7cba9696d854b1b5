/*
 * These tests pin down the arithmetic and wire format of a hit and the rules for tank hit points,
 * assists and spawn skills. The functions under test get plain values, so no world, network or
 * frame is needed. Damage cases go from DamageParams and a DamageTargetState through
 * CalculateDamage to a whole number. The wire tests send the same DamageParams through a
 * positional array and back. The tank tests call functions of TankDamageHandler without creating a
 * tank, with the current time passed in as a number.
 */
#include "combat/damage/DamageParams.h"
#include "combat/damage/TankDamageHandler.h"

#include <gtest/gtest.h>

#include <tuple>

namespace combat {
namespace {

// The defaults are neutral: modifier 1, no bonus, armour 1 and no piercing, so Hit(100) deals 100
// to a target that neither eases nor blocks it. Each test then shows only the factor it is about.
DamageParams Hit(int damage, float damageMod = 1, int bonus = 0, float armor = 1, float ignoreArmor = 0) {
    DamageParams params;
    params.damage = damage;
    params.damageMod = damageMod;
    params.damageBonus = bonus;
    params.armorMod = armor;
    params.ignoreArmor = ignoreArmor;
    return params;
}

TEST(DamageFormula, AppliesArmourModifierAndBonusWithTiesToEven) {
    const DamageTargetState target{1000, 1000};
    // The first case fixes the order of the steps: 100 * 1.5 + 10 is 160, and armour 0.5 makes it
    // 80. Applying the bonus after armour would give 85. The two rounding cases need each other,
    // since 2.5 to 2 and 3.5 to 4 together rule out both plain truncation and rounding halves up.
    const std::tuple<DamageParams, int, const char*> cases[] = {
        {Hit(100, 1.5f, 10, 0.5f), 80, "armour after modifier and bonus"},
        {Hit(100, 1, 0, 0.5f, 1), 100, "piercing cancels armour 0.5"},
        {Hit(100, 1, 0, 0.8f, 1), 100, "piercing is capped at armour 1"},
        {Hit(100, 1, 0, 1.2f, 1), 120, "armour above 1 ignores piercing"},
        {Hit(100, 1, 0, 0.5f, 0.5f), 75, "half piercing raises 0.5 to 0.75"},
        {Hit(5, 0.5f), 2, "2.5 rounds to 2"},
        {Hit(7, 0.5f), 4, "3.5 rounds to 4"},
        {Hit(0, 1, 0), 0, "no damage"},
    };
    for (const auto& [params, expected, what] : cases) EXPECT_EQ(CalculateDamage(params, target, true), expected) << what;
}

TEST(DamageFormula, EasesTheOwnTankByItsHealthDownToTheFloor) {
    // The share taken is the tank's health fraction, but not less than the floor: 300 of 1000 is
    // 0.3, so a floor of 0.5 wins and 100 becomes 50, while 900 of 1000 gives 90.
    const auto eased = [](int hitPoints, float floor) { return DamageTargetState{hitPoints, 1000, /*easeOwnTank=*/true, floor}; };
    EXPECT_EQ(CalculateDamage(Hit(100), eased(300, 0.5f), true), 50) << "at 30 % health the floor of one half holds";
    EXPECT_EQ(CalculateDamage(Hit(100), eased(900, 0.5f), true), 90) << "at 90 % health it takes 90 %";
    // Health is 10 of 1000, so the floor of 0.1 applies and the product is 0.1. Rounding alone
    // would make that 0, yet a hit that deals damage must cost at least 1.
    EXPECT_EQ(CalculateDamage(Hit(1), eased(10, 0.1f), true), 1) << "never less than 1";
    EXPECT_EQ(CalculateDamage(Hit(100), eased(300, 0.5f), false), 100) << "heals are not eased";
    EXPECT_EQ(CalculateDamage(Hit(100), DamageTargetState{300, 1000}, true), 100) << "another client's tank takes all";
}

TEST(DamageFormula, InvulnerabilityCancelsHitsAndHeals) {
    DamageTargetState target{500, 1000};
    target.invulnerable = true;
    // The last argument tells a hit (true) from a heal (false), and the flag has to stop both.
    EXPECT_EQ(CalculateDamage(Hit(100), target, true), 0);
    EXPECT_EQ(CalculateDamage(Hit(100), target, false), 0);
}

TEST(DamageParamsWire, KeepsItsPositionalOrderAndRejectsShortOrWrongArrays) {
    DamageParams params = Hit(120, 1.25f, 7, 0.6f, 0.3f);
    params.sourceRelayViewId = 42;
    const protocol::ValueList wire = params.Serialize();
    ASSERT_EQ(wire.size(), 6u);
    // The array order is damage, bonus, modifier, armour, source view id, piercing. It differs
    // from the argument order of Hit, and since readers go by position alone, moving an element
    // would silently swap meanings between clients.
    EXPECT_EQ(wire[0], protocol::Value(120));
    EXPECT_EQ(wire[1], protocol::Value(7));
    EXPECT_EQ(wire[2], protocol::Value(1.25f));
    EXPECT_EQ(wire[3], protocol::Value(0.6f));
    EXPECT_EQ(wire[4], protocol::Value(42));
    EXPECT_EQ(wire[5], protocol::Value(0.3f));

    const DamageParams back(wire);
    EXPECT_EQ(back.damage, 120);
    EXPECT_EQ(back.damageBonus, 7);
    EXPECT_FLOAT_EQ(back.damageMod, 1.25f);
    EXPECT_FLOAT_EQ(back.armorMod, 0.6f);
    EXPECT_EQ(back.sourceRelayViewId, 42);
    EXPECT_FLOAT_EQ(back.ignoreArmor, 0.3f);

    // A whole-numbered float may arrive as an integer.
    const DamageParams whole(protocol::ValueList{100, 0, 1, 1, 3, 0});
    EXPECT_FLOAT_EQ(whole.damageMod, 1);

    // The bad arrays are an empty one, one that lacks its sixth element, one with text where a
    // number belongs, and one whose last element is not a number. The last two have the right
    // length, so a size check is not enough.
    for (const protocol::ValueList& bad :
         {protocol::ValueList{}, protocol::ValueList{100, 0, 1.0f, 1.0f, 3}, protocol::ValueList{"100", 0, 1.0f, 1.0f, 3, 0.0f},
          protocol::ValueList{100, 0, 1.0f, 1.0f, 3, std::nanf("")}}) {
        const DamageParams rejected(bad);
        EXPECT_EQ(rejected.damage, 0) << "a rejected array leaves every field at zero";
        EXPECT_EQ(rejected.damageMod, 0);
        EXPECT_EQ(rejected.armorMod, 0);
        // Deserialize must check the whole array before it writes to the object. In the last bad
        // array the first five elements are valid, so assigning while reading would already have
        // turned 50 into 100.
        DamageParams kept = Hit(50);
        EXPECT_FALSE(kept.Deserialize(bad));
        EXPECT_EQ(kept.damage, 50) << "a failed read changes nothing";
    }
}

TEST(TankHitPoints, FollowTheRecordAndTheSkills) {
    // The factor applies to the record's hit points before the sum is added: 1000 * 1.1 + 50 is
    // 1150, whereas adding first would give 1155.
    EXPECT_EQ(TankDamageHandler::StartHitPointsFor(1000, SkillSums{50, 1.1f}), 1150);
    EXPECT_EQ(TankDamageHandler::StartHitPointsFor(1000, SkillSums{}), 1000);
    // The skill sum is subtracted from the zone's armour, so 0.6 becomes 0.5. A lower factor lets
    // less damage through.
    EXPECT_FLOAT_EQ(TankDamageHandler::ZoneArmorMod(0.6f, SkillSums{0.1f, 1}), 0.5f);
    EXPECT_FLOAT_EQ(TankDamageHandler::ZoneArmorMod(0.9f, SkillSums{}), 0.9f);
}

TEST(TankAssists, QualifyByAmountOrByRecentHit) {
    const double now = 100;
    EXPECT_TRUE(TankDamageHandler::QualifiesForAssist({350, now - 60}, 1000, now)) << "more than 30 % long ago";
    EXPECT_TRUE(TankDamageHandler::QualifiesForAssist({100, now - 4}, 1000, now)) << "a little, 4 s ago";
    EXPECT_TRUE(TankDamageHandler::QualifiesForAssist({100, now - 5}, 1000, now)) << "exactly 5 s ago";
    EXPECT_FALSE(TankDamageHandler::QualifiesForAssist({100, now - 6}, 1000, now)) << "a little, 6 s ago";
    // The amount rule is strict, so 300 of 1000 fails, while the time rule includes its limit of 5
    // s. Either rule is enough on its own.
    EXPECT_FALSE(TankDamageHandler::QualifiesForAssist({300, now - 60}, 1000, now)) << "exactly 30 % is not more";
}

TEST(TankAssists, CountEveryQualifyingSourceButTheKiller) {
    const double now = 100;
    const std::map<std::int32_t, AssistDamage> assists{
        {11, {350, now - 60}},  // by amount
        {12, {100, now - 4}},   // by time
        {13, {100, now - 6}},   // neither
        {14, {600, now - 1}},   // the killer
    };
    // Source 14 would qualify both ways and is left out only because it is passed as the killer.
    // The expected order follows the map, which iterates by ascending id.
    EXPECT_EQ(TankDamageHandler::AssistingSources(assists, 14, 1000, now), (std::vector<std::int32_t>{11, 12}));
}

TEST(TankSpawnSkills, ReadTheFlatFormInEitherShape) {
    // The skills sit in the fourth element. Here one row holds two skills of three values each, so
    // its six values must be cut into triples starting at 0 and 11.
    const protocol::ValueList flat{0, 1, 2, protocol::ObjectArray{{0, 50.0f, 0.1f, 11, 0.1f, 0.0f}}};
    const auto skills = TankDamageHandler::SkillsFromSpawnData(&flat);
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0].idSkill, 0);
    EXPECT_FLOAT_EQ(skills[0].addParam, 50);
    EXPECT_EQ(skills[1].idSkill, 11);

    const protocol::ValueList grouped{0, 1, 2, protocol::ObjectArray{{0, 50.0f, 0.1f}, {11, 0.1f, 0.0f}}};
    EXPECT_EQ(TankDamageHandler::SkillsFromSpawnData(&grouped).size(), 2u);

    // A null element, a row too short for one triple, an array without a fourth element and a null
    // pointer must all read as no skills.
    for (const protocol::ValueList& none :
         {protocol::ValueList{0, 1, 2, nullptr}, protocol::ValueList{0, 1, 2, protocol::ObjectArray{{0, 50.0f}}},
          protocol::ValueList{0, 1}})
        EXPECT_TRUE(TankDamageHandler::SkillsFromSpawnData(&none).empty());
    EXPECT_TRUE(TankDamageHandler::SkillsFromSpawnData(nullptr).empty());
}

}  // namespace
}  // namespace combat
