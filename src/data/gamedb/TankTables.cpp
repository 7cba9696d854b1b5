#include "data/gamedb/TankTables.h"

#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"

#include <algorithm>

namespace data {

const char* AbilityTypeName(AbilityTypes type) {
    static constexpr const char* kNames[kAbilityTypeCount] = {
        "ThroughShot",    "Forsage",   "Xray", "SmokeBullet", "Repair",         "AreaBullet", "AutoAimBullet", "Shield",
        "StationaryMode", "Artillery", "Hide", "StunShot",    "IncendiaryShot", "Napalm",     "AutoTurret"};
    const int index = static_cast<int>(type);
    return index >= 0 && index < kAbilityTypeCount ? kNames[index] : "";
}

const std::vector<ColumnDef>& TankRecord::Columns() {
    static const std::vector<ColumnDef> columns = {
        Column("id", &TankRecord::id),
        Column("idItem", &TankRecord::idItem),
        Column("tankName", &TankRecord::tankName),
        Column("tankPrefab", &TankRecord::tankPrefab),
        Column("idTankType", &TankRecord::idTankType),
    };
    return columns;
}

const std::vector<ColumnDef>& WeaponRecord::Columns() {
    using W = WeaponRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &W::id),
        Column("weaponPrefab", &W::weaponPrefab),
        Column("bulletPrefab", &W::bulletPrefab),
        Column("criticalMod", &W::criticalMod),
        Column("criticalChance", &W::criticalChance),
        Column("damage", &W::damage),
        Column("maxCapacity", &W::maxCapacity),
        Column("reloadTime", &W::reloadTime),
        Column("timeBetweenShots", &W::timeBetweenShots),
        Column("bulletSpeed", &W::bulletSpeed),
        Column("recoilForce", &W::recoilForce),
        Column("spreadAngleMin", &W::spreadAngleMin),
        Column("spreadAngleMax", &W::spreadAngleMax),
        Column("spreadAngleShootFactor", &W::spreadAngleShootFactor),
        Column("spreadUpDuration", &W::spreadUpDuration),
        Column("spreadDownDuration", &W::spreadDownDuration),
        Column("accuracyZoomSpreadFactor", &W::accuracyZoomSpreadFactor),
    };
    return columns;
}

float WeaponRecord::GetRateOfFire() const {
    return static_cast<float>(maxCapacity) / (reloadTime + timeBetweenShots * static_cast<float>(maxCapacity - 1)) * 60.0f;
}

const std::vector<ColumnDef>& AbilityRecord::Columns() {
    static const std::vector<ColumnDef> columns = {
        Column("id", &AbilityRecord::id),
        Column("code", &AbilityRecord::code),
        Column("durationTime", &AbilityRecord::durationTime),
        Column("idAbilityType", &AbilityRecord::idAbilityType),
        Column("reloadTime", &AbilityRecord::reloadTime),
        Column("idItem", &AbilityRecord::idItem),
    };
    return columns;
}

const std::vector<ColumnDef>& TankUpgradeRecord::Columns() {
    using U = TankUpgradeRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &U::id),
        Column("idTank", &U::idTank),
        Column("idWeapon", &U::idWeapon),
        Column("idItem", &U::idItem),
        Column("upgradeLevel", &U::upgradeLevel),
        Column("hitPoints", &U::hitPoints),
        Column("speed", &U::speed),
        Column("rotationSpeed", &U::rotationSpeed),
        Column("backwardSpeedPercent", &U::backwardSpeedPercent),
        Column("engineTorque", &U::engineTorque),
        Column("towerRotationSpeed", &U::towerRotationSpeed),
        Column("autoBreakDelay", &U::autoBreakDelay),
        Column("armorFront", &U::armorFront),
        Column("armorSide", &U::armorSide),
        Column("armorRear", &U::armorRear),
        Column("armorTower", &U::armorTower),
    };
    return columns;
}

const std::vector<ColumnDef>& TankUpgradeRewardRecord::Columns() {
    using R = TankUpgradeRewardRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &R::id),         Column("idItemRarity", &R::idItemRarity),     Column("upgradeLevel", &R::upgradeLevel),
        Column("addExp", &R::addExp), Column("addSkillPoints", &R::addSkillPoints),
    };
    return columns;
}

const std::vector<ColumnDef>& TankUpgradeAbilityRecord::Columns() {
    using R = TankUpgradeAbilityRecord;
    static const std::vector<ColumnDef> columns = {Column("id", &R::id), Column("idAbility", &R::idAbility),
                                                   Column("idTankUpgrade", &R::idTankUpgrade)};
    return columns;
}

TankRecord* TankTable::GetRecordByItemId(int idItem) const {
    for (TankRecord& tank : Rows())
        if (tank.idItem == idItem) return &tank;
    return nullptr;
}

TankRecord* TankTable::GetRecordByTankName(const std::string& tankName) const {
    for (TankRecord& tank : Rows())
        if (tank.tankName == tankName) return &tank;
    return nullptr;
}

WeaponRecord* WeaponTable::GetRecordByWeaponPrefabName(const std::string& name) const {
    for (WeaponRecord& weapon : Rows())
        if (weapon.weaponPrefab == name) return &weapon;
    return nullptr;
}

AbilityRecord* AbilityTable::GetRecordByType(AbilityTypes type) const {
    for (AbilityRecord& ability : Rows())
        if (ability.AbilityType() == type) return &ability;
    return nullptr;
}

void AbilityTable::OnLoadDataFromDiskComplete(bool) {
    // The database values win over the editor's for every user of the shared assets.
    for (const auto& asset : _context.game->AbilityAssets()) {
        AbilityRecord* row = GetRecordByType(static_cast<AbilityTypes>(asset->abilityType));
        if (!row) continue;
        row->activeAbilitySettings = asset;
        asset->durationTime = row->durationTime;
        asset->reloadTime = row->reloadTime;
    }
}

void TankUpgradeAbilityTable::OnLoadDataFromDiskComplete(bool) {
    DBManager& game = *_context.game;
    for (TankUpgradeAbilityRecord& link : Rows()) {
        const AbilityRecord* ability = game.abilityTable->GetRecordById(link.idAbility);
        if (!ability) continue;
        for (const auto& asset : game.AbilityAssets()) {
            if (asset->code != ability->code) continue;
            link.activeAbilitySettings = asset;
            if (TankUpgradeRecord* upgrade = game.tankUpgradeTable->GetRecordById(link.idTankUpgrade))
                upgrade->activeAbilitySettings.push_back(asset);
            break;
        }
    }
}

std::vector<TankUpgradeAbilityRecord*> TankUpgradeAbilityTable::GetAbilitiesForTankUpgrade(int idTankUpgrade) const {
    std::vector<TankUpgradeAbilityRecord*> out;
    for (TankUpgradeAbilityRecord& link : Rows())
        if (link.idTankUpgrade == idTankUpgrade) out.push_back(&link);
    return out;
}

TankUpgradeRewardRecord* TankUpgradeRewardTable::GetRecordByType(ItemRarity rarity, int upgradeLevel) const {
    for (TankUpgradeRewardRecord& row : Rows())
        if (row.idItemRarity == static_cast<int>(rarity) && row.upgradeLevel == upgradeLevel) return &row;
    return nullptr;
}

TankUpgradeRecord* TankUpgradeTable::GetRecordByItemId(int idItem) const {
    for (TankUpgradeRecord& upgrade : Rows())
        if (upgrade.idItem == idItem) return &upgrade;
    return nullptr;
}

std::vector<TankUpgradeRecord*> TankUpgradeTable::GetAllUpgradesForTank(int idTank) const {
    std::vector<TankUpgradeRecord*> out;
    for (TankUpgradeRecord& upgrade : Rows())
        if (upgrade.idTank == idTank) out.push_back(&upgrade);
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->upgradeLevel < b->upgradeLevel; });
    return out;
}

bool TankUpgradeTable::PlayerHolds(int idItem) const {
    return _context.user && _context.user->userInventory && _context.user->userInventory->HasItem(idItem);
}

TankUpgradeRecord* TankUpgradeTable::GetCurrentTankUpgradeRecord(int idTank) const {
    const auto upgrades = GetAllUpgradesForTank(idTank);
    if (upgrades.empty()) return nullptr;
    for (std::size_t i = 0; i < upgrades.size(); ++i)
        if (!PlayerHolds(upgrades[i]->idItem)) return i == 0 ? upgrades[0] : upgrades[i - 1];
    return upgrades.back();
}

TankUpgradeRecord* TankUpgradeTable::GetNextTankUpgradeRecord(int idTank) const {
    const TankUpgradeRecord* current = GetCurrentTankUpgradeRecord(idTank);
    return current ? GetTankUpgradeRecordByTankAndLevel(idTank, current->upgradeLevel + 1, false) : nullptr;
}

TankUpgradeRecord* TankUpgradeTable::GetPrevTankUpgradeRecord(int idTank) const {
    const TankUpgradeRecord* current = GetCurrentTankUpgradeRecord(idTank);
    return current ? GetTankUpgradeRecordByTankAndLevel(idTank, current->upgradeLevel - 1, false) : nullptr;
}

TankUpgradeRecord* TankUpgradeTable::GetTankUpgradeRecordByTankAndLevel(int idTank, int upgradeLevel, bool findLowLevel) const {
    const auto upgrades = GetAllUpgradesForTank(idTank);
    if (upgrades.empty()) return nullptr;
    for (int level = upgradeLevel;; --level) {
        for (TankUpgradeRecord* upgrade : upgrades)
            if (upgrade->upgradeLevel == level) return upgrade;
        if (!findLowLevel) return nullptr;
        if (level <= 0) return upgrades.front();
    }
}

std::vector<int> TankUpgradeTable::GetAllUserTankUpgrades(bool isFirstTutorialBattle) const {
    if (isFirstTutorialBattle) return {kFirstTutorialBattleUpgrade};
    std::vector<int> out;
    for (const TankRecord& tank : _context.game->tankTable->Rows()) {
        const TankUpgradeRecord* upgrade = GetCurrentTankUpgradeRecord(tank.id);
        if (upgrade && PlayerHolds(upgrade->idItem)) out.push_back(upgrade->id);
    }
    return out;
}

}  // namespace data
