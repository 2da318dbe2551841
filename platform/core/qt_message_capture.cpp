/*
 * Each capture installs the same static handler and joins a stack of captures through a file-level
 * pointer, innermost first. Construction pushes and installs; destruction pops and reinstalls the
 * handler that was there before, so captures must end in the reverse order of their creation. The
 * handler records each message in every capture of the logging thread, and first and last search
 * those records afterwards.
 */
#include "platform/core/qt_message_capture.h"

#include <QThread>

#include <cstdio>

namespace {

QtMessageCapture* innermost = nullptr;

} // namespace

QtMessageCapture::QtMessageCapture()
    : thread_(QThread::currentThreadId())
    , previous_(qInstallMessageHandler(&QtMessageCapture::handle))
    , outer_(innermost)
{
    innermost = this;
}

QtMessageCapture::~QtMessageCapture()
{
    innermost = outer_;
    qInstallMessageHandler(previous_);
}

void QtMessageCapture::handle(
    QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Every capture of this thread records the message; the handler from before the outermost
    // one shows it (an inner capture's previous handler is this function itself).
    QtMessageHandler show = nullptr;
    // The walk goes from the innermost capture to the outermost, so after the loop show holds the
    // outermost capture's previous handler.
    for (QtMessageCapture* capture = innermost; capture; capture = capture->outer_) {
        // A message logged on another thread is still passed on, but it is not recorded.
        if (QThread::currentThreadId() == capture->thread_) {
            const QString category = context.category ? QString::fromLatin1(context.category)
                                                      : QStringLiteral("default");
            capture->messages_.append({ category, text });
        }
        show = capture->previous_;
    }
    // When the outermost capture had no handler before it, the text goes to stderr.
    if (show)
        show(type, context, text);
    else
        fprintf(stderr, "%s\n", qPrintable(text));
}

QString QtMessageCapture::first(const QString& category, const QStringList& phrases) const
{
    for (const Message& message : messages_) {
        if (message.category != category)
            continue;
        if (phrases.isEmpty())
            return message.text;
        for (const QString& phrase : phrases)
            if (message.text.contains(phrase, Qt::CaseInsensitive))
                return message.text;
    }
    return {};
}

QString QtMessageCapture::last(const QString& category) const
{
    for (auto message = messages_.crbegin(); message != messages_.crend(); ++message)
        if (message->category == category)
            return message->text;
    return {};
}
