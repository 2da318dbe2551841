// The dataset routines over real tables of the table layer, reached through its adapter.
#include "foundation/routines/dataset_routines.h"
#include "foundation/routines/table_data_set_access.h"
#include "platform/app/application.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "support/sqlite_fixture.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Two rows are enough: after the test inserts a third from outside, a refresh must raise the open
// table's record count to 3.
const char* const kSql = R"sql(
CREATE TABLE "Clients" ("ClnID" INTEGER NOT NULL DEFAULT 0, "Name" VARCHAR(20) NOT NULL DEFAULT '');
CREATE UNIQUE INDEX "Clients: 0 - ClnID" ON "Clients"("ClnID");
INSERT INTO "Clients" VALUES (1, 'Acme'), (2, 'Birch');
)sql";

// A form owning the database, an open table, a closed one and, on a panel, another open one.
class TableDataSetRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitializeDataSetMessages();
        // The form owns the database, so deleting the form in TearDown frees it along with every
        // table.
        database = new TableDatabase(form);
        database->setAliasName(data.folder());
        database->setFileName(data.fileName());
        // The database is set before the tables are made, because table() links each new table to
        // it.
        openOne = table(form, "Open");
        closedOne = table(form, "Closed");
        onPanel = table(new QObject(form), "OnPanel");
        // Only Open and OnPanel are opened, and Closed stays closed.
        openOne->open();
        onPanel->open();
        // Records only the names of data-set announcements; all other messages are ignored.
        previous = Application::instance().setMessageHandler([this](AppMessage& m, bool&) {
            for (auto [id, name] : { std::pair{ OpenDataMsg, "OpenData" },
                     { CloseDataMsg, "CloseData" }, { RefreshDataMsg, "RefreshData" } })
                if ((m.id & 0xFFFF) == id)
                    posted.append(name);
        });
    }
    void TearDown() override
    {
        Application::instance().setMessageHandler(previous);
        delete form;
    }

    // Every table reads the same Clients table. Only the owner differs, and the owner decides
    // which walk reaches the table.
    Table* table(QObject* owner, const char* name)
    {
        auto* t = new Table(owner);
        t->setObjectName(name);
        t->setDatabase(database);
        t->setTableName("Clients");
        return t;
    }

    SqliteFixture data{ QString::fromUtf8(kSql) };
    // Created as the fixture is built, before SetUp; data is declared first, so the fixture
    // database exists by then.
    QObject* form = new QObject;
    TableDatabase* database = nullptr;
    Table* openOne = nullptr;
    Table* closedOne = nullptr;
    Table* onPanel = nullptr;
    QStringList posted;
    AppMessageHandler previous;
};

} // namespace

TEST_F(TableDataSetRoutinesTest, TheWalksActOnTheTablesOfAForm)
{
    CloseDataSets(form);
    EXPECT_FALSE(openOne->active());
    EXPECT_FALSE(onPanel->active());
    // Closed was never opened, so only two CloseData announcements are posted.
    EXPECT_EQ(posted, (QStringList{ "CloseData", "CloseData" })) << "only the open ones close";

    posted.clear();
    DataSetsAction(form, kDataSetOpen);
    EXPECT_TRUE(openOne->active() && closedOne->active() && onPanel->active());
    EXPECT_EQ(posted.size(), 3);

    // A refresh re-reads what another program wrote.
    data.exec("INSERT INTO \"Clients\" VALUES (3, 'Cobalt');");
    posted.clear();
    DataSetsAction(form, kDataSetRefresh);
    // The insert made from outside shows up only because the refresh re-read the table.
    EXPECT_EQ(openOne->recordCount(), 3);
    EXPECT_EQ(posted, (QStringList{ "RefreshData", "RefreshData", "RefreshData" }));

    // Over the application's forms, as the system close does.
    Application::instance().adopt(form);
    // After adoption the form is reached through the application's list, and all three tables end
    // inactive.
    CloseAllDataSets();
    EXPECT_FALSE(openOne->active() || closedOne->active() || onPanel->active());
}

TEST_F(TableDataSetRoutinesTest, ATableThatCannotOpenPostsNothing)
{
    closedOne->setTableName("NoSuchTable");
    // The table name does not exist, so the open fails. The table stays inactive and no OpenData
    // is posted.
    OpenDataSet(TableDataSetAccess(*closedOne));
    EXPECT_FALSE(closedOne->active());
    EXPECT_TRUE(posted.isEmpty());

    // One adapter per table, gone with it.
    EXPECT_EQ(&TableDataSetAccess(*openOne), &TableDataSetAccess(*openOne));
    // A plain QObject such as the form has no adapter.
    EXPECT_EQ(TableDataSetAccessOf(form), nullptr);
}
