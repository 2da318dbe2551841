/*
 * Runs a handler and turns an Exception or std::exception that escapes it into an error box of the
 * current prompt service.
 */
#include "platform/app/event_guard.h"

#include "platform/app/prompt_service.h"
#include "platform/core/exceptions.h"

#include <QString>

#include <exception>

void runEventHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Exception& e) {
        PromptService::current().showError(e.message());
    } catch (const std::exception& e) {
        // The what() text is decoded with the local 8-bit encoding.
        PromptService::current().showError(QString::fromLocal8Bit(e.what()));
    }
}
