#pragma once

#include <functional>

class Application;

// How every program of the suite starts: the foundation's unit initialisations run explicitly,
// in the suite's order, after the Qt application exists; the last of them is ModuleStartup. When
// start-up ends the module, the program body never runs: no window is created and the program
// exits with code 1. Nothing with side effects runs in static initialisers.

// The foundation's unit initialisations, in order:
// 1. string routines: nothing;
// 2. shared-memory string: registers ShareMsg;
// 3. general routines: registers "<program path>OpenData", "CloseData", "RefreshData";
// 4. language: registers LangChangeMsg, loads the table named in Language.INI of the program
//    folder and broadcasts LangChangeMsg;
// 5. date routines, 6. three more routine units: nothing;
// 7. VYXglb: ModuleStartup.
void InitializeFoundationUnits();
// The finalisations, in the reverse order (only VYXglb frees anything).
void FinalizeFoundationUnits();

// The main() of a program:
//   int main(int argc, char** argv) { return RunVyxProgram(argc, argv, body); }
// Creates the QApplication and the application object, installs the scripted prompt service when
// the environment asks for it (VYX_PROMPT_SCRIPT, VYX_PROMPT_LOG: an unattended run that answers
// from a script and records every box to a file; see ScriptedPromptService), runs the unit
// initialisations, and, when the module started, the program body (which sets the title and
// creates the forms, main form first) and the message loop. The exit code is the loop's; 1 when
// start-up ended the module or raised (a conversion or range error of a setup value, shared
// memory that cannot be created), after showing the error in the error box.
int RunVyxProgram(int argc, char** argv, const std::function<void(Application&)>& programBody);
