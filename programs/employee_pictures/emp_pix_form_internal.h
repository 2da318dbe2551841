#pragma once

// The prompts the parts of TEmpPixForm share; for the form's own source files only.
#include "platform/app/prompt_service.h"

#include <QList>
#include <QString>

namespace EmpPixFormInternal {

// Asks through the prompt service, with the caption that goes with the kind.
PromptButton Ask(PromptKind kind, const QString& text, QList<PromptButton> buttons);
void Inform(const QString& text);

} // namespace EmpPixFormInternal
