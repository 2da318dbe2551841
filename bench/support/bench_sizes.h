#pragma once
// The frame of the benchmarks that run one report over demo databases of several sizes.
#include "platform/app/prompt_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <functional>
#include <memory>

// The seconds since the timer last started; starts it again.
inline double lapSeconds(QElapsedTimer& timer)
{
    const double s = timer.nsecsElapsed() / 1e9;
    timer.restart();
    return s;
}

// The main() of such a benchmark: "<program> <folder> <invoices>...". Runs `run`(folder, invoices)
// for each size in order, with messages recorded instead of shown (no person answers a box).
// Exit code 2 for a wrong call, 1 when a run failed.
inline int runForEachSize(int argc, char** argv, const char* usage,
    const std::function<bool(const QString& folder, int invoices)>& run)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> <invoices>...\n", usage);
        return 2;
    }
    PromptService::install(std::make_unique<ScriptedPromptService>());
    bool ok = true;
    for (int i = 2; i < argc; ++i)
        ok = run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[i]).toInt()) && ok;
    return ok ? 0 : 1;
}
