#pragma once

#include "data/gamedb/DBTable.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace data {

/// The profile's JSON: tables, records and members stay in the order they were written (tables in creation order,
/// members in column order), and a profile written in any other order still reads the same.
using ProfileJson = nlohmann::ordered_json;

class UserDBManager;
class WriteableDBTable2;

/// Base of the player database's rows.
class WriteableDBRecord : public DBRecord {
public:
    /// Writes the columns whose text changed since they were last written; nothing at all when none did.
    void Save();
    /// Writes every non-null column.
    void SaveAll();
    void Delete();

private:
    WriteableDBTable2& Table() const;
};

/// A player table: each record is a set of rows (id, field, value) with every value as text, saved column by column
/// in one transaction, with check rows beside the data. It also turns itself into a JSON array and back.
class WriteableDBTable2 : public DBTable {
public:
    static constexpr int META_RECORD_ID = 0;
    static constexpr const char* RECORD_COUNT_HASH_FIELD_NAME = "rc";
    static constexpr const char* PFC_HASH_FIELD_NAME = "profico";
    static constexpr const char* HASH_PREFIX = "h_";

    WriteableDBTable2(UserDBManager& manager, std::string tableName, RecordType rowType, bool useTableHash);

    /// A new record with the next free id, added to the table but not yet saved.
    std::shared_ptr<DBRecord> MakeNewObject();
    /// The same with a given id, which must be free.
    std::shared_ptr<DBRecord> MakeNewObject(int targetId);

    void SaveObject(WriteableDBRecord& record, bool saveOnlyChanged);
    void DeleteObject(int id);
    virtual void DeleteAll();
    /// Removes every check row and value row of this table and forgets the records; used by a profile import.

    /// One object per record in list order, one member per non-null column in column order.
    ProfileJson ExportToJSON() const;
    /// Checks a table's JSON array without touching anything; returns the reason it is refused, or nothing.
    std::optional<std::string> CheckJSON(const ProfileJson* tableNode) const;
    /// Replaces the table with the array's records. Run inside the caller's transaction after CheckJSON passed.
    void ImportFromJSON(const ProfileJson* tableNode);

    /// Sets a column from its text form; throws DBError when the text does not parse.
    static void SetFieldValue(DBRecord& record, const ColumnDef& column, const std::string& text);
    /// The digest of a check row: SHA-1 hex of the concatenated parts and the device id.
    std::string Digest(const std::string& text) const;

    bool notStoreOnServer = false;

    /// What a failed import must put back in memory.
    struct Snapshot {
        std::vector<std::shared_ptr<DBRecord>> records;
        int maxId = 0;
        std::unordered_map<int, std::map<std::string, std::string>> saved;
    };
    Snapshot TakeSnapshot() const;
    void RestoreSnapshot(const Snapshot& snapshot);

protected:
    void LoadDataFromDisk() override;
    /// After records were put back from a snapshot: rebuild indexes and caches.
    virtual void OnRecordsRestored() {}

    UserDBManager& _manager;

private:
    int ExecCached(const std::string& sql, std::initializer_list<BindArg> args);
    void WriteRow(int id, const std::string& field, const std::string& value);
    void RewriteRecordCountHash();
    void RewriteRecordHash(int id);
    int CountQuery(const std::string& sql, std::initializer_list<BindArg> args);

    int _maxId = 0;
    std::unordered_map<int, std::map<std::string, std::string>> _lastSavedRecordFields;
    std::unordered_map<std::string, std::unique_ptr<SQLiteQuery2>> _statements;
};

/// A player table of rows of class R with typed lookups.
template <class R>
class WriteableTable : public WriteableDBTable2 {
public:
    WriteableTable(UserDBManager& manager, std::string tableName, bool useTableHash)
        : WriteableDBTable2(manager, std::move(tableName), RecordTypeOf<R>(), useTableHash) {}

    R* GetObjectById(int id) const { return static_cast<R*>(GetRecordById(id)); }
    R* GetObjectByIndex(int index) const { return static_cast<R*>(GetRecordByIndex(index)); }
    R& MakeNew() { return static_cast<R&>(*MakeNewObject()); }
    R& MakeNew(int id) { return static_cast<R&>(*MakeNewObject(id)); }
    auto Rows() const {
        return Records() | std::views::transform([](const std::shared_ptr<DBRecord>& r) -> R& { return static_cast<R&>(*r); });
    }
};

}  // namespace data
