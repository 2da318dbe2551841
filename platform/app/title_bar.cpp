#include "platform/app/title_bar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>

int titleBarWidth(const QWidget& window)
{
    QFont titleFont = QApplication::font(&window);
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // The icon and three buttons, each about a line high with a little room around it, and the
    // margins at both ends and around the title.
    const int button = metrics.height() + 8;
    const int margins = 4 * metrics.averageCharWidth();
    return metrics.horizontalAdvance(window.windowTitle()) + 4 * button + margins;
}

void makeRoomForTitle(QMessageBox& box)
{
    // The box lays itself out anew when shown and ignores a resize; a spacer across its grid's
    // last row sets the width that layout starts from.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = titleBarWidth(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}
