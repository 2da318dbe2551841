// The launcher's broadcasts reach every suite program of the desktop under the suite's names.
#include "support/built_programs.h"
#include "support/test_peer.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(Launcher, BroadcastsTheSuitesMessages)
{
    const QString program = QStringLiteral("/opt/suite/Program/Varnsey");
    const struct {
        QStringList arguments;
        QString name;
    } cases[] = {
        { { "close" }, "Zarc VyxV7 System Close" },
        { { "release" }, "Zarc VyxV7 Release Resource" },
        { { "show", program }, "Zarc VyxV7 ShowWindow " + program },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TestPeer listener({ "listen", c.name, "20" });
        const QString idLine = listener.readLine();
        ASSERT_TRUE(idLine.startsWith("id "));
        QProcess launcher;
        launcher.start(launcherProgram(), c.arguments);
        ASSERT_TRUE(launcher.waitForStarted(20000));
        const qint64 pid = launcher.processId();
        ASSERT_TRUE(launcher.waitForFinished(20000));
        EXPECT_EQ(launcher.exitCode(), 0);
        EXPECT_EQ(listener.readLine(), QStringLiteral("got %1 0 %2").arg(idLine.mid(3)).arg(pid));
        EXPECT_EQ(listener.readLine(300), QString()) << "sent once";
    }
}

TEST(Launcher, RefusesAWrongCommandLine)
{
    for (const QStringList& arguments :
        { QStringList{}, QStringList{ "run" }, QStringList{ "run", "/x/Varnsey", "--user" },
            QStringList{ "folders", "/tmp/x", "--y", "1" }, QStringList{ "show" } }) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess launcher;
        launcher.start(launcherProgram(), arguments);
        ASSERT_TRUE(launcher.waitForFinished(20000));
        EXPECT_EQ(launcher.exitCode(), 2);
    }
    QProcess launcher;
    launcher.start(launcherProgram(), { "no-such-command" });
    ASSERT_TRUE(launcher.waitForFinished(20000));
    const QString usage = QString::fromUtf8(launcher.readAllStandardError());
    for (const char* command : { "folders", "run", "close", "release", "show", "block" })
        EXPECT_TRUE(usage.contains(QStringLiteral("\n  %1 ").arg(command))) << command;
}

TEST(Launcher, ABlockNeverPublishedSaysSo)
{
    QProcess launcher;
    launcher.start(launcherProgram(), { "block" });
    ASSERT_TRUE(launcher.waitForFinished(20000));
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(launcher.readAllStandardOutput()),
        "No passed variables are published: no launcher or program holds the block.\n");
}

} // namespace
