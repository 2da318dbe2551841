#pragma once

class Application;

// The program body of Corlith: names the application "Invoices Report - Sales Report" and creates
// its windows in the program's order, each owned by the application for the whole run: the main
// form, the global form (which connects the database), the date dialog, the data module (it opens
// ClientMaster, so after the global form), "Select Invoice", and the site, zone and branch
// dialogs. The main() runs it after the shared start-up, then the message loop.
void CorlithProgramBody(Application& app);
