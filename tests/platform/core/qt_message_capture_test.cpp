/*
 * Tests that a QtMessageCapture records the Qt log messages of its own thread while still passing
 * each one to the handler installed before it. Captures nest: a message goes to every capture
 * alive on that thread. Each capture's first() picks the earliest message of a category,
 * optionally one containing given words.
 */
#include "platform/core/qt_message_capture.h"

#include <QLoggingCategory>
#include <QThread>

#include <gtest/gtest.h>

namespace {

Q_LOGGING_CATEGORY(lcDecoder, "test.decoder")

QStringList shown;
void showHandler(QtMsgType, const QMessageLogContext&, const QString& text)
{
    shown.append(text);
}

TEST(QtMessageCaptureTest, RecordsThisThreadsMessagesAndStillShowsThem)
{
    shown.clear();
    // This handler is installed before the captures so that they forward to it, and it is restored
    // at the end.
    const QtMessageHandler before = qInstallMessageHandler(showHandler);
    {
        QtMessageCapture outer;
        qWarning("plain");
        {
            QtMessageCapture inner;
            qCWarning(lcDecoder, "Corrupt data: premature end");
            // Another thread's message is shown but belongs to no capture here.
            QThread* other = QThread::create([] { qCWarning(lcDecoder, "elsewhere"); });
            other->start();
            other->wait();
            delete other;
            EXPECT_EQ(inner.messages().size(), 1);
            // The word matches regardless of case; no match gives an empty string.
            EXPECT_EQ(inner.first(QStringLiteral("test.decoder"), { QStringLiteral("PREMATURE") }),
                QStringLiteral("Corrupt data: premature end"));
            EXPECT_EQ(inner.first(QStringLiteral("test.decoder"), { QStringLiteral("missing") }),
                QString());
        }
        qCWarning(lcDecoder, "after");
        // The outer capture also holds the inner capture's message but not the other thread's, so
        // it has plain, the decoder message and after.
        ASSERT_EQ(outer.messages().size(), 3);
        EXPECT_EQ(outer.messages()[0].category, QStringLiteral("default"));
        EXPECT_EQ(outer.first(QStringLiteral("test.decoder")),
            QStringLiteral("Corrupt data: premature end"));
    }
    qWarning("uncaptured");
    qInstallMessageHandler(before);
    // Each message shown once, through the handler installed before the captures.
    EXPECT_EQ(shown,
        (QStringList{
            "plain", "Corrupt data: premature end", "elsewhere", "after", "uncaptured" }));
}

} // namespace
