/*
 * Creates a work file under a fresh random name in a given folder and appends bytes to it through
 * a buffer of up to 1 MiB. Each full buffer is written just after the bytes already on disk. A
 * read flushes first, so any range below the total appended can be read back. Failures throw
 * TzRecFileError with the same message layout TzRecFile uses, and the destructor closes and
 * removes the file.
 */
#include "report_engine/sorting/run_file.h"

#include "foundation/language/translation.h"
#include "foundation/routines/file_routines.h"
#include "foundation/routines/string_routines.h"
#include "platform/files/file_system.h"
#include "report_engine/sorting/rec_file.h"

#include <cerrno>

namespace {

constexpr qsizetype kBlockBytes = 1 << 20;

QString tr(const char* text)
{
    return Translate(QLatin1String(text));
}

} // namespace

RunFile::RunFile(const QString& folder, const QString& extension)
{
    const QString path = AddBackslash(folder);
    if (!DirExists(path))
        throw TzRecFileError(
            tr("Temp file Directory does not Exist") + QStringLiteral(" : ") + path);
    // The name is taken by creating the file exclusively; a taken name is simply drawn again.
    FileSystem& files = FileSystem::current();
    // Starting at EEXIST forces one attempt; a name already taken is drawn again, and any other
    // result ends the loop.
    int error = EEXIST;
    while (error == EEXIST) {
        fileName_ = MakeFileName(path, GetRandomAlphaStr(8), extension);
        file_ = files.createNewRandomAccess(fileName_, 0600, error);
    }
    if (error != 0)
        fail(error, "Creating File (Rewrite)");
    pending_.reserve(kBlockBytes);
}

RunFile::~RunFile()
{
    if (!file_)
        return;
    file_->close();
    file_.reset();
    try {
        FileSystem::current().remove(fileName_);
    } catch (...) {
        // A work file that cannot be removed stays behind; the sort itself is not harmed.
    }
}

void RunFile::append(const unsigned char* data, qint64 bytes)
{
    // The input is cut at block boundaries. Given 1.5 MiB and an empty buffer, 1 MiB is written at
    // once and 0.5 MiB stays pending.
    while (bytes > 0) {
        const qint64 room = kBlockBytes - pending_.size();
        const qint64 part = std::min(room, bytes);
        pending_.append(reinterpret_cast<const char*>(data), part);
        data += part;
        bytes -= part;
        if (pending_.size() >= kBlockBytes)
            flush();
    }
}

void RunFile::flush()
{
    if (pending_.isEmpty())
        return;
    // `written_` counts the bytes already on disk, so the block goes right after them.
    const FileIoResult result = file_->writeAt(written_, pending_.constData(), pending_.size());
    if (result.error != 0)
        fail(result.error, "Writing Record");
    // A short write without an error number is reported as out of space.
    if (result.bytes < pending_.size())
        fail(ENOSPC, "Writing Record");
    written_ += pending_.size();
    pending_.clear();
}

void RunFile::read(qint64 offset, unsigned char* out, qint64 bytes)
{
    // Flushing first makes the bytes still pending readable.
    flush();
    const FileIoResult result = file_->readAt(offset, reinterpret_cast<char*>(out), bytes);
    if (result.error != 0)
        fail(result.error, "Reading Record");
    if (result.bytes < bytes)
        throw TzRecFileError(tr("(TzRecFile) Error") + QStringLiteral(" : \r")
            + tr("Record was not transferred duing Reading operation") + QStringLiteral("\r ")
            + tr("Filename") + QStringLiteral(" : ") + fileName_);
}

void RunFile::fail(int error, const char* operation) const
{
    throw TzRecFileError(tr("(TzRecFile) Error") + QStringLiteral(" : \r") + tr("I/O Error")
        + QStringLiteral(" : ") + QString::number(error) + u' ' + tr(operation)
        + QStringLiteral("\r ") + tr("Filename") + QStringLiteral(" : ") + fileName_);
}
