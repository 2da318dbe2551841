/*
 * Keeps appended bytes in tail_ until spillWhenFull finds more than the limit waiting. It then
 * writes them after the bytes already in the temporary file, which is created only at the first
 * spill. A read by offset takes the part below fileSize_ from the file and the rest from tail_.
 * Every failure goes through fail, which throws EStreamError with the system's message for the
 * error number.
 */
#include "platform/files/spill_file.h"

#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"
#include "platform/files/random_access_file.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

SpillFile::SpillFile(const QString& folder, const QString& what, qint64 memoryLimitBytes)
    : folder_(folder)
    , what_(what)
    , memoryLimitBytes_(memoryLimitBytes)
{
}

SpillFile::~SpillFile()
{
    if (file_)
        file_->close();
}

void SpillFile::fail(const QString& problem, int error) const
{
    throw EStreamError(
        QStringLiteral("%1 cannot be kept in a temporary file in \"%2\": %3. %4")
            .arg(what_, folder_, problem, QString::fromLocal8Bit(std::strerror(error))));
}

void SpillFile::createFile()
{
    FileSystem& files = FileSystem::current();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A random 64-bit number written in base 36 names the file. A clash (EEXIST) tries another
        // name, up to 100 times, while any other error ends the attempts at once.
        const QString path = folder_ + QStringLiteral("/vyx-work-")
            + QString::number(QRandomGenerator::system()->generate64(), 36);
        int error = 0;
        auto file = files.createNewRandomAccess(path, 0600, error);
        if (file) {
            // The open descriptor keeps the file alive after its name is removed.
            files.remove(path);
            file_ = std::move(file);
            return;
        }
        if (error != EEXIST)
            fail(QStringLiteral("it cannot be created"), error);
    }
    fail(QStringLiteral("no free name was found"), EEXIST);
}

void SpillFile::spillWhenFull()
{
    if (tail_.size() <= memoryLimitBytes_)
        return;
    if (!file_)
        createFile();
    const FileIoResult written = file_->writeAt(fileSize_, tail_.constData(), tail_.size());
    // A short write with no error number is reported as ENOSPC. fileSize_ is not advanced on
    // failure, so tail_ stays the readable copy of those bytes.
    if (written.error != 0 || written.bytes != tail_.size())
        fail(QStringLiteral("writing failed"), written.error ? written.error : ENOSPC);
    fileSize_ += tail_.size();
    // Keeps the memory for the next bytes: fresh memory costs the system a cleared page each.
    tail_.resize(0);
}

void SpillFile::read(qint64 offset, char* out, qint64 bytes) const
{
    if (offset < fileSize_) {
        // With fileSize_ 100, offset 90 and bytes 30, 10 bytes come from the file. Offset 100 then
        // maps to tail_[0] for the other 20.
        const qint64 fromFile = std::min(bytes, fileSize_ - offset);
        const FileIoResult got = file_->readAt(offset, out, fromFile);
        if (got.error != 0 || got.bytes != fromFile)
            fail(QStringLiteral("reading failed"), got.error ? got.error : EIO);
        out += fromFile;
        offset += fromFile;
        bytes -= fromFile;
    }
    if (bytes > 0)
        std::memcpy(out, tail_.constData() + (offset - fileSize_), std::size_t(bytes));
}
