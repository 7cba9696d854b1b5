#pragma once

#include "data/gamedb/DBTable.h"
#include "data/gamedb/Economy.h"

#include <memory>
#include <string>
#include <vector>

namespace data {

/// The ability kinds of the combat subsystem, by their stored numbers.
enum class AbilityTypes : std::int32_t {
    ThroughShot = 0,
    Forsage = 1,
    Xray = 2,
    SmokeBullet = 3,
    Repair = 4,
    AreaBullet = 5,
    AutoAimBullet = 6,
    Shield = 7,
    StationaryMode = 8,
    Artillery = 9,
    Hide = 10,
    StunShot = 11,
    IncendiaryShot = 12,
    Napalm = 13,
    AutoTurret = 14,
};
inline constexpr int kAbilityTypeCount = 15;
const char* AbilityTypeName(AbilityTypes type);

/// The part of an ability settings asset that the game database links and overwrites. The combat subsystem
/// owns the full asset; the loader hands out one shared instance per path, so both links see the same object.
struct AbilityAsset {
    std::string path;
    std::int32_t abilityType = 0;
    std::string code;
    float reloadTime = 0;
    float durationTime = 0;
};

class TankRecord : public DBRecord {
public:
    std::int32_t idItem = 0;
    std::string tankName;
    std::string tankPrefab;
    std::int32_t idTankType = 0;
    TankTypes TankType() const { return static_cast<TankTypes>(idTankType); }
    static const std::vector<ColumnDef>& Columns();
};

class TankTable final : public GameTable<TankRecord> {
public:
    TankTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "Tank") {}
    TankRecord* GetRecordByItemId(int idItem) const;
    TankRecord* GetRecordByTankName(const std::string& tankName) const;
};

class WeaponRecord : public DBRecord {
public:
    std::string weaponPrefab;
    std::string bulletPrefab;
    float criticalMod = 0;
    float criticalChance = 0;
    std::int32_t damage = 0;
    std::int32_t maxCapacity = 0;
    float reloadTime = 0;
    float timeBetweenShots = 0;
    float bulletSpeed = 0;
    float recoilForce = 0;
    float spreadAngleMin = 0;
    float spreadAngleMax = 0;
    float spreadAngleShootFactor = 0;
    float spreadUpDuration = 0;
    float spreadDownDuration = 0;
    float accuracyZoomSpreadFactor = 0;
    /// Shots per minute.
    float GetRateOfFire() const;
    static const std::vector<ColumnDef>& Columns();
};

class WeaponTable final : public GameTable<WeaponRecord> {
public:
    WeaponTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "Weapon") {}
    WeaponRecord* GetRecordByWeaponPrefabName(const std::string& name) const;
};

class AbilityRecord : public DBRecord {
public:
    std::string code;
    float durationTime = 0;
    std::int32_t idAbilityType = 0;
    float reloadTime = 0;
    std::int32_t idItem = 0;
    std::shared_ptr<AbilityAsset> activeAbilitySettings;
    AbilityTypes AbilityType() const { return static_cast<AbilityTypes>(idAbilityType); }
    static const std::vector<ColumnDef>& Columns();
};

class AbilityTable final : public GameTable<AbilityRecord> {
public:
    AbilityTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "Ability") {}
    AbilityRecord* GetRecordByType(AbilityTypes type) const;

protected:
    void OnLoadDataFromDiskComplete(bool reinit) override;
};

class TankUpgradeRecord : public DBRecord {
public:
    std::int32_t idTank = 0;
    std::int32_t idWeapon = 0;
    std::int32_t idItem = 0;
    std::int32_t upgradeLevel = 0;
    std::int32_t hitPoints = 0;
    float speed = 0;
    float rotationSpeed = 0;
    float backwardSpeedPercent = 0;
    float engineTorque = 0;
    float towerRotationSpeed = 0;
    float autoBreakDelay = 0;
    float armorFront = 0;
    float armorSide = 0;
    float armorRear = 0;
    float armorTower = 0;
    /// The ability assets of this level in link-row order (not a column).
    std::vector<std::shared_ptr<AbilityAsset>> activeAbilitySettings;
    static const std::vector<ColumnDef>& Columns();
};

class TankUpgradeTable final : public GameTable<TankUpgradeRecord> {
public:
    TankUpgradeTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "TankUpgrade") {}
    TankUpgradeRecord* GetRecordByItemId(int idItem) const;
    std::vector<TankUpgradeRecord*> GetAllUpgradesForTank(int idTank) const;
    /// The top of the unbroken run of owned levels from the bottom; the lowest level when none is owned.
    TankUpgradeRecord* GetCurrentTankUpgradeRecord(int idTank) const;
    TankUpgradeRecord* GetNextTankUpgradeRecord(int idTank) const;
    TankUpgradeRecord* GetPrevTankUpgradeRecord(int idTank) const;
    TankUpgradeRecord* GetTankUpgradeRecordByTankAndLevel(int idTank, int upgradeLevel, bool findLowLevel) const;
    std::vector<int> GetAllUserTankUpgrades(bool isFirstTutorialBattle) const;

    /// The player's only tank in the first tutorial battle.
    static constexpr int kFirstTutorialBattleUpgrade = 4;

private:
    bool PlayerHolds(int idItem) const;
};

class TankUpgradeRewardRecord : public DBRecord {
public:
    std::int32_t idItemRarity = 0;
    std::int32_t upgradeLevel = 0;
    std::int32_t addExp = 0;
    std::int32_t addSkillPoints = 0;
    static const std::vector<ColumnDef>& Columns();
};

class TankUpgradeRewardTable final : public GameTable<TankUpgradeRewardRecord> {
public:
    TankUpgradeRewardTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "TankUpgradeReward") {}
    TankUpgradeRewardRecord* GetRecordByType(ItemRarity rarity, int upgradeLevel) const;

protected:
    void OnLoadDataFromDiskComplete(bool) override { SortById(); }
};

class TankUpgradeAbilityRecord : public DBRecord {
public:
    std::int32_t idAbility = 0;
    std::int32_t idTankUpgrade = 0;
    std::shared_ptr<AbilityAsset> activeAbilitySettings;
    static const std::vector<ColumnDef>& Columns();
};

class TankUpgradeAbilityTable final : public GameTable<TankUpgradeAbilityRecord> {
public:
    TankUpgradeAbilityTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "TankUpgradeAbility") {}
    std::vector<TankUpgradeAbilityRecord*> GetAbilitiesForTankUpgrade(int idTankUpgrade) const;

protected:
    void OnLoadDataFromDiskComplete(bool reinit) override;
};

}  // namespace data
