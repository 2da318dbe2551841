#pragma once

#include "platform/app/prompt_service.h"

#include <memory>

// Installs a scripted prompt service for a scope and puts the previous one back at its end.
class ScopedScriptedPrompts {
public:
    ScopedScriptedPrompts()
    {
        auto service = std::make_unique<ScriptedPromptService>();
        prompts_ = service.get();
        previous_ = PromptService::install(std::move(service));
    }
    ~ScopedScriptedPrompts() { PromptService::install(std::move(previous_)); }
    ScopedScriptedPrompts(const ScopedScriptedPrompts&) = delete;
    ScopedScriptedPrompts& operator=(const ScopedScriptedPrompts&) = delete;

    ScriptedPromptService& operator*() const { return *prompts_; }
    ScriptedPromptService* operator->() const { return prompts_; }

private:
    ScriptedPromptService* prompts_ = nullptr;
    std::unique_ptr<PromptService> previous_;
};
