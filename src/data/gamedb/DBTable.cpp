/*
 * Implements the table base that turns database rows into records and finds them again by id or
 * position. Load first collects the protected columns, then fills the table from disk or from test
 * data; the disk path makes each record, sets its fields through the column definitions and stores
 * it with AddRecord. The vector owns the records and gives their order, while the id map holds
 * plain pointers into it, so both must change together. ColumnText and ParseColumnText convert
 * single values to and from text.
 */
#include "data/gamedb/DBTable.h"

#include "data/core/TextForm.h"

#include <algorithm>

namespace data {

// An empty result stands for NULL and differs from an empty string. The last branch takes whatever
// type is left as a date, so a new value type needs its own branch before it.
std::optional<std::string> ColumnText(const ColumnValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<std::string> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return std::nullopt;
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, float>)
                return text::FromFloat(v);
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return text::FromBool(v);
            else
                return text::FromDouble(v.TotalSeconds());
        },
        value);
}

ColumnValue ParseColumnText(const ColumnDef& column, const std::string& value) {
    auto fail = [&]() -> ColumnValue {
        // Only the first 64 characters are quoted, which keeps the message short for long values.
        // The declared return type merely lets callers write return fail().
        throw DBError("Cannot read '" + value.substr(0, 64) + "' as the value of " + column.name);
    };
    switch (column.type) {
        case ColumnType::Int:
            if (auto v = text::ToInt(value)) return *v;
            return fail();
        case ColumnType::Real:
            if (auto v = text::ToFloat(value)) return *v;
            return fail();
        case ColumnType::Date:
            // The range is checked before the conversion to DateTime. A NaN fails both comparisons
            // and is refused too.
            if (auto v = text::ToDouble(value); v && *v >= 0 && *v <= DateTime::MaxFuture().TotalSeconds() * 2)
                return DateTime::FromSeconds(*v);
            return fail();
        case ColumnType::Bool:
            if (auto v = text::ToBool(value)) return *v;
            return fail();
        case ColumnType::Text:
        case ColumnType::NullableText: return value;
    }
    return fail();
}

// Only stores the settings. Load has to be called afterwards, on the finished object, because
// virtual hooks such as OnLoadDataFromDiskComplete do not reach a derived class from a base
// constructor.
DBTable::DBTable(SQLiteDB2* database, std::string tableName, RecordType rowType, bool loadFromDisk, bool useTableHash)
    : _database(database),
      _useTableHash(useTableHash),
      _tableName(std::move(tableName)),
      _rowType(std::move(rowType)),
      _loadFromDisk(loadFromDisk) {}

void DBTable::Load() {
    _protectedHashFields.clear();
    for (const ColumnDef& column : Columns()) {
        if (!column.cheatProtected) continue;
        // kMaxDateTimeRollback is a marker, not a value: it is replaced by the latest date in
        // seconds, written the same way as ColumnText writes dates.
        _protectedHashFields[column.name] = column.rollbackValue == kMaxDateTimeRollback
                                                ? text::FromDouble(DateTime::MaxFuture().TotalSeconds())
                                                : column.rollbackValue;
    }
    if (_loadFromDisk)
        LoadDataFromDisk();
    else
        LoadTestData();
}

const ColumnDef* DBTable::FindColumn(const std::string& name) const {
    for (const ColumnDef& column : Columns())
        if (column.name == name) return &column;
    return nullptr;
}

DBRecord* DBTable::GetRecordById(int id) const {
    auto it = _recordById.find(id);
    return it == _recordById.end() ? nullptr : it->second;
}

DBRecord* DBTable::GetRecordByIndex(int index) const {
    // The negative test must come before the cast below, which would turn -1 into a huge unsigned
    // index.
    if (index < 0 || index >= Count()) return nullptr;
    return _records[static_cast<std::size_t>(index)].get();
}

std::shared_ptr<DBRecord> DBTable::MakeRecord() {
    auto record = _rowType.make();
    // A plain back pointer, so the record must not use its table after the table is gone. The
    // record is not stored until AddRecord is called.
    record->_parentTable = this;
    return record;
}

void DBTable::AddRecord(std::shared_ptr<DBRecord> record) {
    // The first record with an id wins: of two rows with id 5 the second is dropped silently,
    // which keeps the map and the vector the same size.
    if (_recordById.contains(record->id)) return;
    // The pointer is taken before the move on the next line, which leaves the parameter empty.
    _recordById[record->id] = record.get();
    _records.push_back(std::move(record));
}

void DBTable::SortById() {
    // The map needs no update because it points at records, not positions; results of
    // GetRecordByIndex do change.
    std::stable_sort(_records.begin(), _records.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
}

// The index must be below the record count, as nothing checks it here. Later records move down by
// one, so a loop that removes while going forward must not advance after a removal.
void DBTable::RemoveRecordAt(std::size_t index) {
    // Goes first because the id is read from the record, which the next line may destroy.
    _recordById.erase(_records[index]->id);
    _records.erase(_records.begin() + static_cast<std::ptrdiff_t>(index));
}

void DBTable::ClearRecords() {
    _records.clear();
    _recordById.clear();
}

void DBTable::LoadDataFromDisk() {
    std::string names;
    // Builds a list such as "id,name", with a comma before every name but the first.
    for (const ColumnDef& column : Columns()) names += (names.empty() ? "" : ",") + column.name;
    auto query = _database->PrepareQuery("SELECT " + names + " FROM '" + _tableName + "';");
    while (query->Step()) {
        auto record = MakeRecord();
        for (const ColumnDef& column : Columns()) {
            // A NULL leaves the field at its initial value, so the defaults in the record classes
            // also serve as the values for empty cells.
            if (query->IsNULL(column.name)) continue;
            DBRecord& raw = *record;
            switch (column.type) {
                case ColumnType::Int: column.set(raw, query->GetInt(column.name)); break;
                case ColumnType::Real: column.set(raw, query->GetFloat(column.name)); break;
                case ColumnType::Text:
                case ColumnType::NullableText: column.set(raw, query->GetString(column.name)); break;
                // Only 1 counts as true; any other number, such as 2, reads as false.
                case ColumnType::Bool: column.set(raw, query->GetInt(column.name) == 1); break;
                case ColumnType::Date: column.set(raw, DateTime::FromSeconds(query->GetDouble(column.name))); break;
            }
        }
        // Asked after all columns are set, so the filter can judge the complete record.
        if (!IsSkipThisRecord(*record)) AddRecord(std::move(record));
    }
    query->Release();
    // Comes after the last row and after the query is released, so the hook sees the whole table.
    OnLoadDataFromDiskComplete(false);
}

}  // namespace data
