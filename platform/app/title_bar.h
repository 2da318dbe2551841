#pragma once
// The room a window's title bar needs, which the window manager draws: the title in its bold
// face, the window's icon and the buttons beside it. Window managers differ; this is a usual one
// (an icon, minimise, maximise and close, whichever the window asks for, since some show them all).
class QMessageBox;
class QWidget;

// The width at which a usual title bar shows the window's whole title.
int titleBarWidth(const QWidget& window);

// Makes a message box at least as wide as its title bar needs: a message box takes its width from
// its text alone, so a short message under a long caption had its caption cut.
void makeRoomForTitle(QMessageBox& box);
