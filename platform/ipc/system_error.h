#pragma once

#include "platform/core/exceptions.h"

// A failed call of the operating system, with its error number (errno) for messages that quote it.
class SystemError : public Exception {
public:
    SystemError(QString message, int errorCode)
        : Exception(std::move(message))
        , errorCode_(errorCode)
    {
    }
    QString className() const override { return QStringLiteral("SystemError"); }
    int errorCode() const { return errorCode_; }

private:
    int errorCode_;
};
