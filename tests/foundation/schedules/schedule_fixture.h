#pragma once
// A data folder of schedule folders, a registry file and scripted prompts for the tests of the
// schedule routines, the selection model and the dialog.
#include "foundation/project_vars/project_var.h"
#include "foundation/schedules/sch_dirs.h"
#include "foundation/schedules/sel_sch_model.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/core/classic_random.h"
#include "platform/datetime/calendar.h"
#include "platform/ini/ini_file.h"
#include "platform/registry/registry.h"
#include "support/scripted_prompts.h"
#include "support/temp_folder.h"

#include <QDate>
#include <QDir>

#include <gtest/gtest.h>

inline double dayOf(int year, int month, int day)
{
    return encodeDate(year, month, day);
}

// The LockValue that unlocks the schedule of `date` with the LockKey `seed`.
inline int unlockingValue(double date, int seed)
{
    ClassicRandom generator(seed);
    return static_cast<int>(date) + RandomDigits(generator, 7);
}

class ScheduleFixture : public ::testing::Test {
protected:
    enum class Lock { Unlocked, Locked, NoControlFile };

    void SetUp() override
    {
        ASSERT_TRUE(QDir(folder.path()).mkdir("Data"));
        ProjectVar = new tProjectVar;
        ProjectVar->DataPath = folder.path("Data") + "/";
        ProjectVar->DaysInSch = 14;
        ProjectVar->SchEditCutOffHrs = 24;
        Registry::setDefaultFileName(folder.path("Registry.ini"));
        SetRegistryKeys();
        ResetSchSelection();
    }

    void TearDown() override
    {
        ResetSchSelection();
        RegKeySchedules.clear();
        Registry::setDefaultFileName(QString());
        delete ProjectVar;
        ProjectVar = nullptr;
    }

    QString dataPath() const { return ProjectVar->DataPath; }

    // A schedule folder for the date, named yyyymmdd.SCH unless a name is given.
    QString addSchedule(const QDate& date, Lock lock = Lock::Unlocked, const QString& name = {})
    {
        const QString folderName = name.isEmpty() ? date.toString("yyyyMMdd") + ".SCH" : name;
        EXPECT_TRUE(QDir(dataPath()).mkdir(folderName));
        if (lock != Lock::NoControlFile) {
            const double day = fromQDate(date);
            const int seed = static_cast<int>(day) * 31 % 100000;
            IniFile control(dataPath() + folderName + "/Control.ini");
            control.writeInteger("Schedules", "LockKey", seed);
            control.writeInteger("Schedules", "LockValue",
                unlockingValue(day, seed) + (lock == Lock::Locked ? 1 : 0));
        }
        return folderName;
    }

    static QString registryValue()
    {
        return Registry().readString(RegKeySchedules, "ActualScheduleDir").value_or("<none>");
    }

    TempFolder folder;
    ScopedScriptedPrompts prompts;
};
