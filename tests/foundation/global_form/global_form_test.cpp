// The global form over a demo database: the connection, the suite's messages as they arrive
// through the application's handler, and the three lookups.
#include "foundation/global_form/global_form.h"
#include "foundation/language/lang_change_msg.h"
#include "foundation/launching/chained_list.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/dataset_routines.h"
#include "foundation/routines/register_msg.h"
#include "foundation/shared_memory/share_str.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/core/exceptions.h"
#include "platform/table/database_error.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_rows.h"
#include "tools/demo_data/demo_data.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Prefix of the prompt ConnectToDatabase shows when the data folder cannot be opened; the expected
// text is this prefix followed by DataPath exactly as the test set it, trailing slash or not.
const QString kUnableToOpen = QStringLiteral("Unable to open VYX database at location :");

// One demo database for every test of the program.
QString demoFolder()
{
    static QTemporaryDir dir;
    // The lambda initialises a function-local static, so VYX.db is written only on the first call;
    // later calls, including each default argument of startModule, return the same folder, which
    // lives until the program exits.
    static const bool written = [] {
        writeDemoDatabase(dir.filePath("VYX.db"), { 7, 60, QDate(2026, 11, 30) });
        return true;
    }();
    // The flag exists only to run the initialiser once; Q_UNUSED silences the warning that it is
    // never read.
    Q_UNUSED(written);
    return dir.path();
}

// The module as start-up leaves it: the program file, the registered messages and ProjectVar
// with the data folder; a previous handler that records what reaches it; the global form.
class GlobalFormTest : public ::testing::Test {
protected:
    // SetUp installs the recording handler before any TGlobalForm exists, so that handler is the
    // previous one a form finds and can pass messages on to; the termination flag is cleared so no
    // earlier test's end leaks in.
    void SetUp() override
    {
        startModule(QStringLiteral("Varnsey"));
        Application& app = Application::instance();
        app.resetTerminated();
        // Only the low 16 bits of each id are kept, the same form the expected lists use; the bool
        // out-parameter is ignored.
        app.setMessageHandler(
            [this](AppMessage& m, bool&) { reachedPrevious.append(m.id & 0xFFFF); });
        // Counts every dispatched message, including those the form keeps from the previous
        // handler; the connection is stored so TearDown can cut it, since the lambda captures
        // this.
        dispatched = QObject::connect(&app, &Application::messageDispatched,
            [this](const AppMessage& m) { reachedWindows.append(m.id & 0xFFFF); });
    }
    // Both recorders capture this, so the signal is disconnected and the handler cleared before
    // the fixture goes away; the globals are finalised and the module context is put back to that
    // of the running test program.
    void TearDown() override
    {
        Application& app = Application::instance();
        QObject::disconnect(dispatched);
        // A test may already have deleted form or mainWindow; the QPointer then reads null and the
        // delete does nothing.
        delete form;
        delete mainWindow;
        app.setMessageHandler({});
        app.resetTerminated();
        FinalizeVyxGlb();
        SetModuleContext(RunningModuleContext());
    }

    // Repeats the start-up for a program file /opt/vyx/<programName>; tests call it again mid-test
    // to change the program or the data folder, and must do so before createForms, because the
    // form reads ProjectVar when it is built.
    void startModule(const QString& programName, const QString& dataPath = demoFolder() + "/")
    {
        StartupContext context;
        context.programFile = QStringLiteral("/opt/vyx/") + programName;
        SetModuleContext(context);
        InitializeSharStr();
        InitializeDataSetMessages();
        SysCloseMsg = RegisterMsg(QStringLiteral("Zarc VyxV7 System Close"));
        // ShowWndMsg is registered under a name derived from the program file, so another
        // program's show message gets its own id and is treated as foreign.
        ShowWndMsg = RegisterMsg(ShowWindowMsgName(context.programFile));
        ReleaseResourceMsg = RegisterMsg(QStringLiteral("Zarc VyxV7 Release Resource"));
        UnderControlMsg = RegisterMsg(QStringLiteral("Zarc VyxV7 Under Control Command"));
        FinalizeVyxGlb();
        ProjectVar = new tProjectVar;
        // ConnectToDatabase reads this path; tests change it later and reconnect to try other
        // folders.
        ProjectVar->DataPath = dataPath;
    }

    // The program body: its main form first, then the global form.
    void createForms()
    {
        mainWindow = new QWidget;
        Application::instance().adopt(mainWindow);
        mainWindow->show();
        // Building TGlobalForm already connects to ProjectVar->DataPath, so a bad folder shows its
        // prompt here, before any test code runs.
        form = new TGlobalForm;
        Application::instance().adopt(form);
    }

    // Lets messages run until `done` holds or ten seconds pass.
    static bool waitUntil(const std::function<bool()>& done)
    {
        // Ten-second bound; done() is evaluated once more after the loop so a condition reached on
        // the last pass still counts.
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            Application::instance().processMessages();
        return done();
    }

    // Collects the texts of the prompts shown during the test; cases call clear() so each sees
    // only its own.
    ScopedScriptedPrompts prompts;
    QPointer<QWidget> mainWindow;
    QPointer<TGlobalForm> form;
    // Low 16-bit ids that reached the handler installed in SetUp, in arrival order; reachedWindows
    // below holds every dispatched id.
    QList<unsigned> reachedPrevious;
    QList<unsigned> reachedWindows;
    QMetaObject::Connection dispatched;
};

TEST_F(GlobalFormTest, ConnectsToTheDatabaseOfTheDataFolderOrSaysWhereItFailed)
{
    QTemporaryDir empty;
    QTemporaryDir broken;
    // A VYX.db of 4096 'x' bytes: the file exists but is not a database, unlike the empty folder
    // where it is missing.
    QFile junk(broken.filePath("VYX.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    const struct {
        QString dataPath;
        bool connects;
    } cases[] = {
        { demoFolder() + "/", true },
        { demoFolder(), true }, // the folder is the alias, with or without its slash
        { empty.path() + "/", false },
        { broken.path() + "/", false },
    };
    // The forms are made once and the same form reconnects for each case, so a failing folder
    // follows a working one.
    createForms();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataPath.toStdString());
        prompts->clear();
        ProjectVar->DataPath = c.dataPath;
        form->ConnectToDatabase();
        EXPECT_EQ(form->VYX->connected(), c.connects);
        EXPECT_EQ(prompts->shownTexts(),
            c.connects ? QStringList() : QStringList{ kUnableToOpen + c.dataPath });
        EXPECT_FALSE(Application::instance().terminated()) << "the program goes on";
        if (!c.connects) {
            // A failed connect is only reported: the error surfaces later, when a table of the
            // form is opened.
            EXPECT_THROW(form->ClnMastLu->open(), EDatabaseError) << "tables fail on their own";
        }
    }
}

// With a folder that does not exist, exactly one prompt after createForms shows that construction
// tries the connection once.
TEST_F(GlobalFormTest, CreationConnectsOnceAndInstallsTheHandlerBeforeTheOldOne)
{
    startModule(QStringLiteral("Varnsey"), QStringLiteral("/nonexistent/Data/"));
    createForms();
    EXPECT_EQ(prompts->shownTexts(), QStringList{ kUnableToOpen + "/nonexistent/Data/" });

    // A reconnection after the folder is right opens the tables, and closes them when redone.
    ProjectVar->DataPath = demoFolder() + "/";
    // After a successful reconnect a table can be opened; reconnecting again closes it, so
    // ConnectToDatabase leaves no table of the form active.
    form->ConnectToDatabase();
    form->SitMastLu->open();
    form->ConnectToDatabase();
    EXPECT_FALSE(form->SitMastLu->active());
    EXPECT_TRUE(form->VYX->connected());
    // The form's database is registered and found under the lowercase name, while tables elsewhere
    // name it "VYX".
    EXPECT_EQ(TableDatabase::findByName("vyx"), form->VYX);
}

// Open data, close data and this program's own show message are handled by the form and not passed
// on; the six others reach the previous handler in posting order, and all nine are still
// dispatched.
TEST_F(GlobalFormTest, OnlyTheOtherMessagesGoToThePreviousHandlerAndNoneIsMarkedHandled)
{
    createForms();
    // Registers LangChangeMsg, which would otherwise not have a message id to post.
    InitializeLanguageMessage();
    const Word otherShow = RegisterMsg(ShowWindowMsgName("/opt/vyx/Corlith"));
    const Word unknown = RegisterMsg("Some Other Program Message");
    const QList<Word> passed
        = { RefreshDataMsg, UnderControlMsg, ShareMsg, LangChangeMsg, otherShow, unknown };
    const QList<Word> stopped = { OpenDataMsg, CloseDataMsg, ShowWndMsg };
    // The stopped ids are posted first; since only the passed ones are expected, in order, any
    // stopped id reaching the handler would break the comparison.
    for (Word id : stopped + passed)
        PostAppMsg(id, 0, 0);
    Application::instance().processMessages();
    QList<unsigned> expectedPassed(passed.begin(), passed.end());
    EXPECT_EQ(reachedPrevious, expectedPassed);
    EXPECT_EQ(reachedWindows.size(), stopped.size() + passed.size());
    EXPECT_FALSE(Application::instance().terminated());

    // A form that is gone leaves its predecessor in charge.
    delete form;
    // With the form deleted, even the system close goes straight to the previous handler.
    reachedPrevious.clear();
    PostAppMsg(SysCloseMsg, 0, 0);
    Application::instance().processMessages();
    EXPECT_EQ(reachedPrevious, QList<unsigned>{ SysCloseMsg });

    // Without a previous handler the other messages simply go on.
    Application::instance().setMessageHandler({});
    // The handler was cleared first, so this form has no predecessor; it is not adopted and
    // TearDown deletes it through the QPointer.
    form = new TGlobalForm;
    reachedWindows.clear();
    PostAppMsg(unknown, 0, 0);
    Application::instance().processMessages();
    EXPECT_EQ(reachedWindows, QList<unsigned>{ unknown });
}

TEST_F(GlobalFormTest, SystemCloseHidesTheFormsClosesEveryDataSetAndEnds)
{
    createForms();
    // A data module with an open table, and the global form's own lookup table open.
    auto* module = new QObject;
    // The table belongs to an object the Application adopts, not to the form, so its closing shows
    // the close reaches datasets outside the form.
    Application::instance().adopt(module);
    auto* invoices = new Table(module);
    invoices->setDatabaseName("VYX");
    invoices->setTableName("InvoiceMaster");
    invoices->open();
    form->EmpMastLu->open();

    // A broadcast is awaited with waitUntil rather than a single processMessages pass.
    BroadcastMsg(SysCloseMsg, 0, 0);
    ASSERT_TRUE(waitUntil([] { return Application::instance().terminated(); }));
    EXPECT_FALSE(mainWindow->isVisible());
    EXPECT_FALSE(invoices->active());
    EXPECT_FALSE(form->EmpMastLu->active());
    EXPECT_FALSE(reachedPrevious.contains(SysCloseMsg));

    // Again, with nothing open any more: the same end, nothing raised.
    Application::instance().resetTerminated();
    // With the flag reset, the second close must set it again on its own, with no table left open
    // and no prompt.
    prompts->clear();
    PostAppMsg(SysCloseMsg, 0, 0);
    Application::instance().processMessages();
    EXPECT_TRUE(Application::instance().terminated());
    EXPECT_TRUE(prompts->shownTexts().isEmpty());
    // module is not a QPointer member, so the test deletes it itself.
    delete module;
}

// Only a program file named VyxV7, in any case and with or without .exe, survives the release; a
// longer or prefixed name such as VyxV7x or _VyxV7 ends. Whether it ends or not, the message is
// not passed on and no table is closed.
TEST_F(GlobalFormTest, ReleaseEndsEveryModuleButTheMenuProgram)
{
    const struct {
        const char* program;
        bool ends;
    } cases[] = {
        { "Varnsey", true },
        { "VyxV7", false },
        { "vyxv7.exe", false },
        { "VYXV7.EXE", false },
        { "VyxV7x", true },
        { "_VyxV7", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Each case restarts the module, so ShowWndMsg and ProjectVar belong to the current
        // program name.
        startModule(QString::fromLatin1(c.program));
        createForms();
        form->ClnMastLu->open();
        Application::instance().resetTerminated();
        PostAppMsg(ReleaseResourceMsg, 0, 0);
        Application::instance().processMessages();
        EXPECT_EQ(Application::instance().terminated(), c.ends);
        EXPECT_EQ(mainWindow->isVisible(), !c.ends);
        EXPECT_TRUE(form->ClnMastLu->active()) << "the release closes no dataset";
        EXPECT_FALSE(reachedPrevious.contains(ReleaseResourceMsg));
        // Deleted per case so the next createForms starts clean; the QPointers then read null and
        // TearDown skips them.
        delete form;
        delete mainWindow;
    }
}

TEST_F(GlobalFormTest, ShowWindowRestoresAndRaisesThisProgramOnly)
{
    createForms();
    auto* other = new QWidget;
    other->show();
    mainWindow->showMinimized();
    // Lets the minimise take effect before the other window takes the focus.
    Application::instance().processMessages();
    other->activateWindow();

    // Another program's show message is broadcast first; it must reach the previous handler and
    // leave this window as it is.
    BroadcastMsg(RegisterMsg(ShowWindowMsgName("/opt/vyx/Corlith")), 0, 0);
    BroadcastMsg(ShowWndMsg, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return !mainWindow->isMinimized(); }));
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == mainWindow; }));
    EXPECT_EQ(reachedPrevious.size(), 1) << "another program's show message is not ours";
    EXPECT_FALSE(Application::instance().terminated());
    delete other;
}

// The records the lookups should find, read from the database directly.
struct DemoRecords {
    // Rows are read with SQLite directly, so the expectations do not depend on the lookup code.
    QStringList client; // ClnID, Name
    QStringList employee; // EmpID, LastName, FirstName
    QStringList site; // SitId, Name, ClnID
    QString missingId;
};

DemoRecords demoRecords()
{
    SqliteHandle db = openSqlite(demoFolder() + "/VYX.db");
    DemoRecords r;
    // Picks the highest client id, the fourth employee and the third site by id; value(0) yields
    // an empty list when no row exists, which the size checks in the test catch.
    r.client
        = sqliteRows(db.get(), "SELECT ClnID, Name FROM ClientMaster ORDER BY ClnID DESC LIMIT 1")
              .value(0);
    r.employee = sqliteRows(db.get(),
        "SELECT EmpID, LastName, FirstName FROM EmployeeMaster ORDER BY EmpID LIMIT 1 OFFSET 3")
                     .value(0);
    r.site = sqliteRows(
        db.get(), "SELECT SitId, Name, ClnID FROM SiteMaster ORDER BY SitId LIMIT 1 OFFSET 2")
                 .value(0);
    // One more than the largest id over all three tables, so it matches no record in any of them.
    r.missingId = sqliteValue(db.get(),
        "SELECT MAX(m) + 1 FROM (SELECT MAX(ClnID) m FROM ClientMaster UNION ALL "
        "SELECT MAX(EmpID) FROM EmployeeMaster UNION ALL SELECT MAX(SitId) FROM SiteMaster)");
    return r;
}

TEST_F(GlobalFormTest, LookupsFindByIdAndLeaveTheirTableClosed)
{
    createForms();
    const DemoRecords demo = demoRecords();
    ASSERT_EQ(demo.client.size(), 2);
    ASSERT_EQ(demo.employee.size(), 3);
    ASSERT_EQ(demo.site.size(), 3);

    struct Case {
        const char* what;
        QString id;
        bool found;
        QStringList expected; // the out-arguments after the call
    };
    // The out-arguments' values before each call; a miss must leave all three as they are, and the
    // third is the site's client id shown as a string.
    const QStringList untouched = { "keep", "keep", "-1" };
    const Case cases[] = {
        { "client", demo.client[0], true, { demo.client[1], "keep", "-1" } },
        { "client", demo.missingId, false, untouched },
        { "employee", demo.employee[0], true, { demo.employee[1], demo.employee[2], "-1" } },
        { "employee", demo.missingId, false, untouched },
        { "site", demo.site[0], true, { demo.site[1], "keep", demo.site[2] } },
        { "site", demo.missingId, false, untouched },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.id.toStdString());
        QString first = "keep", second = "keep";
        int number = -1;
        bool found = false;
        Table* table = nullptr;
        if (QLatin1String(c.what) == "client") {
            found = form->FindClientName(first, c.id);
            table = form->ClnMastLu;
        } else if (QLatin1String(c.what) == "employee") {
            found = form->FindEmployeeName(first, second, c.id);
            table = form->EmpMastLu;
        } else {
            found = form->FindSiteName(first, number, c.id);
            table = form->SitMastLu;
        }
        EXPECT_EQ(found, c.found);
        EXPECT_EQ((QStringList{ first, second, QString::number(number) }), c.expected);
        // Every lookup, found or not, leaves its table closed and set back to index "0".
        EXPECT_FALSE(table->active());
        EXPECT_EQ(table->indexName(), "0");
    }
}

TEST_F(GlobalFormTest, LookupsSearchTheFirstIndexWhateverTheTableWasSetTo)
{
    createForms();
    const DemoRecords demo = demoRecords();
    // The employee table is designed on the field index "EmpID", and is open here on another
    // index within a range that excludes the employee.
    EXPECT_EQ(form->EmpMastLu->indexFieldNames(), "EmpID");
    // A lookup that kept this index or the range below would miss the employee, so a hit shows
    // both are replaced.
    form->EmpMastLu->open();
    form->EmpMastLu->setIndexName("3");
    form->EmpMastLu->setRange({ "~" }, { "~~" });
    QString last, first;
    EXPECT_TRUE(form->FindEmployeeName(last, first, demo.employee[0]));
    EXPECT_EQ(last, demo.employee[1]);
    EXPECT_EQ(form->EmpMastLu->indexName(), "0");
    // Setting the index by name clears the field-name index the table was designed with.
    EXPECT_TRUE(form->EmpMastLu->indexFieldNames().isEmpty());
    EXPECT_FALSE(form->EmpMastLu->active());
}

TEST_F(GlobalFormTest, AFailingLookupRaisesTheTablesErrorAfterClosingIt)
{
    createForms();
    QString name = "keep";
    int clnId = -1;
    // A non-numeric id raises EConvertError; the table is closed afterwards and the out-arguments
    // stay untouched.
    EXPECT_THROW(form->FindSiteName(name, clnId, "12a"), EConvertError);
    EXPECT_FALSE(form->SitMastLu->active());
    EXPECT_THROW(form->FindClientName(name, "'; DROP TABLE ClientMaster; --"), EConvertError);
    EXPECT_FALSE(form->ClnMastLu->active());
    EXPECT_EQ(name, "keep");
    EXPECT_EQ(clnId, -1);

    // Without a database the tables cannot open.
    ProjectVar->DataPath = "/nonexistent/";
    // The folder does not exist, so the reconnect fails with its prompt and the lookup then fails
    // on opening the table.
    form->ConnectToDatabase();
    EXPECT_THROW(form->FindEmployeeName(name, name, "1"), EDatabaseError);
    EXPECT_FALSE(form->EmpMastLu->active());
}

} // namespace
