// Loads the schedule list of a data folder that holds many schedule folders, as the "Actual
// Schedule Selection" dialog does on each showing, once with the folder names in upper case and
// once in mixed case ("20240105.sch", "20240106.Sch"), and times each load. Peer: the least any
// load must do, one listing of the data folder and one look at each folder (QDir::entryInfoList).
//
//   bench_schedules [folders] [rounds] [folder]
//
// The folders (each with a Control.ini, as the suite writes them) are made before the timing in
// <folder>/upper and <folder>/mixed (a temporary folder when none is given).
#include "foundation/project_vars/project_var.h"
#include "foundation/schedules/sch_dirs.h"
#include "foundation/startup/vyx_glb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// `count` schedule folders a week apart, each with a Control.ini; in mixed case every other name
// ends in ".sch" and the rest in ".Sch".
bool makeFolders(const QString& dataPath, int count, bool mixedCase)
{
    if (!QDir().mkpath(dataPath))
        return false;
    const QDate first(1950, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QString suffix
            = !mixedCase ? QStringLiteral(".SCH") : (i % 2 ? QStringLiteral(".sch") : QStringLiteral(".Sch"));
        const QString name = first.addDays(7 * qint64(i)).toString(QStringLiteral("yyyyMMdd")) + suffix;
        if (!QDir(dataPath).mkdir(name))
            return false;
        QFile control(dataPath + name + QStringLiteral("/Control.ini"));
        if (!control.open(QIODevice::WriteOnly)
            || control.write("[Schedules]\r\nLockKey=1\r\nLockValue=2\r\n") < 0)
            return false;
    }
    return true;
}

double loadMs(const QString& dataPath, std::size_t& listed)
{
    ProjectVar->DataPath = dataPath;
    ScheduleList list;
    QElapsedTimer timer;
    timer.start();
    LoadSchDirList(list);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    listed = list.size();
    return ms;
}

double peerMs(const QString& dataPath, std::size_t& listed)
{
    QElapsedTimer timer;
    timer.start();
    const QFileInfoList entries = QDir(dataPath).entryInfoList(
        { QStringLiteral("*.sch") }, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    std::size_t folders = 0;
    for (const QFileInfo& entry : entries)
        folders += entry.isDir() && QFileInfo::exists(entry.filePath() + QStringLiteral("/Control.ini"));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    listed = folders;
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 32768;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir temporary;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporary.path();
    ProjectVar = new tProjectVar;
    std::printf("%d folders, %d rounds\n", count, rounds);
    const struct {
        const char* name;
        bool mixed;
    } kinds[] = { { "upper", false }, { "mixed", true } };
    for (const auto& kind : kinds) {
        const QString dataPath = folder + QLatin1Char('/') + QLatin1String(kind.name) + QLatin1Char('/');
        if (!QDir(dataPath).exists() && !makeFolders(dataPath, count, kind.mixed)) {
            std::fprintf(stderr, "cannot make the folders in %s\n", qPrintable(dataPath));
            return 1;
        }
        std::vector<double> ours, peer;
        std::size_t listedOurs = 0, listedPeer = 0;
        for (int round = 0; round < rounds; ++round) {
            ours.push_back(loadMs(dataPath, listedOurs));
            peer.push_back(peerMs(dataPath, listedPeer));
        }
        if (listedOurs != listedPeer) {
            std::fprintf(stderr, "%s: listed %zu schedules, the peer %zu folders\n", kind.name,
                listedOurs, listedPeer);
            return 1;
        }
        // The first load of the process finds no setup file cached: the figure of a first showing.
        std::printf("%-6s LoadSchDirList first %8.1f ms min %8.1f ms median %8.1f ms | peer min "
                    "%8.1f ms median %8.1f ms | %zu schedules\n",
            kind.name, ours.front(), *std::min_element(ours.begin(), ours.end()), median(ours),
            *std::min_element(peer.begin(), peer.end()), median(peer), listedOurs);
    }
    return 0;
}
