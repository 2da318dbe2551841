// The launcher's broadcasts reach every suite program of the desktop under the suite's names, its
// command line, and its runs started together, each of which hands its own passed variables to
// its own program.
#include "support/built_programs.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "support/test_peer.h"
#include "tools/launcher/suite_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// "show" raises a program that runs, here the listening peer itself, under the path it runs by.
TEST(Launcher, BroadcastsTheSuitesMessages)
{
    const QString program = QFileInfo(TestPeer::programPath()).canonicalFilePath();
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

// "show" for a program file that no process of the desktop runs (a listener of the suite's
// messages runs, but another file), there or not, says so with exit code 1 and sends nothing.
TEST(Launcher, ShowSaysThatAProgramDoesNotRun)
{
    const QString missing = QStringLiteral("/opt/suite/Program/Varnsey");
    const QString idle = builtProgram(QStringLiteral("tools/demo_data/vyx-demo-data"));
    TestPeer missingListener({ "listen", "Zarc VyxV7 ShowWindow " + missing, "20" });
    TestPeer idleListener({ "listen", "Zarc VyxV7 ShowWindow " + idle, "20" });
    ASSERT_TRUE(missingListener.readLine().startsWith("id "));
    ASSERT_TRUE(idleListener.readLine().startsWith("id "));
    for (const QString& shown : { missing, idle }) {
        SCOPED_TRACE(shown.toStdString());
        QProcess launcher;
        launcher.start(launcherProgram(), { "show", shown });
        ASSERT_TRUE(launcher.waitForFinished(20000));
        EXPECT_EQ(launcher.exitCode(), 1);
        EXPECT_EQ(QString::fromUtf8(launcher.readAllStandardError()),
            QStringLiteral("vyx-launcher: show: %1 is not running\n").arg(shown));
        EXPECT_EQ(launcher.readAllStandardOutput(), QByteArray());
    }
    EXPECT_EQ(missingListener.readLine(300), QString()) << "nothing sent";
    EXPECT_EQ(idleListener.readLine(300), QString()) << "nothing sent";
}

// Asked for help the launcher prints its usage; an unknown command or option, a missing value, a
// value out of range or an argument too many is refused with what is wrong, the usage and exit
// code 2. Neither makes anything in the working folder: an option is never taken for a folder or
// program name, and every value is checked before a folder is written.
TEST(Launcher, PrintsItsUsageOnHelpAndRefusesAWrongCommandLine)
{
    const struct {
        QStringList arguments;
        const char* refusal; // empty: the usage is asked for
    } cases[] = {
        { { "--help" }, "" },
        { { "-h" }, "" },
        { { "folders", "--help" }, "" },
        { { "folders", "demo", "--invoices", "10", "-h" }, "" },
        { { "run", "--help" }, "" },
        { { "close", "--help" }, "" },
        { {}, "a command is missing" },
        { { "no-such-command" }, "unknown command no-such-command" },
        { { "--no-such-option" }, "unknown option --no-such-option" },
        { { "folders" }, "folders: the root folder is missing" },
        { { "folders", "--bogus" }, "folders: unknown option --bogus" },
        { { "folders", "-x", "demo" }, "folders: unknown option -x" },
        { { "folders", "demo", "--bogus" }, "folders: unknown option --bogus" },
        { { "folders", "demo", "--y", "1" }, "folders: unknown option --y" },
        { { "folders", "demo", "--invoices" }, "folders: a value is missing after --invoices" },
        { { "folders", "demo", "--program" }, "folders: a value is missing after --program" },
        { { "folders", "demo", "--invoices", "0" },
            "folders: the number of invoices must be from 1 to 5000000" },
        { { "folders", "demo", "--invoices", "-5" },
            "folders: the number of invoices must be from 1 to 5000000" },
        { { "folders", "demo", "--invoices", "5000001" },
            "folders: the number of invoices must be from 1 to 5000000" },
        { { "folders", "demo", "--invoices", "99999999999" },
            "folders: the number of invoices must be from 1 to 5000000" },
        { { "folders", "demo", "--invoices", "abc" },
            "folders: the number of invoices is not a whole number: abc" },
        { { "folders", "demo", "--invoices", "1e3" },
            "folders: the number of invoices is not a whole number: 1e3" },
        { { "folders", "demo", "--seed", "-1" },
            "folders: the seed is not a whole number from 0: -1" },
        { { "folders", "demo", "--program", "/x/Varnsey", "--invoices", "0", "--pictures" },
            "folders: the number of invoices must be from 1 to 5000000" },
        { { "folders", "demo", "--no-database", "--seed", "3" },
            "folders: --seed is for the database, which --no-database leaves out" },
        { { "folders", "demo", "--invoices", "20", "--no-database" },
            "folders: --invoices is for the database, which --no-database leaves out" },
        { { "run" }, "run: the program file is missing" },
        { { "run", "--user", "DEMO" }, "run: unknown option --user" },
        { { "run", "/x/Varnsey", "--user" }, "run: a value is missing after --user" },
        { { "run", "/x/Varnsey", "--bogus" }, "run: unknown option --bogus" },
        { { "run", "/x/Varnsey", "--bogus", "1" }, "run: unknown option --bogus" },
        { { "run", "/x/Varnsey", "--user", "DEMO", "--set" },
            "run: a value is missing after --set" },
        { { "run", "/x/Varnsey", "--set", "LoginBrnId=abc" },
            "run: not a value of LoginBrnId: abc ('abc' is not a valid integer value)" },
        { { "run", "/x/Varnsey", "--set", "DaysInSch=70000" },
            "run: not a value of DaysInSch: 70000 (Range check error)" },
        { { "run", "/x/Varnsey", "--set", "Tax2Enabled=yes" },
            "run: not a value of Tax2Enabled: yes ('yes' is not a valid integer value)" },
        { { "run", "/x/Varnsey", "--set", "NoSuchField=1" },
            "run: no such variable: NoSuchField=1" },
        { { "run", "/x/Varnsey", "--set", "LoginBrnId" }, "run: no such variable: LoginBrnId" },
        { { "show" }, "show: the program file is missing" },
        { { "show", "--bogus" }, "show: unknown option --bogus" },
        { { "show", "/x/Varnsey", "/x/Corlith" }, "show: takes no argument, not /x/Corlith" },
        { { "close", "--bogus" }, "close: unknown option --bogus" },
        { { "release", "now" }, "release: takes no argument, not now" },
        { { "block", "-v" }, "block: unknown option -v" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const bool refused = *c.refusal != '\0';
        QTemporaryDir workingFolder;
        QProcess launcher;
        launcher.setWorkingDirectory(workingFolder.path());
        launcher.start(launcherProgram(), c.arguments);
        ASSERT_TRUE(launcher.waitForFinished(20000));
        const QString out = QString::fromUtf8(launcher.readAllStandardOutput());
        const QString err = QString::fromUtf8(launcher.readAllStandardError());
        EXPECT_EQ(launcher.exitCode(), refused ? 2 : 0);
        const QString& usage = refused ? err : out;
        EXPECT_TRUE(usage.startsWith(refused
                ? QStringLiteral("vyx-launcher: %1\nusage: vyx-launcher").arg(c.refusal)
                : QStringLiteral("usage: vyx-launcher")))
            << usage.toStdString();
        for (const char* command : { "folders", "run", "close", "release", "show", "block" })
            EXPECT_TRUE(usage.contains(QStringLiteral("\n  %1 ").arg(command))) << command;
        EXPECT_EQ(QDir(workingFolder.path())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }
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

// The programs' variables as the module probe wrote them when its window came up: "<Field>=<value>"
// lines after "window"; empty when it never got that far.
QMap<QString, QString> probeTrace(const QString& file)
{
    QMap<QString, QString> seen;
    const QStringList lines = QString::fromUtf8(readFileBytes(file)).split(u'\n');
    if (lines.first() != QLatin1String("window"))
        return seen;
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            seen.insert(line.left(equals), line.mid(equals + 1));
    }
    return seen;
}

// Three runs started at the same moment (as "run A & run B & run C &" does) all start their
// programs, and each program reads the block its own run published: its own name, user and value,
// never another run's block nor a block half written. Several rounds, since the order in which
// the runs come to the block differs from round to round.
TEST(LauncherRuns, StartedTogetherEachHandsItsProgramItsOwnBlock)
{
    TempFolder root;
    const QString runtime = root.path(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QStringList names{ "Varnsey", "Corlith", "Mabrenn" };
    SuiteFolderRequest request;
    request.root = root.path(QStringLiteral("suite"));
    request.database = DemoDataOptions{ 1, 20, QDate(2026, 11, 30) };
    for (const QString& name : names)
        request.programs.append(
            { builtProgram(QStringLiteral("tests/helpers/module_probe/vyx_module_probe")), name });
    const SuiteFolders folders = WriteSuiteFolders(request);

    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const QString& name : names) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
            env.insert(QStringLiteral("VYX_PROMPT_LOG"), root.path(name + QStringLiteral(".log")));
            env.insert(
                QStringLiteral("VYX_PROBE_TRACE"), root.path(name + QStringLiteral(".trace")));
            QFile::remove(root.path(name + QStringLiteral(".log")));
            QFile::remove(root.path(name + QStringLiteral(".trace")));
            auto& run = runs.emplace_back(std::make_unique<QProcess>());
            run->setProcessEnvironment(env);
            run->setProcessChannelMode(QProcess::MergedChannels);
            run->start(launcherProgram(),
                { "run", folders.programFolder + name, "--user", name.toUpper(), "--set",
                    QStringLiteral("PassedString1=%1 of round %2").arg(name).arg(round) });
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const QString& name = names[qsizetype(i)];
            SCOPED_TRACE(name.toStdString());
            QProcess& run = *runs[i];
            ASSERT_TRUE(run.waitForFinished(60000));
            EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
            EXPECT_EQ(QString::fromUtf8(readFileBytes(root.path(name + QStringLiteral(".log")))),
                QString())
                << "no box";
            const QMap<QString, QString> seen
                = probeTrace(root.path(name + QStringLiteral(".trace")));
            EXPECT_EQ(seen.value("PgmNameWoExe"), name);
            EXPECT_EQ(seen.value("UserId"), name.toUpper());
            EXPECT_EQ(
                seen.value("PassedString1"), QStringLiteral("%1 of round %2").arg(name).arg(round));
            EXPECT_EQ(seen.value("Chained"), "1");
        }
    }
}

} // namespace
