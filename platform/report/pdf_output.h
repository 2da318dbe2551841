#pragma once

#include "platform/report/page_model.h"

#include <QString>

class QIODevice;

// PDF through QPdfWriter, fonts embedded, one PDF page per model page.
void writePdf(const PageModel& model, QIODevice& device, const QString& title = {});
