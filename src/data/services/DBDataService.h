/*
 * Declares an interface for economy queries and its one implementation here, which works on a
 * shared DataContext. Callers pass ids and get back pointers to records, plain values with a
 * fallback, or power figures computed from records they supply. The implementation keeps nothing
 * but a reference to the context, so each answer reflects the tables at the moment of the call.
 * AddItemToInventoryAndCheckIsNew is the one operation that changes data; the rest are const.
 */
#pragma once

#include "data/DataContext.h"
#include "data/gamedb/Economy.h"
#include "data/userdb/UserTable.h"

#include <vector>

namespace data {

// Forward declarations are enough because the records appear here only as pointers and references;
// code that reads their fields must include the table headers itself.
class TankRecord;
class TankUpgradeRecord;
class WeaponRecord;
class ItemRecord;

/// The economy questions about the game database and the player's inventory.
class IDBDataService {
public:
    // Virtual, so that an implementation can be destroyed through a pointer to the interface.
    virtual ~IDBDataService() = default;
    virtual std::vector<TankRecord*> GetTankList() const = 0;
    virtual int GetTanksCount() const = 0;
    virtual TankUpgradeRecord* GetCurrentTankUpgradeByTankId(int tankId) const = 0;
    virtual TankUpgradeRecord* GetNextTankUpgradeByTankId(int tankId) const = 0;
    virtual TankUpgradeRecord* GetPrevTankUpgradeByTankId(int tankId) const = 0;
    // Null when the upgrade id is unknown; otherwise the answer depends on the upgrade's tank
    // alone.
    virtual TankUpgradeRecord* GetNextTankUpgradeByUpgradeId(int tankUpgradeId) const = 0;
    virtual TankUpgradeRecord* GetTankUpgradeRecordById(int tankUpgradeId) const = 0;
    /// The tank upgrade that an item of type TankUpgrade grants; null for any other item.
    virtual TankUpgradeRecord* GetTankUpgradeRecordByItemId(int itemId) const = 0;
    // Null both for an unknown upgrade and for an upgrade whose tank row is not found.
    virtual TankRecord* GetTankRecordByUpgradeId(int tankUpgradeId) const = 0;
    virtual WeaponRecord* GetWeaponRecordByUpgradeId(int tankUpgradeId) const = 0;
    virtual ItemRecord* GetItemRecordByItemId(int itemId) const = 0;
    virtual int GetUpgradeCardCostByIdItem(int idItem) const = 0;
    // An unknown item reports Common, so the result doesn't prove that the item exists.
    virtual ItemRarity GetItemRarityByItemId(int idItem) const = 0;
    virtual bool IsTankUpgradeInInventoryByItemId(int itemId) const = 0;
    virtual int GetCardsCountByUpgradeId(int upgradeId) const = 0;
    /// Grants the item; true exactly when its cards made a tank available.
    virtual bool AddItemToInventoryAndCheckIsNew(int itemId, int count, IncomeItemReasons reason) = 0;
    // The three records should belong together: nothing checks that the weapon and the tank are
    // those of the upgrade.
    virtual int GetTankPower(const TankUpgradeRecord& upgrade, const WeaponRecord& weapon, const TankRecord& tank) const = 0;
    virtual int GetTankPowerWithoutSkills(const TankUpgradeRecord& upgrade, const WeaponRecord& weapon,
                                          const TankRecord& tank) const = 0;
    virtual int GetTankPowerForSkills(const TankUpgradeRecord& upgrade, const WeaponRecord& weapon,
                                      const TankRecord& tank) const = 0;
};

/// Stateless answers computed from the game tables and the player's inventory. The framework registers it under
/// IDBDataService once its service base exists.
class DBDataService final : public IDBDataService {
public:
    // Stores a reference, so the context must outlive the service.
    explicit DBDataService(DataContext& context) : _context(context) {}

    std::vector<TankRecord*> GetTankList() const override;
    int GetTanksCount() const override;
    TankUpgradeRecord* GetCurrentTankUpgradeByTankId(int tankId) const override;
    TankUpgradeRecord* GetNextTankUpgradeByTankId(int tankId) const override;
    TankUpgradeRecord* GetPrevTankUpgradeByTankId(int tankId) const override;
    TankUpgradeRecord* GetNextTankUpgradeByUpgradeId(int tankUpgradeId) const override;
    TankUpgradeRecord* GetTankUpgradeRecordById(int tankUpgradeId) const override;
    TankUpgradeRecord* GetTankUpgradeRecordByItemId(int itemId) const override;
    TankRecord* GetTankRecordByUpgradeId(int tankUpgradeId) const override;
    WeaponRecord* GetWeaponRecordByUpgradeId(int tankUpgradeId) const override;
    ItemRecord* GetItemRecordByItemId(int itemId) const override;
    int GetUpgradeCardCostByIdItem(int idItem) const override;
    // This and the money type below are not part of IDBDataService, so they can be called only
    // through the concrete class.
    int GetUpgradeMoneyCostByIdItem(int idItem) const;
    MoneyType GetUpgradeMoneyTypeByIdItem(int idItem) const;
    ItemRarity GetItemRarityByItemId(int idItem) const override;
    bool IsTankUpgradeInInventoryByItemId(int itemId) const override;
    int GetCardsCountByUpgradeId(int upgradeId) const override;
    bool AddItemToInventoryAndCheckIsNew(int itemId, int count, IncomeItemReasons reason) override;
    int GetTankPower(const TankUpgradeRecord& upgrade, const WeaponRecord& weapon, const TankRecord& tank) const override;
    int GetTankPowerWithoutSkills(const TankUpgradeRecord& upgrade, const WeaponRecord& weapon,
                                  const TankRecord& tank) const override;
    int GetTankPowerForSkills(const TankUpgradeRecord& upgrade, const WeaponRecord& weapon,
                              const TankRecord& tank) const override;

private:
    // The user database is looked up through this on each call, so one that is set after
    // construction is picked up without telling the service.
    DataContext& _context;
};

}  // namespace data
