#include "report_engine/report_program/report_export.h"

#include "platform/report/report_system.h"
#include "report_engine/export/rp_exprt.h"

QString ExportReport(ReportSystem& reportSystem, const QString& programFolder,
    const std::function<bool()>& prepare, const std::function<bool()>& build)
{
    TzRpExprt RPExport(programFolder);
    struct Reset {
        ReportSystem& system;
        ~Reset() { TzRpExprt::ResetReportSystemDefaults(system); }
    } reset{ reportSystem };
    if (!prepare())
        return QString();
    if (!RPExport.GetReportExportFileName({ eftAll }))
        return QString();
    if (build && !build())
        return QString();
    // A PDF is written by the run of the report system; xlsx and csv by the exporter at once.
    // Either way the export counts only when its file was made.
    if (!RPExport.RunExport(reportSystem))
        return QString();
    return RPExport.GetExportFileName();
}
