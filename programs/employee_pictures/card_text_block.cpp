/*
 * Lines of a card text block are placed by CardLineLeft and drawn by drawLines, which runs twice:
 * once by the card face, under its child widgets, with the face's own origin; once by each block,
 * over its own background, with the origin moved back by the block's position. Both paths take
 * their places from lineRects, so a line lands on the same face pixels whichever widget paints it.
 */
#include "programs/employee_pictures/card_text_block.h"

#include <QFontMetrics>
#include <QPainter>

int CardLineLeft(int left, int width, int textWidth, int just)
{
    switch (just) {
    case 1:
        return left + (width - textWidth) / 2;
    case 2:
        return left + width - textWidth;
    default:
        return left;
    }
}

QStringList CardTextBlock::lines() const
{
    // An empty text gives no lines rather than one empty line, so nothing is measured or drawn.
    return text().isEmpty() ? QStringList() : text().split(u'\n');
}

int CardTextBlock::just() const
{
    // AlignHCenter is tested before AlignRight, so a label carrying both is centred; any other
    // horizontal alignment counts as left.
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return 1;
    if (horizontal & Qt::AlignRight)
        return 2;
    return 0;
}

QList<QRect> CardTextBlock::lineRects() const
{
    const QFontMetrics metrics(font());
    QList<QRect> rects;
    int top = y();
    for (const QString& line : lines()) {
        const int width = metrics.horizontalAdvance(line);
        rects.append(
            QRect(CardLineLeft(x(), this->width(), width, just()), top, width, metrics.height()));
        top += metrics.height();
    }
    return rects;
}

void CardTextBlock::drawLines(QPainter& painter, const QPoint& origin) const
{
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const int ascent = QFontMetrics(font()).ascent();
    const QStringList texts = lines();
    const QList<QRect> rects = lineRects();
    for (qsizetype i = 0; i < texts.size(); ++i)
        painter.drawText(origin + QPoint(rects[i].left(), rects[i].top() + ascent), texts[i]);
}

void CardTextBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // In the block's own coordinates the face's top-left corner is at -pos(), so rects given in
    // face coordinates fall on the block.
    drawLines(painter, -pos());
}

void CardFace::paintEvent(QPaintEvent* event)
{
    // The frame is drawn first. Child widgets paint after their parent, so pictures and blocks
    // cover these lines. Blocks hidden within the face are skipped.
    QFrame::paintEvent(event);
    QPainter painter(this);
    for (const CardTextBlock* block :
        findChildren<CardTextBlock*>(QString(), Qt::FindDirectChildrenOnly))
        if (block->isVisibleTo(this))
            block->drawLines(painter, QPoint(0, 0));
}
