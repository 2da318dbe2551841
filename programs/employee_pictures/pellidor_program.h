#pragma once

class Application;

// The program body of Pellidor: names the application "Employee Pictures" and creates its windows
// in the program's order, each owned by the application for the whole run: the main form, the
// data module, the global form (which connects the database), the selection dialog, the date
// dialog, the card designer and the picture form. No table opens here: the main form's first
// activation embeds the picture form, whose set-up opens them. The main() runs it after the
// shared start-up, then the message loop.
void PellidorProgramBody(Application& app);
