// The demo database as the programs read it: every reference resolves, the invoice, adjustment
// and payment figures agree with each other and with the statuses and dates the reports select
// on, the data covers the cases the reports distinguish, and a seed always gives the same data.
#include "support/built_programs.h"
#include "support/database_output_names.h"
#include "support/sqlite_rows.h"
#include "tools/demo_data/demo_data.h"
#include "tools/demo_data/demo_sqlite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// The last day every database is written up to. The test of dates expects the writer to begin two
// years before it, on 2024-07-01. The variety rule for invoices over 90 days old writes the same
// date into its SQL, so a change here has to be made there too.
const QDate kLastDay(2026, 6, 30);

// One database the fixture builds. The seed fixes the random choices and the count fixes how many
// invoices are written. Both go into the file's name, so no two samples share a file.
struct Sample {
    std::uint64_t seed;
    int invoiceCount;
};

// A small database, a single invoice, and one large enough for every kind of client habit.
const Sample kSamples[] = { { 7, 400 }, { 3, 1 }, { 11, 60 }, { 5, 3000 } };

// Builds every sample database once for the whole suite and keeps them for its tests, which only
// read them. The seed test is the exception: it writes its two extra files into the same folder.
class DemoDatabaseTest : public ::testing::Test {
protected:
    // Writes the databases in the order of kSamples and appends each writer's summary in that same
    // order, so the summary at index i belongs to kSamples[i]. The test of requested invoices
    // depends on that pairing.
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        // A temporary folder that could not be made ends setup here, before any database is
        // written.
        ASSERT_TRUE(folder_->isValid());
        for (const Sample& sample : kSamples) {
            const QString path = databasePath(sample);
            summaries_->append(
                writeDemoDatabase(path, { sample.seed, sample.invoiceCount, kLastDay }));
        }
    }
    // Deleting the temporary folder removes every database in it, the seed test's extra files
    // included. The summary list is emptied but kept, so a repeated run of the suite appends to an
    // empty list and its indexes again match kSamples.
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
        summaries_->clear();
    }

    // For seed 7 and 400 invoices this gives "VYX-7-400.db" inside the suite's folder. It needs
    // SetUpTestSuite to have made the folder first.
    static QString databasePath(const Sample& sample)
    {
        return folder_->filePath(
            QStringLiteral("VYX-%1-%2.db").arg(sample.seed).arg(sample.invoiceCount));
    }

    // These are statics, so they outlive each test object. The folder exists only between
    // SetUpTestSuite and TearDownTestSuite.
    static inline QTemporaryDir* folder_ = nullptr;
    static inline QList<DemoDataSummary>* summaries_ = new QList<DemoDataSummary>;
};

// Checks that count the rows breaking a rule; every one must find none.
struct Rule {
    // Text put before a failure, naming the rule that was broken.
    const char* what;
    // A query returning a single count, which ruleValue reads as text.
    const char* sql;
};

// Each query returns one count of offending rows, and the test wants the text "0". A LEFT JOIN
// tested for IS NULL catches a reference to a missing row. Amounts are compared within half a cent
// (0.005) to absorb floating point. The tax rule reads the rate as a percent: a taxable 100.00 at
// rate 7.5 gives round(750) / 100 = 7.50, plus the tax changes of the invoice's adjustments,
// within a slightly wider tolerance.
const Rule kConsistencyRules[] = {
    { "invoice whose site is missing or belongs to another client",
        "SELECT count(*) FROM InvoiceMaster i LEFT JOIN SiteMaster s ON s.SitId = i.SitId "
        "WHERE s.SitId IS NULL OR s.ClnID <> i.ClnId" },
    { "invoice whose client is missing or named otherwise",
        "SELECT count(*) FROM InvoiceMaster i LEFT JOIN ClientMaster c ON c.ClnID = i.ClnId "
        "WHERE c.ClnID IS NULL OR c.Name <> i.ClnName" },
    { "invoice whose site name differs from the site's",
        "SELECT count(*) FROM InvoiceMaster i JOIN SiteMaster s ON s.SitId = i.SitId WHERE s.Name "
        "<> i.SiteName" },
    { "invoice of an unknown branch",
        "SELECT count(*) FROM InvoiceMaster WHERE BrnId NOT IN (SELECT BrnId FROM BranchMaster)" },
    { "invoice whose jurisdiction or rate is not in the tax table",
        "SELECT count(*) FROM InvoiceMaster i LEFT JOIN TaxRateMaster t ON t.State = "
        "i.TaxJurisdiction1 "
        "WHERE i.TaxJurisdiction1 <> '' AND (t.TxrID IS NULL OR abs(t.TaxRate - i.TaxRate1) > "
        "0.0001)" },
    { "invoice without a jurisdiction that has a rate, tax or taxable lines",
        "SELECT count(*) FROM InvoiceMaster i WHERE i.TaxJurisdiction1 = '' AND (i.TaxRate1 <> 0 "
        "OR i.Taxes1 <> 0 OR i.TotTaxableAmt1 <> 0 OR EXISTS (SELECT 1 FROM InvoiceAdjustments a "
        "WHERE a.InvID = i.InvId AND a.InvTaxes1ChgAmt <> 0))" },
    { "site whose sector is not a zone",
        "SELECT count(*) FROM SiteMaster WHERE Sector NOT IN (SELECT ZonCode FROM ZoneMaster)" },
    { "site count of a client differs from its last site number",
        "SELECT count(*) FROM ClientMaster c WHERE c.LastSiteNo <> (SELECT count(*) FROM "
        "SiteMaster s WHERE s.ClnID = c.ClnID)" },
    { "invoice line of a missing invoice",
        "SELECT count(*) FROM InvoiceDetails WHERE InvID NOT IN (SELECT InvId FROM "
        "InvoiceMaster)" },
    { "invoice line whose charge is not quantity times price",
        "SELECT count(*) FROM InvoiceDetails WHERE abs(Quantity * UnitPrice - ExtendedCharge) > "
        "0.005" },
    { "subtotal or taxable amount that is not the sum of the lines",
        "SELECT count(*) FROM InvoiceMaster i WHERE "
        "abs(i.SubTotal - (SELECT coalesce(sum(ExtendedCharge), 0) FROM InvoiceDetails d WHERE "
        "d.InvID = i.InvId)) > 0.005 "
        "OR abs(i.TotTaxableAmt1 - (SELECT coalesce(sum(ExtendedCharge), 0) FROM InvoiceDetails d "
        "WHERE d.InvID = i.InvId AND d.Tax1Ind = 'Y')) > 0.005" },
    { "total that is not subtotal, adjustments and taxes",
        "SELECT count(*) FROM InvoiceMaster WHERE abs(Total - (SubTotal + AdjustmentAmount + "
        "Taxes1 + Taxes2)) > 0.005 "
        "OR abs(FinalSubTotal - (SubTotal + AdjustmentAmount)) > 0.005" },
    { "adjustment amount that is not the sum of the adjustments",
        "SELECT count(*) FROM InvoiceMaster i WHERE abs(i.AdjustmentAmount - (SELECT "
        "coalesce(sum(AdjustmentAmount), 0) "
        "FROM InvoiceAdjustments a WHERE a.InvID = i.InvId)) > 0.005" },
    { "taxes that are not the invoice's tax plus the adjustments' tax changes",
        "SELECT count(*) FROM InvoiceMaster i WHERE abs(i.Taxes1 - (round(i.TotTaxableAmt1 * "
        "i.TaxRate1) / 100.0 "
        "+ (SELECT coalesce(sum(InvTaxes1ChgAmt), 0) FROM InvoiceAdjustments a WHERE a.InvID = "
        "i.InvId))) > 0.0051" },
    { "adjustment whose changes do not add up",
        "SELECT count(*) FROM InvoiceAdjustments WHERE "
        "abs(InvTotalChgAmt - (AdjustmentAmount + InvTaxes1ChgAmt + InvTaxes2ChgAmt)) > 0.005 "
        "OR abs(InvTotalNew - InvTotalOld - InvTotalChgAmt) > 0.005 "
        "OR abs(InvTaxes1New - InvTaxes1Old - InvTaxes1ChgAmt) > 0.005 OR abs(AdjustmentAmount) < "
        "0.001" },
    { "adjustment of a missing invoice, or dated before it, or with another invoice date",
        "SELECT count(*) FROM InvoiceAdjustments a LEFT JOIN InvoiceMaster i ON i.InvId = a.InvID "
        "WHERE i.InvId IS NULL OR a.AdjustmentDate < i.InvDate OR a.InvDate <> i.InvDate" },
    { "last adjustment that does not leave the invoice's total",
        "SELECT count(*) FROM InvoiceAdjustments a JOIN InvoiceMaster i ON i.InvId = a.InvID "
        "WHERE a.InvAdjtID = (SELECT max(InvAdjtID) FROM InvoiceAdjustments b WHERE b.InvID = "
        "a.InvID) "
        "AND abs(a.InvTotalNew - i.Total) > 0.005" },
    { "adjustment dated after a payment of its invoice (an invoice closes only by a payment)",
        "SELECT count(*) FROM InvoiceAdjustments a JOIN PaymentDetail p ON p.InvID = a.InvID "
        "WHERE a.AdjustmentDate >= p.ChangedDt" },
    { "payment detail of a missing payment or invoice, or of another client or site",
        "SELECT count(*) FROM PaymentDetail p LEFT JOIN PaymentMaster m ON m.PymID = p.PymID "
        "LEFT JOIN InvoiceMaster i ON i.InvId = p.InvID WHERE m.PymID IS NULL OR i.InvId IS NULL "
        "OR m.ClnID <> i.ClnId OR p.ClnId <> i.ClnId OR p.SitID <> i.SitId" },
    { "payment applied on another day than its deposit, or before the invoice",
        "SELECT count(*) FROM PaymentDetail p JOIN PaymentMaster m ON m.PymID = p.PymID "
        "JOIN DepositMaster d ON d.DpsID = m.DpsID JOIN InvoiceMaster i ON i.InvId = p.InvID "
        "WHERE p.ChangedDt <> d.DepositDate OR d.DepositDate < i.InvDate" },
    { "payment of a missing deposit or client",
        "SELECT count(*) FROM PaymentMaster WHERE DpsID NOT IN (SELECT DpsID FROM DepositMaster) "
        "OR ClnID NOT IN (SELECT ClnID FROM ClientMaster)" },
    { "payment whose unapplied balance or status does not follow from its details",
        "SELECT count(*) FROM PaymentMaster m WHERE abs(m.Balance - (m.PaymentAmount - (SELECT "
        "coalesce(sum(Amount), 0) "
        "FROM PaymentDetail p WHERE p.PymID = m.PymID))) > 0.005 OR m.Balance < 0 "
        "OR m.Status <> CASE WHEN m.Balance > 0.005 THEN 'O' ELSE 'C' END" },
    { "payments of one deposit and client not numbered from 1",
        "SELECT count(*) FROM (SELECT DpsID, count(*) AS n, min(SeqNo) AS low, max(SeqNo) AS high "
        "FROM PaymentMaster GROUP BY DpsID) WHERE low <> 1 OR high <> n" },
    { "amount paid, balance or status that does not follow from the payments",
        "SELECT count(*) FROM InvoiceMaster i WHERE "
        "abs(i.AmountPaid - (SELECT coalesce(sum(Amount), 0) FROM PaymentDetail p WHERE p.InvID = "
        "i.InvId)) > 0.005 "
        "OR abs(i.Balance - (i.Total - i.AmountPaid)) > 0.005 OR i.Balance < -0.005 "
        "OR i.Status <> CASE WHEN abs(i.Balance) < 0.005 THEN 'C' ELSE 'O' END "
        "OR i.PaymentStatus <> CASE WHEN i.AmountPaid = 0 THEN 'U' WHEN i.Status = 'C' THEN 'F' "
        "ELSE 'P' END" },
    { "last date paid that is not the last deposit of a payment of the invoice",
        "SELECT count(*) FROM InvoiceMaster i WHERE i.LastDatePaid IS NOT (SELECT max(p.ChangedDt) "
        "FROM PaymentDetail p WHERE p.InvID = i.InvId)" },
    { "billing detail whose run, invoice, client, site or branch does not match",
        "SELECT count(*) FROM BillingDetails b LEFT JOIN BillingMaster m ON m.BllId = b.BllId "
        "LEFT JOIN InvoiceMaster i ON i.InvId = b.InvID WHERE m.BllId IS NULL OR i.InvId IS NULL "
        "OR b.ClnId <> i.ClnId OR b.SitId <> i.SitId OR b.BrnId <> i.BrnId OR b.BillDate <> "
        "i.InvDate "
        "OR b.SchDt <> m.SchDt OR i.SchDt <> m.SchDt" },
    { "billed amounts that do not add up",
        "SELECT count(*) FROM BillingDetails WHERE abs(Quantity * UnitPrice - ExtendedCharge) > "
        "0.005 "
        "OR abs(Total - (ExtendedCharge + Taxes1 + Taxes2)) > 0.005" },
    { "payroll row of an unknown employee, or one of another branch or name",
        "SELECT count(*) FROM PayRollMaster p LEFT JOIN EmployeeMaster e ON e.EmpID = p.EmpId "
        "WHERE e.EmpID IS NULL OR e.BrnId <> p.BrnId OR e.LastName <> p.EmpLastName OR e.FirstName "
        "<> p.EmpFirstName" },
    { "payroll row whose site is missing or belongs to another client",
        "SELECT count(*) FROM PayRollMaster p LEFT JOIN SiteMaster s ON s.SitId = p.SitId "
        "WHERE s.SitId IS NULL OR s.ClnID <> p.ClnId" },
    { "payroll pay that is not hours times rate",
        "SELECT count(*) FROM PayRollMaster WHERE abs(Quantity * PayRate - PayAmount) > 0.005" },
    { "payroll of a week that was not billed for the site",
        "SELECT count(*) FROM PayRollMaster p WHERE NOT EXISTS (SELECT 1 FROM BillingMaster m "
        "JOIN BillingDetails b ON b.BllId = m.BllId WHERE m.BllId = p.SchId AND b.SitId = p.SitId "
        "AND m.SchDt = p.ScheduleDate)" },
    { "billing detail of a post whose officer is of another branch",
        "SELECT count(*) FROM BillingDetails b JOIN EmployeeMaster e ON e.EmpID = b.EmpId WHERE "
        "e.BrnId <> b.BrnId" },
    { "employee of an unknown branch",
        "SELECT count(*) FROM EmployeeMaster WHERE BrnId NOT IN (SELECT BrnId FROM BranchMaster)" },
};

// Cases the reports tell apart; each must occur in every sample of some size.
const Rule kVarietyRules[] = {
    { "open invoices", "SELECT count(*) FROM InvoiceMaster WHERE Status = 'O'" },
    { "closed invoices",
        "SELECT count(*) FROM InvoiceMaster WHERE Status = 'C' AND LastDatePaid IS NOT NULL" },
    { "partly paid invoices",
        "SELECT count(*) FROM InvoiceMaster WHERE Status = 'O' AND AmountPaid > 0" },
    { "open invoices over 90 days old",
        "SELECT count(*) FROM InvoiceMaster WHERE Status = 'O' AND InvDate < date('2026-06-30', "
        "'-90 days')" },
    { "payments not applied at all",
        "SELECT count(*) FROM PaymentMaster m WHERE Status = 'O' AND NOT EXISTS (SELECT 1 FROM "
        "PaymentDetail p WHERE p.PymID = m.PymID)" },
    { "payments applied in part",
        "SELECT count(*) FROM PaymentMaster m WHERE Status = 'O' AND EXISTS (SELECT 1 FROM "
        "PaymentDetail p WHERE p.PymID = m.PymID)" },
    { "credit adjustments", "SELECT count(*) FROM InvoiceAdjustments WHERE AdjustmentAmount < 0" },
    { "charge adjustments", "SELECT count(*) FROM InvoiceAdjustments WHERE AdjustmentAmount > 0" },
    { "taxable sales", "SELECT count(*) FROM InvoiceDetails WHERE Tax1Ind = 'Y'" },
    { "invoices of tax-exempt clients, without a jurisdiction",
        "SELECT count(*) FROM InvoiceMaster WHERE TaxJurisdiction1 = ''" },
    { "non-taxable sales", "SELECT count(*) FROM InvoiceDetails WHERE Tax1Ind = 'N'" },
    { "inactive sites", "SELECT count(*) FROM SiteMaster WHERE Status <> 'A'" },
    { "clients with several sites", "SELECT count(*) FROM ClientMaster WHERE LastSiteNo > 1" },
    { "overtime billed", "SELECT count(*) FROM BillingDetails WHERE ItmCode = 'OT'" },
    { "hours paid but not billed",
        "SELECT count(*) FROM PayRollMaster WHERE ManuallyChanged = 'Y'" },
    { "clients named with a small first letter",
        "SELECT count(*) FROM ClientMaster WHERE substr(Name, 1, 1) BETWEEN 'a' AND 'z'" },
    { "invoices in both years",
        "SELECT count(DISTINCT strftime('%Y', InvDate)) - 1 FROM InvoiceMaster" },
};

// Runs the rule's query and returns its single value as text, so a count of none compares as "0".
QString ruleValue(sqlite3* db, const Rule& rule)
{
    return sqliteValue(db, QString::fromLatin1(rule.sql));
}

// Every value of the database in table and row order, hashed.
// Each table's rows in rowid order, hashed: equal for two databases with the same content.
QMap<QString, QByteArray> tableHashes(const QString& path)
{
    // Lists every entry of sqlite_master by name, so the map's keys and their order depend only on
    // the schema and not on the order in which the writer created things.
    const SqliteHandle db = openSqlite(path);
    QMap<QString, QByteArray> tables;
    for (const QStringList& table :
        sqliteRows(db.get(), QStringLiteral("SELECT name FROM sqlite_master ORDER BY name"))) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Entries whose name holds a colon are not queried. They still get a map entry holding the
        // hash of no data, so their presence is compared but not their content. Values are joined
        // with the ASCII unit separator and each row ends with the record separator, so the rows
        // ("ab", "c") and ("a", "bc") hash differently.
        if (!table.first().contains(QLatin1Char(':')))
            for (const QStringList& row : sqliteRows(db.get(),
                     QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table.first())))
                hash.addData(row.join(QChar(0x1f)).toUtf8() + "\x1e");
        tables.insert(table.first(), hash.result());
    }
    return tables;
}

// Folds the per-table hashes into one value. QMap iterates in key order, and each table's name
// goes in before its hash. Two databases with the same tables and rows therefore give the same
// result, and a renamed table changes it.
QByteArray contentHash(const QString& path)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QMap<QString, QByteArray> tables = tableHashes(path);
    for (auto it = tables.begin(); it != tables.end(); ++it)
        hash.addData(it.key().toUtf8() + it.value());
    return hash.result();
}

// The C library's locale of the process for a scope (setlocale's LC_ALL), put back at its end.
class ScopedCLocale {
public:
    // saved_ is declared before set_, so the current locale's name is copied into a std::string
    // before the new locale is set. The copy is needed because a later setlocale call may
    // overwrite the text the first call returned. If the name is not an installed locale,
    // setlocale returns null, the locale stays as it was, and set() reports false.
    explicit ScopedCLocale(const char* name)
        : saved_(std::setlocale(LC_ALL, nullptr))
        , set_(std::setlocale(LC_ALL, name) != nullptr)
    {
    }
    // Puts the saved locale back even when an assertion leaves the scope early.
    ~ScopedCLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;
    bool set() const { return set_; }

private:
    std::string saved_;
    bool set_;
};

} // namespace

// Runs every consistency rule on every sample, the single-invoice database included. The message
// names the rule, the seed and the size, so one broken rule shows once for each database it fails
// on.
TEST_F(DemoDatabaseTest, EveryReferenceAndFigureAgrees)
{
    for (const Sample& sample : kSamples) {
        // Each sample's file as setup wrote it.
        const SqliteHandle db = openSqlite(databasePath(sample));
        for (const Rule& rule : kConsistencyRules)
            EXPECT_EQ(ruleValue(db.get(), rule), QStringLiteral("0"))
                << rule.what << " (seed " << sample.seed << ", " << sample.invoiceCount
                << " invoices)";
    }
}

// Checks what the writer reported against what it wrote: the invoice count requested, a first day
// two years before kLastDay, every dated row inside that window, each table's row count, and the
// summary's open balance and unapplied credit.
TEST_F(DemoDatabaseTest, HasTheRequestedInvoicesWithinTheTwoYears)
{
    for (std::size_t i = 0; i < std::size(kSamples); ++i) {
        const SqliteHandle db = openSqlite(databasePath(kSamples[i]));
        // The summary of kSamples[i], by the order in which SetUpTestSuite appended them.
        const DemoDataSummary& summary = summaries_->at(static_cast<qsizetype>(i));
        EXPECT_EQ(summary.rows(QStringLiteral("InvoiceMaster")), kSamples[i].invoiceCount);
        EXPECT_EQ(summary.firstDay, QDate(2024, 7, 1));
        // The smallest and largest date over every dated table. ISO dates sort as text in calendar
        // order, so the bounds below are string comparisons.
        const QStringList range = sqliteRows(db.get(),
            QStringLiteral(
                "SELECT min(d), max(d) FROM (SELECT InvDate AS d FROM InvoiceMaster UNION ALL "
                "SELECT AdjustmentDate FROM InvoiceAdjustments UNION ALL SELECT DepositDate FROM "
                "DepositMaster "
                "UNION ALL SELECT PayDate FROM PayRollMaster UNION ALL SELECT BillDate FROM "
                "BillingDetails)"))
                                      .first();
        EXPECT_GE(range[0], QStringLiteral("2024-07-01"));
        EXPECT_LE(range[1], QStringLiteral("2026-06-30"));
        for (const DemoTableCount& count : summary.tables)
            EXPECT_EQ(QString::number(count.rows),
                sqliteValue(
                    db.get(), QStringLiteral("SELECT count(*) FROM \"%1\"").arg(count.table)))
                << count.table.toStdString();
        EXPECT_NEAR(summary.openBalance,
            sqliteValue(db.get(), QStringLiteral("SELECT sum(Balance) FROM InvoiceMaster"))
                .toDouble(),
            0.01);
        // A database may have no payments, so coalesce makes their sum 0 rather than NULL, which
        // would not read as a number.
        EXPECT_NEAR(summary.unappliedCredit,
            sqliteValue(
                db.get(), QStringLiteral("SELECT coalesce(sum(Balance), 0) FROM PaymentMaster"))
                .toDouble(),
            0.01);
    }
}

// Every variety count must be above zero. The "invoices in both years" rule subtracts one from the
// number of distinct years, so it passes only when at least two years occur.
TEST_F(DemoDatabaseTest, CoversTheCasesTheReportsDistinguish)
{
    // Only the 400- and 3000-invoice samples are held to every case; the single-invoice and
    // 60-invoice ones are left out.
    for (const Sample& sample : { kSamples[0], kSamples[3] }) {
        const SqliteHandle db = openSqlite(databasePath(sample));
        for (const Rule& rule : kVarietyRules)
            EXPECT_GT(ruleValue(db.get(), rule).toInt(), 0)
                << rule.what << " (seed " << sample.seed << ")";
    }
}

TEST_F(DemoDatabaseTest, StatementRangesFindEveryInvoiceOpenAtAnyDate)
{
    // The statement of account takes the open invoices up to its date (status "O" on index 11)
    // and the closed ones whose last payment is on or after it (status "C" on index 10). Every
    // invoice that still owed money at that date must be among them.
    const SqliteHandle db = openSqlite(databasePath(kSamples[3]));
    // Dates across the whole window, the last day itself included, on the largest sample.
    for (const char* date :
        { "2024-09-15", "2025-03-31", "2025-12-01", "2026-05-20", "2026-06-30" }) {
        // Counts invoices dated on or before the day that neither range takes, yet which still
        // owed money then. The current total, minus adjustments made after the day, gives the
        // total as of the day; payments deposited by the day are then taken off. For example, a
        // total of 550 made of 500 plus a 50 adjustment after the day, with nothing deposited by
        // the day, owed 500 then. Every %1 is replaced, so the date fills all four places.
        const QString owedAtDate = QStringLiteral(
            "SELECT count(*) FROM InvoiceMaster i WHERE i.InvDate <= '%1' "
            "AND NOT (i.Status = 'O' OR (i.Status = 'C' AND i.LastDatePaid >= '%1')) "
            "AND abs(i.Total - (SELECT coalesce(sum(a.InvTotalChgAmt), 0) FROM InvoiceAdjustments "
            "a "
            "WHERE a.InvID = i.InvId AND a.AdjustmentDate > '%1') "
            "- (SELECT coalesce(sum(p.Amount), 0) FROM PaymentDetail p JOIN PaymentMaster m ON "
            "m.PymID = p.PymID "
            "JOIN DepositMaster d ON d.DpsID = m.DpsID WHERE p.InvID = i.InvId AND d.DepositDate "
            "<= '%1')) > 0.005")
                                       .arg(QLatin1String(date));
        EXPECT_EQ(sqliteValue(db.get(), owedAtDate), QStringLiteral("0")) << date;
    }
}

TEST_F(DemoDatabaseTest, KeepsEveryValueWithinItsDeclaredType)
{
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression isoTime(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    const SqliteHandle db = openSqlite(databasePath(kSamples[0]));
    for (const QStringList& table : sqliteRows(
             db.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        for (const QStringList& column :
            sqliteRows(db.get(), QStringLiteral("PRAGMA table_info(\"%1\")").arg(table.first()))) {
            const QString& name = column[1];
            const QString& type = column[2];
            const QString where
                = QStringLiteral("SELECT count(*) FROM \"%1\" WHERE ").arg(table.first());
            // Stays empty for a type the checks below do not know, which sends the column to the
            // date or time check.
            QString broken;
            // For "VARCHAR(40)", mid(8) gives "40)" and chopped(1) gives "40", the longest text
            // allowed. SMALLINT must fit 16 bits, INTEGER and AUTOINC 32 bits. A DOUBLE may be
            // stored as real or, for whole values, as integer. The typeof of a NULL is 'null', so
            // in text and integer columns a NULL counts as broken too.
            if (type.startsWith(QLatin1String("VARCHAR(")))
                broken = QStringLiteral("typeof(\"%1\") <> 'text' OR length(\"%1\") > %2")
                             .arg(name, type.mid(8).chopped(1));
            else if (type == QLatin1String("SMALLINT"))
                broken = QStringLiteral(
                    "typeof(\"%1\") <> 'integer' OR \"%1\" NOT BETWEEN -32768 AND 32767")
                             .arg(name);
            else if (type == QLatin1String("INTEGER") || type == QLatin1String("AUTOINC"))
                broken = QStringLiteral(
                    "typeof(\"%1\") <> 'integer' OR \"%1\" NOT BETWEEN -2147483648 AND 2147483647")
                             .arg(name);
            else if (type == QLatin1String("DOUBLE"))
                broken = QStringLiteral("typeof(\"%1\") NOT IN ('real', 'integer')").arg(name);
            // One count query per column with a known type, and no pattern check after it.
            if (!broken.isEmpty()) {
                EXPECT_EQ(sqliteValue(db.get(), where + broken), QStringLiteral("0"))
                    << table.first().toStdString() << "." << name.toStdString();
                continue;
            }
            // Any other declared type is taken as a date or a time: DATE must be YYYY-MM-DD and
            // every other type HH:MM:SS.
            const QRegularExpression& pattern = type == QLatin1String("DATE") ? isoDate : isoTime;
            // NULLs are left out and DISTINCT reads each value once. The first value that does not
            // match ends the test, naming the table, the column and the value.
            for (const QStringList& value : sqliteRows(db.get(),
                     QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\" WHERE \"%1\" IS NOT NULL")
                         .arg(name, table.first())))
                ASSERT_TRUE(pattern.match(value.first()).hasMatch())
                    << table.first().toStdString() << "." << name.toStdString() << " "
                    << value.first().toStdString();
        }
    }
}

// Writes the first sample again under its own seed, and once under the next seed. It compares
// their content hashes with the database from setup: equal for the same seed, different for the
// other. Both files go into the suite folder and are removed at teardown.
TEST_F(DemoDatabaseTest, TheSameSeedGivesTheSameDatabase)
{
    const Sample& sample = kSamples[0];
    const QString again = folder_->filePath(QStringLiteral("again.db"));
    const QString other = folder_->filePath(QStringLiteral("other.db"));
    writeDemoDatabase(again, { sample.seed, sample.invoiceCount, kLastDay });
    writeDemoDatabase(other, { sample.seed + 1, sample.invoiceCount, kLastDay });
    // The database written in SetUpTestSuite, not either of the two just written.
    const QByteArray first = contentHash(databasePath(sample));
    EXPECT_EQ(contentHash(again), first);
    EXPECT_NE(contentHash(other), first);
}

// The writer's codes and names come out the same under every locale of the desktop: the Turkish
// one, whose capital of "i" is not "I", and a decimal-comma one, against C.UTF-8. The locales are
// made by tools/setup/locales.sh.
TEST(DemoDatabaseWriting, TheSameSeedGivesTheSameDatabaseInEveryLocale)
{
    QTemporaryDir folder;
    QMap<QString, QByteArray> expected;
    // C.UTF-8 comes first, so its hashes are the ones the other locales are compared against.
    for (const char* locale : { "C.UTF-8", "tr_TR.UTF-8", "de_DE.UTF-8" }) {
        SCOPED_TRACE(locale);
        const QString path = folder.filePath(QStringLiteral("VYX-%1.db").arg(locale));
        {
            // The locale is set only while writing and is put back when the block ends, so hashing
            // and the checks run in the locale the test started in.
            ScopedCLocale scoped(locale);
            // An ASSERT returns from the test, and the scoped object's destructor still restores
            // the locale.
            ASSERT_TRUE(scoped.set()) << "the locale is not installed: run tools/setup/locales.sh";
            writeDemoDatabase(path, { 7, 400, kLastDay });
        }
        const QMap<QString, QByteArray> tables = tableHashes(path);
        // Empty only on the first pass. Later passes compare table by table, so a failure names
        // the table that differs; a table written only under a later locale is not checked.
        if (expected.isEmpty())
            expected = tables;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_EQ(tables.value(it.key()), it.value()) << "table " << it.key().toStdString();
    }
    // The codes made of a client's name are capitals, "i" included.
    const SqliteHandle db = openSqlite(folder.filePath(QStringLiteral("VYX-tr_TR.UTF-8.db")));
    // Counts clients of the Turkish-locale database whose SiteCodePrefix matches a GLOB pattern.
    // GLOB is case sensitive, unlike LIKE.
    const auto prefixes = [&](const char* pattern) {
        return sqliteValue(db.get(),
            QStringLiteral("SELECT count(*) FROM ClientMaster WHERE SiteCodePrefix GLOB '%1'")
                .arg(QLatin1String(pattern)))
            .toInt();
    };
    // No prefix may hold a lowercase ASCII letter, and at least one must hold a capital "I". So an
    // "i" in a name became "I" despite the Turkish locale.
    EXPECT_EQ(prefixes("*[a-z]*"), 0);
    EXPECT_GT(prefixes("*I*"), 0);
}

TEST(DemoDatabaseWriting, ReplacesAnOldDatabaseAndRefusesBadOptions)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("VYX.db"));
    {
        QFile old(path);
        // A file that is not a database, which a successful write must replace.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a database");
    }
    writeDemoDatabase(path, { 1, 20, kLastDay });
    EXPECT_EQ(
        sqliteValue(openSqlite(path).get(), QStringLiteral("SELECT count(*) FROM InvoiceMaster")),
        QStringLiteral("20"));

    // Three refused requests: no invoices, one more than kMaxDemoInvoiceCount, and a null last
    // day.
    const DemoDataOptions bad[]
        = { { 1, 0, kLastDay }, { 1, kMaxDemoInvoiceCount + 1, kLastDay }, { 1, 20, QDate() } };
    for (const DemoDataOptions& options : bad) {
        // Each uses the existing path, so the refusal must leave the 20-invoice database as it was
        // and still readable.
        EXPECT_THROW(writeDemoDatabase(path, options), EDemoDataError);
        EXPECT_EQ(sqliteValue(
                      openSqlite(path).get(), QStringLiteral("SELECT count(*) FROM InvoiceMaster")),
            QStringLiteral("20"))
            << "a refused request leaves the old database";
    }

    // A path inside a folder that does not exist.
    const QString nowhere = folder.filePath(QStringLiteral("missing/VYX.db"));
    EXPECT_THROW(writeDemoDatabase(nowhere, { 1, 20, kLastDay }), EDemoDataError);
    // The refused write leaves neither the file nor its ".building" name beside it.
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere + QStringLiteral(".building")));
}

// The tool prints its usage when asked; an unknown option, a missing value or one out of range, or
// not one file is refused with what is wrong, the usage and exit code 2, and nothing is written: an
// option is never taken for the database's name. A folder that is not there is named (exit code 1).
TEST(DemoDataTool, PrintsItsUsageOnHelpAndRefusesAWrongCommandLine)
{
    // Each case gives the arguments, the exit code, and, for a failure, the first line of standard
    // error without the "vyx-demo-data: " prefix. "<work>" is replaced with the case's working
    // folder. "--help" wins even when other options and a file name come with it. The seed's upper
    // bound is the largest unsigned 64-bit value, and one more is refused.
    const struct {
        QStringList arguments;
        int exitCode;
        const char* message; // the first line on the standard error
    } cases[] = {
        { { "--help" }, 0, "" },
        { { "-h" }, 0, "" },
        { { "--seed", "3", "--help", "VYX.db" }, 0, "" },
        { {}, 2, "name one database file to write" },
        { { "--bogus" }, 2, "Unknown option 'bogus'." },
        { { "--bogus", "VYX.db" }, 2, "Unknown option 'bogus'." },
        { { "-x", "VYX.db" }, 2, "Unknown option 'x'." },
        { { "--seed" }, 2, "Missing value after '--seed'." },
        { { "--seed", "many", "VYX.db" }, 2, "the seed is not a whole number from 0: many" },
        { { "--seed", "-1", "VYX.db" }, 2, "the seed is not a whole number from 0: -1" },
        { { "--invoices", "1e3", "VYX.db" }, 2,
            "the number of invoices is not a whole number: 1e3" },
        { { "--invoices", "abc", "VYX.db" }, 2,
            "the number of invoices is not a whole number: abc" },
        { { "--invoices", "0", "VYX.db" }, 2, "the number of invoices must be from 1 to 5000000" },
        { { "--invoices", "-5", "VYX.db" }, 2, "the number of invoices must be from 1 to 5000000" },
        { { "--invoices", "5000001", "VYX.db" }, 2,
            "the number of invoices must be from 1 to 5000000" },
        { { "--invoices", "99999999999", "VYX.db" }, 2,
            "the number of invoices must be from 1 to 5000000" },
        { { "--invoices", "-99999999999", "VYX.db" }, 2,
            "the number of invoices must be from 1 to 5000000" },
        { { "--seed", "18446744073709551616", "VYX.db" }, 2,
            "the seed must be from 0 to 18446744073709551615" },
        { { "--last-day", "30/06/2026", "VYX.db" }, 2,
            "the last day is not a date YYYY-MM-DD: 30/06/2026" },
        { { "--last-day", "1901-12-31", "VYX.db" }, 2,
            "the last day must be from 1902-01-01 to 9997-12-31" },
        { { "VYX.db", "Other.db" }, 2, "name one database file to write" },
        { { "--invoices", "20", "Data/VYX.db" }, 1,
            "Cannot create the demo database Data/VYX.db: the folder <work>/Data does not exist" },
    };
    // Each case runs the built tool in a fresh, empty folder, so the last check can tell whether
    // the tool left anything behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QTemporaryDir workingFolder;
        QProcess tool;
        tool.setWorkingDirectory(workingFolder.path());
        tool.start(builtProgram(QStringLiteral("tools/demo_data/vyx-demo-data")), c.arguments);
        // Allows twenty seconds for the process to end; a hang fails the case.
        ASSERT_TRUE(tool.waitForFinished(20000));
        EXPECT_EQ(tool.exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        // Help prints the usage on standard output.
        if (c.exitCode == 0) {
            EXPECT_TRUE(out.startsWith("Usage: ") && out.contains("--invoices <n>"))
                << out.toStdString();
        } else {
            const QString message = QString::fromUtf8(c.message).replace(
                QStringLiteral("<work>"), workingFolder.path());
            // section(u'\n', 0, 0) takes only the first line of standard error; the usage follows
            // it.
            EXPECT_EQ(err.section(u'\n', 0, 0), QStringLiteral("vyx-demo-data: ") + message);
            // The usage goes to standard error exactly when the exit code is 2. The missing-folder
            // failure (exit 1) names the problem without printing the usage.
            EXPECT_EQ(err.contains("Usage: ") && err.contains("--invoices <n>"), c.exitCode == 2)
                << err.toStdString();
        }
        // No case may leave anything in the folder, hidden files included.
        EXPECT_EQ(QDir(workingFolder.path())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }
}

// A program holding the database keeps writing into its log: the writer replaces the file only
// once no connection has it, and leaves the one in use as it is.
TEST(DemoDatabaseWriting, ADatabaseAProgramHasOpenIsNotReplaced)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("VYX.db"));
    writeDemoDatabase(path, { 1, 20, kLastDay });
    {
        const SqliteHandle program = openSqlite(path);
        // WAL mode sends the program's delete to a "-wal" file beside the database, which the
        // checks below look for.
        execSqlite(program.get(), QStringLiteral("PRAGMA journal_mode=WAL"));
        // Leaves 19 invoices, a count that only the database that was not replaced can show.
        execSqlite(program.get(), QStringLiteral("DELETE FROM InvoiceMaster WHERE rowid = 1"));
        // The write must throw while this connection is open; reaching the next line means the
        // file was replaced.
        try {
            writeDemoDatabase(path, { 2, 30, kLastDay });
            ADD_FAILURE() << "the database in use was replaced";
        } catch (const EDemoDataError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("is open in a program")))
                << e.message().toStdString();
        }
        // The program's WAL file is still there after the refused write.
        EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".building")));
        EXPECT_EQ(sqliteValue(program.get(), QStringLiteral("SELECT count(*) FROM InvoiceMaster")),
            QStringLiteral("19"));
    }
    // Once the block has closed the connection, the same write succeeds and the database holds 30
    // invoices.
    writeDemoDatabase(path, { 2, 30, kLastDay });
    EXPECT_EQ(
        sqliteValue(openSqlite(path).get(), QStringLiteral("SELECT count(*) FROM InvoiceMaster")),
        QStringLiteral("30"));
}

// The demo writer writes no database under a name of a database this process has open (its
// journal's name included, which every later connection would take for a crashed transaction's).
TEST(DemoDatabaseWriting, ANameOfTheOpenDatabaseIsRefused)
{
    // The callback writes with the same options that succeed elsewhere in this file, so only the
    // path it is handed can cause a refusal.
    const DatabaseBesideOutputs database;
    database.expectRefusedByName(
        [](const QString& path) {
            writeDemoDatabase(path, { 1, 20, kLastDay });
        },
        QStringLiteral("db"));
}

// Regression test for the demo database's failed open: SQLite hands out a connection even when
// it cannot open the file, and the constructor that raised left it open (its destructor never
// runs). The failure must be told with SQLite's reason and give the connection back.
TEST(DemoDatabaseWriting, AFailedOpenIsReportedAndClosesTheConnectionItWasHanded)
{
    QTemporaryDir folder;
    const QString nowhere = folder.filePath(QStringLiteral("missing/VYX.db"));
    // The memory SQLite holds before the attempts. A connection left open by a failed constructor
    // keeps its memory, so over 20 attempts the count would grow.
    const sqlite3_int64 before = sqlite3_memory_used();
    for (int attempt = 0; attempt < 20; ++attempt) {
        try {
            // The constructor must throw for a file in a missing folder, with a message carrying
            // SQLite's own reason.
            DemoDatabase db(nowhere);
            ADD_FAILURE() << "a file in a missing folder was opened";
        } catch (const EDemoDataError& e) {
            EXPECT_EQ(e.message(),
                QStringLiteral(
                    "Cannot write the demo database (open): unable to open database file"));
        }
    }
    // Equal memory means each of the 20 failed opens released its connection.
    EXPECT_EQ(sqlite3_memory_used(), before) << "every failed open gives its connection back";
}
