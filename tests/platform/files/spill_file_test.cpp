/*
 * Checks SpillFile, which keeps appended bytes in memory and moves them to an unnamed temporary
 * file when spillWhenFull finds the memory past its limit; reads are served from the file and from
 * memory alike. The first test checks that reads return the appended bytes under three limits and
 * leave no name in the folder. The second makes a write fail and checks that the bytes are kept
 * and the error names the description given to the constructor.
 */
#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"
#include "platform/files/spill_file.h"
#include "support/faulty_file_system.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Reads into a zero-filled buffer of the requested size and returns it.
QByteArray readBack(const SpillFile& file, qint64 offset, qint64 bytes)
{
    QByteArray out(bytes, '\0');
    file.read(offset, out.data(), bytes);
    return out;
}

} // namespace

TEST(SpillFile, ReadsBackWhatWasAppendedFromTheFileAndFromMemory)
{
    // Chunks of 7 bytes under limits that keep everything in memory, spill at every chunk, or
    // leave some in memory: reads may start in the file and end in memory.
    for (const qint64 limit : { qint64(1000), qint64(0), qint64(10) }) {
        SCOPED_TRACE(limit);
        TempFolder folder;
        SpillFile file(folder.path(), QStringLiteral("The test's bytes"), limit);
        QByteArray all;
        for (int chunk = 0; chunk < 20; ++chunk) {
            // Each chunk is the decimal text of 1000000 + chunk, always 7 digits, so 20 chunks
            // make 140 bytes.
            const QByteArray bytes = QByteArray::number(1000000 + chunk);
            file.append(bytes.constData(), bytes.size());
            file.spillWhenFull();
            all += bytes;
        }
        ASSERT_EQ(file.size(), all.size());
        // The whole store, a span crossing a chunk boundary (3 to 11), a long middle span, and the
        // last byte alone.
        for (const auto& [offset, bytes] :
            { std::pair{ 0, 140 }, { 3, 9 }, { 60, 80 }, { 139, 1 } })
            EXPECT_EQ(readBack(file, offset, bytes), all.mid(offset, bytes)) << offset;
        EXPECT_EQ(folder.files(), QStringList()) << "the file has no name in the folder";
    }
}

TEST(SpillFile, AFailedWriteKeepsTheBytesAndNamesWhatWasKept)
{
    TempFolder folder;
    FaultyFileSystem faulty;
    // While this is installed, file operations go to faulty, so the test can make a chosen one
    // fail.
    const FileSystemOverride installed(faulty);
    SpillFile file(folder.path(), QStringLiteral("The test's bytes"), 4);
    file.append("abcdef", 6);
    // Armed only after the append, so the failure hits the spill's write and not the setup.
    faulty.failOn(FaultyFileSystem::Operation::WriteAt);
    try {
        file.spillWhenFull();
        FAIL() << "the write must fail";
    } catch (const EStreamError& e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("The test's bytes cannot be kept in a temporary file in \"")))
            << e.message().toStdString();
    }
    // After the failed spill, all six bytes can still be read.
    EXPECT_EQ(readBack(file, 0, 6), QByteArray("abcdef"));
    faulty.heal();
    // With the fault healed, the same spill is tried again and succeeds.
    file.spillWhenFull();
    EXPECT_EQ(readBack(file, 1, 4), QByteArray("bcde"));
}
