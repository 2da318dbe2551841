// Amounts of any size the tables hold: the variance report adds them as the suite does, in
// floating point, and prints each exactly, whole or as a row of "#" where its column is too
// narrow; never cut to a smaller, believable figure ("10000000000025" for 1000000000002540).
#include "support/figure_cells.h"
#include "variance_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(VarianceHugeAmounts, EveryStoredAmountPrintsExactlyOrAsHashes)
{
    std::vector<StoredAmount> cases = hugeStoredAmounts();
    // Mabrenn's own example: the last digits must show.
    cases.push_back({ "1000000000002540", "1,000,000,000,002,540.00" });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        VarianceFixture f;
        f.addClient(1, QStringLiteral("Acme Storage"));
        f.addSite(11, 1, QStringLiteral("Main Gate"));
        f.addBilled({ 1, "2026-06-10", 1, 11, 8, 0 });
        f.addPaid({ 2, "2026-06-20", 1, 11, 8, 120 });
        f.exec(QStringLiteral("UPDATE BillingDetails SET Total = %1 WHERE BllDtlId = 1")
                   .arg(QString::fromLatin1(c.sql)));
        f.open();
        f.selection.Criteria.StartDate = dayOf(2026, 6, 1);
        f.selection.Criteria.EndDate = dayOf(2026, 6, 30);
        const PageModel pages = f.print();
        EXPECT_TRUE(f.messages().isEmpty()) << f.messages().join(u'\n').toStdString();
        // The report shows whole units without separators: "1,000.00" prints as "1000".
        QString figure = QString::fromLatin1(c.figure).remove(u',');
        if (figure.endsWith(QLatin1String(".00")))
            figure.chop(3);
        EXPECT_GE(shownTextsOf(pages, figure).size(), 1);
        for (const QString& shown : shownTextsOf(pages, figure))
            EXPECT_TRUE(shownWholeOrHashes(shown, figure)) << shown.toStdString();
        EXPECT_TRUE(cutFigures(pages).isEmpty()) << cutFigures(pages).join(u'\n').toStdString();
    }
}

} // namespace
