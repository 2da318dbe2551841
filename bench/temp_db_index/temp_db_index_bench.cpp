// The temporary index sorting the open invoices of a demo database by the statement of
// account's key (ClnId;SitId;InvDate;InvId), then walking them with the table repositioned on
// each, next to SQLite ordering the same invoices by the same columns.
//
// Usage: bench_temp_db_index <data folder> [invoices]
// The demo database <data folder>/VYX.db is written first when it does not exist.
#include "bench/support/demo_database.h"
#include "bench/support/offscreen.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "report_engine/sorting/temp_db_index.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <sqlite3.h>

namespace {

double seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// The same selection and order straight from SQLite; returns the number of rows and a checksum
// of the ids in order.
std::pair<long long, unsigned long long> sqliteOrder(
    const QString& file, bool openOnly, double& elapsed)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    const char* sql = openOnly
        ? "SELECT InvId FROM InvoiceMaster WHERE Status = 'O' ORDER BY ClnId, SitId, InvDate, InvId"
        : "SELECT InvId FROM InvoiceMaster ORDER BY ClnId, SitId, InvDate, InvId";
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    QElapsedTimer timer;
    timer.start();
    long long rows = 0;
    unsigned long long checksum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        checksum = checksum * 31 + unsigned(sqlite3_column_int(statement, 0));
        ++rows;
    }
    elapsed = seconds(timer);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return { rows, checksum };
}

// Sorts the invoices (the open ones, as the statement does, or all) and walks them; prints the
// times next to SQLite's. False when the orders differ.
bool run(TableDatabase& database, const QString& folder, bool openOnly)
{
    // As in a report run, the sort and the walk read one snapshot of the database.
    const ReadSnapshotScope snapshot(&database);
    Table invoices;
    invoices.setDatabase(&database);
    invoices.setTableName(QStringLiteral("InvoiceMaster"));
    invoices.setIndexName(QStringLiteral("5"));
    invoices.open();
    if (openOnly)
        invoices.setRange({ QStringLiteral("O") }, { QStringLiteral("O") });

    TzTempDbIndex index;
    index.UseTtbTable(&invoices, QStringLiteral("0"), QStringLiteral("InvId"),
        QStringLiteral("Invoice Sort"), folder + QStringLiteral("/Temp"));
    index.SortByCI(QStringLiteral("ClnId;SitId;InvDate;InvId"));
    QElapsedTimer timer;
    timer.start();
    if (!index.Sort(false))
        return false;
    const double sortTime = seconds(timer);
    const qint32 sorted = index.RecCount();

    timer.restart();
    unsigned long long checksum = 0;
    const Field* id = invoices.fieldByName(QStringLiteral("InvId"));
    index.First();
    while (!index.Eof()) {
        checksum = checksum * 31 + unsigned(id->asInteger());
        index.Next();
    }
    const double walkTime = seconds(timer);

    double sqliteTime = 0;
    const auto [rows, sqliteChecksum]
        = sqliteOrder(folder + QStringLiteral("/VYX.db"), openOnly, sqliteTime);
    const bool same = checksum == sqliteChecksum && rows == sorted;
    std::printf("%s invoices: %d\n", openOnly ? "open" : "all", sorted);
    std::printf("  TzTempDbIndex Sort     %.3f s\n", sortTime);
    std::printf("  First/Next walk        %.3f s\n", walkTime);
    std::printf("  SQLite ORDER BY        %.3f s\n", sqliteTime);
    std::printf("  same order as SQLite   %s\n", same ? "yes" : "NO");
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessAsked();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_temp_db_index <data folder> [invoices]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString file = folder + QStringLiteral("/VYX.db");
    QDir().mkpath(folder + QStringLiteral("/Temp"));
    DemoDataOptions options;
    options.invoiceCount = argc > 2 ? std::atoi(argv[2]) : 1000000;
    ensureDemoDatabase(file, options);

    TableDatabase database;
    database.setDatabaseName(QStringLiteral("VYX"));
    database.setAliasName(folder);
    database.setFileName(QStringLiteral("VYX.db"));
    database.connect();
    const bool same = run(database, folder, true) && run(database, folder, false);
    return same ? 0 : 1;
}
