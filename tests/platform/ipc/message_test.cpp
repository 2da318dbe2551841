/*
 * Tests message ids taken from a shared table of names, and message delivery between processes
 * through datagram sockets in the runtime folder's messages subfolder, where a socket file is
 * named after a process id, as the tests bind them. registerMessageName maps a name to an id in
 * the registered range by reading and extending the message-names table. MessageBus::instance()
 * broadcasts or posts an id with two parameters, and a MessageRecorder collects what this
 * program's handler receives. Raw sockets bound by the tests play a process that has ended and one
 * that never reads, while TestPeer runs a second real process.
 */
#include "platform/app/application.h"
#include "platform/ipc/message_bus.h"
#include "platform/ipc/message_names.h"
#include "platform/ipc/runtime_folder.h"
#include "platform/ipc/system_error.h"
#include "support/message_recorder.h"
#include "support/qt_printers.h"
#include "support/scoped_runtime_dir.h"
#include "support/test_peer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

TEST(MessageNames, TheSameNameGivesTheSameIdFromTheRegisteredRange)
{
    // Two different names must each land inside the registered range and get different ids.
    const unsigned a = registerMessageName("Some Program Close");
    const unsigned b = registerMessageName("Some Program Open");
    EXPECT_GE(a, kFirstRegisteredMessage);
    EXPECT_LE(b, kLastRegisteredMessage);
    EXPECT_NE(a, b);
    // Registering a known name again finds it rather than adding it, so the same id comes back.
    EXPECT_EQ(registerMessageName("Some Program Close"), a);
    EXPECT_NE(registerMessageName("some program close"), a) << "names are compared exactly";
    // The table keeps one name per line, so a newline inside a name must not make it collide with
    // the text before the break.
    EXPECT_NE(registerMessageName("Line\nbreak"), registerMessageName("Line"));
}

TEST(MessageNames, ACutLastLineIsDroppedAndAFullTableRefusesNewNames)
{
    QTemporaryDir dir;
    // Pointing the runtime folder at the temporary directory makes the table written below the
    // whole table.
    ScopedRuntimeDir runtime(dir.path());
    const QString table = RuntimeFolder::path() + "/message-names";
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A percent-escaped first name, a complete second line, and a last line with no newline, as a
    // write that stopped partway leaves it.
    file.write("First%20Name\nSecond\nCut by a cra");
    file.close();
    // Ids follow line order, so the second line gets one past the first registered id.
    EXPECT_EQ(registerMessageName("Second"), kFirstRegisteredMessage + 1);
    // Because the unterminated line is dropped, the new name takes the third line's id rather than
    // the fourth line's.
    EXPECT_EQ(registerMessageName("Third"), kFirstRegisteredMessage + 2)
        << "the cut line does not count";

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Reopening with WriteOnly truncates, then every id of the range gets a name, one per line.
    for (unsigned id = kFirstRegisteredMessage; id <= kLastRegisteredMessage; ++id)
        file.write("n" + QByteArray::number(id) + "\n");
    file.close();
    // A name that is already listed is still found in a full table.
    EXPECT_EQ(registerMessageName("n65535"), kLastRegisteredMessage);
    // A new name has no free id left, so registration throws SystemError.
    EXPECT_THROW(registerMessageName("One Too Many"), SystemError);
}

TEST(MessageBus, ABroadcastReachesThisProgramsHandlerOnce)
{
    const unsigned id = registerMessageName("Self Broadcast");
    // The recorder exists before the broadcast, so this program's handler is watched when the
    // message arrives.
    MessageRecorder recorder(id);
    MessageBus::instance().broadcast(id, 5, 6);
    // After waiting for the first message, pending events are processed so that a second copy, if
    // one came, is recorded before the count is checked.
    recorder.waitFor(1, 200);
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.got.size(), 1);
    EXPECT_EQ(recorder.got[0].wParam, 5u);
    EXPECT_EQ(recorder.got[0].lParam, 6);
    // The sender's process id travels with the message, here this process's own.
    EXPECT_EQ(recorder.got[0].senderPid, ::getpid());
}

TEST(MessageBus, AStaleSocketOfAnEndedProcessIsDroppedAndNotReachable)
{
    const QString folder = RuntimeFolder::path() + "/messages";
    const QString stale = folder + "/999999";
    {
        // Binding and then closing without unlinking leaves a socket file that no process listens
        // on.
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, QFile::encodeName(stale).constData());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd); // the "process" ended without removing its socket
    }
    // A socket file with no listener counts as unreachable, while this process's own socket is
    // reachable.
    EXPECT_FALSE(MessageBus::instance().isReachable(999999));
    EXPECT_TRUE(MessageBus::instance().isReachable(::getpid()));
    // The broadcast is expected to remove the stale socket file as it goes.
    MessageBus::instance().broadcast(registerMessageName("Cleanup"), 0, 0);
    EXPECT_FALSE(QFile::exists(stale));
    // Posting to the ended process reports failure.
    EXPECT_FALSE(MessageBus::instance().postToProcess(999999, 0xC000, 0, 0));
}

TEST(MessageBus, PostingToAProcessThatDoesNotReadNeverBlocks)
{
    // A process that bound its socket but never takes its messages: once its queue is full,
    // further posts are dropped instead of waiting.
    const QString path = RuntimeFolder::path() + "/messages/999998";
    // This socket stays open but is never read, so its receive queue fills up.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, QFile::encodeName(path).constData());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    int accepted = 0;
    // More posts than the queue can hold: some are accepted and the rest are refused without the
    // loop stalling.
    for (int i = 0; i < 5000; ++i)
        accepted += MessageBus::instance().postToProcess(999998, 0xC000, quint64(i), 0) ? 1 : 0;
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 5000);
    ::close(fd);
    ::unlink(QFile::encodeName(path).constData());
}

// Two real processes: both register the name with the same id; a broadcast of one reaches the
// other's message handler exactly once, both ways.
TEST(MessageBus, ABroadcastReachesAnotherProcessOnceWithTheSameId)
{
    // Both processes register the same name, and the peer prints its id so the two ids can be
    // compared.
    const unsigned id = registerMessageName("Zarc Test Broadcast");
    MessageRecorder recorder(id);

    // The listener peer prints its id first, then one line for each message it gets.
    TestPeer listener({ "listen", "Zarc Test Broadcast", "20" });
    ASSERT_EQ(listener.readLine(), QStringLiteral("id %1").arg(id));
    // The listener prints the id followed by wParam and lParam.
    MessageBus::instance().broadcast(id, 77, 88);
    EXPECT_EQ(listener.readLine(), QStringLiteral("got %1 77 88").arg(id));

    // The sender peer broadcasts 42, and its lParam carries its own pid, as the listener's line
    // below shows.
    TestPeer sender({ "broadcast", "Zarc Test Broadcast", "42" });
    EXPECT_EQ(sender.readLine(), QStringLiteral("id %1").arg(id));
    recorder.waitFor(2);
    // Waiting for a third message that must not come gives a duplicate 300 to show up.
    recorder.waitFor(3, 300); // nothing more may come
    ASSERT_EQ(recorder.got.size(), 2) << "our own broadcast and the peer's";
    EXPECT_EQ(recorder.got[1].wParam, 42u);
    EXPECT_EQ(recorder.got[1].senderPid, sender.pid());
    EXPECT_EQ(listener.readLine(), QStringLiteral("got %1 42 %2").arg(id).arg(sender.pid()));
    // An empty line from readLine(300) means nothing further came within that wait.
    EXPECT_EQ(listener.readLine(300), QString()) << "delivered once";
}
