#pragma once

#include <QString>

// Starts the program file through the launcher as the suite's menu would ("run ... --user DEMO"),
// checks that the launcher stays while the program's window is up, ends it with the suite's close
// broadcast ("close") and checks that both ended cleanly and that the program showed no message
// box. The run and the close use a runtime folder of their own, so the close reaches only the
// program started here. `logFolder` receives the program's prompt log.
void ExpectLauncherRunEndsOnTheSystemClose(const QString& programFile, const QString& logFolder);
