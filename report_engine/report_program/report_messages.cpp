/*
 * All messages go through the current prompt service as information prompts with only an OK
 * button.
 */
#include "report_engine/report_program/report_messages.h"

#include "foundation/language/translation.h"
#include "platform/app/application.h"
#include "platform/app/prompt_service.h"

void ShowReportInfo(const QString& text)
{
    PromptService::current().ask(
        { PromptKind::Information, Application::instance().title(), text, { PromptButton::Ok } });
}

void ShowExportCreated(const QString& fileName)
{
    // The name is everything after the last '/'. With no '/', lastIndexOf gives -1 and the whole
    // text is kept.
    ShowReportInfo(Translate(QStringLiteral("Export File: "))
        + fileName.mid(fileName.lastIndexOf(u'/') + 1) + QStringLiteral("\r")
        + Translate(QStringLiteral("created successfully.")));
}

bool DateEntered(const QDate& date, const QString& fieldName)
{
    if (date.isValid())
        return true;
    ShowReportInfo(QStringLiteral("Please enter the ") + fieldName);
    return false;
}
