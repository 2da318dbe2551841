#pragma once

#include "platform/core/work_progress.h"
#include "platform/report/page_model.h"

#include <QString>

class QIODevice;

// PDF through QPdfWriter, fonts embedded, one PDF page per model page. `progress` hears of each
// page before it is written (phase Writing).
void writePdf(const PageModel& model, QIODevice& device, const QString& title = {},
    const WorkProgress& progress = {});
