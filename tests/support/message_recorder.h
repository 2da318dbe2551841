#pragma once

#include "platform/app/application.h"

#include <QList>

// Records the messages of one id (compared on the low 16 bits) that reach the application's
// message handler, chaining every other message to the handler it replaced.
class MessageRecorder {
public:
    explicit MessageRecorder(unsigned id);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Lets messages run until `count` have come or the time is up.
    void waitFor(int count, int timeoutMs = 10000);

    QList<AppMessage> got;

private:
    unsigned id_;
    AppMessageHandler previous_;
};
