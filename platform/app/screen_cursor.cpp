/*
 * Holds one cursor shape in a file-level variable and shows it through Qt's override cursor;
 * ScopedScreenCursor records the shape when made and sets it back when destroyed.
 */
#include "platform/app/screen_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
CursorShape currentShape = CursorShape::Default;
}

CursorShape ScreenCursor::shape()
{
    return currentShape;
}

void ScreenCursor::setShape(CursorShape shape)
{
    currentShape = shape;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Every stacked override is cleared first, so this call leaves at most one, and Default leaves
    // none.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (shape == CursorShape::HourGlass)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (shape == CursorShape::Arrow)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

ScopedScreenCursor::ScopedScreenCursor(CursorShape shape)
    : saved_(ScreenCursor::shape())
{
    ScreenCursor::setShape(shape);
}

ScopedScreenCursor::~ScopedScreenCursor()
{
    ScreenCursor::setShape(saved_);
}
