// The csv and xlsx exports of a report's pages, read back as a spreadsheet user would see them.
#include "platform/export/csv_writer.h"
#include "platform/export/xlsx_writer.h"
#include "support/comma_locale.h"
#include "support/faulty_file_system.h"
#include "support/sample_report.h"
#include "support/spreadsheet_files.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace sample_report;

// Amounts are read as printed: spaces around them are dropped, commas must stand in groups of
// three, and parentheses mean negative and add a negative section to the format. The format's
// decimals follow the printed ones ("101.50" gives "0.00"). A leading zero ("007"), a bare
// trailing point, doubled signs and more than 15 digits leave the text as text, since 16 digits
// would not stay exact in a double.
TEST(PrintedNumber, ReadsAmountsAsPrintedAndLeavesCodesAsText)
{
    const struct {
        const char* text;
        std::optional<double> value;
        const char* format;
    } cases[] = {
        { "1,234.56", 1234.56, "#,##0.00" },
        { "101.50", 101.5, "0.00" },
        { "  -12.5 ", -12.5, "0.0" },
        { "(1,234.00)", -1234.0, "#,##0.00;(#,##0.00)" },
        { "0.50", 0.5, "0.00" },
        { "0", 0.0, "0" },
        { "1001", 1001.0, "0" },
        { "123,456,789", 123456789.0, "#,##0" },
        { "999999999999.999", 999999999999.999, "0.000" }, // 15 digits
        { "9999999999999.999", std::nullopt, "" }, // 16 digits would not stay exact
        { "007", std::nullopt, "" },
        { "01Mar2026", std::nullopt, "" },
        { "1,23.00", std::nullopt, "" },
        { "12,3456", std::nullopt, "" },
        { "1.2.3", std::nullopt, "" },
        { "-(1)", std::nullopt, "" },
        { "(-1)", std::nullopt, "" },
        { "12.", std::nullopt, "" },
        { "Page 1", std::nullopt, "" },
        { "", std::nullopt, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto number = parsePrintedNumber(QString::fromLatin1(c.text));
        // ASSERT ends the case before number is dereferenced when the two disagree.
        ASSERT_EQ(number.has_value(), c.value.has_value());
        if (!number)
            continue;
        EXPECT_DOUBLE_EQ(number->value, *c.value);
        EXPECT_EQ(number->numberFormat(), QString::fromLatin1(c.format));
    }
}

// A field is quoted when it holds a comma, a quote, CR or LF, and its inner quotes are doubled.
// Plain and empty text pass unchanged.
TEST(CsvField, QuotesFieldsByRfc4180)
{
    const struct {
        QString text;
        QString field;
    } cases[] = {
        { QStringLiteral("Smith"), QStringLiteral("Smith") },
        { QStringLiteral("Smith, J."), QStringLiteral("\"Smith, J.\"") },
        { QStringLiteral("1,234.56"), QStringLiteral("\"1,234.56\"") },
        { QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"") },
        { QStringLiteral("two\nlines"), QStringLiteral("\"two\nlines\"") },
        { QStringLiteral("a\rb"), QStringLiteral("\"a\rb\"") },
        { QString(), QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvField(c.text), c.field) << c.text.toStdString();
}

// Each test gets its own folder, so files() can show that a writer left exactly the files it
// should and no temporary ones.
class SpreadsheetExportTest : public ::testing::Test {
protected:
    TempFolder folder;
    SampleReport report;

    QString path(const QString& name) const { return folder.path(name); }
    QStringList files() const { return folder.files(); }
    // The pages of the sample report, which the checks below compare against
    // SampleReport::expectedTexts().
    const PageModel& pages() { return report.system.GeneratePages(); }
};

// The texts of the rows in reading order, and the row numbers (from 0) that hold no text.
struct ReadBack {
    QStringList texts;
    QList<int> emptyRows;
    int rowCount = 0;
};

// A row counts as empty when none of its fields holds text. That covers a row with no fields at
// all (a csv page end) and a row of empty cells (a sheet row).
ReadBack readBack(const QList<QStringList>& rows)
{
    ReadBack back;
    back.rowCount = static_cast<int>(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        bool any = false;
        for (const QString& field : rows[r]) {
            if (field.isEmpty())
                continue;
            back.texts << field;
            any = true;
        }
        if (!any)
            back.emptyRows << r;
    }
    return back;
}

// Rows of the sample: per page the title line, two heading lines and the rows, then the empty
// line that ends the page.
constexpr int kRowsPerPage = 3 + kRowsPerBlock + 1;
// Row numbers of the empty rows that end the three pages. With 13 rows of text per page, as the
// sheet test below counts, a page is 14 rows, so these are 13, 27 and 41.
const QList<int> kPageEnds = { kRowsPerPage - 1, 2 * kRowsPerPage - 1, 3 * kRowsPerPage - 1 };

TEST_F(SpreadsheetExportTest, CsvHoldsEveryPrintedTextInReadingOrderQuotedByRfc4180)
{
    writeCsvFile(pages(), path(QStringLiteral("sample.csv")));
    // Only the target file exists: nothing temporary is left beside it.
    EXPECT_EQ(files(), QStringList{ QStringLiteral("sample.csv") });

    const QByteArray data = readFileBytes(path(QStringLiteral("sample.csv")));
    // Pages are not split by form feeds; the empty row at each page end is all that separates
    // them.
    EXPECT_FALSE(data.contains('\f'));
    QString error;
    const QList<QStringList> rows = parseCsv(data, &error);
    EXPECT_EQ(error, QString());

    const ReadBack back = readBack(rows);
    EXPECT_EQ(back.texts, SampleReport::expectedTexts());
    EXPECT_EQ(back.emptyRows, kPageEnds);
    EXPECT_EQ(back.rowCount, 3 * kRowsPerPage);
    // Every line of text has one field per column, and a column keeps its kind of text.
    const qsizetype columns = rows.first().size();
    // Page-end rows have no fields at all, while every other row has as many fields as the first
    // row.
    for (int r = 0; r < rows.size(); ++r) {
        if (kPageEnds.contains(r)) {
            EXPECT_TRUE(rows[r].isEmpty()) << r;
            continue;
        }
        EXPECT_EQ(rows[r].size(), columns) << r;
    }
    // Row 3 is the first data row of page one, after the title line and the two heading lines.
    const qsizetype amountColumn = rows[3].indexOf(rowAmount(1, 1));
    ASSERT_GE(amountColumn, 0);
    EXPECT_GT(rows[3].indexOf(kTrickyText), amountColumn);
    // The same column holds the first amount of page two, so column positions hold across pages.
    EXPECT_EQ(rows[kRowsPerPage + 3][amountColumn], rowAmount(2, 1));
    // The raw bytes show the quoting: an amount with a grouping comma is quoted, and the tricky
    // text keeps its markup characters, with its quotes doubled.
    EXPECT_TRUE(data.contains(",\"1,001.50\","));
    EXPECT_TRUE(data.contains(",\"<b>&\"\"x\"\", J.\""));
}

TEST_F(SpreadsheetExportTest, XlsxKeepsAmountsAsNumbersShowingTheirPrintedDecimals)
{
    // An 8 point Tahoma font, which styles.xml is checked for below.
    XlsxOptions tahoma;
    tahoma.fontName = QStringLiteral("Tahoma");
    tahoma.fontPoints = 8;
    writeXlsxFile(pages(), path(QStringLiteral("sample.xlsx")), tahoma);
    EXPECT_EQ(files(), QStringList{ QStringLiteral("sample.xlsx") });

    QString error;
    const QList<QList<XlsxCell>> sheet = readXlsxSheet(path(QStringLiteral("sample.xlsx")), &error);
    ASSERT_EQ(error, QString());
    QList<QStringList> shown;
    int amounts = 0;
    for (const QList<XlsxCell>& row : sheet) {
        QStringList texts;
        for (const XlsxCell& cell : row) {
            texts << cell.shown();
            // Every numeric cell must show two decimals with grouping.
            if (cell.number) {
                ++amounts;
                EXPECT_EQ(cell.format, QStringLiteral("#,##0.00")) << cell.text.toStdString();
            }
        }
        shown << texts;
    }
    // The last page's end is a row with no cells, which the sheet does not store.
    const ReadBack back = readBack(shown);
    EXPECT_EQ(back.texts, SampleReport::expectedTexts());
    // Only the first two page ends are stored as empty rows; the third is not stored, so the sheet
    // is one row shorter.
    EXPECT_EQ(back.emptyRows, kPageEnds.mid(0, 2));
    EXPECT_EQ(back.rowCount, 3 * kRowsPerPage - 1);
    // Each data row's amount became a number, kBlocks times kRowsPerBlock in all.
    EXPECT_EQ(amounts, kBlocks * kRowsPerBlock);
    EXPECT_TRUE(sheet[1][1].bold) << "the heading is printed bold";
    EXPECT_TRUE(unzipMember(path(QStringLiteral("sample.xlsx")), QStringLiteral("xl/styles.xml"))
                    .contains("Tahoma"));
    // There is no rowBreaks element, so the sheet carries no page breaks for the report's pages.
    EXPECT_FALSE(
        unzipMember(path(QStringLiteral("sample.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml"))
            .contains("rowBreaks"));
}

TEST_F(SpreadsheetExportTest, XlsxKeepsAColumnOfTitlesNarrowWithTheTitlesCentredOverIt)
{
    writeXlsxFile(pages(), path(QStringLiteral("sample.xlsx")));
    const QList<QList<XlsxCell>> sheet = readXlsxSheet(path(QStringLiteral("sample.xlsx")));
    const QList<double> widths = readXlsxColumnWidths(path(QStringLiteral("sample.xlsx")));
    const QString title = QStringLiteral("Sample Report");
    int titleColumn = -1;
    for (const QList<XlsxCell>& row : sheet)
        for (int column = 0; column < row.size(); ++column) {
            const XlsxCell& cell = row[column];
            if (!cell.present)
                continue;
            // A cell is centred exactly when it holds the title. Every other text's column is at
            // least as wide as that text's length in characters.
            EXPECT_EQ(cell.centred, cell.text == title) << cell.text.toStdString();
            if (cell.text == title)
                titleColumn = column;
            else
                EXPECT_GE(widths.value(column), cell.text.size())
                    << "wide enough for " << cell.text.toStdString();
        }
    ASSERT_GE(titleColumn, 0);
    EXPECT_GT(widths.value(titleColumn), 0);
    // The title's own column stays narrower than half the title, so the centred title runs over
    // its empty neighbours instead of widening the column.
    EXPECT_LT(widths.value(titleColumn), title.size() / 2.0)
        << "the title spreads over its empty neighbours";
}

// Under a decimal-comma locale, as a program started on such a desktop has it, the workbook is
// the same: the spreadsheet library writes numbers, column widths and font sizes with the C
// library's printf.
TEST_F(SpreadsheetExportTest, XlsxIsTheSameFileUnderADecimalCommaLocale)
{
    const PageModel model = pages();
    XlsxOptions options;
    options.fontName = QStringLiteral("Tahoma");
    options.fontPoints = 8.5;
    // This file is written under the starting locale, to compare the comma-locale file against.
    writeXlsxFile(model, path(QStringLiteral("c.xlsx")), options);
    {
        // The comma locale lasts only for this block, so the reads below run under the starting
        // locale again.
        const CommaNumericLocale comma;
        ASSERT_TRUE(comma.active()) << "no decimal-comma locale could be made (localedef)";
        writeXlsxFile(model, path(QStringLiteral("comma.xlsx")), options);
    }
    const auto member = [&](const char* file, const char* name) {
        return unzipMember(path(QLatin1String(file)), QLatin1String(name)).toStdString();
    };
    for (const char* name : { "xl/worksheets/sheet1.xml", "xl/styles.xml" }) {
        SCOPED_TRACE(name);
        // A non-empty member is required, since two missing members would compare equal.
        ASSERT_FALSE(member("c.xlsx", name).empty());
        EXPECT_EQ(member("comma.xlsx", name), member("c.xlsx", name));
    }
    EXPECT_NE(
        member("comma.xlsx", "xl/worksheets/sheet1.xml").find("<v>1001.5</v>"), std::string::npos);
    EXPECT_NE(member("comma.xlsx", "xl/styles.xml").find("\"8.5\""), std::string::npos);
}

// The rows of a sheet as the texts of each row (empty cells left out).
QList<QStringList> sheetTexts(const QString& path, int sheet)
{
    // Sheet numbers start at 1. Absent cells are left out, so the texts keep reading order without
    // gaps.
    QList<QStringList> rows;
    for (const QList<XlsxCell>& row : readXlsxSheet(path, nullptr, sheet)) {
        QStringList texts;
        for (const XlsxCell& cell : row)
            if (cell.present)
                texts << cell.shown();
        rows << texts;
    }
    return rows;
}

TEST_F(SpreadsheetExportTest, RowsBeyondASheetGoOnNumberedSheetsEachBeginningWithAPage)
{
    // The sample has three pages of 13 rows of text, each followed by an empty row: 41 rows to
    // write (the empty row after the last page holds nothing).
    const struct {
        // With 41 rows per sheet everything fits on one sheet, which keeps the default name; with
        // fewer, each sheet is named after the report plus its number. At 27, pages one and two
        // (28 rows) do not fit together, so page two begins sheet 2 and page three follows it
        // there (14 + 13 rows).
        int rowsPerSheet;
        // The report name loses the characters a sheet name cannot hold, and is cut so that name,
        // space and number stay within 31 characters. An empty name gives Sheet1, Sheet2 and so
        // on.
        QString reportName;
        QStringList sheets;
    } cases[] = {
        { 41, QStringLiteral("Sample"), { QStringLiteral("Sheet1") } },
        { 40, QStringLiteral("Sample"),
            { QStringLiteral("Sample 1"), QStringLiteral("Sample 2") } },
        { 27, QStringLiteral("Sample"),
            { QStringLiteral("Sample 1"), QStringLiteral("Sample 2") } },
        { 14, QStringLiteral("Sample"),
            { QStringLiteral("Sample 1"), QStringLiteral("Sample 2"),
                QStringLiteral("Sample 3") } },
        { 13, QStringLiteral("Q1/Q2: [Sales]*?\\"),
            { QStringLiteral("Q1Q2 Sales 1"), QStringLiteral("Q1Q2 Sales 2"),
                QStringLiteral("Q1Q2 Sales 3") } },
        { 13, QStringLiteral("Variance Report (Billed vs. Paid) of the year"),
            { QStringLiteral("Variance Report (Billed vs. P 1"),
                QStringLiteral("Variance Report (Billed vs. P 2"),
                QStringLiteral("Variance Report (Billed vs. P 3") } },
        { 13, QString(),
            { QStringLiteral("Sheet1"), QStringLiteral("Sheet2"), QStringLiteral("Sheet3") } },
        // A page longer than a sheet is cut where the sheet ends.
        { 5, QStringLiteral("S"),
            { QStringLiteral("S 1"), QStringLiteral("S 2"), QStringLiteral("S 3"),
                QStringLiteral("S 4"), QStringLiteral("S 5"), QStringLiteral("S 6"),
                QStringLiteral("S 7"), QStringLiteral("S 8"), QStringLiteral("S 9") } },
    };
    const PageModel& model = pages();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowsPerSheet);
        const QString file = path(QStringLiteral("rows-%1.xlsx").arg(c.rowsPerSheet));
        XlsxOptions options;
        options.sheetName = c.reportName;
        options.rowsPerSheet = c.rowsPerSheet;
        writeXlsxFile(model, file, options);
        // The workbook must have exactly these sheet names, in this order.
        ASSERT_EQ(xlsxSheetNames(file), c.sheets);

        QStringList texts;
        for (int sheet = 1; sheet <= c.sheets.size(); ++sheet) {
            const QList<QStringList> rows = sheetTexts(file, sheet);
            // No sheet holds more rows than the limit.
            EXPECT_LE(rows.size(), c.rowsPerSheet) << sheet;
            // A page is never cut when it fits on a sheet: each sheet begins with a page's title.
            if (c.rowsPerSheet >= kRowsPerPage - 1) {
                ASSERT_FALSE(rows.isEmpty());
                EXPECT_EQ(rows.first().value(0), QStringLiteral("Sample Report")) << sheet;
            }
            for (const QStringList& row : rows)
                texts << row;
        }
        // All sheets together hold every text once, in reading order, wherever the cuts fall.
        EXPECT_EQ(texts, SampleReport::expectedTexts());
    }
}

TEST_F(SpreadsheetExportTest, AWorkbookThatCannotBeWrittenIsReportedUnderTheUsersFileName)
{
    // More columns than a sheet has: one line of texts each a little to the right of the last.
    PageModel model;
    Page page;
    // 16400 texts, each 0.05 inch to the right of the last, give more columns than the 16384 a
    // worksheet holds, so the workbook cannot be written.
    for (int i = 0; i < 16400; ++i) {
        TextRun run;
        run.left = i * 0.05;
        run.baseline = 1;
        run.text = QStringLiteral("x");
        page.items.push_back(run);
    }
    model.pages.push_back(page);
    const QString file = path(QStringLiteral("wide.xlsx"));
    try {
        writeXlsxFile(model, file);
        ADD_FAILURE() << "no error";
    } catch (const EStreamError& error) {
        // The message names the path the user chose and carries the spreadsheet library's own
        // error text.
        EXPECT_EQ(error.message(),
            QStringLiteral("Cannot write the workbook %1: Worksheet row or column index out of "
                           "range.")
                .arg(file));
    }
    // The failed write leaves no file behind.
    EXPECT_EQ(files(), QStringList());
}

TEST_F(SpreadsheetExportTest, AFailedWriteLeavesNoNewFileAndKeepsAnEarlierOne)
{
    using Operation = FaultyFileSystem::Operation;
    const struct {
        const char* name;
        std::function<void(const PageModel&, const QString&)> write;
    } writers[] = {
        { "csv", [](const PageModel& m, const QString& p) { writeCsvFile(m, p); } },
        { "xlsx", [](const PageModel& m, const QString& p) { writeXlsxFile(m, p); } },
    };
    const PageModel model = pages();
    for (const auto& writer : writers) {
        // Each writer is made to fail once while appending its content and once while renaming.
        for (const Operation operation : { Operation::Append, Operation::Rename }) {
            SCOPED_TRACE(
                std::string(writer.name) + " failing on " + std::to_string(int(operation)));
            const QString target = path(QStringLiteral("out.") + QLatin1String(writer.name));
            // This runs once without and once with an earlier file at the target. The failed write
            // must leave nothing new, and must leave an earlier file unchanged.
            for (const bool earlier : { false, true }) {
                QFile::remove(target);
                if (earlier) {
                    ASSERT_TRUE(writeFileBytes(target, "earlier"));
                }
                FaultyFileSystem faulty;
                faulty.failOn(operation);
                // While override lives, the writers go through faulty, which fails on the chosen
                // operation.
                FileSystemOverride override(faulty);
                EXPECT_THROW(writer.write(model, target), EStreamError);
                EXPECT_EQ(
                    files(), earlier ? QStringList{ QFileInfo(target).fileName() } : QStringList());
                if (earlier) {
                    EXPECT_EQ(readFileBytes(target), QByteArray("earlier"));
                }
            }
            QFile::remove(target);
        }
    }
}

} // namespace
