// The start-up of a real program binary, copied into throw-away program and data folders and run
// as the suite runs its modules: alone, with /CHAINED, or through the launcher.
#include "platform/ini/ini_file.h"
#include "suite_run.h"
#include "support/sqlite_rows.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Boxes break lines with "\r", and the expected texts match the prompt log only after unescape
// turns its two-character "\r" back into a carriage return; this suffix ends every message about a
// setup file that cannot be found or read.
const char* const kRunSetup = "\rRun setup to reinstall the program correctly.";
// Suffix for a path or setup value that was read but refused, as opposed to a file that is
// missing.
const char* const kResolve = "\r.. This problem must be resolved before using the system !!!";
// Shown when a module starts alone with no user; it also follows another box, as in the wrong-size
// information file row and in the refused start of Corlith.
const char* const kNotFromMenu = "This program cannot be executed in this manner.\r\r"
                                 "Please use the main menu to access this program.";
// Ends the boxes of chained and launcher starts whose passed data is unusable; a block meant for
// another program puts "Program Name error: " in front of it.
const char* const kPassFailure
    = "Unable to Pass data between modules\r.. Restart application or/and WIndows";

// Writes one key through IniFile; the section, key and value are Latin-1 literals, so each is
// converted here rather than at every row.
void setValue(const QString& file, const char* section, const char* key, const char* value)
{
    IniFile(file).writeString(
        QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(value));
}

// How the test loop starts the copy named "Varnsey": with no arguments, with "/CHAINED", or
// through the launcher as "run <program>" followed by the row's launcher options.
enum class Start { Alone, Chained, Launcher };

// One failing start: arrange changes the fresh folders before the run, answers reply to the
// questions in order, and each expected box is expanded with that run's folders before the whole
// list is compared.
struct FailureRow {
    const char* name;
    std::function<void(SuiteRun&)> arrange;
    Start start;
    QStringList launcherOptions; // after "run <program>"
    QStringList answers;
    QStringList expectedBoxes; // with {P}, {D}, {R}
};

// Joins up to three Latin-1 pieces, usually a message and its suffix; the unused pieces default to
// empty.
QString str(const char* a, const char* b = "", const char* c = "")
{
    return QString::fromLatin1(a) + QString::fromLatin1(b) + QString::fromLatin1(c);
}

// The system setup ini lives in the data folder, and the main ini below lives in the program
// folder; both folder paths already end with "/", so the file name is simply appended.
const auto sysVars
    = [](SuiteRun& s) { return s.folders().dataFolder + QStringLiteral("VyxSys.ini"); };
const auto mainIni
    = [](SuiteRun& s) { return s.folders().programFolder + QStringLiteral("VYX.ini"); };

// Every way the start-up ends a module, in the order of its checks.
const FailureRow kFailureRows[] = {
    { "temp folder missing, not created",
        [](SuiteRun& s) { QDir(s.folders().programFolder + "Temp").removeRecursively(); },
        Start::Alone, {}, { "No" },
        { "Cannot Find Temporary Files Directory :{P}Temp/\r.. Create ?" } },
    { "temp folder missing and cannot be created",
        [](SuiteRun& s) {
            // Temp is removed and a plain file takes its name, so answering "Yes" to the create
            // question fails and the second box follows.
            QDir(s.folders().programFolder + "Temp").removeRecursively();
            EXPECT_TRUE(writeFileBytes(s.folders().programFolder + "Temp", "a file in the way"));
        },
        Start::Alone, {}, { "Yes" },
        { "Cannot Find Temporary Files Directory :{P}Temp/\r.. Create ?",
            "Cannot create Temporary Directory .. Exiting Appplication" } },
    { "main ini missing", [](SuiteRun& s) { QFile::remove(mainIni(s)); }, Start::Alone, {}, {},
        { str("Unable to locate Main\rini file:{P}VYX.ini", kRunSetup) } },
    { "data path missing",
        [](SuiteRun& s) { EXPECT_TRUE(writeFileBytes(mainIni(s), "[DATA]\nother=1\n")); },
        Start::Alone, {}, {},
        { str("Unable read System Data Path in\rini file:{P}VYX.ini", kResolve) } },
    { "data path ERROR", [](SuiteRun& s) { setValue(mainIni(s), "DATA", "path", "ERROR"); },
        Start::Alone, {}, {},
        { str("Unable read System Data Path in\rini file:{P}VYX.ini", kResolve) } },
    { "data path error in small letters is a folder name",
        [](SuiteRun& s) { setValue(mainIni(s), "DATA", "path", "error"); }, Start::Alone, {}, {},
        { str("Unable to locate System Variables\rini file:errorVyxSys.ini", kRunSetup) } },
    { "system setup ini missing", [](SuiteRun& s) { QFile::remove(sysVars(s)); }, Start::Alone, {},
        {}, { str("Unable to locate System Variables\rini file:{D}VyxSys.ini", kRunSetup) } },
    { "version ini missing",
        [](SuiteRun& s) { QFile::remove(s.folders().programFolder + "Version.ini"); }, Start::Alone,
        {}, {}, { str("Unable to locate Version\rini file:{P}Version.ini", kRunSetup) } },
    { "system information file missing",
        [](SuiteRun& s) { QFile::remove(s.folders().dataFolder + "VyxInfo.sys"); }, Start::Alone,
        {}, {}, { str("Unable to locate System Information\rfile:{D}VyxInfo.sys", kRunSetup) } },
    { "invalid setup value",
        [](SuiteRun& s) { setValue(sysVars(s), "SCHEDULE", "WeeksInSchedule", "0"); }, Start::Alone,
        {}, {},
        { str("Invalid Weeks in Schedule variable.\rError occured when the variable was "
              "\rRead from system setup ini file: {D}VyxSys.ini",
            kResolve) } },
    { "setup number that does not convert",
        [](SuiteRun& s) { setValue(sysVars(s), "SCHEDULE", "WeeksInSchedule", "abc"); },
        Start::Alone, {}, {}, { "'abc' is not a valid integer value" } },
    { "data path without its trailing separator",
        [](SuiteRun& s) {
            // The data path is written without a trailing "/", and the expected box shows
            // "{R}/DataVyxSys.ini": the start-up appends the file name as it stands and adds no
            // separator.
            IniFile(mainIni(s)).writeString("DATA", "path", s.root() + QStringLiteral("/Data"));
        },
        Start::Alone, {}, {},
        { str("Unable to locate System Variables\rini file:{R}/DataVyxSys.ini", kRunSetup) } },
    { "system information file of the wrong size, then no user",
        [](SuiteRun& s) {
            // A file whose size the start-up does not accept gives "Error # 3"; the module then
            // goes on to the user check and ends there with kNotFromMenu, so two boxes are
            // expected.
            EXPECT_TRUE(
                writeFileBytes(s.folders().dataFolder + "VyxInfo.sys", QByteArray(1529, 'x')));
        },
        Start::Alone, {}, {},
        { str("Error # 3 Reading System Information\rfile:{D}VyxInfo.sys", kRunSetup),
            kNotFromMenu } },
    { "runtime folder that others could use",
        [](SuiteRun& s) {
            // The run gets its own XDG_RUNTIME_DIR, and the vyxv7 folder inside it gets read and
            // search rights for others, which the start-up refuses as not private.
            s.useFreshRuntimeFolder();
            EXPECT_TRUE(QDir().mkpath(s.root() + "/runtime/vyxv7"));
            QFile::setPermissions(s.root() + "/runtime/vyxv7",
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                    | QFile::ExeOther);
        },
        Start::Alone, {}, {},
        { "The runtime folder {R}/runtime/vyxv7 is not a private folder of the user" } },
    { "not started from the menu, after the setup files were read", [](SuiteRun&) {}, Start::Alone,
        {}, {}, { kNotFromMenu } },
    { "chained without a user", [](SuiteRun&) {}, Start::Chained, {}, {}, { kPassFailure } },
    { "block meant for another program", [](SuiteRun&) {}, Start::Launcher,
        { "--user", "JSMITH", "--for", "Corlith" }, {},
        { str("Program Name error: ", kPassFailure) } },
    { "invalid value passed between modules", [](SuiteRun&) {}, Start::Launcher,
        { "--user", "JSMITH", "--set", "DaysInSch=3" }, {},
        { str("Invalid Days in Schedule variable.\rError occured when the variable was "
              "\rPassed between Modules",
            kResolve) } },
};

// Each row gets a new SuiteRun, so one row's arrange never reaches the next row. Every start must
// exit with 1, show exactly the expected boxes in order and never create the probe's window.
TEST(StartupFailures, EachCheckEndsTheModuleWithItsMessageAndNoWindow)
{
    for (const FailureRow& row : kFailureRows) {
        // Labels any failed expectation with the row's name, since all rows run inside one test.
        SCOPED_TRACE(row.name);
        SuiteRun suite;
        row.arrange(suite);
        SuiteRun::Result result;
        switch (row.start) {
        case Start::Alone:
            result = suite.runProgram("Varnsey", {}, row.answers);
            break;
        case Start::Chained:
            result = suite.runProgram("Varnsey", { "/CHAINED" }, row.answers);
            break;
        case Start::Launcher:
            // Launcher options follow the program path, so for example "--for Corlith" names a
            // program other than the one being run.
            result = suite.runLauncher(
                QStringList{ "run", suite.program("Varnsey") } + row.launcherOptions, row.answers);
            break;
        }
        // The placeholders are expanded only here, because each SuiteRun has its own temporary
        // root.
        QStringList expected;
        for (const QString& box : row.expectedBoxes)
            expected.append(suite.expand(box));
        // The merged output of the process is printed only when the boxes differ.
        EXPECT_EQ(result.boxes, expected) << result.output.toStdString();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_FALSE(result.windowCreated);
    }
}

TEST(StartupSuccess, ChainedStartThroughTheLauncherSeesTheLaunchersUser)
{
    // A started module connects to the database.
    SuiteRun suite(true);
    // Everything before "--" is read by the launcher, and "/AutoRun:Payroll" is passed on to the
    // program, which reports AutoRun as "Payroll".
    const auto result = suite.runLauncher({ "run", suite.program("Varnsey"), "--user", "JSMITH",
        "--rights", "NYN", "--first", "Jane", "--last", "Smith", "--", "/AutoRun:Payroll" });
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.boxes.isEmpty()) << result.boxes.join('|').toStdString();
    ASSERT_TRUE(result.windowCreated);
    // The user fields come from the launcher options, the paths from this suite's folders, and
    // DaysInSch, CompanyName1 and Version from the setup files that were written.
    const QMap<QString, QString> expected{ { "UserId", "JSMITH" }, { "AuthStr", "NYN" },
        { "UserFirstName", "Jane" }, { "UserLastName", "Smith" }, { "Passed", "1" },
        { "Chained", "1" }, { "AutoRun", "Payroll" }, { "PgmNameWoExe", "Varnsey" },
        { "ExePath", suite.folders().programFolder }, { "DataPath", suite.folders().dataFolder },
        { "SysVarsIniFile", suite.folders().dataFolder + "VyxSys.ini" }, { "DaysInSch", "14" },
        { "CompanyName1", demoCompanyIdentity().companyName1 }, { "Version", "7.0" } };
    // Only the listed keys are checked; a key the probe never wrote reads as "" and fails with its
    // name attached.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(result.seen.value(it.key()), it.value()) << it.key().toStdString();
}

// A name starting with "_" runs with no user and is not chained, and answering "Yes" lets the
// start-up create the missing Temp folder itself.
TEST(StartupSuccess, UnderscoreProgramRunsWithoutUserAndCreatesItsTempFolderOnYes)
{
    // A started module connects to the database.
    SuiteRun suite(true);
    const QString temp = suite.folders().programFolder + "Temp";
    QDir(temp).removeRecursively();
    // The single "Yes" answers the Temp question; that question is the only box expected.
    const auto result = suite.runProgram("_probe", {}, { "Yes" });
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(result.boxes,
        QStringList{
            suite.expand("Cannot Find Temporary Files Directory :{P}Temp/\r.. Create ?") });
    EXPECT_TRUE(QFileInfo(temp).isDir());
    ASSERT_TRUE(result.windowCreated);
    EXPECT_EQ(result.seen.value("UserId"), "");
    EXPECT_EQ(result.seen.value("Chained"), "0");
    EXPECT_EQ(result.seen.value("DataPath"), suite.folders().dataFolder);
    EXPECT_EQ(result.seen.value("CompanyName1"), demoCompanyIdentity().companyName1);
    EXPECT_EQ(result.seen.value("TimeDisplayFormat"), "hh:nn");
}

// The units start in the suite's order: on a desktop where no name is registered yet, each unit's
// messages get higher ids than those of the units before it.
TEST(StartupSuccess, UnitsStartInTheSuitesOrder)
{
    // Without a database: this test needs only the start-up and the registered message ids.
    SuiteRun suite;
    // A runtime folder of its own keeps names registered by earlier runs from reusing lower ids,
    // which could break the ascending order checked below.
    suite.useFreshRuntimeFolder();
    const auto result = suite.runProgram("_probe", {});
    ASSERT_TRUE(result.windowCreated) << result.output.toStdString();
    // Nine ids, in the order the probe lists them.
    const QStringList ids = result.seen.value("MessageIds").split(',');
    ASSERT_EQ(ids.size(), 9);
    // Each id must be strictly greater than the one before it: "5,6,7" passes, while "5,5,7" fails
    // at message 1.
    for (qsizetype i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1].toInt(), ids[i].toInt()) << "message " << i;
}

// An unattended run: with VYX_REPORT_OUTPUT_DIR set, a program's report preview is written into
// that folder as a PDF with its transcript instead of opening a window no one would close.
TEST(StartupSuccess, ReportOutputFolderTurnsPreviewsIntoFiles)
{
    // The variable is set in this test process; environment() starts from the system environment,
    // so the started program inherits it.
    SuiteRun suite;
    const QString output = suite.root() + "/reports";
    ASSERT_TRUE(QDir().mkpath(output));
    qputenv("VYX_REPORT_OUTPUT_DIR", output.toLocal8Bit());
    const auto result = suite.runProgram("_probe", {});
    // Unset at once, so later runs in the same test binary open their previews as windows again.
    qunsetenv("VYX_REPORT_OUTPUT_DIR");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(QFile::exists(output + "/1-preview.pdf"));
    QFile transcript(output + "/1-preview.txt");
    ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
    EXPECT_TRUE(transcript.readAll().contains("Module Probe"));
}

// A user held to a branch: given only the branch's id, the launcher signs the user on with the
// branch's name from the branch table; a name given stays; an id no branch has is refused before
// any program starts.
TEST(StartupSuccess, TheLaunchersLoginBranchTakesItsNameFromTheBranchTable)
{
    SuiteRun suite(true);
    const SqliteHandle db = openSqlite(suite.folders().dataFolder + "VYX.db");
    // The expected name is read from the database, so the test does not depend on the demo data's
    // text.
    const QString second = sqliteValue(db.get(), "SELECT Name FROM BranchMaster WHERE BrnId = 2");
    ASSERT_FALSE(second.isEmpty());
    // Cases: an id alone takes its name from the table; a key in lower case is still read; a name
    // given explicitly is kept whether it comes before or after the id; with no sets the default
    // text appears; an unknown id ends the launcher with 2 before any program runs.
    const struct {
        QStringList sets;
        int exitCode;
        QString name; // empty: no program ran
    } cases[] = {
        { { "--set", "LoginBrnId=2" }, 0, second },
        { { "--set", "loginbrnid=2", "--set", "LoginBrnName=Harbour" }, 0, "Harbour" },
        { { "--set", "LoginBrnName=Harbour", "--set", "LoginBrnId=2" }, 0, "Harbour" },
        { {}, 0, "All Branches Selection rights" },
        { { "--set", "LoginBrnId=99" }, 2, "" },
    };
    // All cases share one suite and database; each run clears the trace before starting.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sets.join(' ').toStdString());
        const auto result = suite.runLauncher(
            QStringList{ "run", suite.program("Varnsey"), "--user", "DEMO" } + c.sets);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output.toStdString();
        // A window is expected exactly when a branch name is expected.
        EXPECT_EQ(result.windowCreated, !c.name.isEmpty());
        if (!c.name.isEmpty())
            EXPECT_EQ(result.seen.value("LoginBrnName"), c.name);
        else
            EXPECT_TRUE(result.output.contains("no branch 99")) << result.output.toStdString();
    }
}

// A module refused for want of a user must not overwrite the block of the session that runs:
// the block still names the menu's user, and that session ends on the launcher's close message.
TEST(StartupSuccess, RefusedStartLeavesTheRunningSessionsBlockAlone)
{
    SuiteRun suite;
    // The session keeps running because AutoRun "stay" leaves the probe's loop open until a close
    // or release message arrives.
    auto session = suite.startLauncher(
        { "run", suite.program("Varnsey"), "--user", "MENU", "--", "/AutoRun:stay" });
    // Waits until the probe has written its trace, so the block already names MENU before Corlith
    // starts.
    ASSERT_TRUE(suite.waitForWindow());

    // Corlith started alone, with no user, is refused.
    const auto refused = suite.runProgram("Corlith", {});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.boxes, QStringList{ kNotFromMenu });

    // The launcher's "block" command prints the current block; the session's values must still be
    // there.
    const auto block = suite.runLauncher({ "block" });
    EXPECT_TRUE(block.output.contains("\nUserId=MENU\n")) << block.output.toStdString();
    EXPECT_TRUE(block.output.contains("\nPgmNameWoExe=Varnsey\n"));

    // The close message ends the session; its probe must then exit with 0 within 20 seconds.
    EXPECT_EQ(suite.runLauncher({ "close" }).exitCode, 0);
    ASSERT_TRUE(session->waitForFinished(20000));
    EXPECT_EQ(session->exitCode(), 0);
}

} // namespace
