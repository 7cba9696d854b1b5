#pragma once

#include "data/DataContext.h"
#include "data/core/DateTime.h"
#include "data/sqlite/SQLiteDB.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace data {

class DBTable;

/// Base of every row of both databases.
class DBRecord {
public:
    virtual ~DBRecord() = default;
    std::int32_t id = 0;
    DBTable* parentTable() const { return _parentTable; }

private:
    friend class DBTable;
    DBTable* _parentTable = nullptr;
};

/// The value kinds a column can hold. `NullableText` is text that may be absent: absent text has no row in the
/// player database and no member in the profile JSON, unlike empty text.
enum class ColumnType { Int, Real, Text, NullableText, Bool, Date };

/// A column value; monostate is null.
using ColumnValue = std::variant<std::monostate, std::int32_t, float, std::string, bool, DateTime>;

/// The text a check-protected column falls back to when its digest does not match, and the special stand-in
/// for the far-future date.
inline constexpr const char* kMaxDateTimeRollback = "MaxDateTime";

/// One declared column of a record class.
struct ColumnDef {
    std::string name;
    ColumnType type = ColumnType::Int;
    bool cheatProtected = false;
    std::string rollbackValue;
    std::function<ColumnValue(const DBRecord&)> get;
    std::function<void(DBRecord&, const ColumnValue&)> set;
};

/// Marks a column as check-protected with its fallback text.
struct Protected {
    std::string rollbackValue;
};

namespace detail {
template <class T>
constexpr ColumnType TypeOf() {
    if constexpr (std::is_same_v<T, std::int32_t>)
        return ColumnType::Int;
    else if constexpr (std::is_same_v<T, float>)
        return ColumnType::Real;
    else if constexpr (std::is_same_v<T, std::string>)
        return ColumnType::Text;
    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return ColumnType::NullableText;
    else if constexpr (std::is_same_v<T, bool>)
        return ColumnType::Bool;
    else {
        static_assert(std::is_same_v<T, DateTime>, "unsupported column type");
        return ColumnType::Date;
    }
}
}  // namespace detail

/// Declares column `name` for the field `member` of record class R.
template <class R, class T>
ColumnDef Column(std::string name, T R::* member, std::optional<Protected> protection = std::nullopt) {
    ColumnDef def;
    def.name = std::move(name);
    def.type = detail::TypeOf<T>();
    if (protection) {
        def.cheatProtected = true;
        def.rollbackValue = protection->rollbackValue;
    }
    def.get = [member](const DBRecord& record) -> ColumnValue {
        const T& value = static_cast<const R&>(record).*member;
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (!value) return std::monostate{};
            return *value;
        } else {
            return value;
        }
    };
    def.set = [member](DBRecord& record, const ColumnValue& value) {
        T& field = static_cast<R&>(record).*member;
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (const auto* text = std::get_if<std::string>(&value))
                field = *text;
            else
                field.reset();
        } else if (const auto* typed = std::get_if<T>(&value)) {
            field = *typed;
        }
    };
    return def;
}

/// The columns of a record class in declaration order and how to make one.
struct RecordType {
    const std::vector<ColumnDef>* columns = nullptr;
    std::function<std::shared_ptr<DBRecord>()> make;
};

template <class R>
RecordType RecordTypeOf() {
    return {&R::Columns(), [] { return std::make_shared<R>(); }};
}

/// Text forms of column values; null has none.
std::optional<std::string> ColumnText(const ColumnValue& value);
/// Parses a column's text form; throws DBError when the text does not parse for the column's type.
ColumnValue ParseColumnText(const ColumnDef& column, const std::string& text);

/// A table of records, read into memory at once and kept in load order and by id. Building is two-phase: the
/// constructor only stores its arguments; `Load` reads the rows, so that the overrides of a subclass take part.
class DBTable {
public:
    DBTable(SQLiteDB2* database, std::string tableName, RecordType rowType, bool loadFromDisk, bool useTableHash);
    DBTable(const DBTable&) = delete;
    DBTable& operator=(const DBTable&) = delete;
    virtual ~DBTable() = default;

    /// Discovers the columns and reads the rows.
    void Load();

    const std::string& TableName() const { return _tableName; }
    const std::vector<std::shared_ptr<DBRecord>>& Records() const { return _records; }
    int Count() const { return static_cast<int>(_records.size()); }
    const std::vector<ColumnDef>& Columns() const { return *_rowType.columns; }
    const ColumnDef* FindColumn(const std::string& name) const;
    const std::map<std::string, std::string>& ProtectedHashFields() const { return _protectedHashFields; }

    DBRecord* GetRecordById(int id) const;
    DBRecord* GetRecordByIndex(int index) const;
    /// A new record of the row type, parented to this table; not yet added.
    std::shared_ptr<DBRecord> MakeRecord();
    /// Adds the record unless one with its id is held already (the first one stays).
    virtual void AddRecord(std::shared_ptr<DBRecord> record);

protected:
    virtual void LoadDataFromDisk();
    virtual bool IsSkipThisRecord(const DBRecord&) { return false; }
    virtual void OnLoadDataFromDiskComplete(bool /*reinit*/) {}
    virtual void LoadTestData() {}

    void SortById();
    void RemoveRecordAt(std::size_t index);
    void ClearRecords();

    SQLiteDB2* _database;
    bool _useTableHash;

private:
    std::string _tableName;
    RecordType _rowType;
    bool _loadFromDisk;
    std::map<std::string, std::string> _protectedHashFields;
    std::vector<std::shared_ptr<DBRecord>> _records;
    std::unordered_map<int, DBRecord*> _recordById;
};

/// A game table of rows of class R, with typed lookups.
template <class R>
class GameTable : public DBTable {
public:
    GameTable(DataContext& context, SQLiteDB2* database, std::string tableName, bool loadFromDisk = true)
        : DBTable(database, std::move(tableName), RecordTypeOf<R>(), loadFromDisk, false), _context(context) {}

    R* GetRecordById(int id) const { return static_cast<R*>(DBTable::GetRecordById(id)); }
    R* GetRecordByIndex(int index) const { return static_cast<R*>(DBTable::GetRecordByIndex(index)); }
    auto Rows() const {
        return Records() | std::views::transform([](const std::shared_ptr<DBRecord>& r) -> R& { return static_cast<R&>(*r); });
    }
    std::shared_ptr<R> MakeRow() { return std::static_pointer_cast<R>(MakeRecord()); }
    DataContext* Context() const { return &_context; }

protected:
    DataContext& _context;
};

}  // namespace data
