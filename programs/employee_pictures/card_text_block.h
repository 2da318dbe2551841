#pragma once
// A block of text lines on the ID card (the company name, the back-side text) and the card face
// that shows it. The designer's view and the print place each line by one rule, CardLineLeft, and
// neither cuts a line at its block: a line wider than its block runs past the block's edges and is
// cut only at the card's edges, on screen by the card face, on the page by the page (the card).
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QStringList>

class QPainter;

// The left edge of a line `textWidth` wide in a block at `left`, `width` wide: justification 0
// left, 1 centre (the spare width halved, truncated toward zero, so a line wider than the block
// starts left of it), 2 right.
int CardLineLeft(int left, int width, int textWidth, int just);

// A text block of the card. Its text (the lines joined by new lines), alignment (the
// justification), font, colour and geometry are those of a label; the card face draws it.
class CardTextBlock : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    QStringList lines() const;
    int just() const;
    // Each line's place on the card face, in the block's font on screen: left by CardLineLeft,
    // the first at the block's top, each next one line height lower.
    QList<QRect> lineRects() const;

    // Draws the lines where lineRects() puts them, `origin` being the card face's top-left corner
    // in the painter's coordinates.
    void drawLines(QPainter& painter, const QPoint& origin) const;

protected:
    // A label cannot draw past its own edges: the card face draws the lines, and the block draws
    // them again over its own background, so that its box does not hide them.
    void paintEvent(QPaintEvent* event) override;
};

// The card's face: draws the lines of its text blocks beneath its other elements, as the print
// puts the pictures over the text.
class CardFace : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override;
};
