#include "tools/demo_data/demo_data.h"

#include "foundation/database/vyx_schema.h"
#include "platform/files/file_system.h"
#include "platform/files/open_database_files.h"
#include "tools/demo_data/demo_invoice_week.h"
#include "tools/demo_data/demo_sqlite.h"
#include "tools/demo_data/demo_world.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <sqlite3.h>

namespace {

// Streams of the generator for the weekly activity (the world uses streams 1 to 3).
enum ActivityStream : std::uint64_t { InvoiceStream = 11, PaymentStream };

// The schema's statements, the CREATE TABLE ones apart from the CREATE INDEX ones: the bulk
// insert runs before the indexes exist, which is much faster for large databases.
struct SchemaParts {
    std::vector<std::string> tables;
    std::vector<std::string> indexes;
};

SchemaParts splitSchema()
{
    SchemaParts parts;
    const QByteArray sql = vyxSchemaSql().toUtf8();
    std::string statement;
    for (const QByteArray& line : sql.split('\n')) {
        if (line.trimmed().startsWith("--"))
            continue;
        statement += line.toStdString() + "\n";
        if (!sqlite3_complete(statement.c_str()))
            continue;
        const QByteArray head = QByteArray::fromStdString(statement).simplified().toUpper();
        if (head.startsWith("CREATE INDEX") || head.startsWith("CREATE UNIQUE INDEX"))
            parts.indexes.push_back(statement);
        else if (!head.isEmpty())
            parts.tables.push_back(statement);
        statement.clear();
    }
    return parts;
}

struct Payment {
    int client = 0;
    int depositJulian = 0;
    std::int64_t amount = 0;
    std::int64_t unapplied = 0;
    std::size_t firstApplication = 0;
    std::size_t applicationCount = 0;
};

struct Application {
    int invoice = 0; // index
    std::int64_t amount = 0;
};

class DemoWriter {
public:
    DemoWriter(DemoDatabase& db, const DemoDataOptions& options, int firstDayJulian)
        : db_(db)
        , options_(options)
        , lastDayJulian_(static_cast<int>(options.lastDay.toJulianDay()))
    {
        // Schedule weeks start on Mondays; a week's payroll is paid ten days after it starts, and
        // nothing may be dated after the last day.
        int monday = firstDayJulian;
        while (QDate::fromJulianDay(monday).dayOfWeek() != Qt::Monday)
            ++monday;
        const int weekCount = (lastDayJulian_ - 10 - monday) / 7 + 1;
        world_ = makeDemoWorld(options.seed, options.invoiceCount, monday, weekCount);
    }

    void write(DemoDataSummary& summary)
    {
        writeDemoMasters(db_, world_);
        writeInvoiceActivity();
        simulatePayments();
        writePayments();
        writeInvoices(summary);
    }

private:
    struct InvoiceSlot {
        int invoiceJulian;
        int site;
        int week;
    };

    // One invoice per site and week served, numbered in the order of their dates.
    std::vector<InvoiceSlot> invoiceSlots(DemoRandom& random) const
    {
        std::vector<InvoiceSlot> served;
        served.reserve(static_cast<std::size_t>(options_.invoiceCount));
        for (std::size_t site = 0; site < world_.sites.size(); ++site) {
            for (int week : world_.sites[site].weeks)
                served.push_back({ world_.firstMondayJulian + 7 * week + 7 + random.between(0, 3),
                    static_cast<int>(site), week });
        }
        std::stable_sort(
            served.begin(), served.end(), [](const InvoiceSlot& a, const InvoiceSlot& b) {
                return a.invoiceJulian < b.invoiceJulian;
            });
        return served;
    }

    void writeInvoiceActivity()
    {
        DemoRandom random(options_.seed, InvoiceStream);
        const std::vector<InvoiceSlot> served = invoiceSlots(random);
        invoices_.reserve(served.size());
        invoicesOfClient_.resize(world_.clients.size());
        DemoActivityTables tables(db_);
        for (const InvoiceSlot& slot : served) {
            const int invoiceIndex = static_cast<int>(invoices_.size());
            DemoInvoiceWeek week(tables, world_, kFirstDemoInvoiceId + invoiceIndex, slot.site,
                slot.week, slot.invoiceJulian);
            const DemoSite& site = world_.sites[static_cast<std::size_t>(slot.site)];
            for (const DemoPost& post : site.posts)
                workPost(random, week, site, post);
            if (random.chance(0.05)) {
                constexpr std::int64_t equipment[]
                    = { 3500, 7500, 12500 }; // radio, patrol car, golf cart
                week.rentEquipment(
                    random.between(1, 4), random.pick(std::span<const std::int64_t>(equipment)));
            }
            week.closeLines();
            // Adjustments: a credit for hours not worked or a charge for hours added, dated a few
            // days after the invoice and so before any payment of it.
            const int adjustments = random.chance(0.06) ? (random.chance(0.15) ? 2 : 1) : 0;
            for (int number = 1; number <= adjustments; ++number) {
                const int adjustmentJulian = slot.invoiceJulian + random.between(2, 12);
                const bool credit = random.chance(0.7);
                const std::int64_t amount
                    = random.between(4, 16) * site.posts.front().billRateCents;
                if (adjustmentJulian <= lastDayJulian_)
                    week.adjust(adjustmentJulian,
                        credit ? -std::min(amount, week.invoice().subTotal / 2) : amount);
            }
            invoicesOfClient_[static_cast<std::size_t>(site.client)].push_back(invoiceIndex);
            invoices_.push_back(week.invoice());
        }
    }

    // A week of one post: regular hours billed as scheduled (now and then a short day) and paid
    // to its crew, at most 40 hours each, a relief officer standing in or sharing a shift now and
    // then; sometimes extra coverage at time and a half, or hours paid that the client is not
    // billed for (a holdover, a training shift).
    void workPost(
        DemoRandom& random, DemoInvoiceWeek& week, const DemoSite& site, const DemoPost& post)
    {
        const std::vector<int>& relief = world_.reliefPool[static_cast<std::size_t>(site.branch)];
        auto reliefOfficer = [&] {
            return relief[static_cast<std::size_t>(
                random.between(0, static_cast<int>(relief.size()) - 1))];
        };
        week.startPost();
        const bool shortDay = random.chance(0.04);
        const int hours = post.weeklyHours - (shortDay ? random.between(4, 8) : 0);
        week.bill(post, "REG", hours, post.billRateCents, shortDay);
        int remaining = hours;
        for (std::size_t member = 0; remaining > 0; ++member) {
            DemoPaidHours paid;
            paid.employee = random.chance(0.04) ? reliefOfficer()
                                                : post.crew[std::min(member, post.crew.size() - 1)];
            paid.hours = std::min(40, remaining);
            paid.rateCents = post.payRateCents;
            paid.shortDay = shortDay;
            remaining -= paid.hours;
            if (paid.hours > 8 && random.chance(0.03)) {
                DemoPaidHours shared = paid;
                paid.split = shared.split = true;
                paid.hours /= 2;
                shared.hours -= paid.hours;
                shared.employee = reliefOfficer();
                week.pay(post, paid);
                week.pay(post, shared);
            } else {
                week.pay(post, paid);
            }
        }
        if (random.chance(0.10)) {
            const int overtime = random.between(4, 12);
            week.bill(post, "OT", overtime, post.billRateCents * 3 / 2, false);
            week.pay(post,
                { post.crew.front(), overtime, post.payRateCents * 3 / 2, false, false, false,
                    "O" });
        }
        if (random.chance(0.05))
            week.pay(post,
                { post.crew.front(), random.between(2, 8), post.payRateCents, false, false, true,
                    "R" });
    }

    // Each client pays in checks on its own cycle, each check covering the invoices that fell due
    // since the last one. Now and then an invoice is paid in part (the rest comes with the next
    // check or never), a check pays more than it covers (the excess stays as an unapplied credit),
    // a check of the last days is not applied yet, and a disputed invoice is never paid.
    void simulatePayments()
    {
        DemoRandom random(options_.seed, PaymentStream);
        for (std::size_t clientIndex = 0; clientIndex < world_.clients.size(); ++clientIndex) {
            const DemoPayHabit& habit = world_.clients[clientIndex].habit;
            std::map<int, std::vector<int>> checks; // check date -> invoices due by then
            for (int invoiceIndex : invoicesOfClient_[clientIndex]) {
                const DemoInvoice& invoice = invoices_[static_cast<std::size_t>(invoiceIndex)];
                if (random.chance(0.01))
                    continue;
                int due = invoice.invoiceJulian
                    + std::max(15, habit.delayDays + random.between(-7, 10));
                due = std::max(due, invoice.lastAdjustmentJulian + 1);
                const int anchor = world_.firstMondayJulian + habit.cycleOffset;
                int check = anchor
                    + (due - anchor + habit.cycleDays - 1) / habit.cycleDays * habit.cycleDays;
                const int weekday = QDate::fromJulianDay(check).dayOfWeek();
                check += weekday == Qt::Saturday ? 2 : weekday == Qt::Sunday ? 1 : 0;
                if (check <= lastDayJulian_)
                    checks[check].push_back(invoiceIndex);
            }
            std::vector<int> carried; // invoices paid in part, finished by the next check
            for (auto& [checkJulian, due] : checks) {
                Payment payment;
                payment.client = static_cast<int>(clientIndex);
                payment.depositJulian = checkJulian;
                payment.firstApplication = applications_.size();
                const bool unappliedYet = checkJulian > lastDayJulian_ - 10 && random.chance(0.35);
                std::vector<int> covered = std::move(carried);
                carried.clear();
                covered.insert(covered.end(), due.begin(), due.end());
                for (int invoiceIndex : covered) {
                    DemoInvoice& invoice = invoices_[static_cast<std::size_t>(invoiceIndex)];
                    std::int64_t amount = invoice.total() - invoice.paid;
                    if (random.chance(0.04) && amount > 20000) {
                        // A short payment: the rest follows with the next check, or stays in
                        // dispute.
                        amount = amount * random.between(40, 90) / 100 / 100 * 100; // whole dollars
                        if (random.chance(0.5))
                            carried.push_back(invoiceIndex);
                    }
                    payment.amount += amount;
                    if (unappliedYet)
                        continue;
                    applications_.push_back({ invoiceIndex, amount });
                    invoice.paid += amount;
                    invoice.lastPaidJulian = checkJulian;
                }
                if (unappliedYet) {
                    payment.unapplied = payment.amount;
                    carried.clear();
                } else if (random.chance(0.03)) {
                    payment.unapplied = random.between(25, 500) * 100;
                    payment.amount += payment.unapplied;
                }
                payment.applicationCount = applications_.size() - payment.firstApplication;
                payments_.push_back(payment);
            }
        }
    }

    void writePayments()
    {
        std::vector<std::size_t> order(payments_.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return payments_[a].depositJulian < payments_[b].depositJulian;
        });

        DemoInsert depositRow(db_, "DepositMaster", { "DpsID", "DepositDate" });
        DemoInsert paymentRow(db_, "PaymentMaster",
            { "PymID", "DpsID", "SeqNo", "Status", "ClnID", "Balance", "PaymentAmount" });
        DemoInsert appliedRow(db_, "PaymentDetail",
            { "PymDtlId", "PymID", "InvID", "ClnId", "SitID", "Amount", "ChangedDt" });
        int depositId = 0;
        int depositJulian = 0;
        int sequence = 0;
        int paymentId = 0;
        for (std::size_t index : order) {
            const Payment& payment = payments_[index];
            if (payment.depositJulian != depositJulian) {
                depositJulian = payment.depositJulian;
                depositRow.add(++depositId).add(DemoDay{ depositJulian }).insert();
                sequence = 0;
            }
            const int clientId = world_.clients[static_cast<std::size_t>(payment.client)].id;
            paymentRow.add(++paymentId)
                .add(depositId)
                .add(++sequence)
                .add(payment.unapplied > 0 ? "O" : "C")
                .add(clientId)
                .add(DemoMoney{ payment.unapplied })
                .add(DemoMoney{ payment.amount })
                .insert();
            for (std::size_t i = 0; i < payment.applicationCount; ++i) {
                const Application& application = applications_[payment.firstApplication + i];
                const DemoInvoice& invoice
                    = invoices_[static_cast<std::size_t>(application.invoice)];
                appliedRow.add(appliedRow.rowCount() + 1)
                    .add(paymentId)
                    .add(kFirstDemoInvoiceId + application.invoice)
                    .add(clientId)
                    .add(world_.sites[static_cast<std::size_t>(invoice.site)].id)
                    .add(DemoMoney{ application.amount })
                    .add(DemoDay{ payment.depositJulian })
                    .insert();
            }
            unappliedCredit_ += payment.unapplied;
        }
    }

    void writeInvoices(DemoDataSummary& summary)
    {
        DemoInsert invoiceRow(db_, "InvoiceMaster",
            { "InvId", "InvDate", "ClnId", "ClnName", "SitId", "SiteName", "FinalSubTotal",
                "PaymentStatus", "AmountPaid", "Balance", "TaxRate1", "TaxRate2", "SubTotal",
                "Taxes1", "Taxes2", "AdjustmentAmount", "Total", "TotTaxableAmt1", "TotTaxableAmt2",
                "TaxJurisdiction1", "TaxJurisdiction2", "BrnId", "Status", "Generated",
                "ContractNo", "SchDt", "LastDatePaid" });
        std::int64_t invoiced = 0;
        std::int64_t open = 0;
        for (std::size_t index = 0; index < invoices_.size(); ++index) {
            const DemoInvoice& invoice = invoices_[index];
            const DemoSite& site = world_.sites[static_cast<std::size_t>(invoice.site)];
            const DemoClient& client = world_.clients[static_cast<std::size_t>(site.client)];
            const DemoBranch& branch = world_.branchOf(site);
            const std::int64_t balance = invoice.total() - invoice.paid;
            const char* paymentStatus = invoice.paid == 0 ? "U" : balance == 0 ? "F" : "P";
            invoiceRow.add(kFirstDemoInvoiceId + static_cast<int>(index))
                .add(DemoDay{ invoice.invoiceJulian })
                .add(client.id)
                .add(client.name)
                .add(site.id)
                .add(site.name)
                .add(DemoMoney{ invoice.subTotal + invoice.adjustments })
                .add(paymentStatus)
                .add(DemoMoney{ invoice.paid })
                .add(DemoMoney{ balance })
                .add(client.taxExempt ? 0.0 : branch.taxRateMillis / 1000.0)
                .add(0.0)
                .add(DemoMoney{ invoice.subTotal })
                .add(DemoMoney{ invoice.taxes })
                .add(DemoMoney{ 0 })
                .add(DemoMoney{ invoice.adjustments })
                .add(DemoMoney{ invoice.total() })
                .add(DemoMoney{ invoice.taxable })
                .add(DemoMoney{ 0 })
                .add(client.taxExempt ? "" : branch.jurisdiction)
                .add("")
                .add(branch.id)
                .add(balance == 0 ? "C" : "O")
                .add("Y")
                .add(site.contractNo)
                .add(DemoDay{ invoice.scheduleJulian })
                .add(DemoDay{ invoice.lastPaidJulian })
                .insert();
            invoiced += invoice.total();
            open += balance;
        }
        summary.invoicedTotal = static_cast<double>(invoiced) / 100.0;
        summary.openBalance = static_cast<double>(open) / 100.0;
        summary.unappliedCredit = static_cast<double>(unappliedCredit_) / 100.0;
    }

    DemoDatabase& db_;
    const DemoDataOptions& options_;
    int lastDayJulian_;
    DemoWorld world_;
    std::vector<DemoInvoice> invoices_;
    std::vector<std::vector<int>> invoicesOfClient_;
    std::vector<Payment> payments_;
    std::vector<Application> applications_;
    std::int64_t unappliedCredit_ = 0;
};

qint64 countRows(DemoDatabase& db, const std::string& table)
{
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT count(*) FROM \"" + table + "\"";
    if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        db.fail(sql);
    qint64 rows = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        rows = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return rows;
}

std::string tableName(const std::string& createTable)
{
    const std::size_t open = createTable.find('"');
    return createTable.substr(open + 1, createTable.find('"', open + 1) - open - 1);
}

} // namespace

qint64 DemoDataSummary::rows(const QString& table) const
{
    for (const DemoTableCount& count : tables)
        if (count.table == table)
            return count.rows;
    return 0;
}

DemoCompanyIdentity demoCompanyIdentity()
{
    return { QStringLiteral("Halloran Guard & Patrol, Inc."),
        QStringLiteral("Security Officer Staffing"), QStringLiteral("1250 Broadway"),
        QStringLiteral("Suite 1400"), QStringLiteral("New York, NY 10001"), QString(),
        QStringLiteral("(212) 555-0140"), QStringLiteral("(212) 555-0141") };
}

// A program that has the database open holds SQLite's locks on it and goes on writing into its
// write-ahead log: a file replaced under it would lose those changes and find the old log
// beside the new file. SQLite grants its exclusive lock only while no other connection, of any
// process, has the file; taken and given back through SQLite, the check opens nothing itself.
void ensureDatabaseNotInUse(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    sqlite3* db = nullptr;
    int rc
        = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr,
            nullptr, nullptr);
    sqlite3_close(db);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw EDemoDataError(
            QStringLiteral("The database %1 is open in a program; close the programs first")
                .arg(QDir::toNativeSeparators(path)));
}

namespace {

QString invoiceCountRange()
{
    return QStringLiteral("the number of invoices must be from 1 to %1").arg(kMaxDemoInvoiceCount);
}

// True when `text` is a whole number, whatever its size: a sign and digits.
bool isWholeNumber(const QString& text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    return wholeNumber.match(text).hasMatch();
}

} // namespace

QString demoDataOptionsProblem(const DemoDataOptions& options)
{
    if (options.invoiceCount < 1 || options.invoiceCount > kMaxDemoInvoiceCount)
        return invoiceCountRange();
    // Two years back and the weeks around them stay within four-digit years.
    if (!options.lastDay.isValid() || options.lastDay.year() < 1902
        || options.lastDay.year() > 9997)
        return QStringLiteral("the last day must be from 1902-01-01 to 9997-12-31");
    return QString();
}

QString takeDemoDataOption(DemoDataOptions& options, QStringView option, const QString& text)
{
    bool ok = false;
    // A whole number too long for its type is out of range, not "not a whole number".
    if (option == u"seed") {
        options.seed = text.toULongLong(&ok);
        if (ok)
            return QString();
        return isWholeNumber(text) && !text.trimmed().startsWith(QLatin1Char('-'))
            ? QStringLiteral("the seed must be from 0 to %1").arg(quint64(-1))
            : QStringLiteral("the seed is not a whole number from 0: ") + text;
    }
    if (option == u"invoices") {
        options.invoiceCount = text.toInt(&ok);
        if (ok)
            return QString();
        return isWholeNumber(text)
            ? invoiceCountRange()
            : QStringLiteral("the number of invoices is not a whole number: ") + text;
    }
    if (option == u"last-day") {
        options.lastDay = QDate::fromString(text, Qt::ISODate);
        return options.lastDay.isValid()
            ? QString()
            : QStringLiteral("the last day is not a date YYYY-MM-DD: ") + text;
    }
    return QStringLiteral("no demo data option ") + option.toString();
}

DemoDataSummary writeDemoDatabase(const QString& path, const DemoDataOptions& options)
{
    if (const QString problem = demoDataOptionsProblem(options); !problem.isEmpty())
        throw EDemoDataError(QStringLiteral("Cannot write the demo data: ") + problem);

    DemoDataSummary summary;
    summary.lastDay = options.lastDay;
    summary.firstDay = options.lastDay.addYears(-2).addDays(1);
    summary.company = demoCompanyIdentity();

    // A name of a database this process has open is refused before SQLite opens anything under
    // it: a connection closed on one of those files would drop the open database's locks.
    if (OpenDatabaseFiles::contains(path))
        throw EDemoDataError(QStringLiteral(
            "Cannot create the demo database %1. The file belongs to the open database.")
                                 .arg(QDir::toNativeSeparators(path)));
    // Named here, not as SQLite's "unable to open database file" at the first write.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        throw EDemoDataError(
            QStringLiteral("Cannot create the demo database %1: the folder %2 does not exist")
                .arg(QDir::toNativeSeparators(path),
                    QDir::toNativeSeparators(folder.absoluteFilePath())));
    ensureDatabaseNotInUse(path); // before the long build, and again before the file is replaced
    // Built under a temporary name in the same folder and renamed when complete, so a failure
    // never leaves a half-written database under the real name.
    const QString temporary = path + QStringLiteral(".building");
    QFile::remove(temporary);
    try {
        DemoDatabase db(temporary);
        db.execute("PRAGMA journal_mode = OFF");
        db.execute("PRAGMA synchronous = OFF");
        db.execute("PRAGMA locking_mode = EXCLUSIVE");
        db.execute("PRAGMA temp_store = MEMORY");
        db.execute("PRAGMA cache_size = -262144");
        db.execute("PRAGMA threads = 4"); // helpers for the sorts of the index builds
        db.execute("BEGIN");
        const SchemaParts schema = splitSchema();
        for (const std::string& statement : schema.tables)
            db.execute(statement);
        DemoWriter(db, options, static_cast<int>(summary.firstDay.toJulianDay())).write(summary);
        for (const std::string& statement : schema.indexes)
            db.execute(statement);
        db.execute("COMMIT");
        // The programs open the file with write-ahead logging; written in that mode, the file
        // is not rewritten by the first program that only reads it.
        db.execute("PRAGMA journal_mode = WAL");
        for (const std::string& statement : schema.tables) {
            const std::string table = tableName(statement);
            summary.tables.append({ QString::fromStdString(table), countRows(db, table) });
        }
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    try {
        ensureDatabaseNotInUse(path);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // Through the file system, which replaces the file in one step and refuses a name of a
    // database this process has open.
    try {
        FileSystem::current().rename(temporary, path);
    } catch (const EStreamError& error) {
        QFile::remove(temporary);
        throw EDemoDataError(QStringLiteral("Cannot create the demo database %1: %2")
                                 .arg(QDir::toNativeSeparators(path), error.message()));
    }
    return summary;
}
