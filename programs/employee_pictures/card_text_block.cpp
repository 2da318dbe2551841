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
    return text().isEmpty() ? QStringList() : text().split(u'\n');
}

int CardTextBlock::just() const
{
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

void CardFace::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    for (const CardTextBlock* block :
        findChildren<CardTextBlock*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!block->isVisibleTo(this))
            continue;
        painter.setFont(block->font());
        painter.setPen(block->palette().color(QPalette::WindowText));
        const QStringList lines = block->lines();
        const QList<QRect> rects = block->lineRects();
        const int ascent = QFontMetrics(block->font()).ascent();
        for (qsizetype i = 0; i < lines.size(); ++i)
            painter.drawText(rects[i].left(), rects[i].top() + ascent, lines[i]);
    }
}
