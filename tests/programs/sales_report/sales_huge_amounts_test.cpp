// Amounts beyond what the report's money holds: the run stops with a message that names the
// table, the field and the record, never printing a wrapped figure; amounts within it print whole
// or as a row of "#".
#include "platform/core/exceptions.h"
#include "sales_fixture.h"
#include "support/figure_cells.h"

#include <gtest/gtest.h>

#include <functional>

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

// Amounts each within the currency's range whose sum is not: the run stops with a message that
// names the total, the amount added to it and the record it came from, in the words of a single
// amount beyond the range.
TEST(SalesHugeAmounts, ASumBeyondTheCurrencyStopsTheRunNamingTheTotalAndTheRecord)
{
    constexpr double kHuge = 9e14;
    const QString huge = QStringLiteral("900,000,000,000,000.00");
    const struct {
        const char* name;
        std::function<void(SalesFixture&)> make;
        QString message; // up to the range
    } cases[] = {
        { "two invoices' subtotals",
            [](SalesFixture& f) {
                f.addInvoice({ 1, "2026-03-02", 1, 11, "O", "", 1, kHuge });
                f.addInvoice({ 2, "2026-03-03", 1, 11, "O", "", 1, kHuge });
            },
            QStringLiteral("The report's Sales Before Tax (%1) plus the value %1 of field SubTotal "
                           "(table InvoiceMaster, record InvId 2) ")
                .arg(huge) },
        { "two negative subtotals",
            [](SalesFixture& f) {
                f.addInvoice({ 1, "2026-03-02", 1, 11, "O", "", 1, -kHuge });
                f.addInvoice({ 2, "2026-03-03", 1, 11, "O", "", 1, -kHuge });
            },
            QStringLiteral("The report's Sales Before Tax (-%1) plus the value -%1 of field "
                           "SubTotal (table InvoiceMaster, record InvId 2) ")
                .arg(huge) },
        { "a jurisdiction's subtotals, the report's within the range",
            [](SalesFixture& f) {
                f.addInvoice({ 1, "2026-03-02", 1, 11, "O", "Ohio", 1, -kHuge });
                f.addInvoice({ 2, "2026-03-03", 1, 11, "O", "Texas", 1, kHuge });
                f.addInvoice({ 3, "2026-03-04", 1, 11, "O", "Texas", 1, kHuge });
                f.selection.Criteria.SortByJurisdiction = true;
            },
            QStringLiteral("The Sales Before Tax of jurisdiction Texas (%1) plus the value %1 of "
                           "field SubTotal (table InvoiceMaster, record InvId 3) ")
                .arg(huge) },
        { "an invoice's subtotal and taxes",
            [](SalesFixture& f) {
                f.addInvoice({ 1, "2026-03-02", 1, 11, "O", "", 1, kHuge, kHuge });
                f.exec(QStringLiteral("UPDATE InvoiceMaster SET Total = 0, Balance = 0"));
            },
            QStringLiteral("The invoice's Total (%1) plus the value %1 of field Taxes1 (table "
                           "InvoiceMaster, record InvId 1) ")
                .arg(huge) },
        { "an invoice's taxed lines",
            [](SalesFixture& f) {
                f.addInvoice({ 1, "2026-03-02", 1, 11, "O", "", 1, 100, 0, 0, 8 });
                f.addDetail(1, 1, "Y", "N", kHuge);
                f.addDetail(1, 2, "Y", "N", kHuge);
            },
            QStringLiteral("The invoice's Taxable Sales (%1) plus the value %1 of field "
                           "ExtendedCharge (table InvoiceDetails, record InvID 1, LineNo 2) ")
                .arg(huge) },
        { "an invoice's adjustments",
            [](SalesFixture& f) {
                f.addInvoice({ 1, "2026-03-02" });
                f.addAdjustment(1, "2026-03-10", kHuge);
                f.addAdjustment(1, "2026-03-11", kHuge);
            },
            QStringLiteral("The sum of the invoice's adjustments in the date range (%1) plus the "
                           "value %1 of field AdjustmentAmount (table InvoiceAdjustments, record "
                           "InvAdjtID 2) ")
                .arg(huge) },
        { "the adjustments section's, of invoices dated before the range",
            [](SalesFixture& f) {
                f.addInvoice({ 1, "2026-01-05" });
                f.addInvoice({ 2, "2026-01-06" });
                f.addInvoice({ 3, "2026-03-02" });
                f.addAdjustment(1, "2026-03-10", kHuge);
                f.addAdjustment(2, "2026-03-11", kHuge);
                SalesCriteria& c = f.selection.Criteria;
                c.FromDtBof = c.ToDtEof = false;
                c.StartDate = dayOf(2026, 3, 1);
                c.EndDate = dayOf(2026, 3, 31);
            },
            QStringLiteral("The report's Adjustments (%1) plus the value %1 of field "
                           "AdjustmentAmount (table InvoiceAdjustments, record InvAdjtID 2) ")
                .arg(huge) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SalesFixture f;
        c.make(f);
        f.open();
        try {
            f.print();
            ADD_FAILURE() << "printed";
        } catch (const ERangeError& error) {
            EXPECT_EQ(error.message().toStdString(), (c.message + kRange).toStdString());
        }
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
