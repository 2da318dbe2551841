// A module of the suite with a trivial main form: it runs the shared start-up of every program
// through RunVyxProgram, and its program body creates the main form, then the global form. Then
// it appends to the file named by VYX_PROBE_TRACE the line "window", then "<name>=<value>" lines
// of what the module sees (project variables, start-up globals, the registered message ids in the
// units' order, whether the database is connected). Then it ends its message loop, unless its
// AutoRun value is "stay": then it runs until the global form's handler ends it (the suite's close
// or release message). With VYX_REPORT_OUTPUT_DIR set it first previews a one-line report, which
// the unattended report windows write into that folder.
#include "foundation/global_form/global_form.h"
#include "foundation/language/lang_change_msg.h"
#include "foundation/project_vars/passed_variable_block.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/dataset_routines.h"
#include "foundation/shared_memory/share_str.h"
#include "foundation/startup/module_main.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "platform/report/report_system.h"
#include "platform/table/table_database.h"

#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

void writeTrace()
{
    QFile trace(qEnvironmentVariable("VYX_PROBE_TRACE"));
    if (trace.fileName().isEmpty() || !trace.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&trace);
    out << "window\n";
    for (const QString& name : PassedVariableNames())
        out << name << '=' << PassedVariableText(*ProjectVar, name) << '\n';
    out << "ExePath=" << ProjectVar->ExePath << '\n';
    out << "Chained=" << int(Chained) << '\n';
    out << "UnderControl=" << int(UnderControl) << '\n';
    out << "AutoRun=" << AutoRun << '\n';
    out << "TimeDisplayFormat=" << TimeDisplayFormat << '\n';
    out << "SysVarsIniFile=" << SysVarsIniFile << '\n';
    // The registered ids in the order the units are meant to register them.
    QStringList ids;
    for (Word id : { ShareMsg, OpenDataMsg, CloseDataMsg, RefreshDataMsg, LangChangeMsg,
             SysCloseMsg, ShowWndMsg, ReleaseResourceMsg, UnderControlMsg })
        ids.append(QString::number(id));
    out << "MessageIds=" << ids.join(QLatin1Char(',')) << '\n';
    out << "Connected=" << int(GlobalForm->VYX->connected()) << '\n';
}

void previewProbeReport()
{
    if (qEnvironmentVariable("VYX_REPORT_OUTPUT_DIR").isEmpty())
        return;
    ReportSystem report;
    report.OnPrint = [](ReportPrinter& printer) { printer.Print(QStringLiteral("Module Probe")); };
    report.Execute();
}

} // namespace

int main(int argc, char** argv)
{
    return RunVyxProgram(argc, argv, [](Application& app) {
        app.setTitle(QStringLiteral("Module Probe"));
        auto* form = new QWidget;
        form->setWindowTitle(app.title());
        app.adopt(form);
        GlobalForm = new TGlobalForm;
        app.adopt(GlobalForm);
        writeTrace();
        previewProbeReport();
        form->show();
        if (AutoRun.compare(QLatin1String("stay"), Qt::CaseInsensitive) != 0)
            QTimer::singleShot(0, &app, [&app] { app.terminate(); });
    });
}
