// Statements whose footer (the unapplied credits, the padding, the end banner and the totals) runs
// past a page's foot: every page shows the client whose lines it holds, a block never shares a
// page with another, and the block reads as a continued statement, its banners numbered by their
// pages. By client and by site, with the tests' fixed metrics and the installed fonts'.
#include "platform/report/page_model.h"
#include "statement_fixture.h"
#include "support/printed_lines.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const double kStmtDate = dateOf(2026, 6, 30);

// An amount as the statement prints it, thousands grouped.
QString money(double amount)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(amount, 'f', 2);
}

// The block (a client, or a client's site) each figure of a run belongs to, and the pages each
// block was printed on. A figure is told by what it is and its text: "invoice 203",
// "credit 201.50", "Balances: 115.00", "Unapplied Credit 16.00", "Net Total 99.00". Invoice ids
// and credit amounts are made from the client, site and position so that no two figures of a run
// read alike.
class StatementOwners {
public:
    // A block's invoices, with their balances in order.
    void addBlock(StatementFixture& f, int clnId, int sitId, const QList<double>& invoices)
    {
        Block& block = blocks_[blockName(clnId, sitId)];
        for (double b : invoices) {
            const int invId = clnId * 1000 + sitId * 100 + block.invoices++;
            f.addInvoice({ invId, clnId, sitId, "2026-06-15", 100, b });
            own(QStringLiteral("invoice %1").arg(invId), blockName(clnId, sitId));
            block.balance += b;
        }
    }
    // An open payment of the client, listed with the block of the site given (its first); the
    // database may be open already: the next run reads it.
    void addCredit(StatementFixture& f, int clnId, int sitId, double balance)
    {
        Block& block = blocks_[blockName(clnId, sitId)];
        const double amount = clnId * 100 + block.credits + 0.5;
        f.addPayment(
            clnId * 1000 + block.credits, 1, clnId, "O", amount, balance, block.credits + 1);
        ++block.credits;
        own(QStringLiteral("credit ") + money(amount), blockName(clnId, sitId));
        block.unapplied += balance;
    }

    // Every fault of the pages: a page whose figures belong to a client other than its customer
    // number's, or to two blocks; a figure printed on no page or on two; a block over several
    // pages not marked as continued on each but its last, or not ended on its last. Fills
    // `pagesOf` with each block's pages.
    QStringList faults(const PageModel& pages)
    {
        QStringList found;
        QHash<QString, int> printed;
        const QHash<QString, QString> owners = figureOwners();
        pagesOf.clear();
        for (int i = 0; i < pages.pageCount(); ++i) {
            const Page& page = pages.pages[size_t(i)];
            const QStringList texts = pageTexts(page);
            const qsizetype at = texts.indexOf(QStringLiteral("CUSTOMER NO"));
            if (at < 0)
                continue; // the report summary
            const QString where
                = QStringLiteral("page %1 (CUSTOMER NO %2): ").arg(i + 1).arg(texts.value(at + 1));
            QString pageBlock;
            for (const PrintedRow& row : cellRows(page)) {
                const QString figure = figureOf(row);
                if (figure.isEmpty())
                    continue;
                ++printed[figure];
                const QString block = owners.value(figure);
                if (block.isEmpty()) {
                    found << where + QStringLiteral("\"%1\" of no block").arg(figure);
                    continue;
                }
                if (block.section(u'/', 0, 0) != texts.value(at + 1))
                    found << where + QStringLiteral("\"%1\" of %2").arg(figure, block);
                if (!pageBlock.isEmpty() && block != pageBlock)
                    found << where + QStringLiteral("%1 and %2 share it").arg(pageBlock, block);
                pageBlock = block;
            }
            if (pageBlock.isEmpty())
                found << where + QStringLiteral("no figure");
            else if (pagesOf[pageBlock].isEmpty() || pagesOf[pageBlock].last() != i + 1)
                pagesOf[pageBlock] << i + 1;
        }
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            if (printed.value(it.key()) != 1)
                found << QStringLiteral("\"%1\" printed %2 times")
                             .arg(it.key())
                             .arg(printed.value(it.key()));
        for (auto it = pagesOf.cbegin(); it != pagesOf.cend(); ++it)
            found << continuationFaults(pages, it.key(), it.value());
        return found;
    }

    // Each block's pages, by "client/site".
    QMap<QString, QList<int>> pagesOf;

private:
    struct Block {
        int invoices = 0;
        int credits = 0;
        double balance = 0;
        double unapplied = 0;
    };

    static QString blockName(int clnId, int sitId)
    {
        return QStringLiteral("%1/%2").arg(clnId).arg(sitId);
    }

    void own(const QString& figure, const QString& block)
    {
        EXPECT_FALSE(owner_.contains(figure)) << "the fixture prints two figures alike";
        owner_.insert(figure, block);
    }

    // The figures of the run as it is now: the invoices and credits, each block's totals, and the
    // unapplied and net totals of a block with credits.
    QHash<QString, QString> figureOwners() const
    {
        QHash<QString, QString> owners = owner_;
        for (auto it = blocks_.cbegin(); it != blocks_.cend(); ++it) {
            const Block& b = it.value();
            QStringList figures{ QStringLiteral("Balances: ") + money(b.balance) };
            if (b.credits > 0)
                figures << QStringLiteral("Unapplied Credit ") + money(b.unapplied)
                        << QStringLiteral("Net Total ") + money(b.balance - b.unapplied);
            for (const QString& figure : figures) {
                EXPECT_FALSE(owners.contains(figure)) << "the fixture prints two figures alike";
                owners.insert(figure, it.key());
            }
        }
        return owners;
    }

    static QString figureOf(const PrintedRow& row)
    {
        const QStringList& c = row.cells;
        static const QRegularExpression id(QStringLiteral("^\\d+$"));
        if (c.size() == 7 && c[0] == QStringLiteral("Payment"))
            return QStringLiteral("credit ") + c[3];
        if (c.size() == 7 && id.match(c[0]).hasMatch())
            return QStringLiteral("invoice ") + c[0];
        if (c.size() == 6 && c[0] == QStringLiteral("Balances:"))
            return QStringLiteral("Balances: ") + c.last();
        if (c.size() == 2
            && (c[0] == QStringLiteral("Unapplied Credit") || c[0] == QStringLiteral("Net Total")))
            return c[0] + u' ' + c[1];
        return {};
    }

    // A block over several pages: each page but its last ends with the run-over banners, and its
    // last has the end-of-statement banner, each giving its page's number.
    static QStringList continuationFaults(
        const PageModel& pages, const QString& block, const QList<int>& on)
    {
        QStringList found;
        if (on.size() < 2)
            return found;
        for (int n : on) {
            const QStringList texts = pageTexts(pages.pages[size_t(n - 1)]);
            const QStringList continued{
                QStringLiteral("*** Multi Page Statement, Page No : %1 ***").arg(n),
                QStringLiteral("*** Continued on next Page ***")
            };
            const QString ended
                = QStringLiteral("*** End of Multi Page Statement, Page No : %1 ***").arg(n);
            if (n != on.last() && texts.mid(texts.size() - 2) != continued)
                found
                    << QStringLiteral("page %1 of %2 does not end as continued").arg(n).arg(block);
            if (n == on.last() && !texts.contains(ended))
                found
                    << QStringLiteral("page %1 of %2 does not end the statement").arg(n).arg(block);
        }
        return found;
    }

    QHash<QString, QString> owner_;
    QMap<QString, Block> blocks_;
};

QList<double> balances(int count, double first)
{
    QList<double> list;
    for (int i = 0; i < count; ++i)
        list << first + i;
    return list;
}

// A run of statements whose footers take open payments one at a time.
struct StatementRunCase {
    // Adds the clients, sites and invoices and opens the fixture, with its criteria.
    void (*open)(StatementFixture&, StatementOwners&);
    // Adds the k-th open payment (from 1) to each block that takes them.
    void (*addCredit)(StatementFixture&, StatementOwners&, int k);
};

// All clients: one without credits, one of one page and one of two pages taking the credits, and
// one with two credits after them.
const StatementRunCase kAllClients{
    [](StatementFixture& f, StatementOwners& owners) {
        f.addDeposit(1, "2026-05-20");
        const struct {
            int clnId, invoices;
            double firstBalance;
        } clients[] = { { 1, 3, 11 }, { 2, 5, 21 }, { 3, 21, 31 }, { 4, 2, 41 } };
        for (const auto& c : clients) {
            f.addClient(c.clnId, QStringLiteral("Client %1").arg(c.clnId));
            owners.addBlock(f, c.clnId, c.clnId * 10 + 1, balances(c.invoices, c.firstBalance));
        }
        for (int k = 1; k <= 2; ++k)
            owners.addCredit(f, 4, 41, k + 0.4);
        f.open();
        f.selection.Criteria.UnapplDpsEnabled = true;
    },
    [](StatementFixture& f, StatementOwners& owners, int k) {
        owners.addCredit(f, 2, 21, k + 0.2);
        owners.addCredit(f, 3, 31, k + 0.3);
    },
};

// One client by site: the first site's block takes the credits, a second site follows it.
const StatementRunCase kOneClientBySite{
    [](StatementFixture& f, StatementOwners& owners) {
        f.addDeposit(1, "2026-05-20");
        f.addClient(2, QStringLiteral("Client 2"));
        f.addSite(21, 2, QStringLiteral("Dockside"), QStringLiteral("NORTH"));
        f.addSite(22, 2, QStringLiteral("Mall"), QStringLiteral("SOUTH"));
        owners.addBlock(f, 2, 21, balances(5, 21));
        owners.addBlock(f, 2, 22, balances(4, 61));
        f.open();
        f.chooseClientBySiteWithCredits(2);
    },
    [](StatementFixture& f, StatementOwners& owners, int k) {
        owners.addCredit(f, 2, 21, k + 0.2);
    },
};

// Over every number of credits from none to more than a page holds, with the fixed metrics and the
// installed fonts': each page keeps its client and block, and the banners their page numbers.
void expectEveryPageKeepsItsClient(const StatementRunCase& run)
{
    const QRegularExpression pageNumber(QStringLiteral("Page No : (\\d+) \\*\\*\\*$"));
    const auto metrics = fixedAndInstalledMetrics();
    StatementFixture f;
    StatementOwners owners;
    run.open(f, owners);
    for (int n = 0; n <= 45; ++n) {
        if (n > 0)
            run.addCredit(f, owners, n);
        for (int fonts = 0; fonts < 2; ++fonts) {
            SCOPED_TRACE(QStringLiteral("%1 credits%2")
                             .arg(n)
                             .arg(fonts ? QStringLiteral(", installed fonts") : QString())
                             .toStdString());
            const PageModel pages = f.print(kStmtDate, metrics[size_t(fonts)]);
            const QStringList faults = owners.faults(pages) + pageNumberFaults(pages, pageNumber);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    }
}

TEST(StatementFooterPages, EveryPageShowsTheClientOfItsLinesForAllClients)
{
    expectEveryPageKeepsItsClient(kAllClients);
}

TEST(StatementFooterPages, EveryPageShowsTheClientOfItsLinesBySite)
{
    expectEveryPageKeepsItsClient(kOneClientBySite);
}

// Where the footer starts to cross the page's foot, with the fixed metrics: the pages of each
// block as the number of credits grows from none to more than a page holds.
struct CrossingCase {
    int credits;
    const char* oneClientPages; // the one-page client's block, "client 2"
    const char* twoPageClientPages; // "client 3", 21 invoices
    const char* firstSitePages; // by site, the first site's block
};

class StatementFooterCrossingTest : public ::testing::TestWithParam<CrossingCase> { };

QString pagesText(const QList<int>& pages)
{
    QStringList texts;
    for (int n : pages)
        texts << QString::number(n);
    return texts.join(u',');
}

TEST_P(StatementFooterCrossingTest, PagesOfEachBlock)
{
    const CrossingCase& c = GetParam();
    // One fixture at a time: each connects the database of the same name.
    const auto pagesOf = [&c](const StatementRunCase& run) {
        StatementFixture f;
        StatementOwners owners;
        run.open(f, owners);
        for (int k = 1; k <= c.credits; ++k)
            run.addCredit(f, owners, k);
        const QStringList faults = owners.faults(f.print(kStmtDate));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        return owners.pagesOf;
    };
    const QMap<QString, QList<int>> all = pagesOf(kAllClients);
    EXPECT_EQ(pagesText(all.value(QStringLiteral("1/11"))), QStringLiteral("1"));
    EXPECT_EQ(pagesText(all.value(QStringLiteral("2/21"))), QString::fromLatin1(c.oneClientPages));
    EXPECT_EQ(
        pagesText(all.value(QStringLiteral("3/31"))), QString::fromLatin1(c.twoPageClientPages));
    EXPECT_EQ(pagesText(pagesOf(kOneClientBySite).value(QStringLiteral("2/21"))),
        QString::fromLatin1(c.firstSitePages));
}

INSTANTIATE_TEST_SUITE_P(Credits, StatementFooterCrossingTest,
    ::testing::Values(CrossingCase{ 0, "2", "3,4", "1" }, CrossingCase{ 4, "2", "3,4", "1" },
        // The end banner of the two-page client's footer takes the room of about three credits.
        CrossingCase{ 5, "2", "3,4,5", "1" }, CrossingCase{ 7, "2", "3,4,5", "1" },
        CrossingCase{ 8, "2,3", "4,5,6", "1,2" }, CrossingCase{ 29, "2,3", "4,5,6", "1,2" },
        // The credits left over fill the next page as well: the totals take a third.
        CrossingCase{ 30, "2,3,4", "5,6,7", "1,2,3" },
        CrossingCase{ 32, "2,3,4", "5,6,7", "1,2,3" },
        CrossingCase{ 33, "2,3,4", "5,6,7,8", "1,2,3" },
        CrossingCase{ 45, "2,3,4", "5,6,7,8", "1,2,3" }),
    [](const auto& info) { return "Credits" + std::to_string(info.param.credits); });

} // namespace
