/*
 * Fits a height-to-width ratio into a box and scales a design size to a printed page. Every
 * division is guarded, so a zero divisor gives 0 instead of a division by zero. Every result is
 * rounded half to even.
 */
#include "programs/employee_pictures/pix_sizes.h"

#include "foundation/routines/number_routines.h"

#include <algorithm>

namespace {

int Round(double value)
{
    // Half to even: 2.5 rounds to 2 and 3.5 to 4.
    return static_cast<int>(RoundHalfEven(value));
}

} // namespace

double Ratio(long long a, long long b)
{
    return b == 0 ? 0.0 : static_cast<double>(a) / static_cast<double>(b);
}

double SafeDivide(double a, double b)
{
    return b == 0 ? 0.0 : a / b;
}

QSize FitRatioIntoBox(const QSize& boxSize, double ratio, bool atLeastOne)
{
    const int least = atLeastOne ? 1 : 0;
    // Ratios are height over width. For a 200 by 100 box the ratio is 0.5; a square picture, ratio
    // 1, is taller, so the width shrinks to 100 / 1 = 100, giving 100 by 100.
    const double boxRatio = Ratio(boxSize.height(), boxSize.width());
    QSize size = boxSize;
    if (ratio > boxRatio)
        size.setWidth(std::max(least, Round(SafeDivide(boxSize.height(), ratio))));
    else if (ratio < boxRatio)
        size.setHeight(std::max(least, Round(ratio * boxSize.width())));
    return size;
}

QSize ViewSizeForShape(int h, int w, const QSize& designSize)
{
    return FitRatioIntoBox(designSize, Ratio(h, w), true);
}

QSize DesignSize(const QSize& picture, const QSize& boxSize)
{
    return FitRatioIntoBox(boxSize, Ratio(picture.height(), picture.width()), true);
}

QSize PrinterSize(const QSize& design, const QSize& page, int cardWidth)
{
    // The panel has the page's shape at the card's width: page 850 by 1100 with card 340 gives 340
    // / 0.7727, about 440.
    const int panelHeight = Round(SafeDivide(cardWidth, Ratio(page.width(), page.height())));
    return QSize(Round(design.width() * Ratio(page.width(), cardWidth)),
        Round(design.height() * Ratio(page.height(), panelHeight)));
}
