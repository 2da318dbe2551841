// "Select Invoice" over a small database, driven offscreen: what it lists, what OK, a double click
// and Cancel give back, and the open-only option.
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "platform/widgets/data/db_grid.h"
#include "programs/sales_report/sel_inv01.h"
#include "sales_fixture.h"
#include "support/modal_script.h"
#include "support/demo_vyx_database.h"
#include "support/qt_printers.h"
#include "support/shown_in_full.h"
#include "ui_sel_inv01.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SelInv01Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.addInvoice({ 3, "2026-03-02", 1, 11, "O" });
        f.addInvoice({ 5, "2026-03-03", 1, 11, "o" });
        f.addInvoice({ 8, "2026-03-04", 2, 21, "C" });
        f.addInvoice({ 9, "2026-03-05", 2, 21, "O" });
        f.open();
        dialog = std::make_unique<TSelInv01Form>();
    }
    void TearDown() override { EXPECT_EQ(modals.unexpected(), 0); }

    QStringList ids()
    {
        QApplication::processEvents();
        QStringList texts;
        for (int row = 0; row < grid()->shownRowCount(); ++row)
            texts << grid()->cellText(row, 0);
        return texts;
    }
    DbGrid* grid() { return dialog->ui()->InvMastGrid; }

    SalesFixture f;
    ModalScript modals;
    std::unique_ptr<TSelInv01Form> dialog;
};

TEST_F(SelInv01Test, OkAndDoubleClickTakeTheRowCancelGivesFalse)
{
    QStringList titles, listed, fitFaults;
    modals.then([&](QWidget&) {
        titles = grid()->titles();
        listed = ids();
        fitFaults = gridFitFaults(*grid(), titles);
        ASSERT_TRUE(dialog->InvMast->findKey({ 8 }));
        clickButton(dialog->ui()->OKBtn);
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->InvId, 8);
    EXPECT_EQ(titles,
        (QStringList{ "InvId", "Status", "InvDate", " ID", "ClnName", "SitId", "ContractNo",
            "SchDt", "Generated" }));
    EXPECT_EQ(listed, (QStringList{ "3", "5", "8", "9" }));
    EXPECT_EQ(fitFaults, QStringList()); // the columns share the grid by their content

    // Each showing starts without a choice; a double click on a row takes it.
    qint32 atStart = -1;
    modals.then([&](QWidget&) {
        atStart = dialog->InvId;
        QApplication::processEvents();
        const QPoint at = grid()->view()->visualRect(grid()->view()->model()->index(3, 0)).center();
        QTest::mouseClick(grid()->view()->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        QTest::mouseDClick(grid()->view()->viewport(), Qt::LeftButton, {}, at);
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(atStart, 0);
    EXPECT_EQ(dialog->InvId, 9);

    modals.then([&](QWidget&) { clickButton(dialog->ui()->CancelBtn); });
    EXPECT_FALSE(dialog->Execute());
}

TEST_F(SelInv01Test, ShowOnlyOpenInvoicesKeepsExactlyO)
{
    QStringList all, open;
    modals.then([&](QWidget&) {
        all = ids();
        clickButton(dialog->ui()->CbShowOnlyOpen);
        open = ids();
        clickButton(dialog->ui()->CancelBtn);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(all, (QStringList{ "3", "5", "8", "9" }));
    EXPECT_EQ(open, (QStringList{ "3", "9" }));

    // A caller asking for open invoices only gets the box checked before the showing.
    dialog->ui()->CbShowOnlyOpen->setChecked(false);
    dialog->SelOpenOnly = true;
    QStringList shown;
    modals.then([&](QWidget&) {
        shown = ids();
        clickButton(dialog->ui()->CancelBtn);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_TRUE(dialog->ui()->CbShowOnlyOpen->isChecked());
    EXPECT_EQ(shown, (QStringList{ "3", "9" }));
}

} // namespace

namespace {

// "Select Invoice" on the demo data: the columns keep their order and nothing is cut while the
// grid has room, on every screen of the open invoices and on the first screens of all of them.
TEST(SelInv01Fit, TheGridShowsItsContentWhileItHasRoom)
{
    DemoVyxDatabase demo({ 3, 300, QDate(2026, 11, 30) });
    TSelInv01Form dialog;
    ModalScript modals;
    const QStringList titles{ "InvId", "Status", "InvDate", " ID", "ClnName", "SitId",
        "ContractNo", "SchDt", "Generated" };
    QStringList faults;
    modals.then([&](QWidget&) {
        faults << gridFitFaultsOnEveryScreen(*dialog.ui()->InvMastGrid, titles, 12);
        clickButton(dialog.ui()->CbShowOnlyOpen);
        faults << gridFitFaultsOnEveryScreen(*dialog.ui()->InvMastGrid, titles);
        clickButton(dialog.ui()->CancelBtn);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(modals.unexpected(), 0);
    EXPECT_EQ(faults, QStringList());
}

} // namespace
