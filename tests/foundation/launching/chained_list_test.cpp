/*
 * Tests TzChainedList, which starts programs and keeps them by full path, along with LaunchProgram
 * and RaiseChainError. A test peer program started through the list reports ready, and answers an
 * activation with a registered message whose wParam is its process id. Chaining the same path
 * again activates the running copy instead of starting another, and an ended process stays listed
 * until Refresh. Failures raise EChainError with the command line and a named code, or
 * EChainedListError for a bad index.
 */
#include "foundation/launching/chained_list.h"
#include "foundation/routines/register_msg.h"
#include "platform/app/application.h"
#include "support/message_recorder.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/test_peer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Polls IsProcessRunning for at most ten seconds, processing events for up to 20 ms between
// checks; callers check the outcome themselves.
void waitUntilEnded(LongWord pid)
{
    QDeadlineTimer deadline(10000);
    while (IsProcessRunning(pid) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

} // namespace

TEST(ChainedList, ChainingAProgramTwiceStartsItOnceAndActivatesItTheSecondTime)
{
    ScopedScriptedPrompts prompts;
    MessageRecorder activations(RegisterMsg("Test Peer Activated"));
    const QFileInfo peer(TestPeer::programPath());
    const QString path = peer.absolutePath() + "/";
    TzChainedList list;

    // No prompt afterwards means the peer reported ready within the 20-second wait, since a
    // time-out shows a box.
    ASSERT_TRUE(list.ExecuteWait1(path, peer.fileName(), "program 60", 20000));
    EXPECT_TRUE(prompts->shown().isEmpty()) << "the program reported ready in time";
    TProcessRec started;
    ASSERT_TRUE(list.GetExecutingProcess(path + peer.fileName(), started));
    EXPECT_NE(started.ProcessID, 0u);
    EXPECT_TRUE(activations.got.isEmpty());

    // The second call finds the path already running, so Count stays 1 and the peer is only
    // activated.
    ASSERT_TRUE(list.Execute1(path, peer.fileName(), "program 60"));
    EXPECT_EQ(list.Count(), 1) << "the running copy is activated, not started again";
    // Waits for the first activation, then 200 ms more for a second that must not come.
    activations.waitFor(1);
    activations.waitFor(2, 200);
    ASSERT_EQ(activations.got.size(), 1);
    EXPECT_EQ(activations.got[0].wParam, started.ProcessID);

    LongWord window = 0;
    // The class name is matched regardless of blanks and case, and the handle given back equals
    // the process id.
    EXPECT_TRUE(list.GetPgmWinHandle(path + peer.fileName(), window, " tapplication "));
    EXPECT_EQ(window, started.ProcessID);
    EXPECT_FALSE(list.GetPgmWinHandle(path + peer.fileName(), window, "TMainForm"));

    // Once it ended, it still counts until a refresh or a look-up drops it.
    ::kill(pid_t(started.ProcessID), SIGTERM);
    // The process was killed outside the list, so the list only notices it on Refresh.
    waitUntilEnded(started.ProcessID);
    EXPECT_EQ(list.Count(), 1);
    list.Refresh();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ChainedList, AProgramThatCannotStartRaisesTheChainingErrorAndAddsNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    TzChainedList list;
    try {
        // The message joins its parts with \r: heading, command line as folder + name + arguments,
        // meaning, then the code.
        list.Execute1(folder, "Missing.exe", "/CHAINED");
        FAIL() << "a missing program must raise";
    } catch (const EChainError& e) {
        EXPECT_EQ(e.message(),
            "Program Chaining Error :\rCommand Line: " + folder
                + "Missing.exe /CHAINED\rFile not found\rError no: 2");
    }
    EXPECT_EQ(list.Count(), 0);

    try {
        list.Delete(0);
        FAIL() << "an index the list does not have must raise";
    } catch (const EChainedListError& e) {
        EXPECT_EQ(
            e.message(), "(ChainedList) Error  :\rList index out of bounds (0)\rin rtn: Delete");
    }
}

TEST(ChainedList, RaiseChainErrorNamesTheKnownCodes)
{
    struct Case {
        LongWord code;
        const char* meaning;
    };
    // Codes 0, 2, 3 and 11 have their own meanings; any other code, here 5, is reported as
    // "Unknown error".
    const Case cases[] = { { 0, "Out of memory or system resources" }, { 2, "File not found" },
        { 3, "Path not found" }, { 11, "Corrupt or invalid exe file" }, { 5, "Unknown error" } };
    for (const auto& c : cases) {
        try {
            RaiseChainError(c.code, "Command Line: x");
        } catch (const EChainError& e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Program Chaining Error :\rCommand Line: x\r%1\rError no: %2")
                    .arg(c.meaning)
                    .arg(c.code));
        }
    }
}

TEST(ChainedList, LaunchProgramWaitsBoundedAndReapsWhatEnded)
{
    ScopedScriptedPrompts prompts;
    TProcessRec record;
    record.ProcessID = 99;
    // A negative wait is refused with ERangeError.
    EXPECT_THROW(LaunchProgram("/bin/true", record, -1, true), ERangeError);

    // A program that never reports ready, and one that ends at once: both end the wait with the
    // time-out box and count as started.
    struct Case {
        QString commandLine;
        long long waitMs;
    };
    // The 15-second bound below is shorter than the 20-second wait, so passing shows the wait for
    // /bin/true ended when the program did, not at its time-out.
    const Case cases[] = { { "/bin/sleep 5", 300 }, { "/bin/true", 20000 } };
    for (const auto& c : cases) {
        prompts->clear();
        QDeadlineTimer bound(15000);
        ASSERT_TRUE(LaunchProgram(c.commandLine, record, c.waitMs, true));
        EXPECT_FALSE(bound.hasExpired());
        EXPECT_NE(record.ProcessID, 0u);
        // ThreadID is expected to equal ProcessID.
        EXPECT_EQ(record.ThreadID, record.ProcessID);
        EXPECT_EQ(prompts->shownTexts(),
            QStringList{ "Time out waiting for " + c.commandLine + " to load" });
        ::kill(pid_t(record.ProcessID), SIGTERM);
        waitUntilEnded(record.ProcessID);
        EXPECT_FALSE(IsProcessRunning(record.ProcessID));
    }
}
