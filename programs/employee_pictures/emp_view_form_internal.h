#pragma once

// The helpers the parts of TEmpViewForm share; for the form's own source files only.
#include "platform/app/prompt_service.h"

#include <QLineEdit>
#include <QList>
#include <QString>
#include <Qt>

namespace EmpViewFormInternal {

Qt::Alignment JustToAlignment(int just);
// The number a read-only number box shows; 0 when it shows none.
int NumberIn(const QLineEdit* box);
PromptButton Ask(
    PromptKind kind, const QString& caption, const QString& text, QList<PromptButton> buttons);

} // namespace EmpViewFormInternal
