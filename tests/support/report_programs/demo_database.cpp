/*
 * Writes the demo data into the temporary folder's VYX.db, keeps its summary, and connects the
 * table database named VYX to that folder.
 */
#include "support/report_programs/demo_database.h"

DemoDatabase::DemoDatabase()
    : summary_(writeDemoDatabase(folder_.filePath(QStringLiteral("VYX.db"))))
{
    database_.setDatabaseName(QStringLiteral("VYX"));
    database_.setAliasName(folder_.path());
    database_.setFileName(QStringLiteral("VYX.db"));
    database_.connect();
}

QList<QDate> DemoDatabase::monthsOfLastYear() const
{
    QList<QDate> months;
    // With a last day in November, this gives eleven dates: the first of January through the first
    // of November.
    for (QDate month(summary_.lastDay.year(), 1, 1); month <= summary_.lastDay;
         month = month.addMonths(1))
        months << month;
    return months;
}
