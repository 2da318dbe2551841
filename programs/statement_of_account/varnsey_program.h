#pragma once

class Application;

// The program body of Varnsey: names the application "Statement of Account" and creates its
// windows in the program's order, each owned by the application for the whole run: the main form,
// the global form (which connects the database), the data module, and the dialogs. The main()
// runs it after the shared start-up, then the message loop.
void VarnseyProgramBody(Application& app);
