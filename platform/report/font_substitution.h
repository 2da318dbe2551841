#pragma once

#include "platform/report/page_model.h"

#include <QFont>
#include <QString>

// The installed family for a font name of the reports and the card layouts: "Arial" is Liberation
// Sans (same metrics), "MS Sans Serif" a sans family too, and the other names the reports use map
// through the same table; unknown names stay as given.
QString substituteFontFamily(const QString& name);
// The Qt font for a page font, sized in points.
QFont qtFontFor(const PageFont& font);
