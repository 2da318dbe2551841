#pragma once
// The Qt file dialog of the prompt service: Qt's own (non-native) dialog, so that its accept can
// run the request's can-close check and keep the dialog open when the check refuses the file.
#include "platform/app/prompt_service.h"

#include <optional>

// The title of the dialog: the request's caption, else "Save As" or "Open" as the desktop's own
// dialogs are titled.
QString fileDialogTitle(const FileDialogRequest& request);

// Shows the dialog modally. It finds the type of each file it lists from the file's name alone
// and never opens a file to look at it: the program's database files may be in the folder.
std::optional<ChosenFile> runFileDialog(const FileDialogRequest& request);
