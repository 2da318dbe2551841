// Dataset cells over a table of the table layer.
#include "layout_fixture.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "support/sqlite_fixture.h"

#include <gtest/gtest.h>

namespace {

// A single record in which ClnId and Lines are NULL, to show how empty integers display. Notes is
// a memo, so its cell is printed by PrintMemo.
const char* const kInvoicesSql = R"sql(
CREATE TABLE "Invoices" (
  "InvId" INTEGER NOT NULL DEFAULT 0,
  "ClnId" INTEGER,
  "Lines" SMALLINT,
  "SiteName" VARCHAR(30) NOT NULL DEFAULT '',
  "Total" CURRENCY NOT NULL DEFAULT 0,
  "Notes" MEMO);
CREATE UNIQUE INDEX "Invoices: 0 - InvId" ON "Invoices"("InvId");
INSERT INTO "Invoices" VALUES (7, NULL, NULL, 'Depot', 12.5, 'Gate code 1234');
)sql";

// The table's object name "InvMast" is the name the closed-table error quotes. The field settings
// give the cells a label with a tilde, a hidden field, a centred field and a display width.
struct TableCells : LayoutFixture {
    SqliteFixture data{ QString::fromUtf8(kInvoicesSql) };
    TableDatabase database;
    Table invoices;

    TableCells()
    {
        database.setDatabaseName(QStringLiteral("CELLS"));
        data.connect(database);
        invoices.setObjectName(QStringLiteral("InvMast"));
        invoices.setDatabase(&database);
        invoices.setTableName(QStringLiteral("Invoices"));
        invoices.open();
        invoices.fieldByName(QStringLiteral("InvId"))
            ->setDisplayLabel(QStringLiteral("Invoice~Id"));
        invoices.fieldByName(QStringLiteral("Lines"))->setVisible(false);
        invoices.fieldByName(QStringLiteral("SiteName"))->setAlignment(Qt::AlignHCenter);
        invoices.fieldByName(QStringLiteral("Total"))->setDisplayWidth(12);
        // The printer is attached before row Data1 is built.
        rp.SetReportPrinter(printer);
        dataRow(QStringLiteral("Data1"));
    }
};

TEST(ReptFrmTableCells, CellsTakeTheFieldDescriptorsAndTheCurrentRecord)
{
    TableCells f;
    // Only visible fields are added here. Lines, which is hidden, is then added by a name given
    // with spaces and in lower case, and it still ends up last as "Lines".
    f.rp.AddTableFieldsToRow(QStringLiteral("Data1"), &f.invoices);
    f.rp.AddDataSetFldByName(QStringLiteral("Data1"), &f.invoices, QStringLiteral(" lines "));
    // The row is added as "Data1" but its cells are read back under "DATA1".
    EXPECT_EQ(f.cellNames(QStringLiteral("DATA1")),
        QStringList({ "InvId", "ClnId", "SiteName", "Total", "Notes", "Lines" }));
    const struct {
        const char* just;
        const char* heading;
        bool memo;
    } want[] = { { "R", "Invoice~Id", false }, { "R", "ClnId", false }, { "C", "SiteName", false },
        { "R", "Total", false }, { "L", "Notes", true }, { "R", "Lines", false } };
    for (int i = 0; i < 6; ++i) {
        const tCellRec& cell = f.cell(QStringLiteral("DATA1"), i);
        EXPECT_EQ(cell.Just, QString::fromLatin1(want[i].just)) << i;
        EXPECT_EQ(cell.DataHdgStr, QString::fromLatin1(want[i].heading)) << i;
        EXPECT_EQ(cell.IsADataSetMemoField, want[i].memo) << i;
    }
    EXPECT_EQ(f.cell(QStringLiteral("DATA1"), 3).DisplayLen, 12);
    // SiteName was given no display width, and the expected 30 matches its VARCHAR(30).
    EXPECT_EQ(f.cell(QStringLiteral("DATA1"), 2).DisplayLen, 30);

    // An empty 32-bit integer reads "0"; an empty small integer stays empty.
    f.rp.GetRowTableData(QStringLiteral("Data1"));
    // ClnId is a NULL INTEGER yet reads "0". The NULL SMALLINT Lines, checked next at cell 5,
    // stays empty.
    EXPECT_EQ(f.cellTexts(QStringLiteral("DATA1")).mid(0, 3), QStringList({ "7", "0", "Depot" }));
    EXPECT_EQ(f.cell(QStringLiteral("DATA1"), 5).Text, QString());

    // The row-wide justification shows up as the "L" of the memo entry.
    f.rp.SetRowJust(QStringLiteral("Data1"), QStringLiteral("L"));
    f.rp.SetFldWidth(QStringLiteral("Data1"), QStringLiteral("Notes"), 2.0);
    f.rp.PrintRow(QStringLiteral("Data1"));
    EXPECT_EQ(f.printer.entries(QStringLiteral("Memo")),
        QStringList({ "Memo 0.300-2.200 L 'Gate code 1234'" }));

    // Closing the table makes the next read fail with an error that names both the table and the
    // routine that called it.
    f.invoices.close();
    EXPECT_EQ(messageOf<EReptFrmError>([&] { f.rp.GetRowTableData(QStringLiteral("Data1")); }),
        QStringLiteral("(ReptFrmObj) ReptFrm Error  :\rTable: InvMast not open  in "
                       "GetTCellTableData Rtn called from :GetRowTableData"));
}

} // namespace
