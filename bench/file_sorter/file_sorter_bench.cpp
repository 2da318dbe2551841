// The file sorter on a million keys of 20 characters with many equal keys, next to GNU sort
// (LC_ALL=C sort --stable) on the same keys written as fixed-length lines.
//
// Usage: bench_file_sorter [key count] [distinct values]
#include "report_engine/sorting/file_sorter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kKeyLength = 20;

// Wall-clock time, and the processor time of this process or of its finished children: on a
// machine shared with other work the processor time shows the work itself.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class Stopwatch {
public:
    explicit Stopwatch(int who)
        : who_(who)
        , cpuStart_(cpuSeconds(who))
    {
        timer_.start();
    }
    Timing elapsed() const
    {
        return { double(timer_.nsecsElapsed()) / 1e9, cpuSeconds(who_) - cpuStart_ };
    }

private:
    int who_;
    double cpuStart_;
    QElapsedTimer timer_;
};

std::vector<QString> makeKeys(int count, int distinct)
{
    std::mt19937 random(20261212);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<QString> values;
    for (int v = 0; v < distinct; ++v) {
        QString value(kKeyLength, QChar(u' '));
        for (QChar& c : value)
            c = QChar(alphabet[std::uniform_int_distribution<int>(0, 35)(random)]);
        values.push_back(value);
    }
    std::vector<QString> keys;
    keys.reserve(count);
    // Each key its own copy, made in arrival order, as the temporary index hands its keys over:
    // shared copies would make every add read one of the distinct values at random.
    for (int i = 0; i < count; ++i) {
        const QString& value = values[std::uniform_int_distribution<int>(0, distinct - 1)(random)];
        keys.emplace_back(value.constData(), value.size());
    }
    return keys;
}

Timing sortWithFileSorter(const std::vector<QString>& keys, const QString& folder)
{
    const Stopwatch stopwatch(RUSAGE_SELF);
    TzFileSorter sorter(QStringLiteral("Benchmark"), folder, QStringLiteral("Srt"), kKeyLength);
    // By UTF-16 code unit, as the suite's case-sensitive comparison orders text; through the
    // compare method, the path the temporary index and the reports take.
    sorter.SetCompareFunction(&TzFileSorter::CompareByCodeUnit);
    for (const QString& key : keys)
        sorter.AddRec(key);
    // The order is found when it is first asked for: that is part of the time.
    sorter.Sort();
    const Timing timing = stopwatch.elapsed();
    for (qint32 i = 1; i < sorter.RecCount(); ++i) {
        if (sorter.Get(i - 1) > sorter.Get(i)) {
            std::fprintf(stderr, "file sorter output out of order at %d\n", i);
            std::exit(1);
        }
    }
    return timing;
}

Timing sortWithGnuSort(
    const std::vector<QString>& keys, const QString& folder, const QStringList& extra)
{
    const QString input = folder + QStringLiteral("/keys.txt");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    QByteArray lines;
    lines.reserve(qsizetype(keys.size()) * (kKeyLength + 1));
    for (const QString& key : keys)
        lines += key.toLatin1() + '\n';
    file.write(lines);
    file.close();

    QProcess sort;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    sort.setProcessEnvironment(environment);
    sort.setStandardOutputFile(folder + QStringLiteral("/sorted.txt"));
    const Stopwatch stopwatch(RUSAGE_CHILDREN);
    sort.start(QStringLiteral("sort"),
        QStringList{ QStringLiteral("--stable") } + extra + QStringList{ input });
    if (!sort.waitForFinished(-1) || sort.exitCode() != 0)
        std::exit(1);
    return stopwatch.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int distinct = argc > 2 ? std::atoi(argv[2]) : 50000;
    QTemporaryDir folder;
    const std::vector<QString> keys = makeKeys(count, distinct);

    const Timing ours = sortWithFileSorter(keys, folder.path());
    const Timing gnu = sortWithGnuSort(keys, folder.path(), {});
    const Timing gnuOneThread
        = sortWithGnuSort(keys, folder.path(), { QStringLiteral("--parallel=1") });
    std::printf("keys %d (%d distinct values of %d characters)\n", count, distinct, kKeyLength);
    std::printf("                        wall       processor\n");
    auto line = [&](const char* name, const Timing& t) {
        std::printf(
            "%-22s %7.3f s  %7.3f s   ratio %.2f\n", name, t.wall, t.cpu, ours.wall / t.wall);
    };
    line("TzFileSorter", ours);
    line("LC_ALL=C sort --stable", gnu);
    line("  the same, 1 thread", gnuOneThread);
    return 0;
}
