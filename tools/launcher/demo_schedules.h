#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

// The actual schedules of the demo: one schedule folder (yyyymmdd.SCH) in the data folder per
// schedule period of the three months up to `lastDay`, the periods starting on the setup's first
// day of a schedule (1 Sunday to 7 Saturday) and lying `daysInSchedule` days apart. Each folder's
// Control.ini unlocks it, made with the lock routines' generator from a key drawn from `seed`,
// except that of the oldest three: the oldest is locked, the next has no Control.ini and the
// third is named in lower case. The newest is recorded as the last one taken, in the registry
// value ActualScheduleDir of `registryFile`.
struct DemoScheduleRequest {
    QString dataFolder; // with a trailing "/"
    QString registryFile;
    QDate lastDay;
    int scheduleStartDow = 1;
    int daysInSchedule = 14;
    std::uint64_t seed = 1;
};

// Returns the folder names written, newest first. Raises Exception when a folder or file cannot
// be written.
QStringList WriteDemoSchedules(const DemoScheduleRequest& request);
