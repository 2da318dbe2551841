#pragma once

#include <QString>

// Registered message names: the desktop-wide table in the runtime folder gives each name one id
// from 0xC000 up, the same in every process of the user. Names are compared exactly (file paths
// are case-sensitive here). Raises SystemError when the table cannot be read or is full.
unsigned registerMessageName(const QString& name);

// The first and last ids the table hands out.
inline constexpr unsigned kFirstRegisteredMessage = 0xC000;
inline constexpr unsigned kLastRegisteredMessage = 0xFFFF;
