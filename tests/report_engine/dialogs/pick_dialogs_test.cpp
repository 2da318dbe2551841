// The site, zone and branch dialogs over the demo database, driven offscreen.
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "platform/widgets/data/db_grid.h"
#include "platform/widgets/data/db_search_controls.h"
#include "report_engine/dialogs/sel_brn01.h"
#include "report_engine/dialogs/sel_sit02.h"
#include "report_engine/dialogs/sel_zon01.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/shown_in_full.h"
#include "support/sqlite_rows.h"
#include "tools/demo_data/demo_data.h"
#include "ui_sel_brn01.h"
#include "ui_sel_sit02.h"
#include "ui_sel_zon01.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One demo database for the whole program, with a few records the cases need: a site whose
// status is a lower-case "a" beside active ones of the same client, and a branch 12 that sorts
// first by name.
struct DemoData {
    // The folder lives as long as the static DemoData, so the demo database stays on disk for
    // every test in the program, and SetUp points the database alias at this path.
    QTemporaryDir dir;
    qint32 client = 0; // the client with the lower-case site
    QString lowerCaseSite;

    // Picks the lowest-id client with at least two active sites and lowers the status of its
    // highest site id to 'a'. At least one site with status "A" then stays beside it, so the
    // active-only filter has to tell the two apart by case. It also adds branch 12, "Albany", to
    // sort ahead of branch 1 by name.
    DemoData()
    {
        // The same file name SetUp gives the TableDatabase, so the dialogs read exactly this file.
        const QString file = dir.filePath(QStringLiteral("VYX.db"));
        writeDemoDatabase(file, { 7, 60, QDate(2026, 11, 30) });
        const SqliteHandle db = openSqlite(file);
        // ORDER BY ClnID LIMIT 1 makes the pick the same on every run; with no matching client the
        // value converts to 0, which the check below reports.
        client = sqliteValue(db.get(),
            "SELECT ClnID FROM SiteMaster WHERE Status = 'A' GROUP BY ClnID "
            "HAVING COUNT(*) >= 2 ORDER BY ClnID LIMIT 1")
                     .toInt();
        // Kept as text because the grid cells and sitesOf return site ids as strings.
        lowerCaseSite = sqliteValue(db.get(),
            QStringLiteral("SELECT MAX(SitId) FROM SiteMaster WHERE ClnID = %1").arg(client));
        // Checked here so a demo database without such a client fails in the first test that calls
        // demo().
        EXPECT_NE(client, 0) << "a client with two active sites";
        // Lower-case 'a' on purpose: a filter that compares with "A" exactly must leave this site
        // out.
        execSqlite(db.get(),
            QStringLiteral("UPDATE SiteMaster SET Status = 'a' WHERE SitId = %1")
                .arg(lowerCaseSite));
        execSqlite(db.get(), "INSERT INTO BranchMaster (BrnId, Name) VALUES (12, 'Albany')");
    }
    // Opens its own SQLite handle for each call, so it reads the file as the constructor's edits
    // left it, whatever the dialogs' connection holds.
    QList<QStringList> rows(const QString& sql) const
    {
        const SqliteHandle db = openSqlite(dir.filePath(QStringLiteral("VYX.db")));
        return sqliteRows(db.get(), sql);
    }
};

// Built on the first call and never rebuilt, so the database is written once and every later test
// sees the same records and edits.
DemoData& demo()
{
    static DemoData data;
    return data;
}

// The database VYX on the demo folder, as the global form connects it.
class PickDialogsTest : public ::testing::Test {
protected:
    // Connects the way the global form does: database name, the demo folder as the alias and the
    // file inside it.
    void SetUp() override
    {
        database.setDatabaseName(QStringLiteral("VYX"));
        database.setAliasName(demo().dir.path());
        database.setFileName(QStringLiteral("VYX.db"));
        database.connect();
    }
    // Each test must use up every scripted window step and show no message box or error; a
    // leftover counts as a failure here.
    void TearDown() override
    {
        EXPECT_EQ(modals.unexpected(), 0) << "a window nobody expected";
        EXPECT_EQ(prompts->shownTexts(), QStringList()) << "no message, no error";
    }

    TableDatabase database;
    ScopedScriptedPrompts prompts;
    ModalScript modals;
};

// What the grid shows in one column, top to bottom.
QStringList column(const DbGrid* grid, int column)
{
    // Lets pending model and layout events run first, so the texts are those of the grid as it now
    // stands.
    QApplication::processEvents();
    QStringList texts;
    // Only the rows on the grid's screen, not every record behind it.
    for (int row = 0; row < grid->shownRowCount(); ++row)
        texts << grid->cellText(row, column);
    return texts;
}

// A user's double click on the row of the grid's screen: the click that selects it, then the
// double click.
void doubleClickRow(DbGrid* grid, int row = 0)
{
    QApplication::processEvents();
    // The centre of the row's first cell, in viewport coordinates, which is where QTest sends the
    // mouse events.
    const QPoint at = grid->view()->visualRect(grid->view()->model()->index(row, 0)).center();
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
    // The selecting click is handled before the double click arrives, as it would be for a user.
    QApplication::processEvents();
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
}

// The site dialog under test, with its generated form widgets reachable through ui().
class SelSit02Test : public PickDialogsTest {
protected:
    TSelSit02Form dialog;
    Ui::TSelSit02Form& ui() { return *dialog.ui(); }

    // The sites of the client as the database holds them, by site id.
    QStringList sitesOf(qint32 client, bool activeOnly = false) const
    {
        // Ordered by SitId like the dialog's site grid; with activeOnly a row is kept only when
        // its status equals "A" exactly, so the site with status 'a' is left out.
        QStringList ids;
        for (const QStringList& row : demo().rows(QStringLiteral("SELECT SitId, Status FROM "
                                                                 "SiteMaster WHERE ClnID = %1 "
                                                                 "ORDER BY SitId")
                                                      .arg(client)))
            if (!activeOnly || row[1] == QLatin1String("A"))
                ids << row[0];
        return ids;
    }
};

} // namespace

TEST_F(SelSit02Test, ClientAndSiteListsTheCurrentClientsSitesAndTakesOneWithItsValues)
{
    const qint32 client = demo().client;
    QStringList shownSites;
    QStringList activeSites;
    bool searchOnClients = false;
    // The step runs while Execute's modal loop shows the dialog; an ASSERT inside it returns from
    // the step only, not from the test.
    modals.then([&](QWidget&) {
        searchOnClients = ui().ClnMastIncSearch->dataSource() == dialog.ClnMastSrc
            && ui().ClnMastSortBy->dataSource() == dialog.ClnMastSrc;
        // Moving the client cursor makes the site grid follow that client's sites.
        ASSERT_TRUE(dialog.ClnMast->locate(QStringLiteral("ClnID"), { client }));
        // Column 1 is the Site Id column of a client's sites: Status, Site Id, Site Name.
        shownSites = column(ui().SitMastGrid, 1);
        clickButton(ui().CbShowOnlyActiveSites);
        activeSites = column(ui().SitMastGrid, 1);
        // The last of the active sites, so the choice below is activeSites.last().
        dialog.SitMast->last();
        clickButton(ui().OKBtn);
    });
    // True only because the step ended with OK on a chosen site.
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(searchOnClients);
    EXPECT_EQ(shownSites, sitesOf(client));
    EXPECT_EQ(activeSites, sitesOf(client, true));
    EXPECT_TRUE(shownSites.contains(demo().lowerCaseSite));
    EXPECT_FALSE(activeSites.contains(demo().lowerCaseSite)) << "status a is not A";

    // value(0) gives an empty list when the join finds no row, and the size check then fails
    // instead of indexing out of range.
    const QStringList taken = demo()
                                  .rows(QStringLiteral("SELECT s.SitId, s.Name, s.LastPostNo, "
                                                       "c.Name FROM SiteMaster s JOIN ClientMaster "
                                                       "c ON c.ClnID = s.ClnID WHERE s.SitId = %1")
                                            .arg(activeSites.last()))
                                  .value(0);
    ASSERT_EQ(taken.size(), 4);
    EXPECT_EQ(dialog.SitId, taken[0]);
    EXPECT_EQ(dialog.Name, taken[1]);
    EXPECT_EQ(dialog.LastPostNo, taken[2].toInt());
    EXPECT_EQ(dialog.ClnName, taken[3]);
    EXPECT_EQ(dialog.ClnId, client);
}

// Walks the three modes in one showing: client and site, site only, then client only, where a
// double click on the client grid closes the dialog with the client and no site.
TEST_F(SelSit02Test, ModesRebindTheSearchAndTheClientGridDoubleClickCountsOnlyForClientOnly)
{
    const qint32 client = demo().client;
    struct Seen {
        bool stayedOpen = false; // after a double click on the client grid
        bool searchOnSites = false;
        bool clientsShown = false;
        bool sitesShown = false;
    } clientAndSite, siteOnly, clientOnly;
    // The name last in descending order; its first six characters, typed in lower case, test that
    // the site-only search ignores case and spans all clients.
    const QString lastSiteName
        = demo()
              .rows(QStringLiteral("SELECT Name FROM SiteMaster ORDER BY Name DESC LIMIT 1"))
              .value(0)
              .value(0);
    QString foundSite;
    // Records which source the search box and sort control follow and which panels are visible in
    // the current mode.
    const auto look = [this](Seen& seen) {
        seen.searchOnSites = ui().ClnMastIncSearch->dataSource() == dialog.SitMastSrc
            && ui().ClnMastSortBy->dataSource() == dialog.SitMastSrc;
        seen.clientsShown = ui().ClnPanel->isVisible();
        seen.sitesShown = ui().SitePanel->isVisible();
    };
    modals.then([&](QWidget&) {
        look(clientAndSite);
        // In client-and-site mode this double click only moves the client; the dialog must still
        // be visible afterwards.
        doubleClickRow(ui().ClnMastGrid);
        clientAndSite.stayedOpen = dialog.isVisible();

        clickButton(ui().SelBySiteCb);
        look(siteOnly);
        // The search box now finds sites by name, over every client's sites.
        ui().ClnMastIncSearch->setFocus();
        // Typed in lower case, while the site found is compared without regard to case below.
        QTest::keyClicks(ui().ClnMastIncSearch, lastSiteName.left(6).toLower());
        foundSite = dialog.SitMastName->asString();

        clickButton(ui().SelClnOnlyCb);
        look(clientOnly);
        ASSERT_TRUE(dialog.ClnMast->locate(QStringLiteral("ClnID"), { client }));
        QApplication::processEvents(); // the grid follows the cursor
        // The shown row where locate left the cursor, not row 0, so the double click takes this
        // client.
        doubleClickRow(ui().ClnMastGrid, ui().ClnMastGrid->currentShownRow());
    });
    // True because the client-only double click closed the dialog with a choice.
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(clientAndSite.stayedOpen);
    EXPECT_FALSE(clientAndSite.searchOnSites);
    EXPECT_TRUE(siteOnly.searchOnSites);
    EXPECT_FALSE(clientOnly.searchOnSites);
    EXPECT_TRUE(foundSite.startsWith(lastSiteName.left(6), Qt::CaseInsensitive))
        << foundSite.toStdString() << " for " << lastSiteName.toStdString();
    EXPECT_TRUE(clientAndSite.clientsShown && clientAndSite.sitesShown);
    EXPECT_TRUE(!siteOnly.clientsShown && siteOnly.sitesShown);
    EXPECT_TRUE(clientOnly.clientsShown && !clientOnly.sitesShown);
    EXPECT_EQ(dialog.ClnId, client);
    // A client-only choice leaves the site fields empty.
    EXPECT_EQ(dialog.SitId, QString());
    EXPECT_EQ(dialog.Name, QString());
    EXPECT_EQ(dialog.ClnName,
        demo()
            .rows(QStringLiteral("SELECT Name FROM ClientMaster WHERE ClnID = %1").arg(client))
            .value(0)
            .value(0));
    // Back in site-only mode the sites are in name order, over all clients.
    clickButton(ui().SelBySiteCb);
    // Index "1" with no master source: the sites are no longer tied to the current client.
    EXPECT_EQ(dialog.SitMast->indexName(), QStringLiteral("1"));
    EXPECT_EQ(dialog.SitMast->masterSource(), nullptr);
}

// The caller's switches decide which check boxes show. The dialog clears its result fields when it
// is activated, yet Cancel restores all five values set here.
TEST_F(SelSit02Test, CallerSwitchesShapeTheDialogAndCancelKeepsThePreviousChoice)
{
    dialog.ClnId = 42;
    dialog.ClnName = QStringLiteral("Previous client");
    dialog.SitId = QStringLiteral("4201");
    dialog.Name = QStringLiteral("Previous site");
    dialog.LastPostNo = 3;
    dialog.SelClnOnly = true;
    dialog.SelActiveOnly = true;
    QStringList visible;
    bool activeBoxesChecked = false;
    bool clearedOnActivation = false;
    modals.then([&](QWidget&) {
        // Visible names are collected in this list's order, which the expected list follows.
        for (QWidget* w : std::initializer_list<QWidget*>{ ui().SelByClnSiteCb, ui().SelBySiteCb,
                 ui().SelClnOnlyCb, ui().CbShowOnlyActiveClns, ui().CbShowOnlyActiveSites })
            if (w->isVisible())
                visible << w->objectName();
        activeBoxesChecked
            = ui().CbShowOnlyActiveClns->isChecked() && ui().CbShowOnlyActiveSites->isChecked();
        // Read inside the step, so this shows the fields while the dialog is up, after activation.
        clearedOnActivation = dialog.ClnId == 0 && dialog.SitId.isEmpty();
        clickButton(ui().CancelBtn);
    });
    // Cancel makes Execute return false.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(visible, (QStringList{ "SelClnOnlyCb", "CbShowOnlyActiveClns" }));
    EXPECT_TRUE(ui().SelClnOnlyCb->isChecked());
    EXPECT_TRUE(activeBoxesChecked);
    EXPECT_TRUE(clearedOnActivation);
    EXPECT_EQ(dialog.ClnId, 42);
    EXPECT_EQ(dialog.ClnName, QStringLiteral("Previous client"));
    EXPECT_EQ(dialog.SitId, QStringLiteral("4201"));
    EXPECT_EQ(dialog.Name, QStringLiteral("Previous site"));
    EXPECT_EQ(dialog.LastPostNo, 3);
}

// Each case sets a preset, takes the record with OK, then shows the dialog again and cancels.
TEST_F(PickDialogsTest, ZoneAndBranchOpenOnThePresetTakeTheRecordAndCancelKeepsThePrevious)
{
    TSelZon01Form zones;
    TSelBrn01Form branches;
    const struct {
        const char* name;
        std::function<void()> preset;
        std::function<bool()> execute;
        std::function<QStringList()> result;
        QWidget* ok;
        QWidget* cancel;
        QStringList taken;
    } cases[] = {
        { "zone: one lower-case letter finds the first code with it",
            [&] { zones.ZonCode = QStringLiteral("b"); }, [&] { return zones.Execute(); },
            [&] {
                return QStringList{ zones.ZonCode, zones.ZonDesc };
            },
            zones.ui()->OKBtn, zones.ui()->CancelBtn, { "BERGEN", "Bergen and Passaic Counties" } },
        { "zone: a prefix in another case", [&] { zones.ZonCode = QStringLiteral("Houston S"); },
            [&] { return zones.Execute(); },
            [&] {
                return QStringList{ zones.ZonCode, zones.ZonDesc };
            },
            zones.ui()->OKBtn, zones.ui()->CancelBtn,
            { "HOUSTON SOUTH", "Houston south of I-10 and the Ship Channel" } },
        { "branch: id 1 is branch 1, not 12 that sorts first", [&] { branches.BrnId = 1; },
            [&] { return branches.Execute(); },
            [&] {
                return QStringList{ QString::number(branches.BrnId), branches.BrnName };
            },
            branches.ui()->OKBtn, branches.ui()->CancelBtn, { "1", "New York City" } },
        { "branch: id 12", [&] { branches.BrnId = 12; }, [&] { return branches.Execute(); },
            [&] {
                return QStringList{ QString::number(branches.BrnId), branches.BrnName };
            },
            branches.ui()->OKBtn, branches.ui()->CancelBtn, { "12", "Albany" } },
    };
    // The preset runs only before the OK showing; the Cancel showing opens on what OK took and
    // must leave it unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.preset();
        // The cases hold the buttons as QWidget*, so they are cast back before clicking; c is
        // captured by reference and stays alive while c.execute() runs the step.
        modals.then([&](QWidget&) { clickButton(qobject_cast<QAbstractButton*>(c.ok)); });
        ASSERT_TRUE(c.execute());
        EXPECT_EQ(c.result(), c.taken);
        // The next showing opens on that choice; Cancel gives back what the fields held.
        modals.then([&](QWidget&) { clickButton(qobject_cast<QAbstractButton*>(c.cancel)); });
        EXPECT_FALSE(c.execute());
        EXPECT_EQ(c.result(), c.taken);
    }
    // A double click on the grid takes the record under it, in name order for branches.
    branches.BrnId = 0;
    // Row 0 by default: the top row on the grid's screen.
    modals.then([&](QWidget&) { doubleClickRow(branches.ui()->BrnMastGrid); });
    ASSERT_TRUE(branches.Execute());
    EXPECT_EQ(branches.BrnId, 12);
    EXPECT_EQ(branches.BrnName, QStringLiteral("Albany"));
}

// Looks up the preset without showing anything. When found, the code takes the stored form (the
// typed "queens" comes back as "QUEENS") and the description or name is filled in. When not found,
// the preset stays as given and the description or name is cleared.
TEST_F(PickDialogsTest, SelectWithoutDisplayTakesThePresetOnlyWhenFound)
{
    TSelZon01Form zones;
    TSelBrn01Form branches;
    zones.ZonCode = QStringLiteral("queens");
    EXPECT_TRUE(zones.SelectWithoutDisplay());
    EXPECT_EQ(zones.ZonCode, QStringLiteral("QUEENS"));
    EXPECT_EQ(zones.ZonDesc, QStringLiteral("Queens and the airports"));
    zones.ZonCode = QStringLiteral("nowhere");
    EXPECT_FALSE(zones.SelectWithoutDisplay());
    EXPECT_EQ(zones.ZonCode, QStringLiteral("nowhere"));
    EXPECT_EQ(zones.ZonDesc, QString());

    branches.BrnId = 5;
    EXPECT_TRUE(branches.SelectWithoutDisplay());
    EXPECT_EQ(branches.BrnName, QStringLiteral("Houston"));
    branches.BrnId = 99;
    EXPECT_FALSE(branches.SelectWithoutDisplay());
    EXPECT_EQ(branches.BrnId, 99);
    EXPECT_EQ(branches.BrnName, QString());
    // Neither dialog was ever shown, so no window step was scripted either.
    EXPECT_FALSE(zones.isVisible() || branches.isVisible());
}

// Every grid of the three dialogs, on every screen of the demo data: the columns keep the order
// they are declared in, and nothing is cut while the grid has room to spare (the demo's
// "Commonwealth Shopping Plaza - ..." sites and "HOUSTON NORTH" zones read in full). Beside the
// clients, a client's sites read in full.
TEST_F(PickDialogsTest, EveryGridShowsItsContentWhileItHasRoom)
{
    TSelSit02Form sites;
    TSelZon01Form zones;
    TSelBrn01Form branches;
    Ui::TSelSit02Form& ui = *sites.ui();
    // The leading space in " ID" is part of the declared title and is compared as written.
    const QStringList clientColumns{ "Status", " ID", "Name" };
    const QStringList siteColumns{ "Status", "Site Id", "Site Name", "ClnID", "ClnName" };
    // Beside the clients, a client's sites without the client repeated in each row.
    const QStringList clientSiteColumns{ "Status", "Site Id", "Site Name" };
    QStringList faults;
    // Faults are gathered rather than failing at once, so one run lists every grid that cuts or
    // reorders its columns, each prefixed with where it was found.
    const auto check = [&](const char* where, DbGrid* grid, const QStringList& titles) {
        for (const QString& fault : gridFitFaultsOnEveryScreen(*grid, titles))
            faults << QString::fromLatin1(where) + QStringLiteral(": ") + fault;
    };
    modals.then([&](QWidget&) {
        check("clients", ui.ClnMastGrid, clientColumns);
        // The sites of each client on the clients' first screen.
        for (int row = 0; row < ui.ClnMastGrid->shownRowCount(); ++row) {
            QTest::keyClick(ui.ClnMastGrid->view(), row == 0 ? Qt::Key_Home : Qt::Key_Down,
                row == 0 ? Qt::ControlModifier : Qt::NoModifier);
            check("sites of a client", ui.SitMastGrid, clientSiteColumns);
            for (const QString& cut : cutGridTexts(*ui.SitMastGrid))
                faults << QStringLiteral("sites of a client, cut: ") + cut;
        }
        // The site-only and client-only modes lay the grids out differently, so each one is
        // checked again.
        clickButton(ui.SelBySiteCb);
        check("sites only", ui.SitMastGrid, siteColumns);
        clickButton(ui.SelClnOnlyCb);
        check("clients only", ui.ClnMastGrid, clientColumns);
        // Cancel, so Execute returns false and nothing is taken from this run.
        clickButton(ui.CancelBtn);
    });
    EXPECT_FALSE(sites.Execute());
    modals.then([&](QWidget&) {
        check("zones", zones.ui()->ZonMastGrid, { "Zone Code", "Description" });
        clickButton(zones.ui()->CancelBtn);
    });
    EXPECT_FALSE(zones.Execute());
    modals.then([&](QWidget&) {
        check("branches", branches.ui()->BrnMastGrid, { "Branch Id", "Name" });
        clickButton(branches.ui()->CancelBtn);
    });
    EXPECT_FALSE(branches.Execute());
    // All the faults compared at once, so the failure message shows every one of them.
    EXPECT_EQ(faults, QStringList());
}

// Typing in the zone dialog's grid, which has no search box, leaves the highlight on the record
// OK takes: the preset code is where the dialog opens.
TEST_F(PickDialogsTest, TypingInTheZoneGridKeepsTheRecordOkTakes)
{
    TSelZon01Form zones;
    // The lower-case preset opens the dialog on BERGEN.
    zones.ZonCode = QStringLiteral("bergen"); // the first zone: the HOUSTON ones are on screen
    QString highlighted;
    modals.then([&](QWidget&) {
        DbGrid* grid = zones.ui()->ZonMastGrid;
        QApplication::processEvents();
        // The typed letters have a visible match to jump to, so a highlight left in place shows
        // that typing did not move it.
        ASSERT_TRUE(column(grid, 0).contains(QStringLiteral("HOUSTON NORTH")));
        QTest::keyClicks(grid->view(), QStringLiteral("HOU"));
        QApplication::processEvents();
        // The cell under the view's current index, which is the record OK will take.
        highlighted = grid->cellText(grid->view()->currentIndex().row(), 0);
        clickButton(zones.ui()->OKBtn);
    });
    ASSERT_TRUE(zones.Execute());
    // OK took the record the dialog opened on, not the first one starting with "HOU".
    EXPECT_EQ(zones.ZonCode, QStringLiteral("BERGEN"));
    EXPECT_EQ(highlighted, QStringLiteral("BERGEN"));
}
