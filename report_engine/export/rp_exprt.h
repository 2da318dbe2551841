#pragma once
// Export of a finished report to a PDF, xlsx or csv file instead of the preview or the printer.
// One TzRpExprt serves one export:
//
//   TzRpExprt exporter;
//   if (exporter.GetReportExportFileName({ eftAll }) && exporter.RunExport(reportSystem))
//       ... "created successfully." with exporter.GetExportFileName() ...
//   exporter.ResetReportSystemDefaults(reportSystem); // in every case, also after an exception
//
// RunExport is SetReportSystemToExport followed, for a PDF, by the run of the report system.
// Callers that run the report system themselves decide by ExportFileType == "pdf" (not by the
// form's iExportFileType, which stays 0 when the form was not shown) and count the export as made
// only when their run completed and the file exists.
#include "report_engine/export/rp_exprt_form.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <set>

class ReportSystem;

enum TzExportFileType { eftPDF, eftExcel, eftCsv, eftAll };
using TzExportFileTypes = std::set<TzExportFileType>;

class TzRpExprt {
public:
    // `programFolder` (with its trailing separator) holds the Reports folder the save dialog
    // starts in; by default ProjectVar's ExePath, the folder of the running program file.
    explicit TzRpExprt(const QString& programFolder = ProgramFileFolder());
    ~TzRpExprt();
    TzRpExprt(const TzRpExprt&) = delete;
    TzRpExprt& operator=(const TzRpExprt&) = delete;

    QString ExportFileName; // the chosen file with its folder; empty until chosen
    QString ExportFileType; // "pdf", "xlsx" or "csv"; empty until chosen

    // Asks for the type and the file, and before an existing file is replaced. True when a file
    // was chosen and may be written; a cancel or No leaves ExportFileName empty.
    bool GetReportExportFileName(const TzExportFileTypes& ExportFileTypes);
    // xlsx and csv: runs the report into pages and writes the file at once, under the report's
    // status window, which shows the pages generated and written and can cancel; true when it
    // was written, false when cancelled (no file is left). PDF: sets the report system up to write
    // the file, without a setup dialog, when it is run; true. False, with nothing changed, when no
    // file or type was chosen.
    bool SetReportSystemToExport(ReportSystem& ReportSystem1);
    // SetReportSystemToExport and, for a PDF, the run of the report system. True only when the
    // run completed and the file exists; otherwise (also when an exception passes on)
    // ExportFileName is cleared.
    bool RunExport(ReportSystem& ReportSystem1);
    // Destination preview, native output on, no renderer, no output file, setup dialog allowed.
    static void ResetReportSystemDefaults(ReportSystem& ReportSystem1);
    QString GetExportFileName() const { return ExportFileName; }

    // The Reports folder under the program folder.
    QString ReportsFolder() const;
    static QString ProgramFileFolder();

private:
    bool SelectExportFileType(const TzExportFileTypes& ExportFileTypes);
    void SetType(const QString& filter, const QString& type);

    QString programFolder_;
    std::unique_ptr<TRpExprtForm> form_;
    QString saveFilter_; // the save dialog's filter, "Description|patterns"
    QString defaultExt_;
};

// The form of the living TzRpExprt (null when there is none).
extern TRpExprtForm* RpExprtForm;
