// vyx-demo-data: writes a demo database VYX.db.
//   vyx-demo-data [--seed N] [--invoices N] [--last-day YYYY-MM-DD] <file>
//   vyx-demo-data --help | -h
// A wrong command line (an unknown option, a missing value or one out of range, not one file)
// prints what is wrong and the usage, exit code 2, and writes nothing; a database that cannot be
// written (its folder missing among others), its reason, exit code 1.
#include "platform/core/numeric_locale.h"
#include "tools/demo_data/demo_data.h"
#include "tools/demo_data/demo_sqlite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Used for a database that cannot be written; the process returns its 1.
int fail(const QString& message)
{
    std::fprintf(stderr, "vyx-demo-data: %s\n", qPrintable(message));
    return 1;
}

// Used for command-line errors only. It prints the problem, a blank line and the full help, and
// its 2 becomes the exit code. Every call comes before writeDemoDatabase, so nothing has been
// written yet.
int refuse(const QCommandLineParser& parser, const QString& message)
{
    std::fprintf(
        stderr, "vyx-demo-data: %s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    keepCNumericLocale();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a demo database of a staffing company."));
    const QCommandLineOption help = parser.addHelpOption();
    // A default-constructed DemoDataOptions supplies both the defaults named in the help and each
    // option's default value, so parser.value returns them when an option is absent.
    const DemoDataOptions defaults;
    const QCommandLineOption seed(QStringLiteral("seed"),
        QStringLiteral("Seed of the data (default 1)."), QStringLiteral("n"),
        QString::number(defaults.seed));
    const QCommandLineOption invoices(QStringLiteral("invoices"),
        QStringLiteral("Number of invoices (default %1).").arg(defaults.invoiceCount),
        QStringLiteral("n"), QString::number(defaults.invoiceCount));
    const QCommandLineOption lastDay(QStringLiteral("last-day"),
        QStringLiteral("Last day of the two years of data (default %1).")
            .arg(defaults.lastDay.toString(Qt::ISODate)),
        QStringLiteral("date"), defaults.lastDay.toString(Qt::ISODate));
    parser.addOptions({ seed, invoices, lastDay });
    parser.addPositionalArgument(
        QStringLiteral("file"), QStringLiteral("The database to write, such as Data/VYX.db."));
    // Parsing fails on an unknown option or one given without its value.
    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(parser, parser.errorText());
    // Help is honoured only after a successful parse, and it prints to stdout with exit code 0.
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }
    if (parser.positionalArguments().size() != 1)
        return refuse(parser, QStringLiteral("name one database file to write"));

    DemoDataOptions options;
    // Each value, given or default, is handed over under the option's first name. The first one
    // takeDemoDataOption cannot take stops the run.
    for (const QCommandLineOption* option : { &seed, &invoices, &lastDay }) {
        const QString problem
            = takeDemoDataOption(options, option->names().constFirst(), parser.value(*option));
        if (!problem.isEmpty())
            return refuse(parser, problem);
    }
    // Once each value is taken, the options are checked again as a whole.
    if (const QString problem = demoDataOptionsProblem(options); !problem.isEmpty())
        return refuse(parser, problem);

    // An Exception from writing the database becomes exit code 1 and its message.
    try {
        QElapsedTimer timer;
        timer.start();
        const DemoDataSummary summary
            = writeDemoDatabase(parser.positionalArguments().constFirst(), options);
        // Elapsed milliseconds are shown as seconds with one decimal, so 2345 ms prints as "2.3
        // s".
        std::printf("%s: %s to %s, written in %.1f s\n",
            qPrintable(parser.positionalArguments().constFirst()),
            qPrintable(summary.firstDay.toString(Qt::ISODate)),
            qPrintable(summary.lastDay.toString(Qt::ISODate)),
            static_cast<double>(timer.elapsed()) / 1000.0);
        // Each table is shown with its name left-aligned in 20 columns and its row count
        // right-aligned in 10.
        for (const DemoTableCount& count : summary.tables)
            std::printf("  %-20s %10lld rows\n", qPrintable(count.table),
                static_cast<long long>(count.rows));
        std::printf("  invoiced %.2f, open %.2f, unapplied credit %.2f\n", summary.invoicedTotal,
            summary.openBalance, summary.unappliedCredit);
    } catch (const Exception& error) {
        return fail(error.message());
    }
    return 0;
}
