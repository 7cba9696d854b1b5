#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

/// Every failure of the database layer: the message names the problem.
class DBError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// SQLite storage classes as the library numbers them.
enum class StorageClass { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

/// A value substituted into a statement's text: text is quoted-escaped, numbers are written as they are.
using FormatArg = std::variant<std::int64_t, double, std::string>;
/// A value bound to a statement parameter.
using BindArg = std::variant<std::monostate, std::int32_t, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

class SQLiteDB2;

/// One prepared statement. Release it (or let it go out of scope) before closing its database.
class SQLiteQuery2 {
public:
    SQLiteQuery2(SQLiteDB2& db, const std::string& query);
    SQLiteQuery2(const SQLiteQuery2&) = delete;
    SQLiteQuery2& operator=(const SQLiteQuery2&) = delete;
    ~SQLiteQuery2();

    /// Advances one row; false when the statement is done.
    bool Step();
    void Release();
    void Reset();
    int ChangeCount() const;

    const std::vector<std::string>& Names() const { return _columnNames; }
    int GetFieldIndex(std::string_view name) const;
    StorageClass GetFieldType(std::string_view name) const;
    bool IsNULL(std::string_view name) const { return GetFieldType(name) == StorageClass::Null; }

    std::string GetString(std::string_view name) const;
    std::int32_t GetInt(std::string_view name) const;
    std::int64_t GetLong(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    double GetDouble(std::string_view name) const;
    std::vector<std::uint8_t> GetBlob(std::string_view name) const;

    /// `bindAt` −1 binds at the next position.
    void BindAt(const BindArg& value, int bindAt = -1);
    void Bind(const BindArg& value) { BindAt(value, -1); }

    bool released() const { return _vm == nullptr; }

private:
    int Checked(std::string_view name, StorageClass required, const char* what) const;
    void Finalize(bool throwOnError);

    SQLiteDB2* _sqlDb;
    sqlite3* _db;
    sqlite3_stmt* _vm = nullptr;
    std::vector<std::string> _columnNames;
    std::vector<StorageClass> _columnTypes;
    int _bindIndex = 1;
};

/// The handle of one open SQLite file: statements built from escaped format arguments, nested transactions.
class SQLiteDB2 {
public:
    SQLiteDB2() = default;
    SQLiteDB2(const SQLiteDB2&) = delete;
    SQLiteDB2& operator=(const SQLiteDB2&) = delete;
    ~SQLiteDB2();

    void Open(const std::string& filename, bool createIfNotExist);
    void Close();
    bool IsOpen() const { return _db != nullptr; }
    sqlite3* Connection() const { return _db; }
    const std::string& FileName() const { return _fileName; }

    void BeginTransaction();
    void EndTransaction();
    /// Undoes the open transaction at any depth and returns to depth 0. Used when a save fails part-way.
    void RollbackTransaction();
    int TransactionDepth() const { return _transactions; }

    /// Statement text from a format with {0}, {1} …, replaced in one pass (braces inside values stay as they are).
    std::unique_ptr<SQLiteQuery2> PrepareQuery(std::string_view queryFormat, std::initializer_list<FormatArg> formatArgs = {},
                                               std::initializer_list<BindArg> bindArgs = {});
    /// Prepares, steps once and returns the number of rows the statement changed.
    int Exec(std::string_view queryFormat, std::initializer_list<FormatArg> formatArgs = {},
             std::initializer_list<BindArg> bindArgs = {});

    /// The message of the connection's last error.
    std::string LastErrorMessage() const;

    void RegisterQuery(SQLiteQuery2* query) { _currentQueries.push_back(query); }
    void UnregisterQuery(SQLiteQuery2* query);

    static std::string FormatStatement(std::string_view queryFormat, std::initializer_list<FormatArg> formatArgs);

private:
    sqlite3* _db = nullptr;
    std::string _fileName;
    std::vector<SQLiteQuery2*> _currentQueries;
    int _transactions = 0;
};

}  // namespace data
