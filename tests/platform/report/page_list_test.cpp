/*
 * Checks that a PageList gives back, by index, by iteration and through at(), pages equal to those
 * pushed, whether its byte limit keeps them in memory or sends them to a temporary file. It also
 * checks that the last page stays open for edits, that copies and pop_back keep each list's pages
 * apart, and that a temporary file leaves no file in TMPDIR. File failures must raise EStreamError
 * without losing pages held in memory, and PageCodec must refuse bytes that are cut short, too
 * long or from another codec. Every expected page is rebuilt by samplePage, so the comparisons
 * never depend on a stored object.
 */
#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"
#include "platform/report/page_codec.h"
#include "platform/report/page_model.h"
#include "support/faulty_file_system.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A page with every kind of item and the values an encoding could lose: a lone surrogate and
// U+0000 in texts, a cell whose printed text is cut from its whole text, fonts, pens, shades and
// justifications that change from item to item, and lengths that are neither round nor positive.
Page samplePage(int number)
{
    Page page;
    // Odd numbers give an 11 by 8.5 inch landscape page and even numbers an 8.5 by 11 portrait
    // one, so neighbouring pages differ in size as well as in content.
    page.orientation = number % 2 ? PageOrientation::Landscape : PageOrientation::Portrait;
    page.widthInches = number % 2 ? 11 : 8.5;
    page.heightInches = number % 2 ? 8.5 : 11;
    const PageFont plain{ QStringLiteral("Arial"), 10 };
    const PageFont heading{ QStringLiteral("Times New Roman"), 12.5, true, true, true };
    TextRun title;
    title.left = 0.1 + number;
    // A negative zero and, below it, the smallest subnormal double, values that a text or rounded
    // encoding would not keep.
    title.baseline = -0.0;
    title.width = 1.0 / 3;
    title.ascent = 0.125;
    title.descent = std::numeric_limits<double>::denorm_min();
    title.font = heading;
    // For page 3 the text is "Page 3 é" followed by a lone high surrogate and a NUL character.
    title.text = QStringLiteral("Page %1 \u00e9").arg(number) + QChar(0xD800) + QChar(0);
    title.placed = TextJustify::Right;
    page.items.emplace_back(title);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            TabCell cell;
            cell.left = 0.5 + column * 1.25;
            cell.top = 1 + row / 6.0;
            cell.width = 1.25;
            cell.height = 1 / 6.0;
            // Only the first column is boxed on every side; the other columns have lines at the
            // top and bottom only.
            cell.boxLines = column == 0 ? BoxAll : BoxTop | BoxBottom;
            cell.shadePercent = row == 0 ? 20 : 0;
            // column % 3 gives 0, 1, 2, 0 for the four columns, so the cell justification cycles
            // through the first three enumerators.
            cell.justify = TextJustify(column % 3);
            cell.text.left = cell.left + 0.05 * column;
            cell.text.baseline = cell.top + 0.11;
            cell.text.width = 0.3 + column;
            cell.text.ascent = 0.11;
            cell.text.descent = 0.03;
            cell.text.font = row == 2 ? heading : plain;
            cell.text.placed = column == 3 ? TextJustify::Center : TextJustify::Left;
            cell.wholeText
                = QStringLiteral("cell %1.%2 of page %3").arg(row).arg(column).arg(number);
            // The printed text of column 1 is just "cell", the first four characters, while
            // wholeText keeps the full string.
            cell.text.text = column == 1 ? cell.wholeText.left(4) : cell.wholeText;
            page.items.emplace_back(cell);
        }
    page.items.emplace_back(PageLine{ 0.5, 2, 10.5, 2, 0.03, QColor(Qt::red), Qt::DashLine });
    page.items.emplace_back(
        PageLine{ 0.5, 2.5, 10.5, 2.5, 0.01, QColor::fromCmykF(0.1, 0.2, 0.3, 0.4), Qt::DotLine });
    page.items.emplace_back(TextRun{}); // an empty run with nothing set
    return page;
}

} // namespace

TEST(PageList, GivesBackEveryPageExactlyFromMemoryAndFromItsTemporaryFile)
{
    const struct {
        const char* name;
        qint64 memoryLimit;
    } cases[] = { { "kept in memory", PageList::kDefaultMemoryLimitBytes },
        { "through the file", 0 }, { "some in the file, some in memory", 3000 } };
    for (const auto& c : cases) {
        PageList pages(c.memoryLimit);
        for (int i = 0; i < 7; ++i)
            pages.push_back(samplePage(i));
        ASSERT_EQ(pages.size(), 7u) << c.name;
        for (int i = 0; i < 7; ++i)
            EXPECT_TRUE(pages[size_t(i)] == samplePage(i)) << c.name << " page " << i;
        int read = 0;
        for (const Page& page : pages)
            EXPECT_TRUE(page == samplePage(read++)) << c.name;
        EXPECT_EQ(read, 7) << c.name;
        // Index 7 is one past the seventh page.
        EXPECT_THROW(pages.at(7), std::out_of_range) << c.name;
    }
}

TEST(PageList, TheLastPageIsEditedInPlaceAndCopiesGoTheirOwnWay)
{
    PageList pages(0);
    pages.push_back(samplePage(0));
    pages.push_back(samplePage(1));
    // The copy is made while page 1 is still open. The line added to pages.last() below must not
    // reach the copy's page 1.
    PageList copy = pages;
    // The printer adds to the last page while it is open; a copy made before does not see it.
    pages.last().items.emplace_back(PageLine{});
    pages.push_back(samplePage(2));
    // Each list then grows on its own, to three pages each with a different third page.
    copy.push_back(samplePage(3));
    Page lastWithLine = samplePage(1);
    lastWithLine.items.emplace_back(PageLine{});
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_TRUE(pages[1] == lastWithLine);
    EXPECT_TRUE(pages[2] == samplePage(2));
    EXPECT_TRUE(copy[1] == samplePage(1));
    EXPECT_TRUE(copy[2] == samplePage(3));
    EXPECT_TRUE(copy[0] == samplePage(0));
}

// The report printer takes back a last page that nothing was printed on: the page before it is the
// last again, to add to, wherever it was kept, and a copy made before keeps every page.
TEST(PageList, TakingBackTheLastPageOpensThePageBeforeIt)
{
    // The default limit keeps every page in memory; 0 sends closed pages through the file.
    for (const qint64 memoryLimit : { PageList::kDefaultMemoryLimitBytes, qint64(0) }) {
        SCOPED_TRACE(memoryLimit);
        PageList pages(memoryLimit);
        for (int i = 0; i < 3; ++i)
            pages.push_back(samplePage(i));
        // The copy is taken before the pop, so it must still give back all three original pages.
        const PageList copy = pages;
        pages.pop_back();
        ASSERT_EQ(pages.size(), 2u);
        pages.last().items.emplace_back(PageLine{});
        pages.push_back(samplePage(5));
        Page withLine = samplePage(1);
        withLine.items.emplace_back(PageLine{});
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_TRUE(pages[0] == samplePage(0));
        EXPECT_TRUE(pages[1] == withLine);
        EXPECT_TRUE(pages[2] == samplePage(5));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(copy[size_t(i)] == samplePage(i)) << "copy page " << i;
        // Popping all three pages, including the page pushed after the first pop, leaves the list
        // empty, and it still takes a new page.
        for (int i = 0; i < 3; ++i)
            pages.pop_back();
        EXPECT_TRUE(pages.empty());
        pages.push_back(samplePage(7));
        EXPECT_TRUE(pages.back() == samplePage(7));
    }
}

TEST(PageList, TheTemporaryFileLeavesNoNameBehind)
{
    TempFolder folder;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // TMPDIR points at the empty folder, so a named temporary file would show up there while the
    // pages are still in use.
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
    {
        PageList pages(0);
        for (int i = 0; i < 3; ++i)
            pages.push_back(samplePage(i));
        EXPECT_TRUE(pages[0] == samplePage(0));
        EXPECT_EQ(folder.files(), QStringList());
    }
    // Restores the previous value; an unset TMPDIR comes back as an empty one.
    qputenv("TMPDIR", savedTmp);
}

TEST(PageList, AFileThatFailsIsReportedAndLosesNoPageKeptInMemory)
{
    FaultyFileSystem faulty;
    // The faulty file system replaces the real one until `installed` goes out of scope.
    const FileSystemOverride installed(faulty);
    {
        // With a limit of 0, pushing page 1 closes page 0. The write fails, yet both pages must
        // stay readable.
        faulty.failOn(FaultyFileSystem::Operation::WriteAt);
        PageList pages(0);
        pages.push_back(samplePage(0));
        EXPECT_THROW(pages.push_back(samplePage(1)), EStreamError);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_TRUE(pages[0] == samplePage(0));
        EXPECT_TRUE(pages[1] == samplePage(1));
        faulty.heal();
    }
    {
        PageList pages(0);
        pages.push_back(samplePage(0));
        pages.push_back(samplePage(1));
        // Both pages are pushed before reads start failing, so only page 0, the closed one, needs
        // the file.
        faulty.failOn(FaultyFileSystem::Operation::ReadAt);
        EXPECT_THROW(pages[0], EStreamError);
        EXPECT_TRUE(pages[1] == samplePage(1)); // the open page is not in the file
        faulty.heal();
    }
    {
        // This time the file cannot even be opened when page 0 is first to be moved out.
        faulty.failOn(FaultyFileSystem::Operation::OpenRandomAccess);
        PageList pages(0);
        pages.push_back(samplePage(0));
        EXPECT_THROW(pages.push_back(samplePage(1)), EStreamError);
        EXPECT_TRUE(pages[0] == samplePage(0));
    }
}

TEST(PageCodec, BytesCutShortOrDamagedRaiseInsteadOfGivingAPage)
{
    PageCodec codec;
    QByteArray bytes;
    codec.encode(samplePage(1), bytes);
    EXPECT_TRUE(codec.decode(bytes.constData(), bytes.size()) == samplePage(1));
    // Every prefix from zero bytes up to one byte short must be refused.
    for (qsizetype size = 0; size < bytes.size(); ++size)
        EXPECT_THROW(codec.decode(bytes.constData(), size), EStreamError) << size;
    // A single trailing zero byte is refused as well, so a decode must use up exactly the bytes it
    // is given.
    QByteArray longer = bytes + QByteArray(1, '\0');
    EXPECT_THROW(codec.decode(longer.constData(), longer.size()), EStreamError);
    // A font number the codec never gave out.
    PageCodec other;
    EXPECT_THROW(other.decode(bytes.constData(), bytes.size()), EStreamError);
}
