#include "platform/forms/title_bar.h"

#include <QApplication>
#include <QFontMetrics>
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
