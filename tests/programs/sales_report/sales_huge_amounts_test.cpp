// Amounts beyond what the report's money holds: the run stops with a message that names the
// table, the field and the record, never printing a wrapped figure; amounts within it print whole
// or as a row of "#".
#include "platform/core/exceptions.h"
#include "sales_fixture.h"
#include "support/figure_cells.h"

#include <gtest/gtest.h>

namespace {

const QString kRange = QStringLiteral("is outside the range of a currency value "
                                      "(-922,337,203,685,477.58 to 922,337,203,685,477.58).");

TEST(SalesHugeAmounts, AnAmountBeyondTheCurrencyStopsTheRunNamingItsRecord)
{
    const struct {
        const char* stored; // SQL
        const char* message; // empty: the run prints
        const char* figure; // the row's and the summary's figure when it prints
    } cases[] = {
        { "900000000000000", "", "900,000,000,000,000.00" },
        { "-900000000000000", "", "-900,000,000,000,000.00" },
        { "1e15", "The value 1E15 of field SubTotal (table InvoiceMaster, record InvId 2) ", "" },
        { "-1e15", "The value -1E15 of field SubTotal (table InvoiceMaster, record InvId 2) ", "" },
        { "1e19", "The value 1E19 of field SubTotal (table InvoiceMaster, record InvId 2) ", "" },
        { "-1e19", "The value -1E19 of field SubTotal (table InvoiceMaster, record InvId 2) ", "" },
        { "1e999", "The value INF of field SubTotal (table InvoiceMaster, record InvId 2) ", "" },
        { "-1e999", "The value -INF of field SubTotal (table InvoiceMaster, record InvId 2) ", "" },
        { "'nan'", "The value NAN of field SubTotal (table InvoiceMaster, record InvId 2) ", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SalesFixture f;
        f.addInvoice({ 1, "2026-03-02" });
        f.addInvoice({ 2, "2026-03-03", 1, 11, "O", "", 1, 0 });
        f.exec(QStringLiteral("UPDATE InvoiceMaster SET SubTotal = %1 WHERE InvId = 2")
                   .arg(QString::fromLatin1(c.stored)));
        f.open();
        if (*c.message) {
            try {
                f.print();
                ADD_FAILURE() << "printed";
            } catch (const ERangeError& error) {
                EXPECT_EQ(error.message(), QString::fromLatin1(c.message) + kRange);
            }
            continue;
        }
        const PageModel pages = f.print();
        const QString figure = QString::fromLatin1(c.figure);
        // The row's subtotal and total, and the summary's "Sales Before Tax:", "Non-Taxable
        // Sales:" and "Total:" (the other invoice adds 100 to the last three).
        EXPECT_EQ(shownTextsOf(pages, figure).size(), 2);
        EXPECT_TRUE(cutFigures(pages).isEmpty()) << cutFigures(pages).join(u'\n').toStdString();
        for (const QString& shown : shownTextsOf(pages, figure))
            EXPECT_TRUE(shownWholeOrHashes(shown, figure)) << shown.toStdString();
    }
}

} // namespace

namespace {

// The id columns are as wide as the ids the tables hold: seven-digit invoice ids (a million
// invoices), six-digit client and site ids print whole with the installed fonts, as on the PDF and
// the preview, in the invoice rows and the adjustments' rows alike.
TEST(SalesIdColumns, TheIdsTheTablesHoldPrintWhole)
{
    SalesFixture f;
    f.exec(QStringLiteral("INSERT INTO ClientMaster (ClnID, Name, Status) VALUES (123456, "
                          "'Northgate Medical Center', 'A')"));
    f.addSite(987654, 123456, QStringLiteral("NORTH"));
    f.addInvoice({ 1000000, "2026-03-02", 123456, 987654, "O", "Ohio", 1, 1234.56 });
    f.addInvoice({ 1009338, "2026-03-05", 123456, 987654, "O", "Ohio", 1, 99999.99 });
    f.addAdjustment(1009338, "2026-03-20", -12.5);
    f.open();
    const PageModel pages = f.print({}, defaultTextMetrics());
    for (const char* id : { "1000000", "1009338", "123456", "987654" }) {
        SCOPED_TRACE(id);
        const QStringList shown = shownTextsOf(pages, QString::fromLatin1(id));
        EXPECT_FALSE(shown.isEmpty());
        for (const QString& text : shown)
            EXPECT_EQ(text.toStdString(), id);
    }
    EXPECT_TRUE(cutFigures(pages).isEmpty()) << cutFigures(pages).join(u'\n').toStdString();
}

} // namespace
