/*
 * Tests the routines that walk the datasets under a form or under every form the application has
 * adopted, using a fake dataset that logs each call made on it. The fixture's message handler
 * appends each data-set announcement to that same log, so one list records both the order of the
 * actions and the message that follows each one. Each fake entry also records whether the
 * hourglass cursor was up at the time. SetUp must build the object tree and install the handler
 * before a test runs, and TearDown puts the previous handler back before deleting the form. The
 * remaining tests cover hiding forms, the warning prompt, deleting a registry key and registering
 * a message name.
 */
#include "data_set_messages.h"
#include "foundation/routines/dataset_routines.h"
#include "foundation/routines/register_msg.h"
#include "platform/app/application.h"
#include "platform/app/screen_cursor.h"
#include "platform/registry/registry.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A dataset component that records what was done to it.
class FakeDataSet : public QObject, public DataSetAccess {
public:
    // The log is held by reference and shared with the fixture, so it must outlive every fake
    // dataset built on it.
    FakeDataSet(const QString& name, QObject* owner, QStringList& log, bool active = true)
        : QObject(owner)
        , log_(log)
        , active_(active)
    {
        setObjectName(name);
    }
    // Reports the state left by the last call that did not throw, so a closed fake is skipped by
    // the close walks but still reached by an open.
    bool Active() const override { return active_; }
    void Open() override { act("open", true); }
    void Close() override { act("close", false); }
    void Refresh() override { act("refresh", true); }
    // When set, the next call is still logged but then throws, and the active state stays as it
    // was.
    bool failing = false;

private:
    QStringList& log_;
    bool active_;

    // Each entry reads "name:what". The suffix is added only when the hourglass is not the current
    // cursor, so an expected entry such as "Customers:close" shows that the routine showed the
    // hourglass during the call. The entry is written before the throw so that a failing call
    // still appears in the log.
    void act(const char* what, bool activeAfter)
    {
        log_.append(objectName() + ":" + what
            + (ScreenCursor::shape() == CursorShape::HourGlass ? "" : "(no hourglass)"));
        if (failing)
            throw Exception("dataset failure");
        active_ = activeAfter;
    }
};

// A form with a panel, datasets on both, and a detail dataset owned by a dataset.
class DataSetRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitializeDataSetMessages();
        form = new QObject;
        customers = new FakeDataSet("Customers", form, log);
        auto* panel = new QObject(form);
        sites = new FakeDataSet("Sites", panel, log);
        new FakeDataSet("Detail", sites, log); // owned by a dataset: not visited
        // Starts inactive, so the close walks pass it by, but an open acts on it: it is the third
        // entry in the open log.
        closedOne = new FakeDataSet("Closed", panel, log, false);
        // The handler sees every message, but only data-set announcements are logged. The optional
        // onMessage hook lets a test run code while a message is being handled, for example
        // deleting a dataset in the middle of a walk.
        previous = Application::instance().setMessageHandler([this](AppMessage& m, bool&) {
            if (const char* name = dataSetMessageName(m))
                log.append(name);
            if (onMessage)
                onMessage();
        });
    }
    void TearDown() override
    {
        // The handler captures this, so it is removed first; left installed, it would outlive the
        // fixture.
        Application::instance().setMessageHandler(previous);
        // QObject ownership frees everything below the form, including the panel, Detail and the
        // closed dataset.
        delete form;
    }

    QStringList log;
    QObject* form = nullptr;
    FakeDataSet* customers = nullptr;
    // A guarded pointer, because one test deletes Sites from the handler. After that first delete,
    // data() is null, so the handler's later deletes on each following message do nothing.
    QPointer<FakeDataSet> sites;
    FakeDataSet* closedOne = nullptr;
    std::function<void()> onMessage;
    AppMessageHandler previous;
};

} // namespace

TEST_F(DataSetRoutinesTest, TheWalkActsOnEveryDataSetInOrderAndAnnouncesEachStep)
{
    CloseDataSets(form);
    // Detail is skipped because a dataset owns it, and Closed is skipped because it is already
    // inactive. Each close that succeeds is followed by its own CloseData.
    EXPECT_EQ(log, (QStringList{ "Customers:close", "CloseData", "Sites:close", "CloseData" }));
    EXPECT_EQ(ScreenCursor::shape(), CursorShape::Default);

    log.clear();
    DataSetsAction(form, kDataSetOpen);
    EXPECT_EQ(log,
        (QStringList{
            "Customers:open", "OpenData", "Sites:open", "OpenData", "Closed:open", "OpenData" }));

    log.clear();
    DataSetsAction(form, kDataSetRefresh);
    // Three refreshes, each logged once by the fake and once by the handler, give 6 entries. The
    // action 3 adds nothing to that count.
    DataSetsAction(form, 3); // not an action
    EXPECT_EQ(log.filter("RefreshData").size(), 3);
    EXPECT_EQ(log.size(), 6);
    // Unlike 3, which is ignored, 70000 is rejected with ERangeError.
    EXPECT_THROW(DataSetsAction(form, 70000), ERangeError);
}

TEST_F(DataSetRoutinesTest, AFailingDataSetPostsNothingAndTheWalkGoesOn)
{
    customers->failing = true;
    CloseDataSets(form);
    // The failing close is logged but posts no CloseData, and the walk goes on to Sites.
    EXPECT_EQ(log, (QStringList{ "Customers:close", "Sites:close", "CloseData" }));

    log.clear();
    CloseDataSet(*closedOne);
    EXPECT_TRUE(log.isEmpty()) << "closing a closed dataset posts nothing";
}

TEST_F(DataSetRoutinesTest, TheWalkSurvivesAHandlerThatClosesADataSetOrItsWindow)
{
    // The message pumped after the first close deletes the next dataset.
    onMessage = [this] { delete sites.data(); };
    CloseDataSets(form);
    // Sites is deleted in the CloseData that follows Customers, so the walk neither calls it nor
    // crashes. Closed is inactive, so nothing follows.
    EXPECT_EQ(log, (QStringList{ "Customers:close", "CloseData" }));

    // Over the whole application: the handler deletes the second form while the first is walked.
    QStringList appLog;
    auto* first = new QObject;
    auto* second = new QObject;
    new FakeDataSet("First", first, appLog);
    new FakeDataSet("Second", second, appLog);
    // Only objects adopted by the application are reached by CloseAllDataSets. These two have no
    // owner, so the test must delete whichever one survives.
    Application::instance().adopt(first);
    Application::instance().adopt(second);
    QPointer<QObject> secondGuard(second);
    onMessage = [&] { delete secondGuard.data(); };
    CloseAllDataSets();
    // The second form is deleted during the first form's announcement, so its dataset is never
    // closed.
    EXPECT_EQ(appLog, QStringList{ "First:close" });
    EXPECT_EQ(ScreenCursor::shape(), CursorShape::Default);
    // The second form is already gone through the guard, and the first is freed here.
    delete first;
}

TEST(HideAllForms, HidesVisibleFormsButNotMdiChildren)
{
    auto* main = new QWidget;
    auto* other = new QWidget;
    auto* area = new QMdiArea(main);
    auto* child = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(child);
    Application::instance().adopt(main);
    Application::instance().adopt(other);
    Application::instance().adopt(child);
    main->show();
    other->show();
    sub->show();
    HideAllForms();
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(other->isVisible());
    // isHidden is checked rather than isVisible, because hiding main already makes the child
    // invisible. This check shows that the child itself was never hidden.
    EXPECT_FALSE(child->isHidden());
    delete other;
    // Deleting main also frees the MDI area, the subwindow and the child it owns.
    delete main;
}

TEST(ConfirmWarning, ShowsTheExactTextWithYesAndNoAndTheArrowCursor)
{
    // Records the cursor while the question is up.
    ScopedPrompts<CursorRecordingPrompts> prompts;

    const QString question = "Cannot Find Temporary Files Directory :/opt/vyx/Temp/\r.. Create ?";
    // The two scripted answers are taken in order: Yes for the first call and No for the second.
    prompts->scriptButton(PromptButton::Yes);
    prompts->scriptButton(PromptButton::No);
    // The hourglass is set first so the test can see it switched to the arrow while each question
    // is up, then restored afterwards.
    ScreenCursor::setShape(CursorShape::HourGlass);
    EXPECT_TRUE(ConfirmWarning(question));
    EXPECT_FALSE(ConfirmWarning(question));
    EXPECT_EQ(ScreenCursor::shape(), CursorShape::HourGlass) << "restored afterwards";
    // Put back so that later tests start from the default cursor.
    ScreenCursor::setShape(CursorShape::Default);

    ASSERT_EQ(prompts->shown().size(), 2);
    const PromptRequest& shown = prompts->shown()[0].request;
    EXPECT_EQ(shown.text, question);
    EXPECT_EQ(shown.kind, PromptKind::Warning);
    EXPECT_EQ(shown.buttons, (QList<PromptButton>{ PromptButton::Yes, PromptButton::No }));
    EXPECT_EQ(prompts->cursors, (QList<CursorShape>{ CursorShape::Arrow, CursorShape::Arrow }));
}

TEST(DeleteRegKey, DeletesTheKeyWithItsSubKeysAndIsAlwaysTrue)
{
    QTemporaryDir dir;
    // A temporary file stands in for the real registry store, and it is cleared again at the end.
    Registry::setDefaultFileName(dir.filePath("Registry.ini"));
    Registry registry;
    // The value sits in a subkey, FormInfo, so the delete must also remove subkeys.
    registry.writeString("Software\\Zarc\\VyxV7\\20061201\\FormInfo", "Left", "10");
    // This sibling shares the leading "20061" with the deleted key. It survives, showing that the
    // delete does not match keys by text prefix.
    registry.writeString("Software\\Zarc\\VyxV7\\20061231", "Keep", "1");
    EXPECT_TRUE(DeleteRegKey("Software\\Zarc\\VyxV7\\20061201"));
    EXPECT_FALSE(registry.keyExists("Software\\Zarc\\VyxV7\\20061201\\FormInfo"));
    EXPECT_TRUE(registry.valueExists("Software\\Zarc\\VyxV7\\20061231", "Keep"));
    EXPECT_TRUE(DeleteRegKey("Software\\Zarc\\VyxV7\\20061201")) << "missing key";
    Registry::setDefaultFileName({});
}

TEST(RegisterMsg, GivesTheRegisteredIdAsAWord)
{
    const Word id = RegisterMsg("Zarc VyxV7 System Close");
    // Registered ids start at 0xC000 or above, and asking again with the same name gives back the
    // same id.
    EXPECT_GE(id, 0xC000);
    EXPECT_EQ(RegisterMsg("Zarc VyxV7 System Close"), id);
    EXPECT_NE(RegisterMsg("Zarc VyxV7 Release Resource"), id);
}
