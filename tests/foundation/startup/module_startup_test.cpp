// The start-up in this process, with the program file, parameters and development folders given
// to it: the switches, the development user, the cursor of every box, the globals it sets.
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/suite_programs.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "platform/app/screen_cursor.h"
#include "platform/ini/ini_file.h"
#include "platform/registry/registry.h"
#include "suite_run.h"
#include "support/scripted_prompts.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each test runs start-ups of a fresh copy of the suite folders and records every box shown, with
// the cursor it was shown with.
class ModuleStartupTest : public ::testing::Test {
protected:
    // Releases the globals, restores the context of the running test program, clears the
    // terminated flag and drops the registry file, so the next test starts as the process did.
    void TearDown() override
    {
        FinalizeVyxGlb();
        SetModuleContext(RunningModuleContext());
        Application::instance().resetTerminated();
        Registry::setDefaultFileName({});
    }

    // Runs the start-up as the copy `name` of the suite folders with the parameters.
    void start(const QString& name, const QStringList& parameters,
        const QStringList& developmentFolders = {})
    {
        // Globals from a previous start are released first, because ModuleStartup sets them anew.
        FinalizeVyxGlb();
        StartupContext context;
        context.programFile = suite_.program(name);
        context.parameters = parameters;
        context.developmentFolders = developmentFolders;
        // The context must be set before ModuleStartup, which reads the program file, parameters
        // and development folders from it.
        SetModuleContext(context);
        ModuleStartup();
    }

    SuiteRun suite_;
    // Records the cursor each box was shown with.
    ScopedPrompts<CursorRecordingPrompts> prompts_;
};

TEST_F(ModuleStartupTest, SwitchesOfTheCommandLine)
{
    // Switches match ignoring case and surrounding blanks, but only as whole parameters, so
    // /CHAINEDX is not /CHAINED. When several /AutoRun are given, the last one wins. Text after
    // /autorun: is taken whole, so "-/autorun:a/AutoRun:b" gives "a/AutoRun:b". /AutoRun counts
    // only in a chained start, and a library start counts as chained.
    const struct {
        QStringList parameters;
        bool library;
        bool chained;
        bool underControl;
        QString autoRun;
    } cases[] = {
        { {}, false, false, false, "" },
        { { "/chained" }, false, true, false, "" },
        { { "x", "  /CHAINED " }, false, true, false, "" },
        { { "/CHAINEDX" }, false, false, false, "" },
        { { "/UNDERCONTROL", "/CHAINED" }, false, true, true, "" },
        { { "/CHAINED", "/AutoRun:Payroll" }, false, true, false, "Payroll" },
        { { "/CHAINED", "/autorun:x", "/AUTORUN:Y" }, false, true, false, "Y" },
        { { "/CHAINED", "-/autorun:a/AutoRun:b" }, false, true, false, "a/AutoRun:b" },
        { { "/AutoRun:Payroll" }, false, false, false, "" },
        { { "/AutoRun:Payroll" }, true, true, false, "Payroll" },
    };
    // Only the context is set here, with no start-up. The switch functions read the parameters
    // from it directly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters.join(' ').toStdString());
        StartupContext context;
        context.parameters = c.parameters;
        context.library = c.library;
        SetModuleContext(context);
        // The global Chained must agree with IsChained() for the same context.
        EXPECT_EQ(IsChained(), c.chained);
        EXPECT_EQ(Chained, c.chained);
        EXPECT_EQ(IsUnderControl(), c.underControl);
        EXPECT_EQ(GetAutoRunParam(), c.autoRun);
    }
}

TEST_F(ModuleStartupTest, ProgramsThatMayRunWithoutUser)
{
    const struct {
        const char* file;
        bool allowed;
    } cases[] = {
        { "Vyx", true },
        { "vyx.exe", true },
        { "DRQv7", true },
        { "DRQDm.EXE", true },
        { "/opt/suite/VyxDm", true },
        { "_probe", true },
        { " _probe", true },
        { "Varnsey", false },
        { "VyxV7", false },
        { "Vyx2", false },
        { "x_", false },
    };
    // The names are compared after dropping the folder, an .exe ending in any case and leading
    // blanks. A fixed set of base names is allowed, and so are names that begin with an
    // underscore. "x_" is refused because its underscore does not lead.
    for (const auto& c : cases)
        EXPECT_EQ(MayRunWithoutUser(QString::fromLatin1(c.file)), c.allowed) << c.file;
    // SameProgramName ignores the folder, an .EXE extension, case and surrounding blanks.
    EXPECT_TRUE(SameProgramName("/opt/suite/VyxV7", "VyxV7.EXE"));
    EXPECT_TRUE(SameProgramName("Varnsey", " varnsey "));
    EXPECT_FALSE(SameProgramName("Varnsey", "Corlith"));
}

// Every box of the start-up, with the cursor it is shown with; the normal cursor afterwards.
TEST_F(ModuleStartupTest, CursorOfEachBox)
{
    const QString temp = suite_.folders().programFolder + "Temp";
    // The cases run in order, and each arrange builds on what the previous one left. The first
    // replaces Temp with a file, the second restores the folder and hides VYX.ini, and the third
    // restores VYX.ini and grows VyxInfo.sys by one byte.
    const struct {
        const char* name;
        std::function<void()> arrange;
        QStringList parameters;
        QList<PromptButton> answers;
        QList<CursorShape> cursors;
    } cases[] = {
        { "temp question, then cannot create",
            [&] {
                // With a plain file named Temp, the start-up asks under an arrow cursor whether to
                // create the folder. It gets Yes, then reports under an hour-glass that it cannot.
                QDir(temp).removeRecursively();
                QFile file(temp);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            },
            {}, { PromptButton::Yes }, { CursorShape::Arrow, CursorShape::HourGlass } },
        { "main ini missing",
            [&] {
                QFile::remove(temp);
                QDir().mkdir(temp);
                QFile::rename(suite_.folders().programFolder + "VYX.ini",
                    suite_.folders().programFolder + "VYX.bak");
            },
            {}, {}, { CursorShape::Default } },
        { "wrong-sized information file, then not from the menu",
            [&] {
                QFile::rename(suite_.folders().programFolder + "VYX.bak",
                    suite_.folders().programFolder + "VYX.ini");
                QFile file(suite_.folders().dataFolder + "VyxInfo.sys");
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write("x");
            },
            {}, {}, { CursorShape::HourGlass, CursorShape::Default } },
        { "chained without a user", [] {}, { "/CHAINED" }, {}, { CursorShape::HourGlass } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        prompts_->clear();
        prompts_->cursors.clear();
        // Answers are queued in the order the boxes will ask for them.
        for (PromptButton answer : c.answers)
            prompts_->scriptButton(answer);
        // Every case ends the module and terminates the application, and whatever cursor its boxes
        // used, the screen cursor must be back to the default.
        start("Varnsey", c.parameters);
        EXPECT_TRUE(ModuleEnded());
        EXPECT_TRUE(Application::instance().terminated());
        EXPECT_EQ(prompts_->cursors, c.cursors);
        EXPECT_EQ(ScreenCursor::shape(), CursorShape::Default);
        // Clears the terminated flag before the next case starts.
        Application::instance().resetTerminated();
    }
}

// A chained start takes the block only when it names this program, ignoring case and surrounding
// blanks; a name that carries an extension names another program.
TEST_F(ModuleStartupTest, ChainedStartChecksTheProgramTheBlockNames)
{
    const QString nameError = QStringLiteral("Program Name error: Unable to Pass data between "
                                             "modules\r.. Restart application or/and WIndows");
    const struct {
        const char* pgmNameWoExe;
        bool accepted;
    } cases[] = {
        { "Varnsey", true },
        { " vARNSEY ", true },
        { "Varnsey.exe", false },
        { "Varnsey.EXE", false },
        { "Corlith", false },
    };
    // The writer loads the suite's system files once. Between cases only the program name changes,
    // and each SavePvar overwrites the block the chained start reads.
    tProjectVar writer;
    const QString data = suite_.folders().dataFolder;
    writer.LoadFromSystemFiles(
        data + "VyxSys.ini", data + "VyxInfo.sys", suite_.folders().programFolder + "Version.ini");
    writer.UserId = QStringLiteral("JSMITH");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pgmNameWoExe);
        writer.PgmNameWoExe = QString::fromLatin1(c.pgmNameWoExe);
        writer.SavePvar();
        prompts_->clear();
        start("Varnsey", { "/CHAINED" });
        // A rejected name ends the module and shows the name error. An accepted one lets the start
        // go on with the writer's user.
        EXPECT_EQ(ModuleEnded(), !c.accepted);
        EXPECT_EQ(prompts_->shownTexts().contains(nameError), !c.accepted)
            << prompts_->shownTexts().join('|').toStdString();
        if (c.accepted) {
            EXPECT_EQ(ProjectVar->UserId, "JSMITH");
        }
        Application::instance().resetTerminated();
    }
}

// Inside a development folder the program starts without a passed block, as ADMIN with authority
// string Y. The block it publishes lets a separate reader see that user and the data folder
// through CopyIn.
TEST_F(ModuleStartupTest, DevelopmentFolderRunsAsAdminAndPublishesIt)
{
    // Given without its trailing separator, as a build option may name it.
    start("Varnsey", {}, { suite_.folders().programFolder.chopped(1) });
    ASSERT_FALSE(ModuleEnded()) << prompts_->shownTexts().join('|').toStdString();
    EXPECT_EQ(ProjectVar->UserId, "ADMIN");
    EXPECT_EQ(ProjectVar->AuthStr, "Y");
    tProjectVar reader;
    reader.CopyIn();
    EXPECT_EQ(reader.UserId, "ADMIN");
    EXPECT_EQ(reader.DataPath, suite_.folders().dataFolder);

    // Outside it the same start is refused, and the block keeps the last published user.
    start("Varnsey", {}, { "/somewhere/else/" });
    // The same start with a development folder that does not hold the program ends the module. The
    // shared block still names ADMIN from the previous start.
    EXPECT_TRUE(ModuleEnded());
    reader.CopyIn();
    EXPECT_EQ(reader.UserId, "ADMIN");
}

TEST_F(ModuleStartupTest, GlobalsOfAStartedModule)
{
    // The registry lives in an ini file in the suite root and holds one older and one newer date
    // key. After start-up only the newer key is left. MilitaryTimeFormat 0 gives the 12-hour
    // display format and edit mask checked below.
    Registry::setDefaultFileName(suite_.root() + "/Registry.ini");
    Registry registry;
    registry.writeString("Software\\Zarc\\VyxV7\\20061201\\Old", "Value", "1");
    registry.writeString("Software\\Zarc\\VyxV7\\20061231\\Variables", "Kept", "1");
    IniFile(suite_.folders().dataFolder + "VyxSys.ini")
        .writeString("SCHEDULE", "MilitaryTimeFormat", "0");

    // This name may run without a user, and /UNDERCONTROL sets UnderControl without making the
    // start chained.
    start("_probe", { "/UNDERCONTROL" });
    ASSERT_FALSE(ModuleEnded()) << prompts_->shownTexts().join('|').toStdString();
    const QString p = suite_.folders().programFolder;
    const QString d = suite_.folders().dataFolder;
    const QMap<QString, QString> texts{ { "RegKey", RegKey }, { "RegKeyFormInfo", RegKeyFormInfo },
        { "RegKeyVariables", RegKeyVariables }, { "RegKeySchedules", RegKeySchedules },
        { "MainIniFile", MainIniFile }, { "TempPath", TempPath },
        { "SysVarsIniFile", SysVarsIniFile }, { "SysInfoFile", SysInfoFile },
        { "VersionIniFile", VersionIniFile }, { "TimeDisplayFormat", TimeDisplayFormat },
        { "TimeEditMask", TimeEditMask }, { "ExePath", ProjectVar->ExePath } };
    // The main ini, Temp and version ini sit under the program folder. The system ini and
    // information file sit under the data folder. Every registry key derives from the newer date
    // key.
    const QMap<QString, QString> expected{ { "RegKey", "Software\\Zarc\\VyxV7\\20061231" },
        { "RegKeyFormInfo", "Software\\Zarc\\VyxV7\\20061231\\FormInfo" },
        { "RegKeyVariables", "Software\\Zarc\\VyxV7\\20061231\\Variables" },
        { "RegKeySchedules", "Software\\Zarc\\VyxV7\\20061231\\Variables\\Schedules" },
        { "MainIniFile", p + "VYX.ini" }, { "TempPath", p + "Temp/" },
        { "SysVarsIniFile", d + "VyxSys.ini" }, { "SysInfoFile", d + "VyxInfo.sys" },
        { "VersionIniFile", p + "Version.ini" }, { "TimeDisplayFormat", "h:nnAM/PM" },
        { "TimeEditMask", "!90:00>LL;1;_" }, { "ExePath", p } };
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(UnderControl);
    EXPECT_FALSE(Chained);
    EXPECT_FALSE(AutoRunFlag);
    // Both registered message ids are non-zero and differ from each other.
    EXPECT_NE(SysCloseMsg, 0);
    EXPECT_NE(ShowWndMsg, SysCloseMsg);
    EXPECT_TRUE(ChainedList != nullptr && PassVars != nullptr);
    EXPECT_FALSE(registry.keyExists("Software\\Zarc\\VyxV7\\20061201"));
    EXPECT_TRUE(registry.keyExists("Software\\Zarc\\VyxV7\\20061231\\Variables"));

    // Finalizing nulls the objects and empties the file paths, so a later start begins from
    // nothing.
    FinalizeVyxGlb();
    EXPECT_TRUE(ProjectVar == nullptr && ChainedList == nullptr && PassVars == nullptr);
    EXPECT_TRUE(MainIniFile.isEmpty() && SysVarsIniFile.isEmpty());
}

} // namespace
