#include "support/launcher_run.h"

#include "support/built_programs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

void ExpectLauncherRunEndsOnTheSystemClose(const QString& programFile, const QString& logFolder)
{
    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString log = QDir(logFolder).filePath(QStringLiteral("prompts.log"));
    env.insert(QStringLiteral("VYX_PROMPT_LOG"), log);
    // The run and its close on a desktop of their own: the close reaches every program of the
    // desktop it is sent on, which would otherwise be this test process and everything other
    // tests run at the same time.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    launcher.setProcessEnvironment(env);
    launcher.start(launcherProgram(),
        { QStringLiteral("run"), programFile, QStringLiteral("--user"), QStringLiteral("DEMO") });
    ASSERT_TRUE(launcher.waitForStarted());
    // The launcher keeps running while the program's window is up.
    EXPECT_FALSE(launcher.waitForFinished(3000));
    QProcess close;
    close.setProcessEnvironment(env);
    close.start(launcherProgram(), { QStringLiteral("close") });
    ASSERT_TRUE(close.waitForFinished(20000));
    ASSERT_TRUE(launcher.waitForFinished(20000));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
    QFile prompts(log);
    EXPECT_FALSE(prompts.exists() && prompts.size() > 0);
}
