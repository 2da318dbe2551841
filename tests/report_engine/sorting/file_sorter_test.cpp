/*
 * Checks TzFileSorter against a reimplementation of its binary-insertion probe rule. Because that
 * rule decides where equal keys land, whole orders are compared, and where keys are wholly equal
 * the record numbers of the index are compared too. The cases cover many equal keys, keys wider
 * than the part compared, runs spilled to work files under a memory limit, code-unit comparison,
 * records added after the order was read, a comparison that contradicts itself, comparing only
 * when the order is read, error texts, and the life of the work files.
 */
#include "report_engine/sorting/file_sorter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <random>
#include <string_view>

namespace {

qint32 compareWhole(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseSensitive);
}

qint32 compareFirstLetter(const QString& a, const QString& b)
{
    // The difference of the first UTF-16 units, so both keys must be non-empty.
    return a[0].unicode() - b[0].unicode();
}

// A plain reimplementation of the binary insertion's probe rule over an array: the arrival
// numbers in the order it builds.
std::vector<int> referenceArrivals(
    const std::vector<QString>& arrivals, const TFileSorterCompareFunction& compare)
{
    std::vector<int> order;
    for (int arrival = 0; arrival < int(arrivals.size()); ++arrival) {
        const QString& key = arrivals[std::size_t(arrival)];
        const int n = int(order.size());
        int pos = 0;
        // The probe: equal inserts at the probed key, in front of it. Less with mid at hi inserts
        // at lo. Greater with mid at hi inserts after the end only when hi is the last entry.
        // Greater with mid at lo jumps lo to hi, so the next probe is hi.
        if (n > 0) {
            int lo = 0;
            int hi = n - 1;
            for (;;) {
                const int mid = (lo + hi) / 2;
                const int c = compare(key, arrivals[std::size_t(order[std::size_t(mid)])]);
                if (c == 0) {
                    // For example, five equal keys x1..x5 build [x1], then [x2,x1], then
                    // [x3,x2,x1] (mid 0), then [x3,x4,x2,x1] (mid 1), then [x3,x5,x4,x2,x1] (mid
                    // 1).
                    pos = mid;
                    break;
                }
                if (c < 0) {
                    if (mid == hi) {
                        pos = lo;
                        break;
                    }
                    hi = mid;
                } else if (mid == hi) {
                    // For example, a key greater than both of two entries probes 0, jumps lo to 1,
                    // probes 1 and inserts at 2.
                    pos = mid == n - 1 ? mid + 1 : mid;
                    break;
                } else if (mid == lo) {
                    lo = hi;
                } else {
                    lo = mid;
                }
            }
        }
        order.insert(order.begin() + pos, arrival);
    }
    return order;
}

std::vector<QString> referenceOrder(
    const std::vector<QString>& arrivals, const TFileSorterCompareFunction& compare)
{
    std::vector<QString> result;
    for (const int arrival : referenceArrivals(arrivals, compare))
        result.push_back(arrivals[std::size_t(arrival)]);
    return result;
}

class FileSorterTest : public testing::Test {
protected:
    // The name "Invoice Sort" is the one the error texts quote. The work files go into the
    // temporary directory with the extension "Srt", and every record has `recLen` units.
    std::unique_ptr<TzFileSorter> makeSorter(qint32 recLen, TFileSorterCompareFunction compare)
    {
        auto sorter = std::make_unique<TzFileSorter>(
            QStringLiteral("Invoice Sort"), dir.path(), QStringLiteral("Srt"), recLen);
        sorter->SetCompareFunction(std::move(compare));
        return sorter;
    }
    // The index holds arrival numbers in sorted order, which is what `referenceArrivals` returns.
    static std::vector<int> recordNumbers(TzFileSorter& sorter)
    {
        std::vector<int> result;
        const TzFileSorterIndex& index = sorter.FileSorterIndex();
        for (qint32 i = 0; i < index.RecCount(); ++i)
            result.push_back(index.Get(i));
        return result;
    }
    static std::vector<QString> contents(TzFileSorter& sorter)
    {
        std::vector<QString> result;
        for (qint32 i = 0; i < sorter.RecCount(); ++i)
            result.push_back(sorter.Get(i));
        return result;
    }
    QStringList workFiles() const { return QDir(dir.path()).entryList(QDir::Files); }
    // Removed with the fixture, together with any work files left in it.
    QTemporaryDir dir;
};

std::vector<QString> keys(std::initializer_list<const char*> texts)
{
    std::vector<QString> result;
    for (const char* t : texts)
        result.push_back(QLatin1String(t));
    return result;
}

} // namespace

TEST_F(FileSorterTest, OrdersAsTheProbeRuleDecides)
{
    // Five equal keys arriving 1..5 are told apart by a second character the comparison ignores.
    struct Case {
        std::vector<QString> arrivals;
        TFileSorterCompareFunction compare;
        std::vector<QString> expected;
        qint32 recLen;
    };
    const Case cases[] = {
        { keys({ "5", "3", "8", "1", "9", "2" }), compareWhole,
            keys({ "1", "2", "3", "5", "8", "9" }), 1 },
        { keys({ "x1", "x2", "x3", "x4", "x5" }), compareFirstLetter,
            keys({ "x3", "x5", "x4", "x2", "x1" }), 2 },
        { keys({ "B1", "A2", "B3", "A4", "B5" }), compareFirstLetter,
            keys({ "A4", "A2", "B5", "B3", "B1" }), 2 },
    };
    for (const Case& c : cases) {
        // A fresh sorter for each case, so no keys carry over between cases.
        auto sorter = makeSorter(c.recLen, c.compare);
        for (const QString& key : c.arrivals)
            sorter->AddRec(key);
        EXPECT_EQ(contents(*sorter), c.expected);
    }
}

TEST_F(FileSorterTest, MatchesTheProbeRuleOnRandomKeysWithManyEqual)
{
    // Few distinct values, so that the order of equal keys is tested throughout: groups of equal
    // keys from one to tens of thousands (small and large groups are laid out differently), and
    // keys much wider than the part compared.
    // A memory limit makes the sorter keep its keys in sorted runs in work files and merge them.
    struct Case {
        unsigned seed;
        int count;
        int distinct;
        qint32 width;
        std::size_t memoryLimit = 0; // 0: the sorter's own
    };
    const Case cases[] = {
        { 1, 3000, 500, 9 },
        { 7, 3000, 3, 9 },
        { 2026, 40000, 500, 9 },
        { 5, 20000, 1, 9 },
        { 11, 80000, 3, 9 },
        { 13, 60000, 40, 120 },
        { 17, 60000, 6000, 120 },
        { 19, 30000, 500, 9, 4096 },
        { 23, 20000, 2, 120, 100000 },
        { 29, 5000, 5000, 9, 24 },
    };
    auto compareValue = [](const QString& a, const QString& b) -> qint32 {
        // Only the three value characters are compared; the arrival number and filler that follow
        // are ignored.
        return QStringView(a).left(3).compare(QStringView(b).left(3));
    };
    for (const Case& c : cases) {
        std::mt19937 random(c.seed);
        std::vector<QString> arrivals;
        for (int i = 0; i < c.count; ++i) {
            // A value that sorts, then the arrival number, which the comparison ignores, then
            // filler up to the key's width.
            const int value = std::uniform_int_distribution<int>(0, c.distinct - 1)(random);
            // The value goes in base 36 over 3 characters, then the arrival in base 36 over 6,
            // then dots. For example, value 5 and arrival 40 give "005000014" at width 9, and
            // width 120 adds 111 dots.
            QString key = QStringLiteral("%1%2")
                              .arg(value, 3, 36, QChar(u'0'))
                              .arg(i, 6, 36, QChar(u'0'))
                              .leftJustified(c.width, QChar(u'.'));
            arrivals.push_back(key);
        }
        // The record length equals the key width, so keys are stored without padding.
        auto sorter = makeSorter(c.width, compareValue);
        if (c.memoryLimit)
            sorter->SetMemoryLimit(c.memoryLimit);
        for (const QString& key : arrivals)
            sorter->AddRec(key);
        EXPECT_EQ(contents(*sorter), referenceOrder(arrivals, compareValue)) << "seed " << c.seed;
    }
}

TEST_F(FileSorterTest, ByCodeUnitPutsEveryRecordWhereTheProbeRuleDoes)
{
    // Sorted by their units rather than by calls of a compare method, equal keys must still come
    // in the binary insertion's order, which only the record numbers show. Values of various
    // lengths (padded with U+0000 to the record), with units above U+00FF and U+FFFF, some
    // sharing long beginnings; groups of equal keys from one key to all of them; runs spilled to
    // work files.
    struct Case {
        unsigned seed;
        int count;
        int distinct;
        qint32 width;
        qint32 shared; // units every value begins with
        std::size_t memoryLimit = 0; // 0: the sorter's own
    };
    const Case cases[] = {
        { 1, 3000, 500, 9, 0 },
        { 2, 5000, 1, 5, 0 },
        { 3, 40000, 2000, 20, 0 },
        { 4, 20000, 300, 30, 13 },
        { 5, 6000, 6000, 3, 0 },
        { 6, 20000, 40, 120, 100 },
        { 7, 1000, 3, 1, 0 },
        { 8, 10000, 700, 9, 0, 4096 },
    };
    const char16_t units[] = { u'\u0001', u'A', u'B', u'Z', u'a', u'\u00e9', u'\u0100', u'\u4e2d',
        char16_t(0xd83d), u'\ufffe', u'\uffff' };
    auto byUnit = [](const QString& a, const QString& b) -> qint32 {
        // Plain 16-bit unit order, with a shorter key first when it is a prefix. Since every value
        // is padded to the same width, only the units decide.
        const std::u16string_view left(
            reinterpret_cast<const char16_t*>(a.constData()), std::size_t(a.size()));
        const std::u16string_view right(
            reinterpret_cast<const char16_t*>(b.constData()), std::size_t(b.size()));
        return left.compare(right);
    };
    for (const Case& c : cases) {
        std::mt19937 random(c.seed);
        auto draw = [&random](int count) {
            return std::uniform_int_distribution<int>(0, count - 1)(random);
        };
        std::vector<QString> values;
        for (int v = 0; v < c.distinct; ++v) {
            // The shared run of 'x' is followed by 1 to width-shared random units, then U+0000 up
            // to the width. For example, width 9 with nothing shared gives 1 to 9 units.
            QString value(c.shared, QChar(u'x'));
            const int length = 1 + draw(c.width - c.shared);
            while (value.size() < length + c.shared)
                value += QChar(units[draw(int(std::size(units)))]);
            values.push_back(value.leftJustified(c.width, QChar(0)));
        }
        std::vector<QString> arrivals;
        for (int i = 0; i < c.count; ++i)
            arrivals.push_back(values[std::size_t(draw(c.distinct))]);

        // No compare function is given; code-unit order takes its place, while a sorter left with
        // neither refuses keys.
        auto sorter = makeSorter(c.width, nullptr);
        sorter->SetCompareByCodeUnit();
        if (c.memoryLimit)
            sorter->SetMemoryLimit(c.memoryLimit);
        for (const QString& key : arrivals)
            sorter->AddRec(key);
        const std::vector<int> expected = referenceArrivals(arrivals, byUnit);
        EXPECT_EQ(recordNumbers(*sorter), expected) << "seed " << c.seed;
        std::vector<QString> expectedKeys;
        for (const int arrival : expected)
            expectedKeys.push_back(arrivals[std::size_t(arrival)]);
        EXPECT_EQ(contents(*sorter), expectedKeys) << "seed " << c.seed;
    }
}

TEST_F(FileSorterTest, KeysAddedAfterTheOrderWasReadJoinIt)
{
    // A sort that has been read and then gets more records ends as if all had come at once; also
    // in code unit order, where the keys of one value are wholly equal.
    auto compareValue = [](const QString& a, const QString& b) -> qint32 {
        return QStringView(a).left(1).compare(QStringView(b).left(1));
    };
    for (const bool byCodeUnit : { false, true }) {
        for (const std::size_t memoryLimit : { std::size_t(0), std::size_t(1000) }) {
            // The same seed for each of the four combinations of mode and memory limit.
            std::mt19937 random(3);
            std::vector<QString> arrivals;
            auto sorter = makeSorter(4, compareValue);
            if (byCodeUnit)
                sorter->SetCompareByCodeUnit();
            if (memoryLimit)
                sorter->SetMemoryLimit(memoryLimit);
            for (int batch = 0; batch < 3; ++batch) {
                for (int i = 0; i < 200; ++i) {
                    const QChar value(u'a' + std::uniform_int_distribution<int>(0, 4)(random));
                    const QString rest = byCodeUnit
                        ? QStringLiteral("   ")
                        : QString::number(arrivals.size()).rightJustified(3);
                    arrivals.push_back(QString(value) + rest);
                    sorter->AddRec(arrivals.back());
                }
                // Checked after every batch of 200, so each later batch is added to an order that
                // has already been read.
                EXPECT_EQ(contents(*sorter), referenceOrder(arrivals, compareValue))
                    << "batch " << batch << ", memory limit " << memoryLimit;
                EXPECT_EQ(recordNumbers(*sorter), referenceArrivals(arrivals, compareValue))
                    << "batch " << batch << ", memory limit " << memoryLimit;
            }
        }
    }
}

TEST_F(FileSorterTest, AComparisonThatContradictsItselfLosesNoKey)
{
    // A cancelled sort's comparisons answer "before" whatever they are asked.
    for (const int count : { 1, 7, 100, 5000 }) {
        // The comparison answers -1 both ways round, so a before b and b before a both hold.
        auto sorter = makeSorter(5, [](const QString&, const QString&) { return -1; });
        // Only the 5000-key case spills to work files.
        if (count > 1000)
            sorter->SetMemoryLimit(4096); // merged from runs as well

        for (int i = 0; i < count; ++i)
            sorter->AddRec(QString::number(i).rightJustified(5, u'0'));
        std::vector<QString> order = contents(*sorter);
        // The order itself is meaningless, so the result is sorted and checked only for each key
        // exactly once.
        std::sort(order.begin(), order.end());
        ASSERT_EQ(int(order.size()), count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(order[std::size_t(i)], QString::number(i).rightJustified(5, u'0'));
    }
}

TEST_F(FileSorterTest, ComparesOnlyWhenTheOrderIsAskedFor)
{
    int comparisons = 0;
    auto sorter = makeSorter(1, [&](const QString& a, const QString& b) {
        ++comparisons;
        return compareWhole(a, b);
    });
    sorter->AddRec(QStringLiteral("k"));
    EXPECT_EQ(sorter->Get(0), QStringLiteral("k"));
    EXPECT_EQ(comparisons, 0) << "a single key is placed without comparing";
    sorter->AddRec(QStringLiteral("a"));
    // Adding a key does not compare; the order is found on the next read.
    EXPECT_EQ(comparisons, 0);
    EXPECT_EQ(contents(*sorter), keys({ "a", "k" }));
    // The count after the first read of two keys, against which the second read is checked.
    const int sortingTwo = comparisons;
    EXPECT_GE(sortingTwo, 1);
    EXPECT_EQ(contents(*sorter), keys({ "a", "k" }));
    EXPECT_EQ(comparisons, sortingTwo) << "an order already found is not found again";
}

TEST_F(FileSorterTest, ErrorsNameTheSort)
{
    auto sorter = makeSorter(2, compareWhole);
    sorter->AddRec(QStringLiteral("ab"));
    try {
        // With a single record, index 1 is one past the end.
        sorter->Get(1);
        FAIL() << "Get past the end must fail";
    } catch (const TzFileSorterError& e) {
        // Parts of the message are separated by "\r", and it ends with the sort's name.
        EXPECT_EQ(e.message(),
            QStringLiteral("(TzFileSorter) Error:\rIndex out of bounds :1\rin rtn: Get\rfor Temp "
                           "File Index: Invoice Sort"));
    }
    try {
        // The index raises its own error type with its own class name, and -1 is rejected as well.
        sorter->FileSorterIndex().Get(-1);
        FAIL() << "Get before the start must fail";
    } catch (const TzFileSorterIndexError& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("(TzFileSorterIndex) Error:\rIndex out of bounds :-1\rin rtn: Get\rfor "
                           "Temp File Index: Invoice Sort"));
    }
}

TEST_F(FileSorterTest, WithoutACompareFunctionEvenTheFirstKeyFails)
{
    auto sorter = makeSorter(2, nullptr);
    try {
        sorter->AddRec(QStringLiteral("ab"));
        FAIL() << "adding without a compare function must fail";
    } catch (const TzFileSorterError& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("(TzFileSorter) Error:\rMust assign a Compare Function to perform sort\r"
                           "for Temp File Index: Invoice Sort"));
    }
    // The refused key is not counted.
    EXPECT_EQ(sorter->RecCount(), 0);
    sorter->SetCompareFunction(compareWhole);
    sorter->AddRec(QStringLiteral("cd"));
    EXPECT_EQ(sorter->RecCount(), 1);
    EXPECT_EQ(sorter->Get(0), QStringLiteral("cd")) << "the refused key was kept out of the order";
}

TEST_F(FileSorterTest, HoldsTwoWorkFilesWhileItLives)
{
    {
        auto sorter = makeSorter(4, compareWhole);
        sorter->AddRec(QStringLiteral("ab"));
        const QStringList files = workFiles();
        // Two ".Srt" files exist after one record has been added.
        ASSERT_EQ(files.size(), 2);
        for (const QString& f : files)
            EXPECT_TRUE(f.endsWith(QStringLiteral(".Srt"))) << f.toStdString();
        // The key is padded with U+0000 to the record length of 4.
        EXPECT_EQ(sorter->Get(0), QStringView(u"ab\0\0", 4).toString()) << "keys come back padded";
    }
    // The work files are removed when the sorter is destroyed.
    EXPECT_TRUE(workFiles().isEmpty());
    // A work directory that does not exist makes the constructor throw TzRecFileError, and no
    // files are left behind.
    EXPECT_THROW(TzFileSorter(QStringLiteral("x"), dir.filePath(QStringLiteral("gone")),
                     QStringLiteral("Srt"), 4),
        TzRecFileError);
    EXPECT_TRUE(workFiles().isEmpty());
}
