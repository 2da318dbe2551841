#pragma once

#include "platform/app/file_dialog.h"
#include "platform/app/prompt_service.h"
#include "platform/app/screen_cursor.h"

#include <QList>

#include <memory>

// Installs a scripted prompt service of type `Service` for a scope and puts the previous one back
// at its end.
template <typename Service> class ScopedPrompts {
public:
    ScopedPrompts()
    {
        auto service = std::make_unique<Service>();
        prompts_ = service.get();
        previous_ = PromptService::install(std::move(service));
    }
    ~ScopedPrompts() { PromptService::install(std::move(previous_)); }
    ScopedPrompts(const ScopedPrompts&) = delete;
    ScopedPrompts& operator=(const ScopedPrompts&) = delete;

    Service& operator*() const { return *prompts_; }
    Service* operator->() const { return prompts_; }

private:
    Service* prompts_ = nullptr;
    std::unique_ptr<PromptService> previous_;
};

using ScopedScriptedPrompts = ScopedPrompts<ScriptedPromptService>;

// A scripted prompt service that also records the screen cursor each prompt was shown with.
class CursorRecordingPrompts : public ScriptedPromptService {
public:
    PromptButton ask(const PromptRequest& request) override
    {
        cursors.append(ScreenCursor::shape());
        return ScriptedPromptService::ask(request);
    }
    QList<CursorShape> cursors;
};

// Boxes and questions answered from the script; file dialogs the real ones of the Qt service,
// which run the request's can-close check themselves.
class RealFileDialogPrompts : public ScriptedPromptService {
public:
    std::optional<ChosenFile> chooseFileAndFilter(const FileDialogRequest& request) override
    {
        return runFileDialog(request);
    }
};
