#pragma once
// What the report programs' benchmarks share: their main(), the database connection and the
// timing of their phases.
#include "bench/support/offscreen.h"
#include "platform/app/prompt_service.h"
#include "platform/report/page_model.h"
#include "platform/table/table_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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

// The process's memory now, from /proc/self/status: its peak, its resident private memory and
// the resident pages of mapped files.
inline QString benchMemoryNow()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    QString text;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM") || line.startsWith("RssAnon") || line.startsWith("RssFile"))
            text += QString::fromLatin1(line.simplified()) + QStringLiteral("  ");
    return text;
}

// A checksum of every text of every page in printed order: two builds that lay a report out
// alike print the same checksum.
inline quint64 pageTextChecksum(const PageModel& pages)
{
    quint64 hash = 1469598103934665603ULL;
    for (const Page& page : pages.pages)
        for (const QString& text : pageTexts(page)) {
            for (const QChar c : text)
                hash = (hash ^ c.unicode()) * 1099511628211ULL;
            hash = (hash ^ 0xFFFF) * 1099511628211ULL;
        }
    return hash;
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
    UseOffscreenUnlessAsked();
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
