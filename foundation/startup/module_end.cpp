/*
 * Ends the module during start-up. The message variants may set the cursor and then show one box;
 * every path finishes in EndModule, which asks the application to terminate and then throws
 * ModuleEndUnwind.
 */
#include "foundation/startup/module_end.h"

#include "platform/app/application.h"
#include "platform/app/prompt_service.h"
#include "platform/app/screen_cursor.h"

void EndModule()
{
    Application::instance().terminate();
    throw ModuleEndUnwind{};
}

void EndModuleWithMessage(const QString& text, StartupCursor cursor)
{
    // With Busy, the cursor is left as it is.
    if (cursor == StartupCursor::Normal)
        ScreenCursor::setShape(CursorShape::Default);
    PromptService::current().showMessage(text);
    EndModule();
}

void EndModuleFileMissing(const QString& what, const QString& file)
{
    EndModuleWithMessage(QStringLiteral("Unable to locate ") + what + file
            + QStringLiteral("\rRun setup to reinstall the program correctly."),
        StartupCursor::Normal);
}
