/*
 * Turns two YAML files, a tank roster and a balance sheet, into a SQLite database, with a small
 * text file beside it that holds the version. BuildGameDatabase loads the YAML, lets Builder fill
 * one vector of records per table, checks that item ids are unique, then writes the tables to
 * disk. The Add methods share the item list and the id counters, and later ones read what earlier
 * ones left behind, so Build must call them in its given order. Nothing reaches the disk until all
 * rows have been built, and bad input stops the run with an exception that says what was wrong.
 */
#include "GameDataBuilder.h"

#include "data/core/TextForm.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/SkillTables.h"
#include "data/gamedb/TankTables.h"
#include "data/sqlite/SQLiteDB.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <stdexcept>

namespace gamedb {
namespace fs = std::filesystem;
using namespace data;

namespace {

// Ranks run from 0 to 12. The per-rank lists in balance.yaml are indexed with these numbers, so
// each needs at least 13 entries; a missing one makes the conversion throw.
constexpr int kRankCount = 13;
constexpr int kRarityCount = 4;
// Item ids below this are handed out by fixed offsets: tanks from 1, abilities from 16, arenas
// from 30, shop items from 36 and skill trees after those. Packs, chests and tank upgrades count
// up from here.
constexpr int kFirstPackItemId = 100;
// Base of chest ids, which are numbered apart from item ids, so the equal value does not make the
// two collide.
constexpr int kBattleChestBase = 100;
// The position in this list is the rarity number stored in the tables and used to index the rarity
// lists of balance.yaml.
const char* const kRarityNames[] = {"Common", "Uncommon", "Rare", "Epic"};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The match is exact, including case: "Rare" gives 2, while "rare" throws.
int Rarity(const std::string& name) {
    for (int i = 0; i < kRarityCount; ++i)
        if (name == kRarityNames[i]) return i;
    throw std::runtime_error("roster.yaml: unknown rarity " + name);
}

// Inverts AbilityTypeName by trying each enum value, so the YAML must spell a kind just as that
// function does. Callers derive ids from the result: 16 + kind for the item and kind + 1 for the
// ability row.
int AbilityKind(const std::string& name) {
    for (int i = 0; i < kAbilityTypeCount; ++i)
        if (name == AbilityTypeName(static_cast<AbilityTypes>(i))) return i;
    throw std::runtime_error("balance.yaml: unknown ability " + name);
}

int SkillKind(const std::string& name) {
    // The index of a name is the skill type number stored in the database, so a new name must sit
    // at the place of its enum value. The array bound rejects a surplus name at compile time, but
    // a name too few leaves a null pointer that the comparison below cannot take. The spelling,
    // "Chanse" included, is what balance.yaml has to use.
    static const char* const kNames[kSkillTypeCount] = {"IncHitPoints",
                                                        "IncMovingSpeed",
                                                        "IncTurningSpeed",
                                                        "IncReverseSpeed",
                                                        "IncAccuracySpeed",
                                                        "DecMaxSpread",
                                                        "DecMinSpread",
                                                        "IncDamageToLight",
                                                        "IncDamageToTD",
                                                        "IncDamageToMBT",
                                                        "IncDamage",
                                                        "IncArmor",
                                                        "IncCriticalChanse",
                                                        "IgnoreArmor",
                                                        "DecIncomingDamageDuringPointCapture",
                                                        "DecDelayBetweenShots",
                                                        "IncDamageDuringPointCapture",
                                                        "ChanseIgnoreIncomingDamage",
                                                        "DecAbilityReloadTime"};
    for (int i = 0; i < kSkillTypeCount; ++i)
        if (name == kNames[i]) return i;
    throw std::runtime_error("balance.yaml: unknown skill " + name);
}

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

// One roster entry joined with its entry under tanks in balance.yaml. ReadTanks fills these, and
// the other steps only read them.
struct TankInfo {
    std::string prefab, name;
    // The id is the tank's 1-based place in tankOrder and doubles as the id of its card item.
    // unlockRank stays -1 for a store-only tank; as -1 is below each rank, code that picks
    // unlocked cards has to test storeOnly as well.
    int id = 0, tankClass = 0, rarity = 0, unlockRank = -1;
    bool storeOnly = false;
    YAML::Node tweaks;
    // A factor that is not given counts as 1.0, so balance.yaml needs to list only the values in
    // which a tank differs from its class.
    double Tweak(const char* key) const { return tweaks[key] ? tweaks[key].as<double>() : 1.0; }
};

/// Collects the rows of every table, then writes them.
class Builder {
public:
    Builder(YAML::Node roster, YAML::Node balance) : _roster(std::move(roster)), _b(std::move(balance)) {}

    // ReadTanks comes first because the card, chest, upgrade and rating-road steps loop over its
    // list. AddShopItems sets the id at which AddSkillTrees starts, and that in turn sets where
    // packs and chests start. AddRaitingRoad looks up both chests and ranks, so it must stay last.
    // Swapping AddChests and AddTankUpgrades would still work but would renumber their items.
    void Build() {
        ReadTanks();
        AddTankCards();
        AddAbilities();
        AddArenas();
        AddShopItems();
        AddSkillTrees();
        AddChests();
        AddTankUpgrades();
        AddRanksAndLevels();
        AddRaitingRoad();
    }

    // Expects Build to have run. The tables are written as the vectors stand, so any sorting has
    // to be done before this call.
    void Write(const fs::path& file) const {
        std::error_code error;
        // A leftover from an interrupted run would already contain the tables and make CREATE
        // TABLE fail. The error_code overload keeps the removal itself from throwing.
        fs::remove(file, error);
        SQLiteDB2 db;
        db.Open(file.string(), true);
        // One transaction spans all the tables; without it SQLite would commit each INSERT on its
        // own, which is far slower.
        db.BeginTransaction();
        WriteTable(db, "Item", ItemRecord::Columns(), items);
        WriteTable(db, "Tank", TankRecord::Columns(), tanks);
        WriteTable(db, "Weapon", WeaponRecord::Columns(), weapons);
        WriteTable(db, "Ability", AbilityRecord::Columns(), abilities);
        WriteTable(db, "Pack", PackRecord::Columns(), packs);
        WriteTable(db, "PlayerRank", PlayerRankRecord::Columns(), ranks);
        WriteTable(db, "PlayerLevel", PlayerLevelRecord::Columns(), levels);
        WriteTable(db, "GameArena", GameArenaRecord::Columns(), arenas);
        WriteTable(db, "ItemPack", ItemPackRecord::Columns(), itemPacks);
        WriteTable(db, "TankUpgrade", TankUpgradeRecord::Columns(), upgrades);
        WriteTable(db, "TankUpgradeReward", TankUpgradeRewardRecord::Columns(), upgradeRewards);
        WriteTable(db, "TankUpgradeAbility", TankUpgradeAbilityRecord::Columns(), upgradeAbilities);
        WriteTable(db, "Chest", ChestRecord::Columns(), chests);
        WriteTable(db, "ChestPack", ChestPackRecord::Columns(), chestPacks);
        WriteTable(db, "ChestPlayerRank", ChestPlayerRankRecord::Columns(), chestRanks);
        WriteTable(db, "GameArenaPlayerRank", GameArenaPlayerRankRecord::Columns(), arenaRanks);
        WriteTable(db, "SkillTree", SkillTreeRecord::Columns(), skillTrees);
        WriteTable(db, "Skill", SkillRecord::Columns(), skills);
        WriteTable(db, "SkillTreeCondition", SkillTreeConditionRecord::Columns(), conditions);
        WriteTable(db, "RaitingReward", RaitingRewardRecord::Columns(), raitingRewards);
        db.EndTransaction();
        db.Close();
    }

private:
    // Builds the CREATE and INSERT statements from the column list, so a record type needs no SQL
    // of its own. Table and column names go into the text unquoted and must therefore be plain
    // identifiers; the values are bound as parameters.
    template <class R>
    static void WriteTable(SQLiteDB2& db, const std::string& name, const std::vector<ColumnDef>& columns,
                           const std::vector<R>& rows) {
        std::string schema, names, params;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const ColumnDef& c = columns[i];
            // Dates share REAL with floating-point numbers because they are stored as a count of
            // seconds. Types not named here, such as integers and booleans, become INTEGER.
            const char* type = c.type == ColumnType::Real || c.type == ColumnType::Date           ? "REAL"
                               : c.type == ColumnType::Text || c.type == ColumnType::NullableText ? "TEXT"
                                                                                                  : "INTEGER";
            // Rows keep the order of their ids; no other index.
            schema += fmt::format("{}{} {}{}", i ? ", " : "", c.name, type, c.name == "id" ? " PRIMARY KEY" : "");
            names += (i ? "," : "") + c.name;
            // SQLite numbers parameters from 1, so three columns give "?1,?2,?3".
            params += fmt::format("{}?{}", i ? "," : "", i + 1);
        }
        db.Exec("CREATE TABLE " + name + " (" + schema + ");");
        for (const R& row : rows) {
            auto query = db.PrepareQuery("INSERT INTO " + name + " (" + names + ") VALUES(" + params + ");");
            // Bind is given no index, so the values must be bound in the same column order that
            // produced the names and parameters above.
            for (const ColumnDef& c : columns) {
                const ColumnValue v = c.get(row);
                // The branches follow the type the value holds at run time, not the declared
                // column type. Floats are widened to double, booleans become 0 or 1, and the final
                // branch takes a value that holds none of the listed types.
                if (auto* i = std::get_if<std::int32_t>(&v))
                    query->Bind(*i);
                else if (auto* f = std::get_if<float>(&v))
                    query->Bind(static_cast<double>(*f));
                else if (auto* s = std::get_if<std::string>(&v))
                    query->Bind(*s);
                else if (auto* b = std::get_if<bool>(&v))
                    query->Bind(static_cast<std::int32_t>(*b ? 1 : 0));
                else if (auto* d = std::get_if<DateTime>(&v))
                    query->Bind(d->TotalSeconds());
                else
                    query->Bind(std::monostate{});
            }
            query->Step();
            query->Release();
        }
    }

    // Appends an item and returns a reference into the vector, so that the caller can add prices.
    // The reference is good only until the next NewItem call, since push_back may move the
    // elements.
    ItemRecord& NewItem(int id, ItemType type, std::string code, std::string name, int rarity = 0) {
        ItemRecord item;
        item.id = id;
        item.idItemType = static_cast<int>(type);
        item.code = std::move(code);
        item.name = std::move(name);
        // Reads item.name because the name parameter has already been moved from.
        item.description = item.name + "_desc";
        item.rarity = rarity;
        item.orderNum = id;
        items.push_back(item);
        return items.back();
    }
    // Serves packs, chests and tank upgrades. The counter gets its real start value at the end of
    // AddSkillTrees, so it must not be used before that.
    int NextItemId() { return _nextItemId++; }

    // Joins the two files by prefab name. The order comes from tankOrder rather than from the
    // roster, so moving an entry there changes tank ids and the ids of the upgrades and weapons
    // derived from them.
    void ReadTanks() {
        std::map<std::string, YAML::Node> byPrefab;
        for (const auto& t : _roster["tanks"]) byPrefab[t["prefab"].as<std::string>()] = YAML::Node(t);
        int id = 0;
        for (const auto& prefabNode : _b["tankOrder"]) {
            const std::string prefab = prefabNode.as<std::string>();
            auto it = byPrefab.find(prefab);
            if (it == byPrefab.end())
                throw std::runtime_error("balance.yaml: tankOrder names " + prefab + ", which roster.yaml lacks");
            TankInfo info;
            info.prefab = prefab;
            info.name = it->second["name"].as<std::string>();
            // Ids start at 1 and have no gaps, which the upgrade id formula in AddTankUpgrades
            // depends on.
            info.id = ++id;
            info.tankClass = it->second["class"].as<int>();
            info.rarity = Rarity(it->second["rarity"].as<std::string>());
            info.storeOnly = it->second["storeOnly"] && it->second["storeOnly"].as<bool>();
            info.tweaks = _b["tanks"][prefab];
            if (!info.tweaks) throw std::runtime_error("balance.yaml: no entry under tanks for " + prefab);
            // Only tanks whose cards can drop need a rank, so a store-only tank may be absent from
            // unlockRank.
            if (!info.storeOnly) {
                if (!_b["unlockRank"][prefab]) throw std::runtime_error("balance.yaml: no unlockRank for " + prefab);
                info.unlockRank = _b["unlockRank"][prefab].as<int>();
            }
            _tanks.push_back(info);
        }
        // Each name in tankOrder has been found in the roster by now, so a differing count means
        // that a tank was left out or listed twice.
        if (_tanks.size() != byPrefab.size())
            throw std::runtime_error("balance.yaml: tankOrder must list every tank of roster.yaml once");
    }

    void AddTankCards() {
        for (const TankInfo& t : _tanks) {
            NewItem(t.id, ItemType::TankCard, t.prefab, "ids_tank_" + Lower(t.name), t.rarity);
            TankRecord row;
            row.id = t.id;
            // The tank and its card item share one id, which lets chest packs and the rating road
            // use a tank id directly as an item id.
            row.idItem = t.id;
            row.tankName = t.name;
            row.tankPrefab = t.prefab;
            row.idTankType = t.tankClass;
            tanks.push_back(row);
        }
    }

    void AddAbilities() {
        for (const auto& a : _b["abilities"]) {
            const int kind = AbilityKind(a["kind"].as<std::string>());
            // Kind 2 becomes item 18 and ability row 3. The highest kind must stay below the first
            // arena item, or the duplicate check in BuildGameDatabase stops the run.
            const int itemId = 16 + kind;
            NewItem(itemId, ItemType::Ability, AbilityTypeName(static_cast<AbilityTypes>(kind)),
                    "ids_ability_" + Lower(AbilityTypeName(static_cast<AbilityTypes>(kind))));
            AbilityRecord row;
            row.id = kind + 1;  // the first row of each kind, so every kind gets its asset
            row.code = AbilityTypeName(static_cast<AbilityTypes>(kind));
            row.idAbilityType = kind;
            row.reloadTime = a["reloadTime"].as<float>();
            row.durationTime = a["durationTime"].as<float>();
            row.idItem = itemId;
            abilities.push_back(row);
        }
        // The YAML may list the kinds in any order; the table is to be in id order.
        std::sort(abilities.begin(), abilities.end(), [](const auto& x, const auto& y) { return x.id < y.id; });
    }

    void AddArenas() {
        for (const auto& a : _b["arenas"]) {
            const int id = a["id"].as<int>();
            const std::string code = a["code"].as<std::string>();
            // Arena items lie between the abilities and the shop items, which start at 36. Arena
            // ids therefore have to stay from 1 to 5: arena 6 would take item 36.
            NewItem(30 + id, ItemType::GameArena, code, "ids_arena_" + Lower(code));
            GameArenaRecord row;
            row.id = id;
            row.idItem = 30 + id;
            row.idScene = a["scene"].as<int>();
            arenas.push_back(row);
            // Each arena gets one row that ties it to the rank given in the YAML. These rows have
            // their own running id, in file order.
            GameArenaPlayerRankRecord open;
            open.id = static_cast<int>(arenaRanks.size()) + 1;
            open.idPlayerRank = a["rank"].as<int>();
            open.idGameArena = id;
            arenaRanks.push_back(open);
        }
        std::sort(arenas.begin(), arenas.end(), [](const auto& x, const auto& y) { return x.id < y.id; });
    }

    // Numbers the exchanges and then the crew members in one run from 36. Three exchanges would
    // take 36 to 38 and the first crew item 39. A new entry here shifts the ids of all later crew
    // and skill items.
    void AddShopItems() {
        int id = 36;
        int n = 0;
        for (const auto& e : _b["exchanges"]) {
            ++n;
            ItemRecord& item =
                NewItem(id++, ItemType::ConvertGemsToCoins, fmt::format("Exchange{}", n), fmt::format("ids_exchange_{}", n));
            // An exchange entry is a pair: the first number goes into cost, paid in gems, and the
            // second into cardCost.
            item.cost = e[0].as<int>();
            item.cardCost = e[1].as<int>();
            item.idMoneyType = static_cast<int>(MoneyType::Gems);
        }
        n = 1;
        for (const auto& price : _b["crew"]) {
            // Numbered from 2: the player starts with one crew member.
            ++n;
            ItemRecord& item = NewItem(id++, ItemType::TankCrew, fmt::format("TankCrew{}", n), fmt::format("ids_crew_{}", n));
            item.cost = price.as<int>();
            item.idMoneyType = static_cast<int>(MoneyType::Gems);
        }
        // Hands the first free id to AddSkillTrees.
        _nextSkillItemId = id;
    }

    void AddSkillTrees() {
        const YAML::Node base = _b["skillTreeBase"];
        int id = 0, itemId = _nextSkillItemId, skillId = 0, conditionId = 0;
        for (const auto& t : _b["skillTrees"]) {
            const std::string code = t["code"].as<std::string>();
            ItemRecord& item = NewItem(itemId, ItemType::Skill, code, "ids_skill_" + Lower(code));
            // For a skill item cardCost takes the skill points and cost the coins. Both come from
            // skillTreeBase, so all trees start at the same price.
            item.cardCost = base["skillPoints"].as<int>();
            item.cost = base["coins"].as<int>();
            item.idMoneyType = static_cast<int>(MoneyType::Coins);
            SkillTreeRecord tree;
            tree.id = ++id;
            // The increment waits until here because NewItem above must have used the same id.
            tree.idItem = itemId++;
            tree.code = code;
            tree.playerLevel = t["level"].as<int>();
            // The three numbers are read in the order MBT, light, destroyer. A tree without this
            // entry keeps the record's defaults.
            if (t["spent"]) {
                tree.spentMBT = t["spent"][0].as<int>();
                tree.spentLight = t["spent"][1].as<int>();
                tree.spentDestroyer = t["spent"][2].as<int>();
            }
            tree.skillCostProgress = base["skillCostProgress"].as<float>();
            tree.moneyCostProgress = base["moneyCostProgress"].as<float>();
            // A tree may set its own limit; otherwise the shared one applies.
            tree.maxSkillLevel = t["maxLevel"] ? t["maxLevel"].as<int>() : base["maxSkillLevel"].as<int>();
            tree.idTankType = t["class"].as<int>();
            tree.useMinBrachValue = t["branch"] && t["branch"].as<bool>();
            skillTrees.push_back(tree);
            // Each skill is a list of four: name, apply type, start value and step value. Skill
            // ids run on across the trees, so inserting a skill renumbers those after it.
            for (const auto& s : t["skills"]) {
                SkillRecord skill;
                skill.id = ++skillId;
                skill.idSkillTree = tree.id;
                skill.idSkillType = SkillKind(s[0].as<std::string>());
                skill.idSkillApplyType = s[1].as<int>();
                skill.startValue = s[2].as<float>();
                skill.stepValue = s[3].as<float>();
                skill.idSkillProgressType = static_cast<int>(SkillProgressTypes::Additive);
                skill.skillShowType = static_cast<int>(SkillShowTypes::Percent);
                skills.push_back(skill);
            }
            if (t["conditions"])
                for (const auto& c : t["conditions"]) {
                    SkillTreeConditionRecord condition;
                    condition.id = ++conditionId;
                    condition.idSkillTree = tree.id;
                    condition.idTankType = c.as<int>();
                    conditions.push_back(condition);
                }
        }
        // Packs begin at 100, or later if the skill items have run past it: should the last tree
        // take item 104, the first pack gets 105.
        _nextItemId = std::max(kFirstPackItemId, itemId);
    }

    // Creates the pack, its item and its content rows together. The rows are taken by value
    // because their id and idPack are filled in here, so callers leave both unset. Pack ids start
    // at 1, which leaves 0 free for CardPack to mean "no pack".
    int AddPack(const std::string& code, const std::vector<ItemPackRecord>& rows) {
        const int itemId = NextItemId();
        NewItem(itemId, ItemType::Pack, code, "ids_pack_" + Lower(code));
        PackRecord pack;
        pack.id = static_cast<int>(packs.size()) + 1;
        pack.code = code;
        pack.idItem = itemId;
        packs.push_back(pack);
        for (ItemPackRecord row : rows) {
            row.id = static_cast<int>(itemPacks.size()) + 1;
            row.idPack = pack.id;
            itemPacks.push_back(row);
        }
        return pack.id;
    }

    // A pack with a single row, so the weight of 1 has nothing to compete with. Equal bounds give
    // a fixed amount, as for the tutorial coins.
    int MoneyPack(const std::string& code, MoneyType type, int min, int max) {
        ItemPackRecord row;
        row.idMoneyType = static_cast<int>(type);
        row.minCount = min;
        row.maxCount = max;
        row.weight = 1;
        return AddPack(code, {row});
    }

    /// The cards of one rarity that exist at a rank, each card as likely as the others.
    int CardPack(int rank, int rarity, int min, int max) {
        // The key holds all the arguments and also serves as the pack code, for example
        // CardsRareR5_1_3 for rarity 2 at rank 5 with 1 to 3 cards. Chests of one rank that ask
        // for the same cards share the pack instead of adding a copy.
        const std::string key = fmt::format("Cards{}R{}_{}_{}", kRarityNames[rarity], rank, min, max);
        if (auto it = _cardPacks.find(key); it != _cardPacks.end()) return it->second;
        std::vector<ItemPackRecord> rows;
        for (const TankInfo& t : _tanks) {
            if (t.storeOnly || t.rarity != rarity || t.unlockRank > rank) continue;
            ItemPackRecord row;
            row.idItem = t.id;
            row.minCount = min;
            row.maxCount = max;
            row.weight = 10;
            rows.push_back(row);
        }
        // With no card unlocked yet no pack is made. The 0 is remembered as well, and AddChests
        // leaves out the chest row when it gets it.
        const int id = rows.empty() ? 0 : AddPack(key, rows);
        return _cardPacks[key] = id;
    }

    // Links a pack to a chest. The number of rolls is fixed, so both bounds are the same; the
    // spread in what a chest gives comes from the pack rows.
    void AddChestRow(int idChest, int idPack, int rolls, ChestPackTypes type) {
        ChestPackRecord row;
        row.id = static_cast<int>(chestPacks.size()) + 1;
        row.idChest = idChest;
        row.idPack = idPack;
        row.minCount = rolls;
        row.maxCount = rolls;
        row.idChestPackType = static_cast<int>(type);
        chestPacks.push_back(row);
    }

    static ChestPackTypes CardPackType(int rarity) {
        // Uncommon cards have no kind of their own; their range shows with the common cards.
        return rarity >= 3 ? ChestPackTypes::EpicTank : rarity == 2 ? ChestPackTypes::RareTank : ChestPackTypes::CommonTank;
    }

    // Adds the chest and its shop item, while the contents are linked separately through
    // AddChestRow. The item code is built from the chest id and is unique, but the display name
    // comes from the prefab and is shared by that chest's versions at all ranks.
    void AddChest(int id, int rarity, const std::string& prefab, float timeToOpen, int cost, int weight,
                  std::array<int, 3> maxDifferent) {
        const int itemId = NextItemId();
        ItemRecord& item = NewItem(itemId, ItemType::Chest, fmt::format("Chest{}", id), "ids_chest_" + Lower(prefab), rarity);
        item.cost = cost;
        item.idMoneyType = static_cast<int>(MoneyType::Gems);
        ChestRecord chest;
        chest.id = id;
        chest.idItem = itemId;
        chest.name = item.name;
        chest.timeToOpen = timeToOpen;
        chest.prefabName = prefab;
        chest.weight = weight;
        chest.maxCommonDifferentCards = maxDifferent[0];
        chest.maxRareDifferentCards = maxDifferent[1];
        chest.maxEpicDifferentCards = maxDifferent[2];
        chests.push_back(chest);
    }

    // Creates the tutorial chest, then one set of battle chests for each rank. Only battle chests
    // get a ChestPlayerRank row, so the tutorial chest is tied to no rank there.
    void AddChests() {
        const YAML::Node tut = _b["tutorialChest"];
        const int tutorialId = tut["id"].as<int>();
        AddChest(tutorialId, 0, tut["prefab"].as<std::string>(), tut["timeToOpen"].as<float>(), tut["cost"].as<int>(), 1,
                 {0, 0, 0});
        for (const TankInfo& t : _tanks) {
            if (!tut["cards"][t.prefab]) continue;
            ItemPackRecord row;
            row.idItem = t.id;
            // Each tutorial card has its own pack with a fixed count and one roll, so the contents
            // are the same every time.
            row.minCount = row.maxCount = tut["cards"][t.prefab].as<int>();
            row.weight = 1;
            AddChestRow(tutorialId, AddPack("Tutorial" + t.name, {row}), 1, ChestPackTypes::CommonTank);
        }
        const int tutorialCoins = tut["coins"].as<int>();
        AddChestRow(tutorialId, MoneyPack("TutorialCoins", MoneyType::Coins, tutorialCoins, tutorialCoins), 1,
                    ChestPackTypes::Money);

        const double coinsPerRank = _b["coinsPerRank"].as<double>();
        for (int rank = 0; rank < kRankCount; ++rank) {
            for (const auto& c : _b["chests"]) {
                const int rarity = c["rarity"].as<int>();
                // Four ids are reserved per rank: rank 0 has 100 to 103 and rank 12 has 148 to
                // 151. The rarity must be from 0 to 3, or the id would fall into another rank's
                // block. AddRanksAndLevels and AddRaitingRoad repeat this formula.
                const int id = kBattleChestBase + 4 * rank + rarity;
                const std::string prefab = c["prefab"].as<std::string>();
                AddChest(id, rarity, prefab, c["timeToOpen"].as<float>(), c["cost"].as<int>(), c["weight"].as<int>(),
                         {c["maxDifferent"][0].as<int>(), c["maxDifferent"][1].as<int>(), c["maxDifferent"][2].as<int>()});
                // Coins grow linearly with rank: at 0.1 per rank, rank 5 multiplies by 1.5 and 100
                // coins become 150. Gems are not scaled.
                const double scale = 1.0 + coinsPerRank * rank;
                const int coinsMin = Round(c["coins"][0].as<double>() * scale),
                          coinsMax = Round(c["coins"][1].as<double>() * scale);
                AddChestRow(id, MoneyPack(fmt::format("Coins{}", id), MoneyType::Coins, coinsMin, coinsMax), 1,
                            ChestPackTypes::Money);
                // An upper bound of 0 means the chest holds no gems, so it gets neither a pack nor
                // a row for them.
                if (c["gems"][1].as<int>() > 0)
                    AddChestRow(
                        id, MoneyPack(fmt::format("Gems{}", id), MoneyType::Gems, c["gems"][0].as<int>(), c["gems"][1].as<int>()),
                        1, ChestPackTypes::Money);
                // A card entry lists rarity, rolls, minimum and maximum. The rarity here is that
                // of the cards, not of the chest.
                for (const auto& cards : c["cards"]) {
                    const int cardRarity = cards[0].as<int>();
                    const int pack = CardPack(rank, cardRarity, cards[2].as<int>(), cards[3].as<int>());
                    if (pack) AddChestRow(id, pack, cards[1].as<int>(), CardPackType(cardRarity));
                }
                ChestPlayerRankRecord drop;
                drop.id = static_cast<int>(chestRanks.size()) + 1;
                drop.idPlayerRank = rank;
                drop.idChest = id;
                chestRanks.push_back(drop);
            }
        }
        std::sort(chests.begin(), chests.end(), [](const auto& x, const auto& y) { return x.id < y.id; });
    }

    // Makes one upgrade, one weapon and one item for each tank at each level, counting levels from
    // 0. Stats start from the tank's class and are then adjusted by rarity, the tank's own tweaks
    // and the level. The rewards for upgrading are added at the end.
    void AddTankUpgrades() {
        const int levelCount = _b["levels"].as<int>();
        const YAML::Node growth = _b["growthPerLevel"];
        const int tankCount = static_cast<int>(_tanks.size());
        for (int level = 0; level < levelCount; ++level) {
            for (const TankInfo& t : _tanks) {
                const YAML::Node cls = _b["classes"][t.tankClass];
                const YAML::Node w = cls["weapon"];
                const double strength = _b["rarityStrength"][t.rarity].as<double>();
                // Unique because tank ids run from 1 to tankCount: with 12 tanks, tank 3 at level
                // 2 gets 27. The weapon uses the same id. Adding a tank changes the ids of all
                // levels above 0.
                const int id = level * tankCount + t.id;
                const int itemId = NextItemId();
                ItemRecord& item = NewItem(itemId, ItemType::TankUpgrade, fmt::format("{}_L{}", t.prefab, level),
                                           "ids_tank_" + Lower(t.name), t.rarity);
                item.idMoneyType = static_cast<int>(MoneyType::Coins);
                item.cost = Round(_b["upgradeCoins"][level].as<double>() * _b["rarityCoinFactor"][t.rarity].as<double>());
                // A store-only tank takes no cards: it is bought, then upgraded with coins.
                item.cardCost = t.storeOnly ? 0
                                            : std::max(1, Round(_b["upgradeCards"][level].as<double>() *
                                                                _b["rarityCardFactor"][t.rarity].as<double>()));

                TankUpgradeRecord u;
                u.id = id;
                u.idTank = t.id;
                u.idWeapon = id;
                u.idItem = itemId;
                u.upgradeLevel = level;
                // Growth is linear on the base value and does not compound: 1000 points with a
                // growth of 0.1 give 1300 at level 3. Damage below follows the same pattern.
                u.hitPoints = Round(cls["hitPoints"].as<double>() * strength * t.Tweak("hitPoints") *
                                    (1 + growth["hitPoints"].as<double>() * level));
                // Here growth is added as a fixed amount per level instead of multiplied, and
                // rarity plays no part.
                u.speed = static_cast<float>(cls["speed"].as<double>() * t.Tweak("speed") + growth["speed"].as<double>() * level);
                u.rotationSpeed = cls["rotationSpeed"].as<float>();
                u.backwardSpeedPercent = cls["backwardSpeedPercent"].as<float>();
                u.engineTorque = cls["engineTorque"].as<float>();
                u.towerRotationSpeed = cls["towerRotationSpeed"].as<float>();
                u.autoBreakDelay = cls["autoBreakDelay"].as<float>();
                u.armorFront = cls["armor"]["front"].as<float>();
                u.armorSide = cls["armor"]["side"].as<float>();
                u.armorRear = cls["armor"]["rear"].as<float>();
                u.armorTower = cls["armor"]["tower"].as<float>();
                upgrades.push_back(u);

                WeaponRecord weapon;
                weapon.id = id;
                weapon.weaponPrefab = t.prefab + "Gun";
                weapon.bulletPrefab = _b["bulletPrefab"].as<std::string>();
                weapon.criticalMod = w["criticalMod"].as<float>();
                weapon.criticalChance = w["criticalChance"].as<float>();
                weapon.damage =
                    Round(w["damage"].as<double>() * strength * t.Tweak("damage") * (1 + growth["damage"].as<double>() * level));
                weapon.maxCapacity = w["maxCapacity"].as<int>();
                // A negative growth value shortens the reload as the level rises. It must stay
                // small enough to keep the factor above 0 at the highest level.
                const double reloadFactor = 1 + growth["reloadTime"].as<double>() * level;
                weapon.reloadTime = static_cast<float>(w["reloadTime"].as<double>() * reloadFactor);
                // For a weapon that holds one shot, the pause between shots shrinks along with the
                // reload. With a larger capacity the pause stays fixed and only the reload
                // improves. This reads maxCapacity, so that field has to be set first.
                weapon.timeBetweenShots =
                    static_cast<float>(w["timeBetweenShots"].as<double>() * (weapon.maxCapacity > 1 ? 1.0 : reloadFactor));
                weapon.bulletSpeed = w["bulletSpeed"].as<float>();
                weapon.recoilForce = w["recoilForce"].as<float>();
                weapon.spreadAngleMin = w["spreadAngleMin"].as<float>();
                weapon.spreadAngleMax = w["spreadAngleMax"].as<float>();
                weapon.spreadAngleShootFactor = w["spreadAngleShootFactor"].as<float>();
                weapon.spreadUpDuration = w["spreadUpDuration"].as<float>();
                weapon.spreadDownDuration = w["spreadDownDuration"].as<float>();
                weapon.accuracyZoomSpreadFactor = w["accuracyZoomSpreadFactor"].as<float>();
                weapons.push_back(weapon);

                const YAML::Node own = t.tweaks["abilities"];
                // Levels 0 to 2 open the first ability in the tank's list, levels 3 to 5 the first
                // two, and level 6 onward three. A shorter list sets the limit, and its order
                // decides which ability comes first.
                const int abilityCount = level >= 6 ? 3 : level >= 3 ? 2 : 1;
                for (int a = 0; a < abilityCount && a < static_cast<int>(own.size()); ++a) {
                    TankUpgradeAbilityRecord link;
                    link.id = static_cast<int>(upgradeAbilities.size()) + 1;
                    // Matches the row id given in AddAbilities. The link is made from the name
                    // alone, so a kind used by a tank also needs its entry under abilities.
                    link.idAbility = AbilityKind(own[a].as<std::string>()) + 1;
                    link.idTankUpgrade = id;
                    upgradeAbilities.push_back(link);
                }
            }
        }
        std::sort(upgrades.begin(), upgrades.end(), [](const auto& x, const auto& y) { return x.id < y.id; });
        std::sort(weapons.begin(), weapons.end(), [](const auto& x, const auto& y) { return x.id < y.id; });
        for (int rarity = 0; rarity < kRarityCount; ++rarity)
            for (int level = 1; level < levelCount; ++level) {
                const double factor = _b["rarityRewardFactor"][rarity].as<double>();
                TankUpgradeRewardRecord reward;
                reward.id = static_cast<int>(upgradeRewards.size()) + 1;
                reward.idItemRarity = rarity;
                reward.upgradeLevel = level;
                reward.addExp = Round(_b["upgradeRewardExp"].as<double>() * level * factor);
                // With a base and factor of 1, level 3 gives 1.5, rounded to 2. Level 1 gives 0.5,
                // which rounds to 0 and is raised to 1.
                reward.addSkillPoints = std::max(1, Round(_b["upgradeRewardSkillPoints"].as<double>() * level * factor / 2));
                upgradeRewards.push_back(reward);
            }
    }

    void AddRanksAndLevels() {
        const YAML::Node r = _b["ranks"];
        const int tutorialChest = _b["tutorialChest"]["id"].as<int>();
        for (int rank = 0; rank < kRankCount; ++rank) {
            PlayerRankRecord row;
            row.id = rank;
            row.code = fmt::format("Rank{}", rank);
            row.name = fmt::format("ids_rank_{}", rank);
            row.idMoneyType = static_cast<int>(MoneyType::Coins);
            row.raiting = r["raiting"][rank].as<int>();
            // The lower bound sits below the rank's threshold by the hysteresis: 100 with a
            // hysteresis of 30 gives 70. It is held at 0 for the lowest ranks.
            row.minRaiting = std::max(0, row.raiting - r["hysteresis"].as<int>());
            row.tankSlotCount = r["tankSlotCount"][rank].as<int>();
            row.formulaK = r["formulaK"].as<float>();
            row.formulaKDown = r["formulaKDown"][rank].as<float>();
            row.minCountOnWin = r["winCoins"]["min"].as<int>() + r["winCoins"]["minPerRank"].as<int>() * rank;
            row.maxCountOnWin = r["winCoins"]["max"].as<int>() + r["winCoins"]["maxPerRank"].as<int>() * rank;
            // The shop slots take the rank's four battle chests in order of rarity, so
            // balance.yaml must define a chest for each rarity from 0 to 3. At rank 0 the tutorial
            // chest replaces the one in the second slot.
            const int base = kBattleChestBase + 4 * rank;
            row.idChestShop1 = base;
            row.idChestShop2 = rank == 0 ? tutorialChest : base + 1;
            row.idChestShop3 = base + 2;
            row.idChestShop4 = base + 3;
            row.tankCardShopSlotCount = r["shopSlots"][rank].as<int>();
            row.maxEpicCount = r["maxEpicCount"][rank].as<int>();
            row.victoryPoints = r["victoryPoints"][rank].as<int>();
            ranks.push_back(row);
        }
        const YAML::Node l = _b["playerLevels"];
        for (int level = 1; level <= l["count"].as<int>(); ++level) {
            PlayerLevelRecord row;
            row.id = level;
            // Level 1 needs 0 experience as long as the power is positive. With a scale of 100 and
            // a power of 1.5, level 5 needs 100 * 4^1.5 = 800.
            row.exp = Round(l["expScale"].as<double>() * std::pow(level - 1, l["expPower"].as<double>()));
            // Level 1 is where a player begins, so it carries no reward.
            if (level > 1) {
                row.addCoins = l["coinsPerLevel"].as<int>() * level;
                row.addGems = l["gemsBase"].as<int>() + level;
                // Each fifth level gives the special amount in place of the usual one, not on top
                // of it.
                row.addSkillPoints = level % 5 == 0 ? l["skillPointsEvery5"].as<int>() : l["skillPoints"].as<int>();
            }
            levels.push_back(row);
        }
    }

    // Places rewards along the rating scale at widening or narrowing distances, depending on
    // stepGrowth, and cycles through the listed kinds. Needs the ranks and the sorted chests to be
    // complete.
    void AddRaitingRoad() {
        const YAML::Node road = _b["raitingRoad"];
        double rating = road["first"].as<double>();
        double step = road["step"].as<double>();
        const double last = road["last"].as<double>();
        int n = 0;
        int cardCursor = 0;
        // The step and its growth must carry the rating beyond last, or the loop does not end: a
        // growth below 1 makes the steps add up to a finite distance.
        while (rating <= last) {
            // Only the stored value is rounded to a multiple of 5; the running rating keeps its
            // fraction, so rounding errors do not build up. Starting at 50 with step 50 and growth
            // 1.1, the rating goes 50, 100, 155, 215.5, and the last is stored as 215.
            const int value = Round(rating / 5) * 5;
            // Uses n before it is incremented, so the first reward has the first kind. The list
            // must not be empty, as its size is the divisor.
            const std::string kind = road["kinds"][n % road["kinds"].size()].as<std::string>();
            RaitingRewardRecord row;
            row.id = ++n;
            row.raiting = value;
            int rank = 0;
            // The last match wins, which gives the highest rank reached provided the thresholds
            // rise with the rank. Below all of them it stays 0.
            for (const PlayerRankRecord& r : ranks)
                if (r.raiting <= value) rank = r.id;
            // n already counts this reward, so the first is scaled by about 1.17 and the sixth by
            // 2.
            const double growth = 1 + n / 6.0;
            if (kind == "coins")
                row.addCoins = Round(road["coins"].as<double>() * growth);
            else if (kind == "gems")
                row.addGems = Round(road["gems"].as<double>() * growth);
            else if (kind == "skillPoints")
                row.addSkillPoints = Round(road["skillPoints"].as<double>() * growth);
            else if (kind == "chest") {
                // Each reward whose number is divisible by 3 gives the rarity 2 chest, the others
                // the rarity 1 chest. Reward 9 at rank 4 gives 100 + 16 + 2 = 118.
                const int idChest = kBattleChestBase + 4 * rank + (n % 3 == 0 ? 2 : 1);
                // The result is dereferenced at once, so chests of rarity 1 and 2 must exist for
                // each rank.
                row.idItem = std::find_if(chests.begin(), chests.end(), [&](const auto& c) { return c.id == idChest; })->idItem;
                row.addItemCount = 1;
            } else if (kind == "card") {
                std::vector<const TankInfo*> open;
                // The list is rebuilt for each card reward because it grows with the rank. At
                // least one tank that is not store-only must be open at the rank in question,
                // since the list size is the divisor below.
                for (const TankInfo& t : _tanks)
                    if (!t.storeOnly && t.unlockRank <= rank) open.push_back(&t);
                // The cursor moves only on card rewards, so successive ones go through the open
                // tanks in turn. The tank id serves as the item id of its card.
                row.idItem = open[static_cast<std::size_t>(cardCursor++) % open.size()]->id;
                row.addItemCount = Round(road["cards"].as<double>() * growth);
            } else {
                // This is not a YAML::Exception, so it passes the handler in BuildGameDatabase
                // unchanged and has to name the file itself.
                throw std::runtime_error("balance.yaml: unknown rating-road kind " + kind);
            }
            raitingRewards.push_back(row);
            rating += step;
            step *= road["stepGrowth"].as<double>();
        }
    }

    YAML::Node _roster, _b;
    // In id order: the tank with id n is at index n - 1.
    std::vector<TankInfo> _tanks;
    int _nextItemId = kFirstPackItemId;
    int _nextSkillItemId = 0;
    // Pack id by the key made in CardPack; 0 records a combination that has no cards.
    std::map<std::string, int> _cardPacks;

public:
    // The record vectors are public because BuildGameDatabase sorts and checks the items between
    // Build and Write.
    std::vector<ItemRecord> items;
    std::vector<TankRecord> tanks;
    std::vector<WeaponRecord> weapons;
    std::vector<AbilityRecord> abilities;
    std::vector<PackRecord> packs;
    std::vector<PlayerRankRecord> ranks;
    std::vector<PlayerLevelRecord> levels;
    std::vector<GameArenaRecord> arenas;
    std::vector<ItemPackRecord> itemPacks;
    std::vector<TankUpgradeRecord> upgrades;
    std::vector<TankUpgradeRewardRecord> upgradeRewards;
    std::vector<TankUpgradeAbilityRecord> upgradeAbilities;
    std::vector<ChestRecord> chests;
    std::vector<ChestPackRecord> chestPacks;
    std::vector<ChestPlayerRankRecord> chestRanks;
    std::vector<GameArenaPlayerRankRecord> arenaRanks;
    std::vector<SkillTreeRecord> skillTrees;
    std::vector<SkillRecord> skills;
    std::vector<SkillTreeConditionRecord> conditions;
    std::vector<RaitingRewardRecord> raitingRewards;
};

}  // namespace

// Reports failures by exception. The output folder is created only after the build and the id
// check have succeeded, so faulty input leaves an existing database as it was.
void BuildGameDatabase(const fs::path& gamedata, const fs::path& out) {
    YAML::Node roster, balance;
    try {
        roster = YAML::LoadFile((gamedata / "roster.yaml").string());
        balance = YAML::LoadFile((gamedata / "balance.yaml").string());
    } catch (const YAML::Exception& e) {
        throw std::runtime_error(std::string("cannot read gamedata: ") + e.what());
    }
    Builder builder(roster, balance);
    try {
        builder.Build();
    } catch (const YAML::Exception& e) {
        throw std::runtime_error(std::string("balance.yaml: ") + e.what());
    }
    // Items were added step by step from separate id ranges. Sorting puts equal ids side by side,
    // so comparing neighbours finds each clash, such as a sixteenth tank taking item 16 from the
    // ability of kind 0.
    std::sort(builder.items.begin(), builder.items.end(), [](const auto& x, const auto& y) { return x.id < y.id; });
    for (std::size_t i = 1; i < builder.items.size(); ++i)
        if (builder.items[i].id == builder.items[i - 1].id)
            throw std::runtime_error(fmt::format("two items share the id {}", builder.items[i].id));
    const std::string version = balance["version"].as<std::string>();
    fs::create_directories(out);
    // Written under a temporary name and moved, so a half-built file is never taken for the database.
    const fs::path file = out / ("game_" + version + ".db");
    const fs::path temporary = out / ("game_" + version + ".db.tmp");
    builder.Write(temporary);
    // Both paths are in the same folder, so this is a plain rename rather than a copy, and it
    // replaces a database of the same version.
    fs::rename(temporary, file);
    // Written last, so the version it names already has its database in place. Binary mode keeps
    // the line end a single byte on Windows too.
    std::ofstream(out / "db_ver", std::ios::binary) << version << "\n";
}

}  // namespace gamedb
