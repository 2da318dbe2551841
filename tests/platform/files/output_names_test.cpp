// Every output a program writes (report files, exports, pictures, setup files, a print to file)
// is refused under a name of the database this process has open, whether that file exists or
// not, and written under the names beside them.
#include "platform/export/csv_writer.h"
#include "platform/export/xlsx_writer.h"
#include "platform/imaging/image_ops.h"
#include "platform/ini/ini_file.h"
#include "platform/report/print_output.h"
#include "platform/report/report_system.h"
#include "support/database_output_names.h"
#include "support/sample_report.h"
#include "support/scripted_report_ui.h"

#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

// The database opened by its own path, and through a link in another folder, whose resolved
// folder and name are the ones SQLite's files go by.
TEST(OutputNames, EveryOutputIsRefusedUnderANameOfTheOpenDatabase)
{
    sample_report::SampleReport report;
    const PageModel& pages = report.system.GeneratePages();
    const auto reportFile = [](RenderFormat format) {
        return [format](const QString& path) {
            ReportSystem system;
            system.SetUi(std::make_shared<ScriptedReportUi>());
            system.AllowSetup = false;
            system.DefaultDest = ReportDestination::File;
            system.OutputFileName = path;
            system.Render = format;
            system.OnPrint = [](ReportPrinter& printer) { printer.Print(QStringLiteral("x")); };
            system.Execute();
        };
    };
    const struct {
        const char* kind;
        const char* extension;
        std::function<void(const QString&)> write;
    } outputs[] = {
        { "PDF report file", "pdf", reportFile(RenderFormat::Pdf) },
        { "HTML report file", "htm", reportFile(RenderFormat::Html) },
        { "xlsx export", "xlsx", [&](const QString& path) { writeXlsxFile(pages, path); } },
        { "csv export", "csv", [&](const QString& path) { writeCsvFile(pages, path); } },
        { "picture", "jpg",
            [](const QString& path) {
                QImage picture(8, 8, QImage::Format_RGB32);
                picture.fill(Qt::darkGreen);
                saveImageAs(picture, path, ImageFileFormat::Jpeg);
            } },
        { "setup file", "ini",
            [](const QString& path) {
                IniFile(path).writeString(QStringLiteral("Export"), QStringLiteral("Last"),
                    QStringLiteral("x"));
            } },
        { "print to file", "pdf",
            [&](const QString& path) {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                printModel(pages, printer);
            } },
    };
    for (const auto openedBy :
        { DatabaseBesideOutputs::OpenedBy::ItsPath, DatabaseBesideOutputs::OpenedBy::ALink }) {
        SCOPED_TRACE(openedBy == DatabaseBesideOutputs::OpenedBy::ALink ? "opened through a link"
                                                                       : "opened by its path");
        const DatabaseBesideOutputs database(openedBy);
        for (const auto& output : outputs) {
            SCOPED_TRACE(output.kind);
            database.expectRefusedByName(output.write, QString::fromLatin1(output.extension));
        }
    }
}

} // namespace
