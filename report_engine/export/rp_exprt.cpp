/*
 * Carries one export from the choice of type to the written file. SelectExportFileType sets the
 * type, the save filter and the default extension, from the allowed set or from the modal form.
 * GetReportExportFileName then asks for a file in the Reports folder and confirms before an
 * existing file is replaced. SetReportSystemToExport writes xlsx and csv at once through the
 * report's page export, and only configures the report system for a PDF. RunExport joins these and
 * clears ExportFileName on every unsuccessful exit, and ResetReportSystemDefaults puts back the
 * settings the PDF branch changed.
 */
#include "report_engine/export/rp_exprt.h"

#include "foundation/language/translation.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/dataset_routines.h"
#include "foundation/routines/file_routines.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/prompt_service.h"
#include "platform/export/csv_writer.h"
#include "platform/export/xlsx_writer.h"
#include "platform/files/file_system.h"
#include "platform/report/report_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Set by each exporter's constructor; a destructor clears it only while it still points at that
// exporter's own form, so a newer exporter's form is not dropped.
TRpExprtForm* RpExprtForm = nullptr;

namespace {

// What the spreadsheet engine was set to: every cell in Tahoma 8 pt; a report too long for one
// sheet goes on sheets named after it.
XlsxOptions excelEngineOptions(const QString& reportName)
{
    XlsxOptions options;
    options.fontName = QStringLiteral("Tahoma");
    options.fontPoints = 8;
    options.sheetName = reportName;
    return options;
}

// The name a save dialog returns for what was typed: relative to the folder it was in, and with
// the default extension when the name has none.
QString savedName(const QString& chosen, const QString& folder, const QString& defaultExt)
{
    // absoluteFilePath leaves an absolute choice as it is and resolves a relative one against
    // `folder`: "Sales" in "/app/Reports/" becomes "/app/Reports/Sales" before the extension
    // check.
    QString name = QDir(folder).absoluteFilePath(chosen);
    // Any suffix counts, so "Sales.v2" keeps "v2" and gets no default extension; a name ending in
    // '/' is a folder path and is left alone.
    if (QFileInfo(name).suffix().isEmpty() && !name.endsWith(QLatin1Char('/')))
        name += DottedExt(defaultExt);
    return name;
}

} // namespace

QString TzRpExprt::ProgramFileFolder()
{
    // ExePath is returned as stored; the constructor's AddBackslash adds the trailing separator in
    // either case.
    if (ProjectVar && !ProjectVar->ExePath.isEmpty())
        return ProjectVar->ExePath;
    return AddBackslash(QCoreApplication::applicationDirPath());
}

// The trailing separator lets ReportsFolder append "Reports/" directly.
TzRpExprt::TzRpExprt(const QString& programFolder)
    : programFolder_(AddBackslash(programFolder))
    , form_(std::make_unique<TRpExprtForm>())
{
    RpExprtForm = form_.get();
}

TzRpExprt::~TzRpExprt()
{
    if (RpExprtForm == form_.get())
        RpExprtForm = nullptr;
}

QString TzRpExprt::ReportsFolder() const
{
    return programFolder_ + QStringLiteral("Reports/");
}

void TzRpExprt::SetType(const QString& filter, const QString& type)
{
    saveFilter_ = filter;
    defaultExt_ = type;
    ExportFileType = type;
}

// Cleared first so that an OK with no item checked (index -1, the default branch) returns false.
// With eftAll in the set the form decides; otherwise Excel, then PDF, then csv wins, so { eftPDF,
// eftExcel } gives xlsx without asking, and an empty set gives false.
bool TzRpExprt::SelectExportFileType(const TzExportFileTypes& ExportFileTypes)
{
    ExportFileType.clear();
    if (ExportFileTypes.contains(eftAll)) {
        if (form_->exec() != mrOk)
            return false;
        switch (form_->iExportFileType) {
        case 0:
            SetType(QStringLiteral("PDF Files (*.pdf)|*.pdf"), QStringLiteral("pdf"));
            break;
        case 1:
            SetType(QStringLiteral("Excel Files (*.xlsx)|*.xlsx"), QStringLiteral("xlsx"));
            break;
        case 2:
            SetType(QStringLiteral("Excel Files (*.Csv)|*.Csv"), QStringLiteral("csv"));
            break;
        default:
            break;
        }
    } else if (ExportFileTypes.contains(eftExcel)) {
        SetType(QStringLiteral("Excel Files (*.xlsx)|*.xlsx"), QStringLiteral("xlsx"));
    } else if (ExportFileTypes.contains(eftPDF)) {
        SetType(QStringLiteral("PDF Files (*.pdf)|*.pdf"), QStringLiteral("pdf"));
    } else if (ExportFileTypes.contains(eftCsv)) {
        SetType(QStringLiteral("Excel Files (*.csv)|*.csv"), QStringLiteral("csv"));
    }
    return !ExportFileType.isEmpty();
}

bool TzRpExprt::GetReportExportFileName(const TzExportFileTypes& ExportFileTypes)
{
    // Both are cleared so that a failure at any later step leaves no name or type from an earlier
    // call.
    ExportFileName.clear();
    ExportFileType.clear();
    if (!SelectExportFileType(ExportFileTypes))
        return false;

    const QString folder = ReportsFolder();
    // The folder is created so the save dialog can open in it.
    if (!DirExists(folder))
        QDir().mkpath(folder);

    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.folder = folder;
    request.filter = fileDialogFilter(saveFilter_);
    request.confirmOverwrite = false; // asked below, in the suite's words
    const std::optional<QString> chosen = PromptService::current().chooseFile(request);
    // A cancelled dialog and a blank name both end the export without a name.
    if (!chosen || chosen->trimmed().isEmpty())
        return false;
    ExportFileName = savedName(*chosen, folder, defaultExt_);

    if (!FileSystem::current().exists(ExportFileName))
        return true;
    // The warning joins three translated parts, with a '\r' between the message and the question.
    if (ConfirmWarning(Translate(QStringLiteral("File: ")) + ExportFileName + QLatin1Char(' ')
            + Translate(QStringLiteral("already exists!")) + QLatin1Char('\r')
            + Translate(QStringLiteral("Replace it?"))))
        return true;
    // No name is left behind that a caller could announce as created.
    ExportFileName.clear();
    return false;
}

bool TzRpExprt::SetReportSystemToExport(ReportSystem& ReportSystem1)
{
    // Without a successful GetReportExportFileName the report system is left untouched.
    if (ExportFileName.isEmpty() || ExportFileType.isEmpty())
        return false;
    const bool xlsx = ExportFileType == QLatin1String("xlsx");
    if (xlsx || ExportFileType == QLatin1String("csv")) {
        const XlsxOptions options = excelEngineOptions(ReportSystem1.DocumentTitle());
        // The lambda picks the writer by the captured `xlsx` flag; success needs both a completed
        // page export and the file on disk afterwards.
        return ReportSystem1.ExportPages([&](const PageModel& pages, const WorkProgress& progress) {
            if (xlsx)
                writeXlsxFile(pages, ExportFileName, options, progress);
            else
                writeCsvFile(pages, ExportFileName, progress);
        }) && FileSystem::current().exists(ExportFileName);
    }
    // These five settings only take effect when the report system runs; ResetReportSystemDefaults
    // undoes each of them.
    ReportSystem1.DefaultDest = ReportDestination::File;
    ReportSystem1.NativeOutput = false;
    ReportSystem1.Render = RenderFormat::Pdf;
    ReportSystem1.OutputFileName = ExportFileName;
    ReportSystem1.AllowSetup = false;
    return true;
}

bool TzRpExprt::RunExport(ReportSystem& ReportSystem1)
{
    bool done = false;
    // The guard holds `done` by reference, so its destructor sees the final value and clears the
    // name on every return and on an exception.
    struct ForgetNameUnlessDone {
        QString& name;
        const bool& done;
        ~ForgetNameUnlessDone()
        {
            if (!done)
                name.clear();
        }
    } forget{ ExportFileName, done };

    if (!SetReportSystemToExport(ReportSystem1))
        return false;
    // xlsx and csv files were already written by SetReportSystemToExport; only a PDF needs the
    // run.
    if (ExportFileType == QLatin1String("pdf") && !ReportSystem1.Execute())
        return false;
    // Even after a run that completes, the export counts only when the file exists.
    done = FileSystem::current().exists(ExportFileName);
    return done;
}

void TzRpExprt::ResetReportSystemDefaults(ReportSystem& ReportSystem1)
{
    ReportSystem1.DefaultDest = ReportDestination::Preview;
    ReportSystem1.NativeOutput = true;
    ReportSystem1.Render = RenderFormat::None;
    ReportSystem1.OutputFileName.clear();
    ReportSystem1.AllowSetup = true;
}
