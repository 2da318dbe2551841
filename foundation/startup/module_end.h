#pragma once

#include <QString>

// Ending the module during start-up. The failing check shows its one message box, then calls
// EndModule: the application is told to terminate and the start-up unwinds to ModuleStartup,
// which records the end, so that no later check shows anything and the program body creates no
// window. Code that runs the setup-file readers outside the start-up (the suite tools) catches
// ModuleEndUnwind itself.

// Unwinds the start-up after a failed check. Deliberately not an Exception: the error boxes of
// the event guard must not show it as an error.
struct ModuleEndUnwind { };

// Tells the application to terminate and throws ModuleEndUnwind.
[[noreturn]] void EndModule();

// Which cursor a start-up message is shown with: most set the normal cursor first, a few keep
// the hourglass of the start-up.
enum class StartupCursor { Normal, Busy };

// Shows `text` in a plain box, then ends the module.
[[noreturn]] void EndModuleWithMessage(const QString& text, StartupCursor cursor);
// "Unable to locate " + what + file + "\r" + "Run setup to reinstall the program correctly.",
// with the normal cursor; `what` is such as "Main\rini file:".
[[noreturn]] void EndModuleFileMissing(const QString& what, const QString& file);
// The closing line of the messages about unusable setup values.
inline constexpr const char* kMustBeResolved
    = ".. This problem must be resolved before using the system !!!";
