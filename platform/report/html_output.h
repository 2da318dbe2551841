#pragma once

#include "platform/core/work_progress.h"
#include "platform/report/page_model.h"

#include <QString>

class QIODevice;

// One HTML file: every page a positioned block, every item absolutely placed in it, all text
// escaped.
// `progress` hears of each page before it is written (phase Writing).
void writeHtml(const PageModel& model, QIODevice& device, const QString& title = {},
    const WorkProgress& progress = {});
