#pragma once
// What the database tests share: one database per driver for the whole program (a SQLite file
// in a temporary folder, the private PostgreSQL server of pg_test_server.h), a connection of
// the test's own to each for building tables and for reference queries, and waiting on the
// engine without a timed assertion (the bound only stops a stuck test).
//
//   class MyTest : public DriverTest {};
//   TEST_P(MyTest, X) {
//       ASSERT_TRUE(run(reference(), "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
//       OvDatabaseTable table(connection(), "t");
//   }
//   INSTANTIATE_TEST_SUITE_P(Drivers, MyTest, kBothDrivers, driverName);

#include "ov_database/ov_database_connection.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <ostream>

class OvDatabaseTable;

namespace dbtest {

constexpr int kWaitMs = 30000; // a bound for a stuck engine, not a speed check

// The test's connection to the driver's database; invalid (and skipReason set) when the
// PostgreSQL server cannot run here.
QSqlDatabase reference(OvDatabaseDriver driver);
// Where the engine connects to reach the same database.
OvDatabaseConnection connection(OvDatabaseDriver driver);
QString skipReason(OvDatabaseDriver driver);

// Runs a statement with bound values on `db`; false (and a test failure) when it fails.
bool run(QSqlDatabase db, const QString &sql, const QVariantList &binds = {});
// The rows of a query, every column.
QList<QVariantList> rows(QSqlDatabase db, const QString &sql, const QVariantList &binds = {});

bool waitFor(const std::function<bool()> &done, int ms = kWaitMs);
// The same, woken by the engine's signals instead of looking every few milliseconds: for tests
// that wait for thousands of reads.
bool waitOn(const OvDatabaseTable &table, const std::function<bool()> &done, int ms = kWaitMs);

// The server's log file (PostgreSQL) and how far it was written: the text a test produced is
// what lies past the size taken before.
QString serverLogPath();
qint64 serverLogSize();
QString serverLogSince(qint64 offset);

} // namespace dbtest

class DriverTest : public ::testing::TestWithParam<OvDatabaseDriver>
{
protected:
    void SetUp() override
    {
        if (!dbtest::skipReason(GetParam()).isEmpty())
            GTEST_SKIP() << "PostgreSQL tests skipped: " << dbtest::skipReason(GetParam()).toStdString();
    }
    OvDatabaseDriver driver() const { return GetParam(); }
    bool postgres() const { return GetParam() == OvDatabaseDriver::postgres; }
    QSqlDatabase reference() const { return dbtest::reference(GetParam()); }
    OvDatabaseConnection connection() const { return dbtest::connection(GetParam()); }
};

inline std::string driverName(const ::testing::TestParamInfo<OvDatabaseDriver> &info)
{
    return info.param == OvDatabaseDriver::sqlite ? "sqlite" : "postgres";
}

#define OV_BOTH_DRIVERS ::testing::Values(OvDatabaseDriver::sqlite, OvDatabaseDriver::postgres)

// gtest shows texts as texts (SQL, messages), cut short.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << (text.size() > 300 ? text.left(300) + QStringLiteral("…") : text).toStdString() << '"';
}
