#include "foundation/startup/module_main.h"

#include "foundation/language/lang_change_msg.h"
#include "foundation/language/translation.h"
#include "foundation/routines/dataset_routines.h"
#include "foundation/shared_memory/share_str.h"
#include "foundation/startup/suite_programs.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "platform/app/prompt_service.h"
#include "platform/core/exceptions.h"
#include "platform/core/numeric_locale.h"
#include "platform/report/report_ui.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

void InitializeFoundationUnits()
{
    InitializeSharStr();
    InitializeDataSetMessages();
    InitializeLanguageMessage();
    InitializeLanguage(QFileInfo(ModuleContext().programFile).absolutePath() + QLatin1Char('/'));
    ModuleStartup();
}

void FinalizeFoundationUnits()
{
    FinalizeVyxGlb();
}

int RunVyxProgram(int argc, char** argv, const std::function<void(Application&)>& programBody)
{
    QApplication qt(argc, argv);
    keepCNumericLocale();
    ScriptedPromptService::installFromEnvironment();
    ReportUi::installFromEnvironment();
    int exitCode = 1;
    try {
        // The forms go with the application object, before the units are finalised.
        Application app;
        // Until the program body names itself, boxes carry the program's name.
        app.setTitle(ProgramNameWoExe(QCoreApplication::applicationFilePath()));
        try {
            InitializeFoundationUnits();
            if (!ModuleEnded()) {
                programBody(app);
                exitCode = app.run();
            }
        } catch (const Exception& e) {
            PromptService::current().showError(e.message());
        } catch (const std::exception& e) {
            PromptService::current().showError(QString::fromLocal8Bit(e.what()));
        }
    } catch (const std::exception& e) {
        // The application object itself could not start (no usable runtime folder). A program
        // started from a desktop has no standard error to read, so the box says it too, under
        // the program's name as the application has none yet.
        std::fprintf(stderr, "%s\n", e.what());
        PromptService::current().ask(
            { PromptKind::Error, ProgramNameWoExe(QCoreApplication::applicationFilePath()),
                QString::fromLocal8Bit(e.what()), { PromptButton::Ok } });
    }
    FinalizeFoundationUnits();
    return exitCode;
}
