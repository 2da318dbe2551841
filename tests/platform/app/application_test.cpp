/*
 * Tests the Application object: it owns adopted components and deletes them in reverse order,
 * closes datasets before deleting any component at shutdown, ends nested loops and modal dialogs
 * on terminate, passes posted messages through a handler chain before dispatch, shows exceptions
 * that escape handlers as error prompts, and keeps a single-valued screen cursor. Each test gets a
 * fresh Application from the fixture. Tests that destroy it through reset make a new one, so
 * TearDown and later code still find an application. The scripted prompt service records each
 * prompt's text, kind and caption for the tests to read back.
 */
#include "platform/app/application.h"
#include "platform/app/event_guard.h"
#include "platform/app/prompt_service.h"
#include "platform/app/screen_cursor.h"
#include "platform/core/exceptions.h"
#include "platform/forms/event.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_fixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each test gets its own application object and a scripted prompt service.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The title set here is the caption that every error prompt is expected to carry in the
        // exception test.
        app = std::make_unique<Application>();
        app->setTitle(QStringLiteral("Test Program"));
    }
    void TearDown() override { app.reset(); }

    // Declared before app, so when the fixture is destroyed the prompt service outlives the
    // application.
    ScopedScriptedPrompts prompts;
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(ApplicationTest, OwnsComponentsInCreationOrderAndDeletesThemInReverse)
{
    QStringList deleted;
    QList<QObject*> made;
    // The components are adopted in the order MainForm, GlobalForm, DataModule.
    for (const char* name : { "MainForm", "GlobalForm", "DataModule" }) {
        auto* component = new QObject;
        component->setObjectName(QString::fromLatin1(name));
        QObject::connect(component, &QObject::destroyed,
            [&deleted, n = QString::fromLatin1(name)] { deleted.append(n); });
        app->adopt(component);
        made.append(component);
    }
    // GlobalForm is deleted outside the application, so components() must list only the two still
    // alive, in adoption order.
    delete made[1]; // closed by someone else: the walk skips it
    QStringList names;
    for (const auto& component : app->components())
        names.append(component->objectName());
    EXPECT_EQ(names, (QStringList{ "MainForm", "DataModule" }));

    // GlobalForm is already in the list from its own delete; the reset adds DataModule and then
    // MainForm, the reverse of adoption.
    app.reset();
    EXPECT_EQ(deleted, (QStringList{ "GlobalForm", "DataModule", "MainForm" }));
    app = std::make_unique<Application>();
}

// A form made as Designer forms are: its controls first, then a master and a detail table whose
// record filter reads a check box. At the end of the program every filter still finds its
// control, whichever component goes first.
TEST_F(ApplicationTest, DatasetsCloseBeforeAnyComponentIsDeleted)
{
    // Each order, 1 and 2, has one line, and that line has LineNo 1.
    SqliteFixture data(QStringLiteral(R"sql(
        CREATE TABLE "Orders" ("OrdId" INTEGER NOT NULL DEFAULT 0);
        CREATE UNIQUE INDEX "Orders: 0 - OrdId" ON "Orders"("OrdId");
        INSERT INTO "Orders" VALUES (1), (2);
        CREATE TABLE "Lines" ("OrdId" INTEGER NOT NULL DEFAULT 0, "LineNo" INTEGER NOT NULL DEFAULT 0);
        CREATE UNIQUE INDEX "Lines: 0 - OrdId+LineNo" ON "Lines"("OrdId","LineNo");
        INSERT INTO "Lines" VALUES (1, 1), (2, 1);
    )sql"));
    auto* dataModule = new QObject;
    auto* database = new TableDatabase(dataModule);
    database->setDatabaseName(QStringLiteral("TEST"));
    data.connect(*database);
    app->adopt(dataModule);

    int filterRunsWithoutTheControl = 0;
    // In the second pass the detail table belongs to the data module, but its filter reads a check
    // box on the form. The data module was adopted first, so it is deleted last and outlives the
    // form that holds the control.
    for (bool detailReadsTheDataModule : { false, true }) {
        auto* form = new QWidget;
        // The QPointer becomes null once the form deletes the check box, which lets the filter
        // notice that it ran too late.
        QPointer<QCheckBox> onlyFirstLine = new QCheckBox(form);
        auto* orders = new Table(form);
        orders->setDatabase(database);
        orders->setTableName(QStringLiteral("Orders"));
        auto* ordersSource = new DataSource(form);
        ordersSource->setDataSet(orders);
        auto* lines
            = new Table(detailReadsTheDataModule ? static_cast<QObject*>(dataModule) : form);
        lines->setDatabase(database);
        lines->setTableName(QStringLiteral("Lines"));
        lines->setMasterSource(ordersSource);
        lines->setMasterFields(QStringLiteral("OrdId"));
        // When the box is checked, the filter accepts only LineNo 1. When the pointer is null, the
        // run is counted as one without its control.
        lines->setOnFilterRecord([&, onlyFirstLine](DataSet& dataSet, bool& accept) {
            if (!onlyFirstLine)
                ++filterRunsWithoutTheControl;
            else if (onlyFirstLine->isChecked())
                accept = dataSet.fieldByName(QStringLiteral("LineNo"))->asInteger() == 1;
        });
        lines->setFiltered(true);
        orders->open();
        lines->open();
        app->adopt(form);
    }
    // Every dataset must close before any component is deleted, so no filter runs after its form
    // is gone and the count stays 0.
    app.reset();
    EXPECT_EQ(filterRunsWithoutTheControl, 0);
    app = std::make_unique<Application>();
}

TEST_F(ApplicationTest, TerminateEndsNestedLoopsAndModalDialogs)
{
    QDialog dialog;
    int dialogResult = -1;
    bool nestedEnded = false;
    // The zero-delay timer runs inside app->run and starts a nested loop. Inside that loop the
    // dialog's exec adds a third level, and 20 ms later terminate is called while both are
    // running.
    QTimer::singleShot(0, [&] {
        QEventLoop nested;
        QTimer::singleShot(0, [&] { dialogResult = dialog.exec(); });
        QTimer::singleShot(20, [&] { app->terminate(); });
        nested.exec();
        nestedEnded = true;
    });
    // If terminate fails to end every loop, the watchdog exits with 1 after 10 s, so run returns 1
    // and the test fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    EXPECT_EQ(app->run(), 0);
    EXPECT_TRUE(app->terminated());
    EXPECT_TRUE(nestedEnded);
    // A dialog that terminate ends reports Rejected.
    EXPECT_EQ(dialogResult, QDialog::Rejected);

    // Once terminated, the message loop ends at once.
    QObject scope;
    // The fallback exit code 7 would show that run waited. The timer belongs to scope, so it is
    // dropped when the test returns.
    QTimer::singleShot(10000, &scope, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(app->run(), 0);
}

TEST_F(ApplicationTest, PostedMessagesPassTheHandlerChainInOrderBeforeDispatch)
{
    QList<unsigned> firstSaw, secondSaw, dispatched;
    app->setMessageHandler([&](AppMessage& m, bool&) { firstSaw.append(m.id); });
    // setMessageHandler returns the handler it replaces. previous is captured by reference and is
    // already assigned by the time a message arrives, so the newest handler runs first and
    // forwards to the older one.
    const AppMessageHandler previous = app->setMessageHandler([&](AppMessage& m, bool& handled) {
        secondSaw.append(m.id);
        if (m.id == 0xC002) {
            handled = true;
            return;
        }
        if (previous)
            previous(m, handled);
    });
    ASSERT_TRUE(app->messageHandler());
    QObject::connect(app.get(), &Application::messageDispatched,
        [&](const AppMessage& m) { dispatched.append(m.id); });

    // 0xC002 is marked handled by the newest handler, so the older handler never sees it and it is
    // not dispatched; 0xC001 and 0xC003 go all the way through.
    for (unsigned id : { 0xC001u, 0xC002u, 0xC003u })
        app->postMessage({ id, 0, 0, 0 });
    EXPECT_TRUE(secondSaw.isEmpty()) << "posting must not deliver at once";
    app->processMessages();

    EXPECT_EQ(secondSaw, (QList<unsigned>{ 0xC001, 0xC002, 0xC003 }));
    EXPECT_EQ(firstSaw, (QList<unsigned>{ 0xC001, 0xC003 }));
    EXPECT_EQ(dispatched, (QList<unsigned>{ 0xC001, 0xC003 }));
}

TEST_F(ApplicationTest, AnExceptionEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    struct Case {
        std::function<void()> handler;
        QString shown;
    };
    const Case cases[] = {
        { [] { throw EConvertError(QStringLiteral("'abc' is not a valid integer value")); },
            QStringLiteral("'abc' is not a valid integer value") },
        { [] { throw Exception(QStringLiteral("Line one\rLine two")); },
            QStringLiteral("Line one\rLine two") },
        { [] { throw std::runtime_error("low level"); }, QStringLiteral("low level") },
    };
    // runEventHandler catches each exception, of either library type or std::exception, and shows
    // its message as an Error prompt under the application title; the text, including "\r", is
    // kept as given.
    for (const auto& c : cases)
        runEventHandler(c.handler);
    ASSERT_EQ(prompts->shown().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(prompts->shown()[i].request.text, cases[i].shown);
        EXPECT_EQ(prompts->shown()[i].request.kind, PromptKind::Error);
        EXPECT_EQ(prompts->shown()[i].request.caption, QStringLiteral("Test Program"));
    }

    // A handler connected through guarded() gets its arguments; a failing one is shown too.
    int got = 0;
    auto handler = guarded([&](int value) {
        got = value;
        throw Exception(QStringLiteral("from a signal"));
    });
    handler(42);
    EXPECT_EQ(got, 42);
    EXPECT_EQ(prompts->shownTexts().last(), QStringLiteral("from a signal"));

    // A component event runs its outermost handler inside the wrapper; a handler it fires from
    // inside passes its exception back to the code that caused it.
    Event<int> inner;
    // Only the outermost fire is wrapped. The inner exception reaches the outer handler, which
    // rethrows it with added text, and a single prompt shows the combined message.
    Event<> outer;
    inner = [](int) { throw Exception(QStringLiteral("inner failed")); };
    outer = [&] {
        try {
            inner.fire(1);
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("outer saw: ") + e.message());
        }
    };
    const auto before = prompts->shown().size();
    outer.fire();
    ASSERT_EQ(prompts->shown().size(), before + 1);
    EXPECT_EQ(prompts->shownTexts().last(), QStringLiteral("outer saw: inner failed"));

    // The message handler runs inside the same wrapper.
    app->setMessageHandler([](AppMessage&, bool&) { throw Exception(QStringLiteral("in hook")); });
    // Even when the message handler throws, the message is still dispatched after the error is
    // shown.
    bool dispatched = false;
    QObject::connect(app.get(), &Application::messageDispatched, [&] { dispatched = true; });
    app->postMessage({ 0xC010, 0, 0, 0 });
    app->processMessages();
    EXPECT_EQ(prompts->shownTexts().last(), QStringLiteral("in hook"));
    EXPECT_TRUE(dispatched);
}

TEST_F(ApplicationTest, ScreenCursorIsSingleValuedAndScopesRestoreIt)
{
    // Two HourGlass sets followed by one Default leave no override cursor, so repeated sets are
    // not counted as a stack.
    ScreenCursor::setShape(CursorShape::HourGlass);
    ScreenCursor::setShape(CursorShape::HourGlass);
    ScreenCursor::setShape(CursorShape::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one set undoes any number of sets";

    try {
        ScopedScreenCursor busy(CursorShape::HourGlass);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ScopedScreenCursor arrow(CursorShape::Arrow);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        // Leaving the inner scope restores the shape that was in force before it.
        EXPECT_EQ(ScreenCursor::shape(), CursorShape::HourGlass);
        throw Exception(QStringLiteral("fails inside"));
    } catch (const Exception&) {
    }
    // The outer scope is destroyed during unwinding from the throw and restores Default.
    EXPECT_EQ(ScreenCursor::shape(), CursorShape::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
