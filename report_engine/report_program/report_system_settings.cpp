/*
 * Fills a report system's window titles, status texts, page margins and preview settings with the
 * report programs' fixed values. Titles can later be renamed for a single run.
 */
#include "report_engine/report_program/report_system_settings.h"

#include "platform/report/report_system.h"

void SetReportProgramDefaults(ReportSystem& system, const ReportWindowTitles& titles)
{
    system.SetupTitle = titles.setup;
    system.StatusTitle = titles.status;
    system.PreviewTitle = titles.preview;
    system.StatusGenerating = QStringLiteral("Generating page %p");
    system.StatusPrinting = QStringLiteral("Printing page %p");
    system.Page.marginLeft = system.Page.marginTop = 0.5;
    system.Page.marginRight = system.Page.marginBottom = 0.5;
    system.Preview.zoomPercent = 100;
    system.Preview.marginPercent = 2.5;
}

void SetReportWindowTitles(ReportSystem& system, const QString& reportName)
{
    // Only the three titles change; the status texts, margins and preview stay as set. Example:
    // "Stock" gives "Preview: Stock".
    system.PreviewTitle = QStringLiteral("Preview: ") + reportName;
    system.SetupTitle = QStringLiteral("Setup: ") + reportName;
    system.StatusTitle = QStringLiteral("Status: ") + reportName;
}
