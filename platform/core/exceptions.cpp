/*
 * Stores the message with a UTF-8 copy that what() returns; setMessage refreshes both together.
 */
#include "platform/core/exceptions.h"

#include <utility>

Exception::Exception(QString message)
    : message_(std::move(message))
    , utf8_(message_.toStdString())
{
}

Exception::~Exception() = default;

void Exception::setMessage(const QString& message)
{
    message_ = message;
    utf8_ = message_.toStdString();
}
