#include "platform/app/title_bar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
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

void makeRoomForTitle(QWidget& window)
{
    // A message box lays itself out anew when shown and ignores a resize, and a minimum width set
    // on a window overrides its layout's: a spacer in the layout sets the width it starts from.
    QLayout* layout = window.layout();
    if (!layout)
        return;
    const QMargins margins = layout->contentsMargins();
    auto* room = new QSpacerItem(titleBarWidth(window) - margins.left() - margins.right(), 0,
        QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(room, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout->addItem(room);
}
