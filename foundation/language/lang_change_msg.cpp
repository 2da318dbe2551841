/*
 * Registers the language-change message and installs an announcer that broadcasts it, both
 * parameters 0, each time SetLanguageFile runs.
 */
#include "foundation/language/lang_change_msg.h"

#include "foundation/language/translation.h"
#include "foundation/routines/register_msg.h"

Word LangChangeMsg = 0;

void InitializeLanguageMessage()
{
    LangChangeMsg = RegisterMsg(QStringLiteral("Zarc International Language Changing"));
    SetLanguageChangeAnnouncer([] { BroadcastMsg(LangChangeMsg, 0, 0); });
}
