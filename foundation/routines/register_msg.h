#pragma once

#include "platform/core/checked_int.h"

#include <QString>

// Registers `name` as a desktop-wide message and returns its id (0xC000 and up) as a 16-bit word;
// the same name gives the same id in every process. Handlers compare the low 16 bits of an
// incoming message id with it.
Word RegisterMsg(const QString& name);

// Posts the message to every suite process of the desktop (this one included); never waits.
void BroadcastMsg(Word msg, quint64 wParam, qint64 lParam);
// Posts the message to this program's own application; messages arrive in posting order.
void PostAppMsg(Word msg, quint64 wParam, qint64 lParam);
