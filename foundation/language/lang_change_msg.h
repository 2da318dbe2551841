#pragma once

#include "platform/core/checked_int.h"

// The id of "Zarc International Language Changing", broadcast to every program of the desktop
// whenever SetLanguageFile sets a language table (at every program start, among others).
extern Word LangChangeMsg;

// Registers LangChangeMsg and makes SetLanguageFile broadcast it (both parameters 0). Run once at
// program start, before InitializeLanguage.
void InitializeLanguageMessage();
