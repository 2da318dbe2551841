/*
 * Tests starting, watching and reaping child processes, and splitting command lines. startProcess
 * runs one exact program file with an argument list and returns its pid, or returns 0 and sets its
 * out parameter to an errno value. isProcessRunning is polled while events are processed, and
 * /proc is read to check that the ended child was reaped. splitCommandLine breaks a line into
 * items at blanks and keeps quoted groups whole.
 */
#include "platform/process/child_processes.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The state letter of a process in /proc ('Z' for a zombie), or 0 when it has none.
char processState(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The process name in /proc stat is in parentheses and may itself contain spaces or brackets,
    // so the state letter is taken two characters after the last ')'.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
}

} // namespace

TEST(ChildProcesses, StartsTheExactFileWithItsArgumentsAndReapsItsEnd)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("marker file");
    int error = -1;
    const pid_t pid = startProcess(
        "/bin/sh", { "-c", "echo \"$1\" > \"$2\"", "sh", "a;b $HOME", marker }, error);
    ASSERT_NE(pid, 0) << error;
    EXPECT_EQ(error, 0);

    QDeadlineTimer deadline(10000);
    while (isProcessRunning(pid) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_FALSE(isProcessRunning(pid));
    EXPECT_NE(processState(pid), 'Z') << "an ended child must not stay a zombie";
    QFile written(marker);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("a;b $HOME\n")) << "arguments pass untouched";
}

TEST(ChildProcesses, ReportsWhyAProgramCannotStart)
{
    QTemporaryDir dir;
    QFile notExecutable(dir.filePath("plain.txt"));
    ASSERT_TRUE(notExecutable.open(QIODevice::WriteOnly));
    notExecutable.close();
    struct Case {
        QString program;
        int error;
    };
    // A path through a regular file gives ENOTDIR, and a file without execute permission gives
    // EACCES.
    const Case cases[] = {
        { dir.filePath("missing"), ENOENT }, { dir.filePath("plain.txt/x"), ENOTDIR },
        { dir.filePath("plain.txt"), EACCES }, { "true", ENOENT }, // no search of PATH
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_EQ(startProcess(c.program, {}, error), 0) << c.program.toStdString();
        EXPECT_EQ(error, c.error) << c.program.toStdString();
    }
    // Pid 0 never counts as running, and this process always does.
    EXPECT_FALSE(isProcessRunning(0));
    EXPECT_TRUE(isProcessRunning(::getpid()));
}

TEST(ChildProcesses, SplitsACommandLineAtBlanksAndKeepsQuotedGroups)
{
    struct Case {
        QString line;
        QStringList items;
    };
    // Repeated and trailing blanks make no empty items, an empty quoted pair makes one, and quotes
    // inside an item are removed while the blanks between them are kept.
    const Case cases[] = {
        { "/opt/a b /CHAINED", { "/opt/a", "b", "/CHAINED" } },
        { "\"/opt/my prog\"  /X ", { "/opt/my prog", "/X" } },
        { "p \"\" q", { "p", "", "q" } },
        { "p /AutoRun:\"a b\"", { "p", "/AutoRun:a b" } },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.items) << c.line.toStdString();
}
