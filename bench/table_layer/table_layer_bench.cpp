// Walks a large table on a three-segment index with a record filter and finds random records by
// key, once through the table layer and once through a plain SQLite loop doing the same reads.
//
//   table_layer_bench [rows] [finds] [folder]
//
// Without a folder the table is generated in a temporary folder (rows of an invoice-like table).
// A folder holding the suite's demo database VYX.db is read as it is: its InvoiceMaster table.
#include "platform/table/table.h"
#include "platform/table/table_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sqlite3.h>

namespace {

// Exits the process on any result code other than OK, DONE or ROW, printing SQLite's last message
// for db. Letting ROW and DONE through means step results can pass through this check as well.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void generate(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // The script ends with BEGIN, which leaves a transaction open. Every insert below runs inside
    // it until the COMMIT that follows the loop.
    check(sqlite3_exec(db, R"sql(
PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;
CREATE TABLE "Invoices" ("InvId" INTEGER NOT NULL DEFAULT 0, "Status" VARCHAR(1) NOT NULL DEFAULT '',
  "ClnId" INTEGER NOT NULL DEFAULT 0, "SitId" INTEGER NOT NULL DEFAULT 0, "BrnId" INTEGER NOT NULL DEFAULT 0,
  "InvDate" DATE, "LastDatePaid" DATE, "ClnName" VARCHAR(50) NOT NULL DEFAULT '',
  "SiteName" VARCHAR(50) NOT NULL DEFAULT '', "Total" DOUBLE NOT NULL DEFAULT 0,
  "Balance" DOUBLE NOT NULL DEFAULT 0, "Taxes1" DOUBLE NOT NULL DEFAULT 0,
  "TaxJurisdiction1" VARCHAR(50) NOT NULL DEFAULT '');
BEGIN;)sql",
              nullptr, nullptr, nullptr),
        db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO \"Invoices\" VALUES (?,?,?,?,?,?,NULL,?,?,?,?,?,?)",
              -1, &insert, nullptr),
        db);
    // The fixed seed makes a given row count produce the same table on every generation.
    std::mt19937 random(7);
    for (int i = 1; i <= rows; ++i) {
        const int client = int(random() % 2000) + 1;
        char date[16];
        // Years are 2023 or 2024, and days are capped at 28 so every month gives a valid date.
        std::snprintf(date, sizeof date, "20%02d-%02d-%02d", 23 + int(random() % 2),
            int(random() % 12) + 1, int(random() % 28) + 1);
        const QByteArray clientName = "Client " + QByteArray::number(client) + " Staffing Services";
        sqlite3_bind_int(insert, 1, i);
        // A nonzero remainder comes up three times in four, so about 75% of rows get "C" and 25%
        // get "O".
        sqlite3_bind_text(insert, 2, random() % 4 ? "C" : "O", 1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, client);
        // Site ids follow their client. For example, client 37 gets a site from 370 to 374.
        sqlite3_bind_int(insert, 4, client * 10 + int(random() % 5));
        sqlite3_bind_int(insert, 5, int(random() % 8) + 1);
        // The date buffer and clientName are reused on each iteration, so they are bound TRANSIENT
        // for SQLite to copy. The string literals outlive the statement and are bound STATIC.
        sqlite3_bind_text(insert, 6, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(
            insert, 7, clientName.constData(), int(clientName.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 8, "Main Street Warehouse", -1, SQLITE_STATIC);
        // Totals run from 0.00 to 999.99 in whole cents.
        sqlite3_bind_double(insert, 9, (random() % 100000) / 100.0);
        sqlite3_bind_double(insert, 10, (random() % 50000) / 100.0);
        sqlite3_bind_double(insert, 11, (random() % 5000) / 100.0);
        sqlite3_bind_text(insert, 12, "County of Somewhere", -1, SQLITE_STATIC);
        check(sqlite3_step(insert), db);
        // Reset lets the same prepared insert step again with the next row's bindings.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The indexes are created after the COMMIT, so the inserts maintain no index.
    check(sqlite3_exec(db, R"sql(COMMIT;
CREATE UNIQUE INDEX "Invoices: 0 - InvId" ON "Invoices"("InvId");
CREATE INDEX "Invoices: 5 - Status+ClnId+InvDate" ON "Invoices"("Status","ClnId","InvDate");
)sql",
              nullptr, nullptr, nullptr),
        db);
    sqlite3_close(db);
}

// The table read: the generated one or the demo database's invoices.
struct Target {
    // The file name inside the folder.
    QString file;
    // The bare table name given to the table layer.
    QString table;
    // The double-quoted form that is pasted into the SQL text.
    QByteArray quotedTable;
};

struct Result {
    double walkMs = 0, findMs = 0;
    // Depends on the order of the records read, not only on which were read.
    unsigned long long checksum = 0;
    // Unsigned arithmetic wraps on overflow. The total is truncated before it is added. For
    // example, from 0 with id 5 and total 12.99 the checksum becomes 17.
    void add(long long id, double total) { checksum = checksum * 31 + id + (long long)total; }
};

// The reads of one run: the filter reads BrnId and InvId, an accepted record gives InvId and
// Total.
bool accepted(long long branch, long long id)
{
    // For example, branch 3 with id 8 gives 11 % 8 = 3, which is accepted. Roughly one record in
    // eight passes.
    return (branch + id) % 8 == 3;
}

Result runPlain(const QString& path, const Target& target, const std::vector<int>& keys)
{
    Result result;
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    // Any SQL in BENCH_PLAIN_PRAGMAS runs before the timer starts, and its result is ignored.
    if (qEnvironmentVariableIsSet("BENCH_PLAIN_PRAGMAS"))
        sqlite3_exec(db, qgetenv("BENCH_PLAIN_PRAGMAS").constData(), nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    // The timer starts before the prepare, so preparing the statement counts toward the walk time.
    timer.start();
    sqlite3_stmt* walk = nullptr;
    const QByteArray walkSql = "SELECT \"InvId\", \"BrnId\", \"Total\" FROM " + target.quotedTable
        + " ORDER BY \"Status\", \"ClnId\", \"InvDate\", rowid";
    check(sqlite3_prepare_v2(db, walkSql.constData(), -1, &walk, nullptr), db);
    // The filter is applied in C++ rather than in a WHERE clause, so both runs read every row and
    // apply the same predicate.
    while (sqlite3_step(walk) == SQLITE_ROW)
        if (accepted(sqlite3_column_int(walk, 1), sqlite3_column_int(walk, 0)))
            result.add(sqlite3_column_int(walk, 0), sqlite3_column_double(walk, 2));
    sqlite3_finalize(walk);
    result.walkMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    sqlite3_stmt* find = nullptr;
    const QByteArray findSql = "SELECT \"InvId\", \"BrnId\", \"Total\" FROM " + target.quotedTable
        + " WHERE \"InvId\" = ?";
    check(sqlite3_prepare_v2(db, findSql.constData(), -1, &find, nullptr), db);
    // A key with no row adds nothing, and a repeated key adds its record each time.
    for (int key : keys) {
        sqlite3_bind_int(find, 1, key);
        if (sqlite3_step(find) == SQLITE_ROW)
            result.add(sqlite3_column_int(find, 0), sqlite3_column_double(find, 2));
        sqlite3_reset(find);
    }
    sqlite3_finalize(find);
    result.findMs = timer.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return result;
}

Result runLayer(const QString& folder, const Target& target, const std::vector<int>& keys)
{
    Result result;
    TableDatabase database;
    database.setAliasName(folder);
    database.setFileName(target.file);
    Table invoices;
    invoices.setDatabase(&database);
    invoices.setTableName(target.table);
    invoices.setReadOnly(true);
    Field* id = invoices.addField(QStringLiteral("InvId"), FieldType::Integer);
    Field* branch = invoices.addField(QStringLiteral("BrnId"), FieldType::Integer);
    Field* total = invoices.addField(QStringLiteral("Total"), FieldType::Float);
    // The filter reads the persistent fields, as the data modules' filter events do.
    invoices.setOnFilterRecord([branch, id](DataSet&, bool& accept) {
        accept = accepted(branch->asInteger(), id->asInteger());
    });
    invoices.setFiltered(true);
    invoices.setIndexName(QStringLiteral("5"));
    QElapsedTimer timer;
    timer.start();
    // open is inside the timed span, so the walk time includes opening the table.
    invoices.open();
    for (invoices.first(); !invoices.eof(); invoices.next())
        result.add(id->asInteger(), total->asFloat());
    result.walkMs = timer.nsecsElapsed() / 1e6;
    // Filtering is turned off before the finds so that any record can be found, matching the plain
    // finds, which use no filter.
    invoices.setFiltered(false);
    invoices.setIndexName(QStringLiteral("0"));
    timer.restart();
    for (int key : keys)
        if (invoices.findKey({ key }))
            result.add(id->asInteger(), total->asFloat());
    result.findMs = timer.nsecsElapsed() / 1e6;
    return result;
}

} // namespace

// The smallest and largest invoice id of the table.
std::pair<int, int> idRange(const QString& path, const Target& target)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    sqlite3_stmt* range = nullptr;
    const QByteArray sql = "SELECT min(\"InvId\"), max(\"InvId\") FROM " + target.quotedTable;
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &range, nullptr), db);
    check(sqlite3_step(range), db);
    // On an empty table min and max are NULL, which column_int reads as 0, giving the range (0,
    // 0).
    const std::pair<int, int> result{ sqlite3_column_int(range, 0), sqlite3_column_int(range, 1) };
    sqlite3_finalize(range);
    sqlite3_close(db);
    return result;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number. The defaults are 1,000,000 rows and 100,000
    // finds.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int finds = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir temporary;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporary.path();
    const bool demo = QFile::exists(QDir(folder).filePath(QStringLiteral("VYX.db")));
    const Target target = demo
        ? Target{ QStringLiteral("VYX.db"), QStringLiteral("InvoiceMaster"), "\"InvoiceMaster\"" }
        : Target{ QStringLiteral("bench.db"), QStringLiteral("Invoices"), "\"Invoices\"" };
    const QString path = QDir(folder).filePath(target.file);
    // An existing file is reused as it is, and the row count is then ignored.
    if (!QFile::exists(path)) {
        std::printf("generating %d rows...\n", rows);
        generate(path, rows);
    }
    const auto [lowest, highest] = idRange(path, target);
    std::vector<int> keys;
    std::mt19937 random(11);
    for (int i = 0; i < finds; ++i)
        keys.push_back(lowest + int(random() % unsigned(highest - lowest + 1)));
    // The result of this run is discarded.
    runPlain(path, target, keys); // warm the page cache for both
    // Rounds of the two interleaved, so that the machine's load falls on both alike.
    const int rounds = qEnvironmentVariableIsSet("BENCH_ROUNDS")
        ? qEnvironmentVariableIntValue("BENCH_ROUNDS")
        : 5;
    std::vector<Result> plain, layer;
    for (int round = 0; round < rounds; ++round) {
        plain.push_back(runPlain(path, target, keys));
        layer.push_back(runLayer(folder, target, keys));
        // Equal checksums require the same records in the same order in the walk and the same
        // finds in the same order.
        if (plain.back().checksum != layer.back().checksum) {
            std::printf("checksums DIFFER\n");
            return 1;
        }
    }
    // Min and median of one measure over the rounds.
    auto stats = [](const std::vector<Result>& results, double Result::*measure) {
        std::vector<double> values;
        for (const Result& r : results)
            values.push_back(r.*measure);
        std::sort(values.begin(), values.end());
        // After sorting, front is the minimum and the median is the lower middle. With 4 values
        // the median is index 1.
        return std::pair<double, double>{ values.front(), values[(values.size() - 1) / 2] };
    };
    std::printf("%s, %d rounds\n", qPrintable(path), rounds);
    for (const auto& [name, measure] : { std::pair{ "walk with filter", &Result::walkMs },
             std::pair{ "finds by key", &Result::findMs } }) {
        const auto [plainMin, plainMedian] = stats(plain, measure);
        const auto [layerMin, layerMedian] = stats(layer, measure);
        std::printf("%-17s plain min %.0f median %.0f ms, layer min %.0f median %.0f ms, ratio of "
                    "minimums %.2f\n",
            name, plainMin, plainMedian, layerMin, layerMedian, layerMin / plainMin);
    }
    std::printf("checksums agree (order included)\n");
    return 0;
}
