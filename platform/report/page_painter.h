#pragma once

#include "platform/report/page_model.h"

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The grey of a cell's shade, in percent (0 white, 100 black).
QColor shadeColor(int shadePercent);
// Paints one page on a painter whose coordinates are `dotsPerInch` per inch from the page's
// top-left corner.
void paintPage(QPainter& painter, const Page& page, double dotsPerInch);
// Paints the pages `order` names (indexes into the model, a page may come more than once) on a
// paged device (PDF writer or printer) whose painter works at `dpi`; each page gets its own size
// and orientation. `pageStarted` is called with each page number before it is painted; a device
// that cannot be painted on raises EStreamError with `failure`.
void paintPages(const PageModel& model, const std::vector<int>& order, QPagedPaintDevice& device,
    double dpi, const std::function<void(int)>& pageStarted, const QString& failure);
