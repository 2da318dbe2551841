/*
 * Turns a page font into a Qt font of whole device pixels and the scale left over: 8 points at 96
 * dpi are 10.667 pixels, asked as 11, scale 0.970.
 */
#include "platform/report/device_font.h"

#include "platform/report/font_substitution.h"

#include <algorithm>
#include <cmath>

DeviceFont DeviceFont::of(const PageFont& font, double dotsPerInch)
{
    DeviceFont result;
    result.font = qtFontFor(font);
    const double pixels = result.font.pointSizeF() / 72 * dotsPerInch;
    // At least one pixel, so the division below never divides by zero.
    const int wholePixels = std::max(1, static_cast<int>(std::lround(pixels)));
    result.font.setPixelSize(wholePixels);
    result.scale = pixels / wholePixels;
    return result;
}
