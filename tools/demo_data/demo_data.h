#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

// The demo database: the suite's database VYX filled with two years of business of a security
// staffing company, drawn from a seed, so the same seed always gives the same data.

// The company the demo data belongs to, as the system information file keeps it.
struct DemoCompanyIdentity {
    QString companyName1;
    QString companyName2;
    QString address1;
    QString address2;
    QString address3;
    QString address4;
    QString telephone1;
    QString fax1;
};

struct DemoDataOptions {
    std::uint64_t seed = 1;
    // Invoices to create: a few hundred for tests, up to a few million for benchmarks.
    int invoiceCount = 500;
    // The last day of the two years the data covers; nothing is dated after it.
    QDate lastDay = QDate(2026, 11, 30);
};

struct DemoTableCount {
    QString table;
    qint64 rows = 0;
};

struct DemoDataSummary {
    QDate firstDay;
    QDate lastDay;
    QList<DemoTableCount> tables;
    double invoicedTotal = 0; // sum of the invoice totals
    double openBalance = 0; // sum of the balances of the open invoices
    double unappliedCredit = 0; // sum of the payments' unapplied balances
    DemoCompanyIdentity company;

    qint64 rows(const QString& table) const;
};

inline constexpr int kMaxDemoInvoiceCount = 5'000'000;

DemoCompanyIdentity demoCompanyIdentity();

// What keeps `options` from being written, empty when nothing: an invoice count outside 1 to
// kMaxDemoInvoiceCount, or a last day outside 1902-01-01 to 9997-12-31. The writer refuses the
// same options; the command lines ask first, so that they write nothing for a wrong value.
QString demoDataOptionsProblem(const DemoDataOptions& options);

// Takes the text `text` of a demo data option of a command line ("seed", "invoices" or "last-day")
// into `options`: what is wrong with the text, empty when it was taken. Its range is
// demoDataOptionsProblem's to judge.
QString takeDemoDataOption(DemoDataOptions& options, QStringView option, const QString& text);

// Raises EDemoDataError when a connection of any process has the database at `path` open (a
// program of the suite running on the folder). Opens nothing but an SQLite connection of its own.
void ensureDatabaseNotInUse(const QString& path);

// Writes a new database at `path` (an existing file there is replaced only once the new one is
// complete). Raises EDemoDataError when the options are out of range, the folder is missing, the
// file cannot be written or the existing database is in use (see ensureDatabaseNotInUse).
DemoDataSummary writeDemoDatabase(const QString& path, const DemoDataOptions& options = {});
