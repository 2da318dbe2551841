// Programs started by the launcher as the suite's menu starts them: the global form connects them
// to the data folder's database and ends them on the menu's close and release messages.
#include "foundation/startup/suite_run.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kUnableToOpen = QStringLiteral("Unable to open VYX database at location :");

// What the probe wrote when its forms were created.
QString trace(const SuiteRun& suite)
{
    QFile file(suite.root() + QStringLiteral("/trace"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Starts the copy `name` through the launcher, staying until a message ends it.
std::unique_ptr<QProcess> startStaying(SuiteRun& suite, const QString& name)
{
    auto session = suite.startLauncher(
        { "run", suite.program(name), "--user", "JSMITH", "--", "/AutoRun:stay" });
    EXPECT_TRUE(suite.waitForWindow()) << name.toStdString();
    return session;
}

TEST(GlobalFormRun, AChainedProgramConnectsAndEndsOnTheSystemClose)
{
    SuiteRun suite(true);
    auto session = startStaying(suite, "Varnsey");
    EXPECT_TRUE(trace(suite).contains("\nConnected=1\n")) << trace(suite).toStdString();

    EXPECT_EQ(suite.runLauncher({ "close" }).exitCode, 0);
    ASSERT_TRUE(session->waitForFinished(20000));
    EXPECT_EQ(session->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(session->exitCode(), 0) << session->readAll().toStdString();
}

TEST(GlobalFormRun, TheReleaseEndsEveryModuleButTheMenuProgram)
{
    SuiteRun suite(true);
    auto menu = startStaying(suite, "VyxV7");
    auto module = startStaying(suite, "Varnsey");

    EXPECT_EQ(suite.runLauncher({ "release" }).exitCode, 0);
    ASSERT_TRUE(module->waitForFinished(20000));
    EXPECT_EQ(module->exitCode(), 0) << module->readAll().toStdString();
    EXPECT_FALSE(menu->waitForFinished(1000)) << "the program named VyxV7 keeps running";

    EXPECT_EQ(suite.runLauncher({ "close" }).exitCode, 0);
    ASSERT_TRUE(menu->waitForFinished(20000));
    EXPECT_EQ(menu->exitCode(), 0);
}

TEST(GlobalFormRun, AMissingDatabaseIsReportedAndTheProgramGoesOn)
{
    SuiteRun suite(false);
    const auto result = suite.runLauncher({ "run", suite.program("Varnsey"), "--user", "JSMITH" });
    EXPECT_EQ(result.boxes, QStringList{ kUnableToOpen + suite.folders().dataFolder });
    ASSERT_TRUE(result.windowCreated) << result.output.toStdString();
    EXPECT_EQ(result.seen.value("Connected"), "0");
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
