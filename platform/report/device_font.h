#pragma once

#include "platform/report/page_model.h"

#include <QFont>

// A report font as it is drawn on a device of `dotsPerInch`. Qt draws a font sized in points at a
// whole number of device pixels, so at 96 dots per inch an 8-point text comes out 3 % wider and a
// 10-point one 2.5 % narrower than it was measured, enough for a cut text to run into the figure
// beside it. The font is therefore asked in whole pixels and the painter scales it by the rest:
// every glyph has its true size and every text the width the page was laid out with.
struct DeviceFont {
    QFont font; // sized in whole device pixels
    double scale = 1; // by which the painter scales the font to its true size

    static DeviceFont of(const PageFont& font, double dotsPerInch);
};
