#pragma once
// The room a window's title bar needs, which the window manager draws: the title in its bold
// face, the window's icon and the buttons beside it. Window managers differ; this is a usual one
// (an icon, minimise, maximise and close, whichever the window asks for, since some show them all).
class QWidget;

// The width at which a usual title bar shows the window's whole title.
int titleBarWidth(const QWidget& window);

// Makes a laid-out window (a message box, a small dialog) at least as wide as its title bar needs:
// such a window takes its width from its contents alone, so a short text under a long caption had
// its caption cut. Called once the window has its title and its layout.
void makeRoomForTitle(QWidget& window);
