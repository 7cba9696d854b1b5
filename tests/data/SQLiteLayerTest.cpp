/*
 * Checks the SQLite wrapper against a real database file in a temporary folder. The fixture
 * creates one small table before each test, so row counts start from zero. The tests cover value
 * substitution, typed reads by column name, transaction nesting, and the choice between creating a
 * file and failing when it is absent.
 */
#include "DataFixture.h"

#include "data/sqlite/SQLiteDB.h"

#include <gtest/gtest.h>

namespace data::testing {
namespace {

class SQLiteLayer : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open((folder.path / "t.db").string(), true);
        db.Exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, score REAL);");
    }
    // Members are destroyed in reverse order, so db goes before the folder that holds its file.
    TempFolder folder;
    SQLiteDB2 db;
};

TEST_F(SQLiteLayer, EscapesQuotesAndLeavesBracesInValuesAlone) {
    db.Exec("INSERT INTO t (id, name) VALUES({0}, '{1}');", {std::int64_t{1}, std::string("O'Brien {0} {1}")});
    auto q = db.PrepareQuery("SELECT name FROM t WHERE id = 1;");
    ASSERT_TRUE(q->Step());
    EXPECT_EQ(q->GetString("name"), "O'Brien {0} {1}");
}

TEST_F(SQLiteLayer, TypedReadsCheckTheStorageClass) {
    db.Exec("INSERT INTO t (id, name) VALUES(1, 'x');");
    auto q = db.PrepareQuery("SELECT id, name, score FROM t;");
    ASSERT_TRUE(q->Step());
    EXPECT_EQ(q->GetInt("id"), 1);
    EXPECT_TRUE(q->IsNULL("score"));
    // The inner catch checks the message and rethrows, so that the outer macro can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                q->GetInt("name");
            } catch (const DBError& e) {
                EXPECT_STREQ(e.what(), "SQLite wrong field type (expecting int) : name");
                throw;
            }
        },
        DBError);
    EXPECT_THROW(q->GetString("nope"), DBError);
}

TEST_F(SQLiteLayer, NestedTransactionsCommitAtTheOutermostEnd) {
    // The table is still empty here, so no row matches and the returned count is 0.
    EXPECT_EQ(db.Exec("UPDATE t SET name = 'y' WHERE id = 99;"), 0);
    db.BeginTransaction();
    db.BeginTransaction();
    db.Exec("INSERT INTO t (id) VALUES(5);");
    db.EndTransaction();
    EXPECT_EQ(db.TransactionDepth(), 1);
    db.EndTransaction();
    EXPECT_EQ(db.TransactionDepth(), 0);
    try {
        db.EndTransaction();
        FAIL() << "an unmatched end must throw";
    } catch (const DBError& e) {
        EXPECT_STREQ(e.what(), "DB: unexpected EndTransaction");
    }
    // A rollback at depth 2 undoes everything since the outermost begin.
    db.BeginTransaction();
    db.BeginTransaction();
    db.Exec("INSERT INTO t (id) VALUES(6);");
    db.RollbackTransaction();
    auto q = db.PrepareQuery("SELECT COUNT(*) AS n FROM t;");
    ASSERT_TRUE(q->Step());
    // Row 5 was committed by the outer end and row 6 went with the rollback, which leaves one.
    EXPECT_EQ(q->GetInt("n"), 1);
}

TEST(SQLiteOpen, MissingFileIsAnErrorUnlessCreated) {
    TempFolder folder;
    const std::string file = (folder.path / "none.db").string();
    SQLiteDB2 db;
    try {
        db.Open(file, false);
        FAIL();
    } catch (const DBError& e) {
        EXPECT_EQ(std::string(e.what()), "DB: '" + file + "' no such db");
    }
    db.Open(file, true);
    EXPECT_TRUE(fs::exists(file));
}

}  // namespace
}  // namespace data::testing
