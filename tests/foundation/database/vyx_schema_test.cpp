// The schema file against the conventions the table layer reads: every table the programs use,
// declared types the layer knows, and the numbered indexes with their exact name texts.
#include "foundation/database/vyx_schema.h"
#include "support/sqlite_rows.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>

namespace {

// Each test builds its own in-memory database from the schema text, so tests share no state and
// nothing is written to disk.
SqliteHandle schemaDatabase()
{
    SqliteHandle db = openSqlite(QStringLiteral(":memory:"));
    execSqlite(db.get(), vyxSchemaSql());
    return db;
}

// One row of kIndexes. Number 0 marks a table's primary index, the only one checked for uniqueness
// below.
struct ExpectedIndex {
    const char* table;
    int number;
    const char* fields; // joined by "+" as in the name text
};

// The numbered indexes the programs select, by number or by name text.
const ExpectedIndex kIndexes[] = {
    { "ClientMaster", 0, "ClnID" },
    { "ClientMaster", 1, "Name" },
    { "SiteMaster", 0, "SitId" },
    { "SiteMaster", 1, "Name" },
    { "SiteMaster", 2, "ClnID+SitId" },
    { "ZoneMaster", 0, "ZonCode" },
    { "BranchMaster", 0, "BrnId" },
    { "BranchMaster", 1, "Name" },
    { "TaxRateMaster", 0, "TxrID" },
    { "TaxRateMaster", 1, "State" },
    { "DepositMaster", 0, "DpsID" },
    { "InvoiceMaster", 0, "InvId" },
    { "InvoiceMaster", 1, "InvDate" },
    { "InvoiceMaster", 2, "ClnId" },
    { "InvoiceMaster", 3, "SitId" },
    { "InvoiceMaster", 5, "Status+ClnId+InvDate" },
    { "InvoiceMaster", 10, "Status+LastDatePaid" },
    { "InvoiceMaster", 11, "Status+InvDate" },
    { "InvoiceDetails", 0, "InvID+LineNo" },
    { "InvoiceAdjustments", 0, "InvAdjtID" },
    { "InvoiceAdjustments", 1, "InvID+AdjustmentDate" },
    { "InvoiceAdjustments", 2, "AdjustmentDate+InvID" },
    { "PaymentMaster", 0, "PymID" },
    { "PaymentMaster", 4, "Status+ClnID+DpsID+SeqNo" },
    { "PaymentDetail", 0, "PymDtlId" },
    { "PaymentDetail", 1, "InvID+PymID" },
    { "EmployeeMaster", 0, "EmpID" },
    { "EmployeeMaster", 1, "FirstName+LastName" },
    { "EmployeeMaster", 2, "LastName+FirstName" },
    { "EmployeeMaster", 3, "SSN" },
    { "EmployeeMaster", 4, "OtherEmpId" },
    { "EmployeeMaster", 5, "PhoneNo" },
    { "EmployeeMaster", 6, "Status+LastName+FirstName" },
    { "EmployeeMaster", 7, "BrnId+FirstName+LastName" },
    { "EmployeeMaster", 8, "BrnId+SSN+EmpID" },
    { "EmployeeMaster", 9, "BrnId+LastName+FirstName" },
    { "EmployeeMaster", 10, "BrnId+OtherEmpId+EmpID" },
    { "EmployeePictures", 0, "EmpID+PictureOrder" },
    { "BillingMaster", 0, "BllId" },
    { "BillingDetails", 0, "BllDtlId" },
    { "BillingDetails", 7, "BillDate+ClnId+SitId+BllId" },
    { "PayRollMaster", 0, "PrlID" },
    { "PayRollMaster", 2, "ClnId" },
    { "PayRollMaster", 5, "PrlID" },
    { "PayRollMaster", 13, "PayDate+EmpId+SitId+PostNo+PayRate" },
};

// Pads the number to two places with a space. {"SiteMaster", 2, "ClnID+SitId"} gives "SiteMaster:
// 2 - ClnID+SitId", while 10 gives "InvoiceMaster:10 - Status+LastDatePaid".
QString indexName(const ExpectedIndex& wanted)
{
    return QStringLiteral("%1:%2 - %3")
        .arg(QLatin1String(wanted.table))
        .arg(wanted.number, 2)
        .arg(QLatin1String(wanted.fields));
}

// The type filter leaves out the index entries of sqlite_master and keeps only tables.
QStringList tableNames(sqlite3* db)
{
    QStringList names;
    for (const QStringList& row :
        sqliteRows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        names << row[0];
    return names;
}

} // namespace

TEST(VyxSchema, CreatesEveryTableTheProgramsUse)
{
    const SqliteHandle db = schemaDatabase();
    // The expected set is every table named in kIndexes, compared for equality. A schema table
    // that no entry names fails, and so does a named table the schema lacks.
    std::set<QString> expected;
    for (const ExpectedIndex& wanted : kIndexes)
        expected.insert(QLatin1String(wanted.table));
    const QStringList names = tableNames(db.get());
    EXPECT_EQ(std::set<QString>(names.begin(), names.end()), expected);
}

TEST(VyxSchema, DeclaresOnlyTypesTheTableLayerKnows)
{
    const SqliteHandle db = schemaDatabase();
    // The anchors make the whole declared type match, with case kept. VARCHAR(40) passes;
    // VARCHAR(0), VARCHAR(040) and varchar(40) do not.
    static const QRegularExpression known(
        QStringLiteral("^(VARCHAR\\([1-9][0-9]*\\)|SMALLINT|WORD|INTEGER|LARGEINT|AUTOINC|DOUBLE|"
                       "CURRENCY|BOOLEAN|DATE|TIME|DATETIME|MEMO|BLOB)$"));
    for (const QString& table : tableNames(db.get())) {
        // PRAGMA table_info: cid, name, type, notnull, dflt_value, pk
        for (const QStringList& column :
            sqliteRows(db.get(), QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) {
            EXPECT_TRUE(known.match(column[2]).hasMatch())
                << table.toStdString() << "." << column[1].toStdString() << " is declared "
                << column[2].toStdString();
            // The prefix covers both DATE and DATETIME, and TIME is matched exactly. Every other
            // declared type must therefore have notnull 1, and these three must have 0.
            const bool isDate
                = column[2].startsWith(QLatin1String("DATE")) || column[2] == QLatin1String("TIME");
            // Text and numbers are never null; a date or time is null when it is empty.
            EXPECT_EQ(column[3] == QLatin1String("1"), !isDate)
                << table.toStdString() << "." << column[1].toStdString();
        }
    }
}

TEST(VyxSchema, HasEveryNumberedIndexWithItsNameTextAndKeyFields)
{
    const SqliteHandle db = schemaDatabase();
    for (const ExpectedIndex& wanted : kIndexes) {
        const QString name = indexName(wanted);
        // Attaches the expected name text to every failure raised in this iteration, so a report
        // shows which entry failed.
        SCOPED_TRACE(name.toStdString());
        // PRAGMA index_list: seq, name, unique, origin, partial
        bool found = false;
        for (const QStringList& index : sqliteRows(db.get(),
                 QStringLiteral("PRAGMA index_list(\"%1\")").arg(QLatin1String(wanted.table)))) {
            // Indexes are matched by exact name only. A name missing the number's space padding,
            // such as "SiteMaster:2 - ClnID+SitId", is never found.
            if (index[1] != name)
                continue;
            found = true;
            // Other numbered indexes may be unique or not. Only the primary one must be.
            if (wanted.number == 0) {
                EXPECT_EQ(index[2], QStringLiteral("1")) << "the primary index is unique";
            }
            QStringList fields;
            // The rows of index_info come in key order with the column name third. So ClnID
            // followed by SitId joins to "ClnID+SitId", and the fields are compared in that order.
            for (const QStringList& info :
                sqliteRows(db.get(), QStringLiteral("PRAGMA index_info(\"%1\")").arg(name)))
                fields << info[2];
            EXPECT_EQ(fields.join(QLatin1Char('+')), QLatin1String(wanted.fields));
        }
        // Checked after the loop, so an index missing from its table fails once for the entry.
        EXPECT_TRUE(found);
    }
}

TEST(VyxSchema, NamesNoOtherIndexOfATable)
{
    // An index whose name text is misspelt would be one the layer offers under a wrong number.
    const SqliteHandle db = schemaDatabase();
    // Together with the previous test, this makes the table's index names exactly those of
    // kIndexes. Any other index recorded in sqlite_master fails, including the sqlite_autoindex
    // entries SQLite records for UNIQUE or PRIMARY KEY constraints.
    std::set<QString> expected;
    for (const ExpectedIndex& wanted : kIndexes)
        expected.insert(indexName(wanted));
    for (const QStringList& row :
        sqliteRows(db.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")))
        EXPECT_TRUE(expected.count(row[0])) << row[0].toStdString();
}
