#pragma once
// The size arithmetic of the picture editor: a picture, a view or a card box fitted into another
// by height/width ratios, rounded halves to even, as the size grid and the view's shape show them.
#include <QSize>

// a / b, and 0 when b is 0.
double Ratio(long long a, long long b);
double SafeDivide(double a, double b);

// The size a box of `boxSize` takes when it keeps its height or width and takes the proportions
// `ratio` (height / width): narrower when the ratio is higher than the box's, lower when it is
// lower, unchanged when equal. With `atLeastOne` no side becomes smaller than 1.
QSize FitRatioIntoBox(const QSize& boxSize, double ratio, bool atLeastOne);

// The view's size within its design size for a card picture box of height h and width w.
QSize ViewSizeForShape(int h, int w, const QSize& designSize);

// The picture's size on the card's picture box of `boxSize`.
QSize DesignSize(const QSize& picture, const QSize& boxSize);

// The design size in printer pixels: the card panel `cardWidth` pixels wide is the landscape page
// `page`, its height taken at the page's proportions.
QSize PrinterSize(const QSize& design, const QSize& page, int cardWidth);
