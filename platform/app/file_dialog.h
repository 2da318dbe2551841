#pragma once
// The Qt file dialog of the prompt service: Qt's own (non-native) dialog, so that its accept can
// run the request's can-close check and keep the dialog open when the check refuses the file.
#include "platform/app/prompt_service.h"

#include <optional>

std::optional<ChosenFile> runFileDialog(const FileDialogRequest& request);
