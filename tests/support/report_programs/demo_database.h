#pragma once

#include "platform/table/table_database.h"
#include "tools/demo_data/demo_data.h"

#include <QDate>
#include <QList>
#include <QTemporaryDir>

// The demo database written into a throw-away folder and connected as the database "VYX", for
// tests that run a report in-process over the demo data.
class DemoDatabase {
public:
    DemoDatabase();

    const DemoDataSummary& summary() const { return summary_; }
    // The folder for the runs' work files, with a trailing '/'.
    QString tempPath() const { return folder_.path() + u'/'; }
    // The first day of every month of the demo data's last year, up to its last day.
    QList<QDate> monthsOfLastYear() const;

private:
    QTemporaryDir folder_;
    DemoDataSummary summary_;
    TableDatabase database_;
};
