#pragma once

#include <QString>

class ReportSystem;

// The window titles of a report system until a run names them.
struct ReportWindowTitles {
    QString setup = QStringLiteral("Report Setup");
    QString status = QStringLiteral("Report Status");
    QString preview = QStringLiteral("Report Preview");
};

// What every report program's main form sets on its report system when it is made: the window
// titles, the status texts "Generating page %p" and "Printing page %p", margins of half an inch
// on every side, and the preview at 100 % with a margin of 2.5 %. Orientation and the rest stay
// the program's.
void SetReportProgramDefaults(ReportSystem& system, const ReportWindowTitles& titles = {});

// The titles of a run's windows: "Preview: ", "Setup: " and "Status: " + the report's name.
void SetReportWindowTitles(ReportSystem& system, const QString& reportName);
