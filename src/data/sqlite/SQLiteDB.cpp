/*
 * Wraps the SQLite C API in two cooperating classes that report failures as DBError. SQLiteDB2
 * owns the connection and keeps a list of raw pointers to the statements prepared on it; a
 * SQLiteQuery2 enters that list once it is prepared and leaves it when it is finalized, so Close
 * can finalize whatever is still live. Statement text is built first by FormatStatement, then
 * prepared, then given its bound values, and columns can be read only after Step has returned a
 * row. Transactions nest by a counter, and only the outermost pair reaches SQLite.
 */
#include "data/sqlite/SQLiteDB.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

namespace data {

// ---- SQLiteQuery2 ----------------------------------------------------------------------------------------------

SQLiteQuery2::SQLiteQuery2(SQLiteDB2& db, const std::string& query) : _sqlDb(&db), _db(db.Connection()) {
    if (!_db) throw DBError("DB: not ready");
    if (sqlite3_prepare_v2(_db, query.c_str(), static_cast<int>(query.size()), &_vm, nullptr) != SQLITE_OK) {
        // A throwing constructor means the destructor never runs, and a failed prepare leaves no
        // statement to finalize.
        _vm = nullptr;
        throw DBError(std::string("Error with prepare query! error:") + sqlite3_errmsg(_db));
    }
    // Registered last, so the database's list holds only statements that were prepared
    // successfully. The list stores this object's address, which is why the class cannot be
    // copied.
    _sqlDb->RegisterQuery(this);
}

// A null _vm means Release or the database's Close already did the work, and _sqlDb is then not
// touched, so a query object may outlive its closed database. Errors are suppressed here because a
// destructor must not throw.
SQLiteQuery2::~SQLiteQuery2() {
    if (_vm) {
        _sqlDb->UnregisterQuery(this);
        Finalize(false);
    }
}

// Names and types are captured again for each row, since SQLite types belong to values and the
// same column can hold an integer in one row and NULL in the next. When the statement is done, the
// arrays keep what the last row left in them.
bool SQLiteQuery2::Step() {
    const int result = sqlite3_step(_vm);
    if (result == SQLITE_DONE) return false;
    if (result != SQLITE_ROW) throw DBError(std::string("SQLite step fail! error: ") + sqlite3_errmsg(_db));
    const int count = sqlite3_column_count(_vm);
    _columnNames.resize(static_cast<std::size_t>(count));
    _columnTypes.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(_vm, i);
        if (!name) throw DBError(std::string("SQLite fail to read column's names and types! error: ") + sqlite3_errmsg(_db));
        _columnNames[static_cast<std::size_t>(i)] = name;
        _columnTypes[static_cast<std::size_t>(i)] = static_cast<StorageClass>(sqlite3_column_type(_vm, i));
    }
    return true;
}

void SQLiteQuery2::Finalize(bool throwOnError) {
    const int reset = sqlite3_reset(_vm);
    const int finalize = sqlite3_finalize(_vm);
    // Cleared before the throw below, so that neither a second Release nor the destructor
    // finalizes the same statement twice.
    _vm = nullptr;
    // A reset reports the error of the last step again; only a failing finalize is the statement's own fault.
    (void)reset;
    if (throwOnError && finalize != SQLITE_OK) throw DBError("Error with sqlite3_finalize!");
}

void SQLiteQuery2::Release() {
    if (!_vm) return;
    _sqlDb->UnregisterQuery(this);
    Finalize(true);
}

void SQLiteQuery2::Reset() {
    if (sqlite3_reset(_vm) != SQLITE_OK) throw DBError("Error with sqlite3_reset!");
    // SQLite keeps bound values across a reset; only the position goes back, so the next Bind
    // overwrites parameter 1.
    _bindIndex = 1;
}

// SQLite counts per connection, for the latest INSERT, UPDATE or DELETE, so read this before
// another statement runs.
int SQLiteQuery2::ChangeCount() const { return sqlite3_changes(_db); }

// An exact, case-sensitive search in which the first of several equal names wins. Before the first
// row the list is empty and every name throws.
int SQLiteQuery2::GetFieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _columnNames.size(); ++i)
        if (_columnNames[i] == name) return static_cast<int>(i);
    throw DBError("SQLite unknown field name: " + std::string(name));
}

StorageClass SQLiteQuery2::GetFieldType(std::string_view name) const {
    return _columnTypes[static_cast<std::size_t>(GetFieldIndex(name))];
}

int SQLiteQuery2::Checked(std::string_view name, StorageClass required, const char* what) const {
    const int index = GetFieldIndex(name);
    // No conversion is attempted: a NULL fails every typed getter, so test IsNULL first, and an
    // integer value fails GetDouble.
    if (_columnTypes[static_cast<std::size_t>(index)] != required)
        throw DBError(fmt::format("SQLite wrong field type (expecting {}) : {}", what, name));
    return index;
}

std::string SQLiteQuery2::GetString(std::string_view name) const {
    const int i = Checked(name, StorageClass::Text, "string");
    const auto* text = sqlite3_column_text(_vm, i);
    // The text is fetched before its size because fetching may convert the value, and the byte
    // count must describe the converted form. Using the count also keeps embedded zero bytes.
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(_vm, i)));
}

std::int32_t SQLiteQuery2::GetInt(std::string_view name) const {
    // SQLite returns the low 32 bits of a larger integer; GetLong reads the full value.
    return sqlite3_column_int(_vm, Checked(name, StorageClass::Integer, "int"));
}

std::int64_t SQLiteQuery2::GetLong(std::string_view name) const {
    return sqlite3_column_int64(_vm, Checked(name, StorageClass::Integer, "long"));
}

float SQLiteQuery2::GetFloat(std::string_view name) const {
    return static_cast<float>(sqlite3_column_double(_vm, Checked(name, StorageClass::Float, "float")));
}

double SQLiteQuery2::GetDouble(std::string_view name) const {
    return sqlite3_column_double(_vm, Checked(name, StorageClass::Float, "double"));
}

std::vector<std::uint8_t> SQLiteQuery2::GetBlob(std::string_view name) const {
    const int i = Checked(name, StorageClass::Blob, "byte[]");
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(_vm, i));
    // A zero-length blob comes back as a null pointer with size 0, which gives an empty vector.
    return std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(_vm, i));
}

void SQLiteQuery2::BindAt(const BindArg& value, int bindAt) {
    // Positions start at 1. Two Bind calls fill 1 and 2, while an explicit position leaves
    // _bindIndex where it was.
    const int at = bindAt == -1 ? _bindIndex++ : bindAt;
    auto check = [&](int result, const char* kind) {
        if (result != SQLITE_OK) throw DBError(fmt::format("SQLite fail to bind {} error: {}", kind, sqlite3_errmsg(_db)));
    };
    // SQLITE_TRANSIENT makes SQLite copy text and blobs during the call. PrepareQuery relies on
    // this, as its arguments may be temporaries that are gone before the first step.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                check(sqlite3_bind_null(_vm, at), "null");
            else if constexpr (std::is_same_v<T, std::int32_t>)
                check(sqlite3_bind_int(_vm, at, v), "integer with");
            else if constexpr (std::is_same_v<T, std::int64_t>)
                check(sqlite3_bind_int64(_vm, at, v), "integer64 with");
            else if constexpr (std::is_same_v<T, double>)
                check(sqlite3_bind_double(_vm, at, v), "double with");
            else if constexpr (std::is_same_v<T, std::string>)
                check(sqlite3_bind_text(_vm, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT), "string with");
            else
                check(sqlite3_bind_blob(_vm, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT), "blob with");
        },
        value);
}

// ---- SQLiteDB2 -------------------------------------------------------------------------------------------------

SQLiteDB2::~SQLiteDB2() { Close(); }

void SQLiteDB2::Open(const std::string& filename, bool createIfNotExist) {
    if (_db) throw DBError(fmt::format("DB: '{}' already opened", filename));
    std::error_code error;
    if (!createIfNotExist && !std::filesystem::exists(filename, error))
        throw DBError(fmt::format("DB: '{}' no such db", filename));
    if (sqlite3_open(filename.c_str(), &_db) != SQLITE_OK) {
        // sqlite3_open usually hands out a handle even when it fails, and that handle has to be
        // closed too.
        sqlite3_close(_db);
        _db = nullptr;
        throw DBError(fmt::format("DB: '{}' open error", filename));
    }
    _fileName = filename;
    _transactions = 0;
    _currentQueries.clear();
    try {
        // Opening alone may not touch the file, so this first statement also serves as a check; if
        // it fails, the connection is closed again and the caller sees an open error.
        Exec("PRAGMA encoding = \"UTF-8\";");
    } catch (const DBError&) {
        Close();
        throw DBError(fmt::format("DB: '{}' open error", filename));
    }
}

void SQLiteDB2::Close() {
    if (!_db) return;
    // Walks a copy, because each Release removes its query from _currentQueries. Statements must
    // go first: sqlite3_close refuses a connection that still has unfinalized ones.
    for (SQLiteQuery2* query : std::vector<SQLiteQuery2*>(_currentQueries)) {
        try {
            query->Release();
        } catch (const DBError&) {
            // The statement is gone either way; closing goes on.
        }
    }
    _currentQueries.clear();
    sqlite3_close(_db);
    _db = nullptr;
    _transactions = 0;
}

void SQLiteDB2::UnregisterQuery(SQLiteQuery2* query) {
    _currentQueries.erase(std::remove(_currentQueries.begin(), _currentQueries.end(), query), _currentQueries.end());
}

void SQLiteDB2::BeginTransaction() {
    if (!_db) throw DBError("DB: not ready");
    // Begin, Begin, End, End takes the depth through 1, 2, 1, 0: BEGIN is sent at the first call
    // and COMMIT at the last.
    if (_transactions++ == 0) {
        try {
            Exec("BEGIN;");
        } catch (...) {
            // Without this the depth would claim a transaction that SQLite never started.
            _transactions = 0;
            throw;
        }
    }
}

void SQLiteDB2::EndTransaction() {
    if (!_db) throw DBError("DB: not ready");
    if (--_transactions < 0) {
        _transactions = 0;
        throw DBError("DB: unexpected EndTransaction");
    }
    if (_transactions == 0) Exec("COMMIT;");
}

void SQLiteDB2::RollbackTransaction() {
    if (!_db) throw DBError("DB: not ready");
    if (_transactions <= 0) {
        _transactions = 0;
        throw DBError("DB: unexpected RollbackTransaction");
    }
    // Outer levels are not told: their later EndTransaction throws, so code that ran nested work
    // should look at TransactionDepth first.
    _transactions = 0;
    // A failed COMMIT may already have ended the transaction; then there is nothing left to undo.
    if (!sqlite3_get_autocommit(_db)) Exec("ROLLBACK;");
}

std::string SQLiteDB2::LastErrorMessage() const { return _db ? sqlite3_errmsg(_db) : "DB: not ready"; }

// Replaces {n} with the n-th argument: "{1}={0}" with "a" and 5 gives "5=a". Quotes inside text
// are doubled, O'Brien becoming O''Brien, but the surrounding quotes must stand in the format
// itself.
std::string SQLiteDB2::FormatStatement(std::string_view format, std::initializer_list<FormatArg> args) {
    // With no arguments the text passes through untouched, braces included.
    if (args.size() == 0) return std::string(format);
    std::vector<std::string> texts;
    for (const FormatArg& arg : args) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    std::string escaped;
                    for (char c : v) {
                        escaped += c;
                        if (c == '\'') escaped += '\'';
                    }
                    texts.push_back(std::move(escaped));
                } else if constexpr (std::is_same_v<T, double>) {
                    texts.push_back(fmt::format("{}", v));
                } else {
                    texts.push_back(std::to_string(v));
                }
            },
            arg);
    }
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const std::size_t close = format.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                bool digits = true;
                for (std::size_t j = i + 1; j < close; ++j) {
                    if (format[j] < '0' || format[j] > '9')
                        digits = false;
                    else
                        index = index * 10 + static_cast<std::size_t>(format[j] - '0');
                }
                // Anything else in braces, such as {x} or an index past the last argument, is
                // copied literally. Setting i to the closing brace lets the loop continue just
                // after it.
                if (digits && index < texts.size()) {
                    out += texts[index];
                    i = close;
                    continue;
                }
            }
        }
        out += format[i];
    }
    return out;
}

std::unique_ptr<SQLiteQuery2> SQLiteDB2::PrepareQuery(std::string_view queryFormat, std::initializer_list<FormatArg> formatArgs,
                                                      std::initializer_list<BindArg> bindArgs) {
    auto query = std::make_unique<SQLiteQuery2>(*this, FormatStatement(queryFormat, formatArgs));
    // Values fill parameters 1, 2 and so on in list order. If one fails to bind, the unique_ptr
    // destroys the query, which unregisters and finalizes it.
    for (const BindArg& arg : bindArgs) query->Bind(arg);
    return query;
}

int SQLiteDB2::Exec(std::string_view queryFormat, std::initializer_list<FormatArg> formatArgs,
                    std::initializer_list<BindArg> bindArgs) {
    auto query = PrepareQuery(queryFormat, formatArgs, bindArgs);
    query->Step();
    // Only one step is taken, so a SELECT run this way yields no more than its first row, which is
    // discarded.
    const int changes = query->ChangeCount();
    query->Release();
    return changes;
}

}  // namespace data
