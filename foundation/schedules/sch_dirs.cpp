#include "foundation/schedules/sch_dirs.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/routines/file_routines.h"
#include "foundation/routines/string_routines.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/prompt_service.h"
#include "platform/core/checked_int.h"
#include "platform/datetime/calendar.h"
#include "platform/datetime/date_time_format.h"
#include "platform/files/file_system.h"
#include "platform/files/names_ignoring_case.h"
#include "platform/ini/ini_file.h"
#include "platform/registry/registry.h"
#include "platform/text/number_format.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kSchSuffix = QStringLiteral(".SCH");

QString dataPath()
{
    return ProjectVar ? ProjectVar->DataPath : QString();
}

// The lists of this unit are walked with a 16-bit index.
void checkListSize(std::size_t count)
{
    if (count > 0)
        toSmallInt(static_cast<long long>(count) - 1);
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QStringList trimmedUpperNames(const QStringList& names)
{
    QStringList upper;
    upper.reserve(names.size());
    for (const QString& name : names)
        upper.append(TrimUpper(name));
    return upper;
}

// The text of the schedule folder's Control.ini, found ignoring case; nothing when the folder or
// the file is missing or the name is a folder's. The exact spelling is read with one open and
// no look at the folder, which the lists of thousands of schedules depend on; a file that
// cannot be read reads as empty, as the ini layer reads it.
std::optional<QByteArray> controlFileText(const QString& folderPath)
{
    FileSystem& files = FileSystem::current();
    const QString exact = folderPath + QStringLiteral("/Control.ini");
    const auto readIfFile = [&](const QString& path) -> std::optional<QByteArray> {
        try {
            return files.readIfFile(path);
        } catch (const EStreamError&) {
            return QByteArray();
        }
    };
    if (std::optional<QByteArray> text = readIfFile(exact))
        return text;
    const QString onDisk = existingPathIgnoringCase(exact);
    return onDisk == exact ? std::nullopt : readIfFile(onDisk);
}

// The lock test of a schedule folder whose path is already spelt as on disk.
bool scheduleLockedAt(const QString& path, double date)
{
    // Read first: a Control.ini found shows the folder is there without a look of its own.
    const std::optional<QByteArray> control = controlFileText(path);
    if (!control) {
        if (!DirExists(path))
            PromptService::current().showMessage(QStringLiteral("Actual Schedule directory ")
                + path + QStringLiteral("does not exists"));
        return true;
    }
    const IniText keys(*control);
    const int key = keys.readInteger(QStringLiteral("Schedules"), QStringLiteral("LockKey"), 0);
    const int value = keys.readInteger(QStringLiteral("Schedules"), QStringLiteral("LockValue"), 0);
    return DecodeLockValue(value, key, 7) != static_cast<long long>(std::trunc(date));
}

} // namespace

void ParseSchDirName(const QString& name, double& date, QString& caption)
{
    caption.clear();
    const QString upper = TrimUpper(name);
    if (upper.indexOf(kSchSuffix) != 8)
        return;
    const std::optional<int> year = parseInteger(QStringView(upper).sliced(0, 4));
    const std::optional<int> month = parseInteger(QStringView(upper).sliced(4, 2));
    const std::optional<int> day = parseInteger(QStringView(upper).sliced(6, 2));
    double parsed = 0;
    if (!year || !month || !day || !tryEncodeDate(*year, *month, *day, parsed))
        return;
    date = parsed;
    caption = FormatLongDate(parsed);
}

QString MakeSchDirName(double date)
{
    CalendarDate day;
    if (!tryDecodeDate(date, day))
        return {};
    return QString::number(day.year) + twoDigits(day.month) + twoDigits(day.day) + kSchSuffix;
}

QString FormatLongDate(double date)
{
    return formatDateTime(QStringLiteral("ddd, mmmm d, yyyy"), date);
}

QString SchDirPath(const QString& dirName)
{
    return existingPathIgnoringCase(dataPath() + dirName);
}

QString SchCurrFileName(const QString& dirName)
{
    return SchDirPath(dirName) + QStringLiteral("/SchCurr.Dat");
}

QString SchGenLogFileName(const QString& dirName)
{
    return SchDirPath(dirName) + QStringLiteral("/SchGen.Log");
}

QString PayGenLogFileName(const QString& dirName)
{
    return SchDirPath(dirName) + QStringLiteral("/PayGen.Log");
}

QString PayPostLogFileName(const QString& dirName)
{
    return SchDirPath(dirName) + QStringLiteral("/PayPost.Log");
}

QString BillGenLogFileName(const QString& dirName)
{
    return SchDirPath(dirName) + QStringLiteral("/BillGen.Log");
}

QString InvGenLogFileName(const QString& dirName)
{
    return SchDirPath(dirName) + QStringLiteral("/InvGen.Log");
}

void LoadSchDirList(ScheduleList& list)
{
    ClearObjectList(list);
    // One listing of the data folder serves the mask and every folder's look-up below, so that
    // names spelt otherwise than upper case cost no listing each.
    const FolderNamesIgnoringCase dataFolder(dataPath());
    QStringList names = trimmedUpperNames(dataFolder.matching(QStringLiteral("*.sch")));
    std::sort(names.begin(), names.end());
    // Folders spelt alike but for case (possible here, not on Windows) are one schedule: its
    // look-up takes the spelling a path of that schedule leads to.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    checkListSize(static_cast<std::size_t>(names.size()));
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        double date = 0;
        QString caption;
        ParseSchDirName(names[i], date, caption);
        if (caption.isEmpty())
            continue;
        auto record = std::make_unique<tSchDirRec>();
        record->DirName = names[i]; // trimmed and upper-cased above
        record->Dt = date;
        record->Locked = scheduleLockedAt(dataFolder.pathOf(MakeSchDirName(date)), date);
        list.push_back({ caption, std::move(record) });
    }
}

bool IsSchLocked(double date)
{
    return scheduleLockedAt(SchDirPath(MakeSchDirName(date)), date);
}

bool SchDirExists(const QString& path)
{
    return DirExists(existingPathIgnoringCase(path));
}

int RandomDigits(ClassicRandom& generator, int n)
{
    QString digits = QString::number(generator.below(9) + 1);
    for (int i = 1; i < n; ++i)
        digits += QString::number(generator.below(10));
    return strToInt(digits);
}

long long DecodeLockValue(int value, int seed, int n)
{
    ClassicRandom generator(seed);
    return static_cast<long long>(value) - RandomDigits(generator, n);
}

bool RegWriteString(const QString& key, const QString& name, const QString& value)
{
    try {
        Registry registry;
        if (!registry.openKey(key, true))
            return false;
        registry.writeString(key, name, value);
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}

bool RegReadString(const QString& key, const QString& name, QString& value)
{
    try {
        const std::optional<QString> found = Registry().readString(key, name);
        if (!found)
            return false;
        value = *found;
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}

void ListDirectories(const QString& mask, QStringList& list)
{
    list.clear();
    const qsizetype slash = mask.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : mask.left(slash + 1);
    list = trimmedUpperNames(listByMaskIgnoringCase(folder, mask.mid(slash + 1)));
}

void FreeListObjects(ScheduleList& list)
{
    checkListSize(list.size());
    for (ScheduleListEntry& entry : list)
        entry.object.reset();
}

void ClearObjectList(ScheduleList& list)
{
    FreeListObjects(list);
    list.clear();
}
