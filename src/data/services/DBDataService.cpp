/*
 * Answers questions about tanks, upgrades, items and costs from the game tables, and checks or
 * changes the player's inventory. Lookups by upgrade id first find the upgrade row and then follow
 * its tank or weapon id, giving null when the upgrade is unknown. The power figures turn weapon,
 * hull and skill values into one integer by way of damage per second. Methods that read the game
 * tables need the context's game database to be set, while a missing user database or inventory is
 * tolerated and counts as owning nothing.
 */
#include "data/services/DBDataService.h"

#include "data/core/TextForm.h"
#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"

#include <algorithm>
#include <cmath>

namespace data {

// The pointers refer to the table's own rows, so they are usable only while the table keeps those
// rows in place.
std::vector<TankRecord*> DBDataService::GetTankList() const {
    std::vector<TankRecord*> out;
    DBManager& game = *_context.game;
    for (TankRecord& tank : game.tankTable->Rows()) {
        const ItemRecord* item = game.itemTable->GetRecordById(tank.idItem);
        // A tank is dropped only when its item exists and is hidden; a tank without an item row
        // stays in the list.
        if (!item || !item->isHidden) out.push_back(&tank);
    }
    return out;
}

// No hidden filter applies here, so the number can be larger than the size of GetTankList().
int DBDataService::GetTanksCount() const { return _context.game->tankTable->Count(); }

TankUpgradeRecord* DBDataService::GetCurrentTankUpgradeByTankId(int tankId) const {
    return _context.game->tankUpgradeTable->GetCurrentTankUpgradeRecord(tankId);
}
TankUpgradeRecord* DBDataService::GetNextTankUpgradeByTankId(int tankId) const {
    return _context.game->tankUpgradeTable->GetNextTankUpgradeRecord(tankId);
}
TankUpgradeRecord* DBDataService::GetPrevTankUpgradeByTankId(int tankId) const {
    return _context.game->tankUpgradeTable->GetPrevTankUpgradeRecord(tankId);
}

// The upgrade id serves only to find the tank, so two upgrades of the same tank give the same
// answer.
TankUpgradeRecord* DBDataService::GetNextTankUpgradeByUpgradeId(int tankUpgradeId) const {
    const TankUpgradeRecord* upgrade = GetTankUpgradeRecordById(tankUpgradeId);
    return upgrade ? _context.game->tankUpgradeTable->GetNextTankUpgradeRecord(upgrade->idTank) : nullptr;
}

TankUpgradeRecord* DBDataService::GetTankUpgradeRecordById(int id) const {
    return _context.game->tankUpgradeTable->GetRecordById(id);
}

TankUpgradeRecord* DBDataService::GetTankUpgradeRecordByItemId(int itemId) const {
    return _context.game->tankUpgradeTable->GetRecordByItemId(itemId);
}

TankRecord* DBDataService::GetTankRecordByUpgradeId(int id) const {
    const TankUpgradeRecord* upgrade = GetTankUpgradeRecordById(id);
    return upgrade ? _context.game->tankTable->GetRecordById(upgrade->idTank) : nullptr;
}

WeaponRecord* DBDataService::GetWeaponRecordByUpgradeId(int id) const {
    const TankUpgradeRecord* upgrade = GetTankUpgradeRecordById(id);
    return upgrade ? _context.game->weaponTable->GetRecordById(upgrade->idWeapon) : nullptr;
}

ItemRecord* DBDataService::GetItemRecordByItemId(int itemId) const { return _context.game->itemTable->GetRecordById(itemId); }

// An unknown item gives 0, which a caller can't tell from an item that costs no cards.
int DBDataService::GetUpgradeCardCostByIdItem(int idItem) const {
    const ItemRecord* item = GetItemRecordByItemId(idItem);
    return item ? item->cardCost : 0;
}
int DBDataService::GetUpgradeMoneyCostByIdItem(int idItem) const {
    const ItemRecord* item = GetItemRecordByItemId(idItem);
    return item ? item->cost : 0;
}
MoneyType DBDataService::GetUpgradeMoneyTypeByIdItem(int idItem) const {
    const ItemRecord* item = GetItemRecordByItemId(idItem);
    return item ? item->Money() : MoneyType::None;
}
ItemRarity DBDataService::GetItemRarityByItemId(int idItem) const {
    const ItemRecord* item = GetItemRecordByItemId(idItem);
    return item ? item->Rarity() : ItemRarity::Common;
}

bool DBDataService::IsTankUpgradeInInventoryByItemId(int itemId) const {
    return _context.user && _context.user->userInventory && _context.user->userInventory->HasItem(itemId);
}

int DBDataService::GetCardsCountByUpgradeId(int upgradeId) const {
    return _context.user && _context.user->userInventory ? _context.user->userInventory->GetCardCountForIdTankUpgrade(upgradeId)
                                                         : 0;
}

// Ownership of the tank's upgrade is tested before and after the grant, and the result is true
// only when it changed from missing to present. An unknown item or a missing inventory returns
// false with nothing granted.
bool DBDataService::AddItemToInventoryAndCheckIsNew(int itemId, int count, IncomeItemReasons reason) {
    DBManager& game = *_context.game;
    const ItemRecord* item = game.itemTable->GetRecordById(itemId);
    if (!item || !_context.user || !_context.user->userInventory) return false;
    const TankUpgradeRecord* upgrade = nullptr;
    bool wasMissing = false;
    if (item->Type() == ItemType::TankCard)
        if (const TankRecord* tank = game.tankTable->GetRecordByItemId(itemId)) {
            // Picked before AddItem runs, so both ownership tests look at the same upgrade even if
            // the current one changes.
            upgrade = game.tankUpgradeTable->GetCurrentTankUpgradeRecord(tank->id);
            wasMissing = upgrade && !IsTankUpgradeInInventoryByItemId(upgrade->idItem);
        }
    _context.user->userInventory->AddItem(itemId, count, reason);
    // wasMissing is true only with a non-null upgrade, so the short circuit also guards the
    // dereference.
    return wasMissing && IsTankUpgradeInInventoryByItemId(upgrade->idItem);
}

namespace {

/// (sum of additions, 1 + sum of multiplier increments) of one skill.
struct Modifier {
    float add = 0;
    float mul = 1;
};

// Increments add up instead of compounding: 0.1 and 0.2 give mul 1.3. With no matching skill the
// result is 0 and 1, which leaves a value unchanged.
Modifier ModifierOf(const std::vector<SkillParam>& params, SkillType skill) {
    Modifier m;
    for (const SkillParam& p : params)
        if (p.idSkill == static_cast<int>(skill)) {
            m.add += p.addParam;
            m.mul += p.mulParam;
        }
    return m;
}

// At tower speed 40 and speed 30 both power terms are 1, so hp 1000 and dps 50 give 1000 * 50 *
// 0.01 = 500. Hp and dps count linearly, while doubling the speed adds only about 15 percent.
int PowerOf(float towerRotationSpeed, float speed, float hp, float dps) {
    const float power = std::pow(towerRotationSpeed / 40.0f, 0.15f) * (std::pow(speed / 30.0f, 0.2f) * (hp * dps)) * 0.01f;
    return RoundToInt(power);
}

}  // namespace

int DBDataService::GetTankPower(const TankUpgradeRecord& upgrade, const WeaponRecord& weapon, const TankRecord& tank) const {
    // Stays empty without an inventory, which makes each modifier below neutral.
    std::vector<SkillParam> params;
    if (_context.user && _context.user->userInventory) {
        auto& inventory = *_context.user->userInventory;
        params = inventory.GetActiveSkillsByTankType(tank.TankType(), inventory.GetActiveSkillTrees(), {upgrade.id});
    }
    const Modifier dmgMod = ModifierOf(params, SkillType::IncDamage);
    // Multiplied first, then added to: 100 damage with mul 1.1 and add 5 becomes 115.
    float dmg = static_cast<float>(weapon.damage) * dmgMod.mul + dmgMod.add;
    const SkillType classSkill = tank.TankType() == TankTypes::MBT             ? SkillType::IncDamageToMBT
                                 : tank.TankType() == TankTypes::Light         ? SkillType::IncDamageToLight
                                 : tank.TankType() == TankTypes::TankDestroyer ? SkillType::IncDamageToTD
                                                                               : SkillType::IncHitPoints;
    if (tank.TankType() != TankTypes::All) {
        const Modifier c = ModifierOf(params, classSkill);
        // Works on the damage already modified above, so the multipliers compound: 100 with 1.1
        // and then 1.2 gives 132.
        dmg = c.add + dmg * c.mul;
    }
    const float cap = static_cast<float>(weapon.maxCapacity);
    const float sf = weapon.spreadAngleShootFactor;
    const Modifier acc = ModifierOf(params, SkillType::IncAccuracySpeed);
    // The skill shortens this time: 2 s with add 0.2 and mul 1.2 becomes 1.8 / 1.2 = 1.5. The
    // floor keeps it above zero.
    const float d = std::max((weapon.spreadDownDuration - acc.add) / acc.mul, 0.01f);
    const Modifier delay = ModifierOf(params, SkillType::DecDelayBetweenShots);
    // Only the part of each pause that d * sf doesn't already cover is counted. Five shots, 0.5 s
    // apart, with d 1 and sf 0.2 give 4 * (0.5 - 0.2) = 1.2; a single shot has no pause.
    const float gap = std::max((cap - 1) * ((weapon.timeBetweenShots - delay.add) / delay.mul - d * sf), 0.0f);
    // Continuing that example with a reload of 6: 6 + 1 + 0.8 + 1.2 = 9 s for a full magazine. At
    // 90 damage a shot the dps is 90 * 5 / 9 = 50.
    const float cycle = weapon.reloadTime + d + (cap - 1) * d * sf + gap;
    const float dps = dmg * cap / cycle;
    const Modifier hpMod = ModifierOf(params, SkillType::IncHitPoints);
    const Modifier speedMod = ModifierOf(params, SkillType::IncMovingSpeed);
    const float hp = static_cast<float>(upgrade.hitPoints) * hpMod.mul + hpMod.add;
    const float spd = upgrade.speed * speedMod.mul + speedMod.add;
    return PowerOf(upgrade.towerRotationSpeed, spd, hp, dps);
}

// The same formula as GetTankPower with the raw values and no floor on d. Change both together, or
// their difference will show more than the skills.
int DBDataService::GetTankPowerWithoutSkills(const TankUpgradeRecord& upgrade, const WeaponRecord& weapon,
                                             const TankRecord&) const {
    const float cap = static_cast<float>(weapon.maxCapacity);
    const float sf = weapon.spreadAngleShootFactor;
    const float d = weapon.spreadDownDuration;
    const float gap = std::max((cap - 1) * (weapon.timeBetweenShots - d * sf), 0.0f);
    const float cycle = weapon.reloadTime + d + sf * (d * (cap - 1)) + gap;
    const float dps = static_cast<float>(weapon.damage) * cap / cycle;
    return PowerOf(upgrade.towerRotationSpeed, upgrade.speed, static_cast<float>(upgrade.hitPoints), dps);
}

// Subtracts two rounded integers, so 560 against 500 gives 60, and a very small skill effect can
// come out as 0.
int DBDataService::GetTankPowerForSkills(const TankUpgradeRecord& upgrade, const WeaponRecord& weapon,
                                         const TankRecord& tank) const {
    return GetTankPower(upgrade, weapon, tank) - GetTankPowerWithoutSkills(upgrade, weapon, tank);
}

}  // namespace data
