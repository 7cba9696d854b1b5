/*
 * Stores records as rows of id, field and text value, and moves them between the file, memory and
 * a JSON profile. Loading gathers the rows by id, checks the digests of protected columns and
 * remembers each text it read. Saving compares a record with those remembered texts, writes the
 * differences in one transaction and keeps the new texts only if that succeeds. An import must
 * first pass CheckJSON, because ImportFromJSON unwraps values without testing them. Snapshots put
 * back the records held in memory and leave the file alone.
 */
#include "data/userdb/WriteableDBTable2.h"

#include "data/core/Sha1.h"
#include "data/core/TextForm.h"
#include "data/userdb/UserDBManager.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace data {
namespace {

// Bounds on an imported table: 65536 bytes for one value and 100000 elements. CheckJSON applies
// them and ImportFromJSON does not repeat the test.
constexpr std::size_t kMaxImportedText = 64 * 1024;
constexpr std::size_t kMaxImportedRecords = 100000;

/// A profile member's text: the writer quotes every value, but numbers and booleans are taken as they are too.
std::optional<std::string> MemberText(const ProfileJson& value) {
    // Strings pass unchanged, a JSON true becomes "true" and 7 becomes "7". Null, arrays and
    // objects have no text, which CheckJSON reports as an error for a known column.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_float()) return text::FromDouble(value.get<double>());
    return std::nullopt;
}

}  // namespace

// The cast is unchecked, so a record of this type must belong to a writeable table before any of
// the calls below.
WriteableDBTable2& WriteableDBRecord::Table() const { return *static_cast<WriteableDBTable2*>(parentTable()); }
// Writes only columns whose text differs from the last saved one; SaveAll writes every column that
// has a text.
void WriteableDBRecord::Save() { Table().SaveObject(*this, true); }
void WriteableDBRecord::SaveAll() { Table().SaveObject(*this, false); }
void WriteableDBRecord::Delete() { Table().DeleteObject(id); }

WriteableDBTable2::WriteableDBTable2(UserDBManager& manager, std::string tableName, RecordType rowType, bool useTableHash)
    : DBTable(manager.database(), std::move(tableName), std::move(rowType), true, useTableHash), _manager(manager) {
    // The manager's list follows construction order and holds the table's address, not a copy.
    _manager.initedTables.push_back(this);
}

// The device id is part of the hashed text, so the same value gives a different digest under
// another id, and rows carried over that way fail the check on loading.
std::string WriteableDBTable2::Digest(const std::string& text) const { return Sha1Hex(text + _manager.DeviceId()); }

void WriteableDBTable2::SetFieldValue(DBRecord& record, const ColumnDef& column, const std::string& text) {
    column.set(record, ParseColumnText(column, text));
}

// The counter goes up before use and deleting does not lower it, so an id freed during the run is
// not handed out again by this call.
std::shared_ptr<DBRecord> WriteableDBTable2::MakeNewObject() { return MakeNewObject(++_maxId); }

std::shared_ptr<DBRecord> WriteableDBTable2::MakeNewObject(int targetId) {
    // Two records with one id would share the same rows and overwrite each other. The new record
    // exists only in memory until its first save.
    if (GetRecordById(targetId)) throw DBError(fmt::format("{}: record {} exists already", TableName(), targetId));
    auto record = MakeRecord();
    record->id = targetId;
    AddRecord(record);
    return record;
}

// Statements are cached by their SQL text, so values must be bound and never written into the
// text, or each value would add a cache entry. Arguments are bound in list order and have to match
// ?1, ?2 and ?3.
int WriteableDBTable2::ExecCached(const std::string& sql, std::initializer_list<BindArg> args) {
    auto& query = _statements[sql];
    if (!query || query->released()) query = std::make_unique<SQLiteQuery2>(*_database, sql);
    for (const BindArg& arg : args) query->Bind(arg);
    int changes = 0;
    try {
        query->Step();
        // Read straight after the step, before another statement can replace the count.
        changes = query->ChangeCount();
    } catch (...) {
        // A failed statement is dropped from the cache slot, and the next call prepares a new one.
        query.reset();
        throw;
    }
    query->Reset();
    return changes;
}

// The query must name its result cnt123, as that is the column read here.
int WriteableDBTable2::CountQuery(const std::string& sql, std::initializer_list<BindArg> args) {
    auto query = _database->PrepareQuery(sql, {}, args);
    const int count = query->Step() ? query->GetInt("cnt123") : 0;
    query->Release();
    return count;
}

// Updates first and inserts only if no row matched. SQLite counts matched rows even when the value
// stays the same, so 0 really means that the row is missing.
void WriteableDBTable2::WriteRow(int id, const std::string& field, const std::string& value) {
    const std::string& table = TableName();
    if (ExecCached("UPDATE OR IGNORE " + table + " SET value = ?1 WHERE id = ?2 AND field = ?3;", {value, id, field}) == 0)
        ExecCached("INSERT OR IGNORE INTO " + table + " (id, field, value) VALUES(?1, ?2, ?3);", {id, field, value});
}

void WriteableDBTable2::RewriteRecordCountHash() {
    // The check rows under META_RECORD_ID are left out by id > 0. Three records in a table named
    // User give the text "3User" for the digest.
    const int count = CountQuery("SELECT COUNT(DISTINCT id) AS cnt123 FROM " + TableName() + " WHERE id > 0;", {});
    WriteRow(META_RECORD_ID, RECORD_COUNT_HASH_FIELD_NAME, Digest(std::to_string(count) + TableName()));
}

// Covers how many hash rows a record has, so it must run after the new hash row is in. Twelve such
// rows in record 1 of User give the text "121User". The prefix in the SQL has to agree with
// HASH_PREFIX.
void WriteableDBTable2::RewriteRecordHash(int id) {
    const int count = CountQuery(
        "SELECT COUNT(DISTINCT field) AS cnt123 FROM " + TableName() + " WHERE id = ?1 AND substr(field, 1, 2) = 'h_';", {id});
    WriteRow(id, PFC_HASH_FIELD_NAME, Digest(std::to_string(count) + std::to_string(id) + TableName()));
}

void WriteableDBTable2::LoadDataFromDisk() {
    const std::string& table = TableName();
    _database->Exec("CREATE TABLE IF NOT EXISTS " + table + " (id INTEGER, field TEXT, value TEXT, PRIMARY KEY (id, field));");
    _lastSavedRecordFields.clear();
    // One pass over the rows in id order; the check rows of a record come with it.
    std::map<int, std::map<std::string, std::string>> rows;
    {
        auto query = _database->PrepareQuery("SELECT id, field, value FROM " + table + " WHERE id > 0 ORDER BY id;");
        while (query->Step()) {
            // SQLite does not enforce declared column types, so each cell's real type is tested
            // before it is read.
            if (query->GetFieldType("id") != StorageClass::Integer) continue;
            const int id = query->GetInt("id");
            const std::string field = query->GetFieldType("field") == StorageClass::Text ? query->GetString("field") : "";
            if (query->GetFieldType("value") != StorageClass::Text) continue;
            rows[id][field] = query->GetString("value");
        }
        query->Release();
    }
    // Each protected column needs an entry here, since at() throws for a missing one.
    const auto& fallbacks = ProtectedHashFields();
    for (auto& [id, fields] : rows) {
        // Keeps the counter at or above the highest id found, so new records cannot collide with
        // loaded ones.
        _maxId = std::max(_maxId, id);
        auto record = MakeRecord();
        record->id = id;
        auto& saved = _lastSavedRecordFields[id];
        // The id's own row is in the file too: the first save of the run need not write it again.
        if (auto idRow = fields.find("id"); idRow != fields.end() && idRow->second == std::to_string(id))
            saved["id"] = idRow->second;
        for (const auto& [field, stored] : fields) {
            // Check rows are not columns, and the id was taken from the row key already.
            if (field.starts_with(HASH_PREFIX) || field == PFC_HASH_FIELD_NAME || field == "id") continue;
            const ColumnDef* column = FindColumn(field);
            if (!column) continue;
            std::string value = stored;
            // A protected value counts only if its hash row exists and matches the digest of value
            // plus field name; otherwise the fallback text takes its place. The whole record was
            // gathered first because the query sorts by id alone, so a hash row may come before or
            // after its value.
            if (column->cheatProtected) {
                auto hash = fields.find(HASH_PREFIX + field);
                if (hash == fields.end() || hash->second != Digest(value + field)) value = fallbacks.at(field);
            }
            try {
                SetFieldValue(*record, *column, value);
            } catch (const DBError&) {
                // An unset date may be stored empty and a false flag as "0"; anything else keeps the default.
                const bool known = (column->type == ColumnType::Date && text::Trim(value).empty()) ||
                                   (column->type == ColumnType::Bool && text::Trim(value) == "0");
                if (known)
                    column->set(*record, column->type == ColumnType::Date ? ColumnValue(DateTime::Unset()) : ColumnValue(false));
                else
                    engine::Log::warn("{}: record {} keeps the default of {}: '{}' does not parse", table, id, field,
                                      value.substr(0, 64));
            }
            // Becomes the baseline for SaveObject. A text that did not parse is kept here too, so
            // it differs from the default's text and the next save replaces it.
            saved[field] = value;
        }
        AddRecord(std::move(record));
    }
    // Comes last, so that subclasses find all records in place.
    OnLoadDataFromDiskComplete(false);
}

void WriteableDBTable2::SaveObject(WriteableDBRecord& record, bool saveOnlyChanged) {
    if (!_database || !_database->IsOpen()) return;
    auto existing = _lastSavedRecordFields.find(record.id);
    // New means that no text of this id is known to be in the file, whether the record was just
    // made or imported.
    const bool isNew = existing == _lastSavedRecordFields.end();
    std::map<std::string, std::string> saved = isNew ? std::map<std::string, std::string>{} : existing->second;

    std::vector<std::pair<const ColumnDef*, std::string>> changes;
    for (const ColumnDef& column : Columns()) {
        auto textForm = ColumnText(column.get(record));
        if (!textForm) continue;
        if (saveOnlyChanged) {
            auto it = saved.find(column.name);
            if (it != saved.end() && it->second == *textForm) continue;
        }
        changes.emplace_back(&column, std::move(*textForm));
    }
    // A new record goes on even without changes, because the record count digest still has to be
    // renewed.
    if (changes.empty() && !isNew) return;  // nothing to write: the disk is not touched

    // The loop below alters saved column by column, so the failure path needs the state from
    // before it.
    const std::map<std::string, std::string> before = saved;
    try {
        _database->BeginTransaction();
        for (const auto& [column, value] : changes) {
            saved[column->name] = value;
            WriteRow(record.id, column->name, value);
            // Each value and its digest go into the same transaction; a value saved without its
            // digest would be replaced by the fallback on the next load.
            if (!column->cheatProtected) continue;
            const std::string hashField = HASH_PREFIX + column->name;
            const std::string digest = Digest(value + column->name);
            if (ExecCached("UPDATE OR IGNORE " + TableName() + " SET value = ?1 WHERE id = ?2 AND field = ?3;",
                           {digest, record.id, hashField}) == 0) {
                ExecCached("INSERT OR IGNORE INTO " + TableName() + " (id, field, value) VALUES(?1, ?2, ?3);",
                           {record.id, hashField, digest});
                // The digest over the number of hash rows changes only when one is added, so an
                // updated hash row does not need it.
                if (_useTableHash) RewriteRecordHash(record.id);
            }
        }
        // Runs after the rows are written, since it counts the ids in the table, and only a new
        // record changes that number.
        if (isNew && _useTableHash) RewriteRecordCountHash();
        _database->EndTransaction();
    } catch (...) {
        // Nothing of this save reaches the file, and the saved texts stay those of the file, so the next save
        // writes these columns again.
        if (_database->TransactionDepth() > 0) {
            // A failed rollback is swallowed so that the caller receives the error that caused it.
            // The depth test covers a failure of BeginTransaction itself.
            try {
                _database->RollbackTransaction();
            } catch (const DBError&) {
            }
        }
        if (isNew)
            _lastSavedRecordFields.erase(record.id);
        else
            _lastSavedRecordFields[record.id] = before;
        _manager.OnSaveFailed(TableName());
        throw;
    }
    _lastSavedRecordFields[record.id] = std::move(saved);
    // Reached only after a successful save that had something to write; unchanged records cause no
    // upload.
    if (!notStoreOnServer) _manager.SaveUserProfileToServer();
}

// The file is changed first and memory only after the transaction ends, so a failed delete leaves
// the record in place. An unknown id does nothing.
void WriteableDBTable2::DeleteObject(int id) {
    for (std::size_t i = 0; i < Records().size(); ++i) {
        if (Records()[i]->id != id) continue;
        _database->BeginTransaction();
        try {
            ExecCached("DELETE FROM " + TableName() + " WHERE id = ?1;", {id});
            if (_useTableHash) RewriteRecordCountHash();
            _database->EndTransaction();
        } catch (...) {
            if (_database->TransactionDepth() > 0) _database->RollbackTransaction();
            throw;
        }
        // Removing shifts the later records, so the loop must end here and not go on with the old
        // index.
        RemoveRecordAt(i);
        _lastSavedRecordFields.erase(id);
        return;
    }
}

void WriteableDBTable2::DeleteAll() {
    _database->BeginTransaction();
    try {
        _database->Exec("DELETE FROM " + TableName() + ";");
        // The delete also removes the check rows under META_RECORD_ID, so the digest is written
        // again for a count of 0.
        if (_useTableHash) RewriteRecordCountHash();
        _database->EndTransaction();
    } catch (...) {
        if (_database->TransactionDepth() > 0) _database->RollbackTransaction();
        throw;
    }
    ClearRecords();
    _lastSavedRecordFields.clear();
}

// Every value leaves as a string, and columns without a text are left out. Digests are not
// exported; saving on import creates them anew with the local device id.
ProfileJson WriteableDBTable2::ExportToJSON() const {
    ProfileJson array = ProfileJson::array();
    for (const auto& record : Records()) {
        ProfileJson object = ProfileJson::object();
        for (const ColumnDef& column : Columns()) {
            const ColumnValue value = column.get(*record);
            auto textForm = ColumnText(value);
            if (!textForm) continue;
            // Booleans are spelled out here and do not use the text form that the file gets.
            if (const bool* flag = std::get_if<bool>(&value)) textForm = *flag ? "true" : "false";
            object[column.name] = *textForm;
        }
        array.push_back(std::move(object));
    }
    return array;
}

// Returns the reason for refusing a table, or nothing if it can be imported. It skips the same
// elements as ImportFromJSON, those that are not objects or have no id, so the two loops must stay
// in step.
std::optional<std::string> WriteableDBTable2::CheckJSON(const ProfileJson* tableNode) const {
    if (!tableNode || !tableNode->is_array()) return std::nullopt;  // empties the table
    if (tableNode->size() > kMaxImportedRecords) return TableName() + ": too many records";
    std::set<int> ids;
    // A scratch record that is never added to the table: setting its fields shows whether the
    // texts parse. One is enough for all elements, because its contents are not used. The cast is
    // needed only to call MakeRecord.
    auto probe = const_cast<WriteableDBTable2*>(this)->MakeRecord();
    for (const auto& element : *tableNode) {
        if (!element.is_object()) continue;
        auto idMember = element.find("id");
        if (idMember == element.end()) continue;
        const auto idText = MemberText(*idMember);
        const auto id = idText ? text::ToInt(*idText) : std::nullopt;
        if (!id) return TableName() + ": a record id is not a whole number";
        if (*id <= META_RECORD_ID) return TableName() + ": record id " + std::to_string(*id) + " is not above 0";
        // insert reports false for an id seen before; a second record with it would overwrite the
        // first one's rows.
        if (!ids.insert(*id).second) return TableName() + ": record id " + std::to_string(*id) + " appears twice";
        for (const auto& [name, member] : element.items()) {
            const ColumnDef* column = FindColumn(name);
            // Unknown members are ignored, so a profile with columns this table lacks is still
            // accepted.
            if (!column || name == "id") continue;
            const auto valueText = MemberText(member);
            if (!valueText) return fmt::format("{}: {} of record {} is not a value", TableName(), name, *id);
            if (valueText->size() > kMaxImportedText)
                return fmt::format("{}: {} of record {} is too long", TableName(), name, *id);
            try {
                SetFieldValue(*probe, *column, *valueText);
            } catch (const DBError& e) {
                return TableName() + ": " + e.what();
            }
        }
    }
    return std::nullopt;
}

void WriteableDBTable2::ImportFromJSON(const ProfileJson* tableNode) {
    // Runs even without a table node, so a profile that lacks this table leaves it empty.
    DeleteAll();
    if (!tableNode || !tableNode->is_array()) return;
    for (const auto& element : *tableNode) {
        if (!element.is_object()) continue;
        auto idMember = element.find("id");
        if (idMember == element.end()) continue;
        auto record = MakeRecord();
        // Both unwraps rely on a passed CheckJSON: an id without a text or one that is not a whole
        // number must not get this far.
        record->id = text::ToInt(*MemberText(*idMember)).value();
        _maxId = std::max(_maxId, record->id);
        for (const auto& [name, member] : element.items()) {
            const ColumnDef* column = FindColumn(name);
            if (column && name != "id") SetFieldValue(*record, *column, *MemberText(member));
        }
        AddRecord(record);
        // DeleteAll forgot the saved texts, so each record counts as new and all its columns with
        // a text are written, along with fresh digests.
        SaveObject(static_cast<WriteableDBRecord&>(*record), true);
    }
}

// Holds the record objects themselves, not copies of their fields, so a restore brings back which
// records exist but does not undo edits made to them.
WriteableDBTable2::Snapshot WriteableDBTable2::TakeSnapshot() const { return {Records(), _maxId, _lastSavedRecordFields}; }

void WriteableDBTable2::RestoreSnapshot(const Snapshot& snapshot) {
    ClearRecords();
    for (const auto& record : snapshot.records) AddRecord(record);
    _maxId = snapshot.maxId;
    _lastSavedRecordFields = snapshot.saved;
    // Called last, so that subclasses can drop pointers to the former records once the restored
    // ones are in place.
    OnRecordsRestored();
}

}  // namespace data
