#include "layout_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kArial = QStringLiteral("Arial");
// Every EReptFrmError message begins with this text.
const QString kPrefix = QStringLiteral("(ReptFrmObj) ReptFrm Error  :\r");

TEST(ReptFrmBuilding, RowsAreStoredTrimmedUpperCasedAndTheFirstOfEqualNamesWins)
{
    LayoutFixture f;
    // The name is trimmed and upper-cased, so "  Data1 " is stored as DATA1.
    f.dataRow(QStringLiteral("  Data1 "));
    f.dataRow(QStringLiteral("x"));
    // "x" and "X" both become X, yet the count is 3, so a repeated name still adds a row.
    f.dataRow(QStringLiteral("X"));
    ASSERT_EQ(f.rp.Rows().count(), 3);
    EXPECT_EQ(f.rp.Rows().nameAt(0), QStringLiteral("DATA1"));
    EXPECT_EQ(f.rp.Rows().nameAt(2), QStringLiteral("X"));

    // Field adds find the row by the same trimmed, upper-cased name. With two rows named X, the
    // cell goes to the first one (index 1) and leaves index 2 empty.
    f.rp.AddSimpleFld(QStringLiteral("data1"), QStringLiteral("a"), QStringLiteral("L"), 0);
    f.rp.AddSimpleFld(QStringLiteral(" x "), QStringLiteral("b"), QStringLiteral("L"), 0);
    EXPECT_EQ(f.rp.Rows().at(0).Cells.count(), 1);
    EXPECT_EQ(f.rp.Rows().at(1).Cells.count(), 1);
    EXPECT_EQ(f.rp.Rows().at(2).Cells.count(), 0);
    EXPECT_EQ(f.rp.Rows().at(0).RowType, rtData);
}

TEST(ReptFrmBuilding, GroupHeadingRowsAreNamedByGroupAndNumberAndNotMadeTwice)
{
    LayoutFixture f;
    // Three heading rows are named by the group plus a number from 0: HDG1.0, HDG1.1 and HDG1.2.
    f.hdgGroup(QStringLiteral("Hdg1"), 3);
    EXPECT_EQ(f.rp.Grps().nameAt(0), QStringLiteral("HDG1"));
    EXPECT_EQ(f.rp.Grps().at(0).RowNames,
        QStringList(
            { QStringLiteral("HDG1.0"), QStringLiteral("HDG1.1"), QStringLiteral("HDG1.2") }));
    // Row lookup goes through the same upper-casing, so hdg1.2 finds HDG1.2.
    EXPECT_EQ(f.row(QStringLiteral("hdg1.2")).RowType, rtHdg);
    EXPECT_EQ(f.row(QStringLiteral("HDG1.0")).CommProp.BoxLn, 15);
    EXPECT_TRUE(f.row(QStringLiteral("HDG1.0")).CommProp.Bold);

    // The second group record is made before its first row name is found taken.
    EXPECT_EQ(messageOf<EReptFrmError>([&] { f.hdgGroup(QStringLiteral("Hdg1"), 2); }),
        kPrefix + QStringLiteral("Row Name for group already exist:\rRtn: MakeGrpHdg : HDG1.0"));
    // After the failure there are 2 groups but still 3 rows: the group record is stored before its
    // row names are checked.
    EXPECT_EQ(f.rp.Grps().count(), 2);
    EXPECT_EQ(f.rp.Rows().count(), 3);

    // Zero rows fail before anything is made.
    EXPECT_EQ(messageOf<EReptFrmError>([&] { f.hdgGroup(QStringLiteral("Hdg2"), 0); }),
        kPrefix
            + QStringLiteral("Number of Headings Rows requested for group < 1 \rRtn: MakeGrpHdg"));
    // The count stays at 2, because the zero-row check comes before any group record is made.
    EXPECT_EQ(f.rp.Grps().count(), 2);
}

TEST(ReptFrmBuilding, FontDefaultsAndAttributesOfMadeRows)
{
    struct Case {
        const char* fontName;
        int fontSize;
        const char* attrib;
        const char* defName;
        int defSize;
        const char* wantName;
        int wantSize;
        bool bold, italic, underline;
        const char* error; // expected message after the prefix, or nullptr
    };
    // Attribute letters are found anywhere in the string, in either case. "bi" gives bold and
    // italic, and "Underline" gives italic and underline through its u and i. A blank font name
    // takes the default name and a size of 0 the default size. A negative size such as -2 is kept
    // as given. A blank name or a zero size with no usable default fails with the row's
    // upper-cased name.
    const Case cases[] = {
        { "Arial", 10, "bi", "", 0, "Arial", 10, true, true, false, nullptr },
        { "Arial", 10, "Underline", "", 0, "Arial", 10, false, true, true, nullptr },
        { "Arial", 10, " u-B ", "", 0, "Arial", 10, true, false, true, nullptr },
        { "Arial", 10, "", "", 0, "Arial", 10, false, false, false, nullptr },
        { "  ", 8, "", "Times", 0, "Times", 8, false, false, false, nullptr },
        { "Arial", 0, "", "", 9, "Arial", 9, false, false, false, nullptr },
        { "Arial", -2, "", "", 9, "Arial", -2, false, false, false, nullptr },
        { " ", 10, "", " ", 9, "", 0, false, false, false,
            "Input font name and default font name blank :\rRtn: MakeRow : DATA1" },
        { "Arial", 0, "", "Arial", 0, "", 0, false, false, false,
            "Input font size and default font size zero :\rRtn: MakeRow : DATA1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1/%2/%3").arg(c.fontName).arg(c.fontSize).arg(c.attrib).toStdString());
        LayoutFixture f;
        // The default font is set before the row is made, since the row falls back to it.
        f.rp.SetDefaultFont(QString::fromLatin1(c.defName), c.defSize);
        const QString error = messageOf<EReptFrmError>([&] {
            f.rp.MakeDataRow(QStringLiteral(" data1 "), 0, 0, 0, 0, QString::fromLatin1(c.fontName),
                c.fontSize, QString::fromLatin1(c.attrib));
        });
        if (c.error) {
            EXPECT_EQ(error, kPrefix + QString::fromLatin1(c.error));
            // A failed MakeRow leaves no row behind.
            EXPECT_EQ(f.rp.Rows().count(), 0);
            continue;
        }
        ASSERT_EQ(error, QStringLiteral("<no error>"));
        f.rp.AddSimpleFld(QStringLiteral("Data1"), QStringLiteral("x"), QStringLiteral("L"), 1);
        const tCommProp& props = f.cell(QStringLiteral("DATA1"), 0).CommProp; // copied from the row
        EXPECT_EQ(props.FontName, QString::fromLatin1(c.wantName));
        EXPECT_EQ(props.FontSize, c.wantSize);
        EXPECT_EQ(props.Bold, c.bold);
        EXPECT_EQ(props.Italic, c.italic);
        EXPECT_EQ(props.UnderLine, c.underline);
    }

    // Groups check their font under the routine name "MakeGrp".
    LayoutFixture f;
    // A group made with an empty font name and no default fails too. Its message names the routine
    // MakeGrp and the upper-cased group name TOT1.
    EXPECT_EQ(messageOf<EReptFrmError>([&] {
        f.rp.MakeGrpHdg(QStringLiteral("tot1"), 2, 0, 0, 0, 0, QString(), 10, QString());
    }),
        kPrefix
            + QStringLiteral("Input font name and default font name blank :\rRtn: MakeGrp : TOT1"));
}

TEST(ReptFrmBuilding, TextCellsGetGeneratedOrGivenNamesAndDisplayLengthFromTheirText)
{
    struct Add {
        std::optional<QString> name; // none: AddSimpleFld
        QString text;
        int displayLen;
    };
    struct Case {
        std::vector<Add> adds;
        QStringList names;
        std::vector<int> lengths;
    };
    // Unnamed cells are named row-dash-position, counting every cell in the row, so after the
    // named AMT the next unnamed one is DATA1-2. A blank given name falls back to that form, and
    // given names are trimmed and upper-cased with inner spaces kept. A display length of 0 or
    // below takes the text length: "Total" gives 5, and "x" with -4 gives 1. A positive length is
    // kept even when shorter than the text, so "Over 90 Days" with 3 stays 3.
    const Case cases[] = {
        { { { std::nullopt, "a", 0 }, { std::nullopt, "bb", 0 }, { std::nullopt, "ccc", 0 } },
            { "DATA1-0", "DATA1-1", "DATA1-2" }, { 1, 2, 3 } },
        { { { std::nullopt, "Total", 0 }, { QStringLiteral(" amt "), "", 10 },
              { std::nullopt, "x", -4 } },
            { "DATA1-0", "AMT", "DATA1-2" }, { 5, 10, 1 } },
        { { { QStringLiteral("  "), "", 0 }, { QStringLiteral("Due St"), "Over 90 Days", 3 } },
            { "DATA1-0", "DUE ST" }, { 0, 3 } },
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        f.dataRow(QStringLiteral("Data1"));
        for (const Add& a : c.adds) {
            if (a.name)
                f.rp.AddNamedFld(
                    QStringLiteral("data1"), *a.name, a.text, QStringLiteral("R"), a.displayLen);
            else
                f.rp.AddSimpleFld(
                    QStringLiteral("data1"), a.text, QStringLiteral("R"), a.displayLen);
        }
        EXPECT_EQ(f.cellNames(QStringLiteral("DATA1")), c.names);
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            const tCellRec& cell = f.cell(QStringLiteral("DATA1"), static_cast<int>(i));
            EXPECT_EQ(cell.DisplayLen, c.lengths[i]) << i;
            // Text cells are not tied to a dataset field, so FIdx is -1 and the type is the simple
            // kind, whether named or not.
            EXPECT_EQ(cell.FIdx, -1);
            EXPECT_EQ(cell.CellType, ctSimpleFld);
        }
    }
}

TEST(ReptFrmBuilding, HeadingPartsFillTheGroupRowsFromTheBottom)
{
    struct Cell {
        const char* text;
        const char* just;
        int displayLen;
    };
    struct Case {
        int rows;
        const char* heading;
        const char* just;
        int displayLen;
        std::vector<Cell> top_to_bottom;
    };
    // Parts split on '~' fill the bottom rows of the group. Unused top rows get a single space,
    // left-justified with length 1. Each part's text is trimmed, but the length is taken from the
    // longest untrimmed part or the given length, whichever is larger. For example, " Status"
    // gives 7 over a given 5, "Days" gives 4 over 2, and "Site Name" keeps the given 30. An empty
    // middle part in "a~~b" stays empty rather than becoming a space.
    const Case cases[] = {
        { 3, "Days~Due", "R", 2, { { " ", "L", 1 }, { "Days", "R", 4 }, { "Due", "R", 4 } } },
        { 2, "Invoice~Id", "C", 0, { { "Invoice", "C", 7 }, { "Id", "C", 7 } } },
        { 1, "Site Name", "L", 30, { { "Site Name", "L", 30 } } },
        { 2, " Due ~ Status", "L", 5, { { "Due", "L", 7 }, { "Status", "L", 7 } } },
        { 3, "a~~b", "R", 0, { { "a", "R", 1 }, { "", "R", 1 }, { "b", "R", 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        LayoutFixture f;
        f.hdgGroup(QStringLiteral("Hdg1"), c.rows);
        f.rp.AddGrpHdg(QStringLiteral("hdg1"), QString::fromLatin1(c.heading),
            QString::fromLatin1(c.just), c.displayLen);
        // Rows are read top to bottom, with HDG1.0 as the top row.
        for (int r = 0; r < c.rows; ++r) {
            const tCellRec& cell = f.cell(QStringLiteral("HDG1.%1").arg(r), 0);
            const Cell& want = c.top_to_bottom[static_cast<std::size_t>(r)];
            EXPECT_EQ(cell.Text, QString::fromLatin1(want.text)) << r;
            EXPECT_EQ(cell.Just, QString::fromLatin1(want.just)) << r;
            EXPECT_EQ(cell.DisplayLen, want.displayLen) << r;
        }
    }
}

TEST(ReptFrmBuilding, DatasetCellsTakeTheFieldDescriptors)
{
    ListFieldSource ds = invoiceFields();
    LayoutFixture f;
    f.dataRow(QStringLiteral("Data1"));
    f.rp.AddTableFieldsToRow(QStringLiteral("Data1"), &ds);
    // Dataset cells keep the field names as the source spells them, without upper-casing, unlike
    // row names and given text-cell names.
    EXPECT_EQ(f.cellNames(QStringLiteral("DATA1")),
        QStringList({ "InvId", "InvDate", "SiteName", "Total", "Notes" }));
    struct Want {
        const char* just;
        int displayLen;
        const char* heading;
        int fidx;
        bool memo;
    };
    // FIdx is the field's index in the source. Index 2 belongs to Status, which
    // AddTableFieldsToRow leaves out here while AddDataSetFldByName below can add it.
    const Want want[] = { { "R", 8, "Invoice~Id", 0, false }, { "L", 9, "Invoice~Date", 1, false },
        { "L", 30, "Site Name", 3, false }, { "R", 12, "Total", 4, false },
        { "C", 20, "Notes", 5, true } };
    for (int i = 0; i < 5; ++i) {
        const tCellRec& cell = f.cell(QStringLiteral("DATA1"), i);
        EXPECT_EQ(cell.Just, QString::fromLatin1(want[i].just)) << i;
        EXPECT_EQ(cell.DisplayLen, want[i].displayLen) << i;
        EXPECT_EQ(cell.DataHdgStr, QString::fromLatin1(want[i].heading)) << i;
        EXPECT_EQ(cell.FIdx, want[i].fidx) << i;
        EXPECT_EQ(cell.IsADataSetMemoField, want[i].memo) << i;
        EXPECT_EQ(cell.CellType, ctDataSetFld);
        EXPECT_EQ(cell.Table, &ds);
        EXPECT_EQ(cell.CommProp.Margin, 5);
    }

    // Labels first, each right-justified with its own length; the field found by trimmed name.
    f.dataRow(QStringLiteral("Data2"));
    f.rp.AddDataSetFieldsWithLabelsToRow(QStringLiteral("Data2"), &ds);
    // With labels, each field is preceded by a generated-name label cell, so names alternate
    // DATA2-0, InvId, DATA2-2, InvDate. The label's text is the field's heading, and its length is
    // that heading's length: "Invoice~Date" has 12 characters.
    EXPECT_EQ(f.cellNames(QStringLiteral("DATA2")).mid(0, 4),
        QStringList({ "DATA2-0", "InvId", "DATA2-2", "InvDate" }));
    EXPECT_EQ(f.cell(QStringLiteral("DATA2"), 2).Text, QStringLiteral("Invoice~Date"));
    EXPECT_EQ(f.cell(QStringLiteral("DATA2"), 2).Just, QStringLiteral("R"));
    EXPECT_EQ(f.cell(QStringLiteral("DATA2"), 2).DisplayLen, 12);
    f.rp.AddDataSetFldByName(QStringLiteral("Data2"), &ds, QStringLiteral(" status "));
    // Five fields with labels take cells 0 to 9, so the added field lands at index 10. It is found
    // from " status " trimmed and stored under the source's spelling, Status.
    EXPECT_EQ(f.row(QStringLiteral("DATA2")).Cells.nameAt(10), QStringLiteral("Status"));
    // Cell lookup by name ignores case, so "status" finds Status with its source index 2.
    EXPECT_EQ(
        f.rp.Rows().find(QStringLiteral("DATA2"))->Cells.find(QStringLiteral("status"))->FIdx, 2);
}

TEST(ReptFrmBuilding, HeadingGroupFromADataRowTakesItsHeadings)
{
    ListFieldSource ds = invoiceFields();
    LayoutFixture f;
    f.dataRow(QStringLiteral("Data1"));
    f.rp.AddTableFieldsToRow(QStringLiteral("Data1"), &ds);
    f.rp.AddNamedFldWithHdg(QStringLiteral("Data1"), QStringLiteral("DaysDue"), QString(),
        QStringLiteral("R"), 0, QStringLiteral("Days~Past~Due"));
    // The deepest heading, "Days~Past~Due", needs three rows; headings such as Invoice~Id need
    // only two.
    EXPECT_EQ(f.rp.HdgRowsRequiredForDataRow(QStringLiteral("data1")), 3);

    f.rp.MakeGrpHdgFromDataRow(QStringLiteral("Hdg1"), QStringLiteral("Data1"), 5, 0.03, 15, 4,
        kArial, 10, QStringLiteral("B"));
    // There is one heading cell per data-row cell, in the same order. Shorter headings fill from
    // the bottom and pad the rows above with a single space.
    EXPECT_EQ(
        f.cellTexts(QStringLiteral("HDG1.0")), QStringList({ " ", " ", " ", " ", " ", "Days" }));
    EXPECT_EQ(f.cellTexts(QStringLiteral("HDG1.1")),
        QStringList({ "Invoice", "Invoice", " ", " ", " ", "Past" }));
    EXPECT_EQ(f.cellTexts(QStringLiteral("HDG1.2")),
        QStringList({ "Id", "Date", "Site Name", "Total", "Notes", "Due" }));
    EXPECT_EQ(f.cell(QStringLiteral("HDG1.2"), 1).DisplayLen, 9); // the field's width is longer
    EXPECT_EQ(f.cell(QStringLiteral("HDG1.2"), 5).DisplayLen, 4); // the longest part
    // Padding cells are left-justified, while text cells take the field's justification, which is
    // right for InvId.
    EXPECT_EQ(f.cell(QStringLiteral("HDG1.0"), 0).Just, QStringLiteral("L"));
    EXPECT_EQ(f.cell(QStringLiteral("HDG1.2"), 0).Just, QStringLiteral("R"));

    // A cell without a heading text cannot give a heading column.
    f.rp.AddSimpleFld(QStringLiteral("Data1"), QStringLiteral("x"), QStringLiteral("L"), 0);
    // The missing heading is caught while the heading column for the plain cell is added. The
    // message therefore names AddGrpHdg and the group name as typed, not upper-cased.
    EXPECT_EQ(messageOf<EReptFrmError>([&] {
        f.rp.MakeGrpHdgFromDataRow(
            QStringLiteral("Hdg2"), QStringLiteral("Data1"), 0, 0, 0, 0, kArial, 10, QString());
    }),
        kPrefix + QStringLiteral("Null Heading String not allowed\rRtn: AddGrpHdg : Hdg2"));
}

TEST(ReptFrmBuilding, CountsAndIndexesAreCheckedSixteenBitValues)
{
    LayoutFixture f;
    f.dataRow(QStringLiteral("Data1"));
    ListFieldSource ds = invoiceFields();
    // The text is longer than the largest signed 16-bit count, 32767, so the length check refuses
    // it.
    const QString longText(40000, u'x');
    EXPECT_THROW(
        f.rp.AddSimpleFld(QStringLiteral("Data1"), longText, QStringLiteral("L"), 0), ERangeError);
    EXPECT_THROW(f.rp.AddDataSetFldByIdx(QStringLiteral("Data1"), &ds, 40000), ERangeError);
    EXPECT_THROW(f.hdgGroup(QStringLiteral("G"), 32768), ERangeError);
    EXPECT_THROW(
        f.rp.MakeDataRow(QStringLiteral("D"), 0, 0, 256, 0, kArial, 10, QString()), ERangeError);
    EXPECT_THROW(f.rp.SetColWidth(QStringLiteral("Data1"), 70000, 1), ERangeError);
    // None of the refused calls left a cell in the row.
    EXPECT_EQ(f.row(QStringLiteral("Data1")).Cells.count(), 0);

    // Cells are added up to 32767, the largest signed 16-bit count. Equal names are all kept, so
    // every add counts.
    for (int i = 0; i < 32767; ++i)
        f.rp.AddNamedFld(
            QStringLiteral("Data1"), QStringLiteral("c"), QString(), QStringLiteral("L"), 1);
    // One more cell would go past that count and is refused, so the row stays at 32767.
    EXPECT_THROW(
        f.rp.AddSimpleFld(QStringLiteral("Data1"), QString(), QStringLiteral("L"), 1), ERangeError);
    EXPECT_EQ(f.row(QStringLiteral("Data1")).Cells.count(), 32767);
}

} // namespace
