#pragma once

#include "platform/report/page_model.h"

#include <QString>

class QIODevice;

// One HTML file: every page a positioned block, every item absolutely placed in it, all text
// escaped.
void writeHtml(const PageModel& model, QIODevice& device, const QString& title = {});
