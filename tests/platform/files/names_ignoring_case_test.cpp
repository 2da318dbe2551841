// Finding and listing names the way Windows does: ignoring the case of a to z.
#include "platform/files/file_system.h"
#include "platform/files/names_ignoring_case.h"
#include "support/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh folder holding four files and two folders, six entries in all, as the
// listing of "*" counts.
class NamesIgnoringCaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "photo.JPG" and "photo.jpg" differ only in case, so the tests need a file system that
        // keeps both names; they give one asked name two candidates on disk.
        for (const char* name : { "20240105.sch", "Control.INI", "photo.JPG", "photo.jpg" })
            ASSERT_TRUE(writeFileBytes(folder.path(name), "x"));
        // A folder, not a file: the lookup finds it for "20240108.sch" and the mask "*.SCH" lists
        // it, so folders count as names just as files do.
        ASSERT_TRUE(QDir(folder.path()).mkdir("20240108.SCH"));
        ASSERT_TRUE(QDir(folder.path()).mkdir("\xC3\xA9T\xC3\x89"));
    }
    TempFolder folder;
};

TEST_F(NamesIgnoringCaseTest, FindsTheNameAsItIsOnDisk)
{
    // Each case is a name as asked and the name expected back.
    const struct {
        const char* asked;
        const char* found; // nullptr: none
    } cases[] = {
        { "20240105.SCH", "20240105.sch" },
        { "control.ini", "Control.INI" },
        { "20240108.sch", "20240108.SCH" },
        { "photo.jpg", "photo.jpg" }, // the exact spelling wins
        { "PHOTO.JPG", "photo.JPG" }, // else the first in code-unit order
        { "\xC3\x89t\xC3\xA9", nullptr }, // only a to z are folded
        { "20240105.SC", nullptr },
        { "", nullptr },
    };
    // SCOPED_TRACE tags every failure with the name that was asked, since all cases share one
    // loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const std::optional<QString> found
            = findNameIgnoringCase(folder.path(), QString::fromUtf8(c.asked));
        if (c.found) {
            // ASSERT rather than EXPECT, so an empty optional is never dereferenced on the next
            // line.
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, QString::fromUtf8(c.found));
        } else {
            EXPECT_FALSE(found.has_value());
        }
    }
    // A folder that does not exist yields no match rather than an error.
    EXPECT_FALSE(findNameIgnoringCase(folder.path("missing"), "x").has_value());
}

TEST_F(NamesIgnoringCaseTest, PathsKeepTheirFolderAndTakeTheSpellingOnDisk)
{
    // Only the last part of the path is replaced, here by the spelling found on disk.
    EXPECT_EQ(existingPathIgnoringCase(folder.path("20240105.SCH")), folder.path("20240105.sch"));
    // The folder exists but is empty (Control.INI lies in its parent), so the path comes back
    // exactly as given.
    EXPECT_EQ(existingPathIgnoringCase(folder.path("20240108.SCH") + "/Control.ini"),
        folder.path("20240108.SCH") + "/Control.ini");
    // A name with no match on disk is returned unchanged, not dropped.
    EXPECT_EQ(existingPathIgnoringCase(folder.path("nothing.SCH")), folder.path("nothing.SCH"));
    EXPECT_EQ(existingPathIgnoringCase(folder.path() + "/"), folder.path() + "/");
}

TEST_F(NamesIgnoringCaseTest, ListsByMaskSorted)
{
    // Both the file and the folder match, and the result is sorted.
    EXPECT_EQ(listByMaskIgnoringCase(folder.path(), "*.SCH"),
        (QStringList{ "20240105.sch", "20240108.SCH" }));
    // A trailing slash on the folder is accepted; 'J' (0x4A) sorts before 'j' (0x6A), so
    // "photo.JPG" comes first.
    EXPECT_EQ(listByMaskIgnoringCase(folder.path() + "/", "photo.jp?"),
        (QStringList{ "photo.JPG", "photo.jpg" }));
    EXPECT_TRUE(listByMaskIgnoringCase(folder.path("missing"), "*").isEmpty());
    // "*" lists every entry: the four files and the two folders.
    EXPECT_EQ(listByMaskIgnoringCase(folder.path(), "*").size(), 6);
}

// '*' stands for any run of characters, even an empty one, and '?' for exactly one; the mask must
// cover the whole name, so "20240105.sch.bak" fails and "aaab" against "*a*b" needs the first star
// to take back characters.
TEST(MaskIgnoringCase, MatchesStarsAndQuestionMarks)
{
    const struct {
        const char* name;
        const char* mask;
        bool matches;
    } cases[] = {
        { "20240105.SCH", "*.sch", true },
        { "20240105.sch.bak", "*.sch", false },
        { ".sch", "*.sch", true },
        { "a.b.sch", "*.sch", true },
        { "abc", "a?c", true },
        { "ac", "a?c", false },
        { "abc", "*", true },
        { "", "*", true },
        { "", "?", false },
        { "ABXC", "a*x*c", true },
        { "ABXD", "a*x*c", false },
        { "aaab", "*a*b", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
        EXPECT_EQ(matchesMaskIgnoringCase(c.name, c.mask), c.matches);
    }
}

TEST(EntryNames, AMissingFolderHasNoneAndAFileIsNoFolder)
{
    TempFolder folder;
    ASSERT_TRUE(writeFileBytes(folder.path("plain"), "x"));
    // A missing folder and a plain file both give an empty list rather than an error.
    EXPECT_TRUE(FileSystem::standard().entryNames(folder.path("missing")).isEmpty());
    EXPECT_TRUE(FileSystem::standard().entryNames(folder.path("plain")).isEmpty());
    EXPECT_EQ(FileSystem::standard().entryNames(folder.path()), QStringList{ "plain" });
}

} // namespace
