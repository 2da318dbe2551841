#pragma once

class Application;

// The program body of Mabrenn: names the application "Billing Detail Report" and creates its
// windows in the program's order, each owned by the application for the whole run: the main
// form, the global form (which connects the database), the data module, and the dialogs (the
// actual-schedule dialog among them, which this program never shows). The main() runs it after
// the shared start-up, then the message loop.
void MabrennProgramBody(Application& app);
