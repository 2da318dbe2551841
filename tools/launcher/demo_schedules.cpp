/*
 * Creates schedule folders for each period that starts in the three months up to lastDay and
 * records the newest folder in the registry. WriteDemoSchedules works out the start dates and
 * names each folder with MakeSchDirName. It gives the oldest three folders distinct cases (locked,
 * no control file, lower-case name) and takes one seeded lock key per folder. writeSchedule
 * creates the folder and, unless told otherwise, its Control.ini lock entry.
 */
#include "tools/launcher/demo_schedules.h"

#include "foundation/schedules/sch_dirs.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/core/exceptions.h"
#include "platform/datetime/calendar.h"
#include "platform/ini/ini_file.h"
#include "platform/registry/registry.h"
#include "tools/demo_data/demo_random.h"

#include <QDir>

namespace {

// The demo's own stream of draws for the lock keys.
constexpr std::uint64_t kLockKeyStream = 41;

// Unlocked writes a LockValue that matches its key and date. Locked writes one more than that, and
// NoControlFile writes no Control.ini.
enum class DemoLock { Unlocked, Locked, NoControlFile };

// The matching value is the schedule date plus RandomDigits from a ClassicRandom seeded with the
// key.
void writeSchedule(const QString& folder, double date, DemoLock lock, int lockKey)
{
    if (!QDir().mkpath(folder))
        throw EStreamError(QStringLiteral("Cannot create the folder %1").arg(folder));
    if (lock == DemoLock::NoControlFile)
        return;
    ClassicRandom generator(lockKey);
    const int unlocking = static_cast<int>(date) + RandomDigits(generator, 7);
    IniFile control(folder + QStringLiteral("/Control.ini"));
    control.writeInteger(QStringLiteral("Schedules"), QStringLiteral("LockKey"), lockKey);
    control.writeInteger(QStringLiteral("Schedules"), QStringLiteral("LockValue"),
        lock == DemoLock::Locked ? unlocking + 1 : unlocking);
}

} // namespace

QStringList WriteDemoSchedules(const DemoScheduleRequest& request)
{
    QList<QDate> starts;
    // The first start is the first day on or after three months before lastDay that falls on
    // scheduleStartDow.
    QDate start = request.lastDay.addMonths(-3);
    while (dayOfWeek(fromQDate(start)) != request.scheduleStartDow)
        start = start.addDays(1);
    // The step is at least one day, so a daysInSchedule of zero or less cannot stall the loop.
    for (; start <= request.lastDay; start = start.addDays(std::max(request.daysInSchedule, 1)))
        starts.append(start);

    DemoRandom draws(request.seed, kLockKeyStream);
    QStringList written;
    // Folders are handled oldest first. A key is drawn for every one, even the folder without a
    // control file, so the draws line up the same for the same seed.
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const double date = fromQDate(starts[i]);
        QString name = MakeSchDirName(date);
        DemoLock lock = DemoLock::Unlocked;
        if (i == 0)
            lock = DemoLock::Locked;
        else if (i == 1)
            lock = DemoLock::NoControlFile;
        else if (i == 2)
            name = name.toLower();
        writeSchedule(request.dataFolder + name, date, lock, draws.between(1, 999999));
        // Prepending leaves the list newest first.
        written.prepend(name);
    }
    // The registry is updated only when some folder was written, and it gets the newest one.
    if (!written.isEmpty()) {
        SetRegistryKeys();
        Registry(request.registryFile)
            .writeString(RegKeySchedules, QStringLiteral("ActualScheduleDir"), written.first());
    }
    return written;
}
