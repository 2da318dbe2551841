#pragma once
// What the report programs' benchmarks share: their main(), the database connection and the
// timing of their phases.
#include "platform/app/prompt_service.h"
#include "platform/table/table_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <functional>
#include <memory>

// The seconds since the timer last started, restarting it: the phases of a run, one after another.
inline double lapSeconds(QElapsedTimer& timer)
{
    const double s = timer.nsecsElapsed() / 1e9;
    timer.restart();
    return s;
}

// Connects `database` as VYX to the file VYX.db in `folder`.
inline void connectBenchDatabase(TableDatabase& database, const QString& folder)
{
    database.setDatabaseName(QStringLiteral("VYX"));
    database.setAliasName(folder);
    database.setFileName(QStringLiteral("VYX.db"));
    database.connect();
}

// The main() of a benchmark "<program> <folder> <invoices>...": runs `run(folder, invoices)` for
// each size given, with message boxes recorded instead of shown. 2 on a usage error, 1 when a run
// failed, else 0.
inline int RunBenchSizes(int argc, char** argv, const char* program,
    const std::function<bool(const QString& folder, int invoices)>& run)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> <invoices>...\n", program);
        return 2;
    }
    PromptService::install(std::make_unique<ScriptedPromptService>());
    bool ok = true;
    for (int i = 2; i < argc; ++i)
        ok = run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[i]).toInt()) && ok;
    return ok ? 0 : 1;
}
