// Amounts of any size the table holds: the statement adds them as the suite does, in floating
// point, and prints each exactly, whole or as a row of "#" where its column is too narrow; never
// cut to a smaller, believable figure.
#include "statement_fixture.h"
#include "support/figure_cells.h"

#include <gtest/gtest.h>

namespace {

TEST(StatementHugeAmounts, EveryStoredAmountPrintsExactlyOrAsHashes)
{
    std::vector<StoredAmount> cases = hugeStoredAmounts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        StatementFixture f;
        f.addClient(1, QStringLiteral("Acme Storage"));
        f.addInvoice({ 1, 1, 11, "2026-06-01", 100, 100 });
        f.addInvoice({ 2, 1, 11, "2026-06-02", 0, 0 });
        f.exec(QStringLiteral("UPDATE InvoiceMaster SET Total = %1, Balance = %1 WHERE InvId = 2")
                   .arg(QString::fromLatin1(c.sql)));
        f.open();
        const PageModel pages = f.print(dateOf(2026, 6, 30));
        EXPECT_TRUE(f.messages().isEmpty()) << f.messages().join(u'\n').toStdString();
        const QString figure = QString::fromLatin1(c.figure);
        // The row's total and balance.
        EXPECT_GE(shownTextsOf(pages, figure).size(), 2);
        for (const QString& shown : shownTextsOf(pages, figure))
            EXPECT_TRUE(shownWholeOrHashes(shown, figure)) << shown.toStdString();
        EXPECT_TRUE(cutFigures(pages).isEmpty()) << cutFigures(pages).join(u'\n').toStdString();
    }
}

} // namespace
