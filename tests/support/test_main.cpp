// The entry point of every test program: a QApplication on the offscreen platform (set by CTest)
// so that widget, font and printing tests have what they need, then GoogleTest. No test waits for
// a person: prompts and report windows are answered by scripted services unless a test installs
// its own.
#include "platform/app/prompt_service.h"
#include "support/scripted_report_ui.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PromptService::install(std::make_unique<ScriptedPromptService>());
    ReportUi::install(std::make_shared<ScriptedReportUi>());
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    PromptService::install(nullptr);
    ReportUi::install(nullptr);
    return result;
}
