/*
 * Implements TzRecFile, a file of fixed-length UTF-16LE records addressed by number. Each public
 * operation first checks the object's state and reports misuse or an I/O failure by throwing an
 * exception with a translated message. Opening sets the record length, takes the handle and reads
 * the file size once; `fileSize_` then follows this object's own writes, so RecCount is a division
 * rather than a query to the system. Writes at the end of a temporary file gather in
 * `pendingAppends_` and reach the file as one block, which is flushed when it fills, before a read
 * and before any other write.
 */
#include "report_engine/sorting/rec_file.h"

#include "foundation/language/translation.h"
#include "foundation/routines/file_routines.h"
#include "foundation/routines/string_routines.h"
#include "platform/core/checked_int.h"
#include "platform/files/file_system.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// With a record length of 40 units (80 bytes), 819 records fill 65520 bytes, so the block is
// written when the 820th arrives at 65600 bytes.
constexpr qsizetype kAppendBlockBytes = 64 * 1024;

QString tr(const char* text)
{
    return Translate(QLatin1String(text));
}

// Record buffers hold UTF-16 code units; the file holds them little-endian.
void swapToLittleEndian(QString& buffer)
{
    // The same swap serves both ways: it turns native units into file order before a write and
    // file bytes back into native units after a read, because swapping twice restores a unit. On
    // little-endian hosts the loop is compiled out.
    if constexpr (std::endian::native == std::endian::big) {
        for (QChar& c : buffer)
            c = QChar(char16_t((c.unicode() >> 8) | (c.unicode() << 8)));
    }
}

} // namespace

TzRecFile::TzRecFile()
{
    ResetState();
}

TzRecFile::~TzRecFile()
{
    CloseRecFile();
}

// CloseRecFile and CreateFile end with this so the object is inactive and can be opened again.
void TzRecFile::ResetState()
{
    FFileName.clear();
    FRecLen = 0;
    FRecBuf.clear();
    FRecFileState = stInactive;
    FFileHandle.reset();
    FIsOpen = false;
    FIsATempFile = false;
    fileSize_ = 0;
}

void TzRecFile::RaiseError(const QString& message) const
{
    // The message carries a heading, a carriage return and the text, then the file name when that
    // name is not blank.
    QString text = tr("(TzRecFile) Error") + QStringLiteral(" : ") + u'\r' + message;
    if (!FFileName.trimmed().isEmpty())
        text += QStringLiteral("\r ") + tr("Filename") + QStringLiteral(" : ") + FFileName;
    throw TzRecFileError(text);
}

void TzRecFile::CheckIOResult(int result, const char* operation) const
{
    // A nonzero result is an error number from the file layer; zero passes silently.
    if (result != 0)
        RaiseError(tr("I/O Error") + QStringLiteral(" : ") + QString::number(result) + u' '
            + tr(operation));
}

void TzRecFile::CheckInactive(const char* operation) const
{
    if (FRecFileState != stInactive)
        RaiseError(tr("Must be in Inactive to Perform this operation") + QStringLiteral(" :")
            + tr(operation));
}

void TzRecFile::CheckBrowseOrEdit(const char* operation) const
{
    if (FRecFileState != stBrowsing && FRecFileState != stEditing)
        RaiseError(tr("Must be in Edit or Browse Mode to Perform this operation")
            + QStringLiteral(" :") + tr(operation));
}

void TzRecFile::CheckEditing(const char* operation) const
{
    if (FRecFileState != stEditing)
        RaiseError(tr("Must be in Edit Mode to Perform this operation") + QStringLiteral(" :")
            + tr(operation));
}

bool TzRecFile::CreateFile(const QString& AFileName, qint32 /*ARecLen*/)
{
    CheckInactive("Creating File");
    FFileName = AFileName;
    FileSystem& files = FileSystem::current();
    int error = 0;
    // An existing file is opened and truncated to zero; otherwise a new file is created with mode
    // 0666. Either way it is closed again, and ResetState leaves no name behind.
    std::unique_ptr<RandomAccessFile> file = files.exists(AFileName)
        ? files.openRandomAccess(AFileName, RandomAccessMode::ReadWrite, error)
        : files.createNewRandomAccess(AFileName, 0666, error);
    if (file)
        error = file->truncate(0);
    CheckIOResult(error, "Creating File (Rewrite)");
    CheckIOResult(file->close(), "Creating File (Closing)");
    ResetState();
    return true;
}

// A record of no characters would make every record number point at byte 0; refuse it.
void TzRecFile::SetRecLen(qint32 ARecLen)
{
    if (ARecLen < 1)
        RaiseError(tr("Record length must be at least 1") + QStringLiteral(" : ")
            + QString::number(ARecLen));
    // The product is formed in 64 bits, so the doubling itself cannot overflow. For example, 40
    // units gives FRecLen 80 bytes and a buffer of 40 U+0000 units.
    FRecLen = checkedCast<qint32>(qint64(ARecLen) * 2);
    SizeRecBuf();
}

void TzRecFile::SizeRecBuf()
{
    FRecBuf = QString(FRecLen / 2, QChar(0));
}

bool TzRecFile::OpenFile(const QString& AFileName, qint32 ARecLen, Access access)
{
    CheckInactive("Opening File");
    FFileName = AFileName;
    FileSystem& files = FileSystem::current();
    // A missing file is refused before the record length is set or anything is opened.
    if (!files.exists(AFileName))
        RaiseError(tr("Attempt to open a File that does not exists"));
    SetRecLen(ARecLen);
    int error = 0;
    FFileHandle = files.openRandomAccess(AFileName,
        access == Access::ReadOnly ? RandomAccessMode::ReadOnly : RandomAccessMode::ReadWrite,
        error);
    FIsOpen = FFileHandle != nullptr;
    if (FIsOpen) {
        const FileIoResult size = FFileHandle->size();
        error = size.error;
        fileSize_ = size.bytes;
    }
    // On failure the handle is closed before the exception, so no handle stays open.
    if (error != 0) {
        CloseFile();
        CheckIOResult(error, "Opening File");
    }
    FRecFileState = stEditing;
    return true;
}

bool TzRecFile::OpenReadOnly(const QString& AFileName, qint32 ARecLen)
{
    return OpenFile(AFileName, ARecLen, Access::ReadOnly);
}

bool TzRecFile::OpenReadWrite(const QString& AFileName, qint32 ARecLen)
{
    return OpenFile(AFileName, ARecLen, Access::ReadWrite);
}

bool TzRecFile::OpenTempFile(
    const QString& TempFilePath, const QString& TempFileExt, qint32 ARecLen)
{
    const QString folder = AddBackslash(TempFilePath);
    // The folder is checked before the state, so a missing folder is reported first.
    if (!DirExists(folder))
        RaiseError(tr("Temp file Directory does not Exist") + QStringLiteral(" : ") + folder);
    CheckInactive("Creating File");
    SetRecLen(ARecLen);
    // The name is taken by creating the file exclusively, never by testing a name and then
    // truncating whatever appeared under it meanwhile; a taken name is simply drawn again.
    FileSystem& files = FileSystem::current();
    // Starting at EEXIST makes the loop run at least once; success (0) or any other error ends it.
    int error = EEXIST;
    while (error == EEXIST) {
        FFileName = MakeFileName(folder, GetRandomAlphaStr(8), TempFileExt);
        FFileHandle = files.createNewRandomAccess(FFileName, 0600, error);
    }
    CheckIOResult(error, "Creating File (Rewrite)");
    FIsOpen = true;
    FIsATempFile = true;
    FRecFileState = stEditing;
    return true;
}

qint64 TzRecFile::SeekRec(qint32 n)
{
    CheckBrowseOrEdit("Seeking Record");
    // The offset is computed in 64 bits: record 3 at 80 bytes per record starts at byte 240.
    return qint64(n) * FRecLen;
}

void TzRecFile::CheckRecIndex(qint32 n, const char* routine)
{
    if (n < 0 || n >= RecCount())
        RaiseError(tr("Index out of bounds") + QStringLiteral(" :") + QString::number(n) + u'\r'
            + tr("in procedure") + QStringLiteral(" : ") + QLatin1String(routine));
}

qint32 TzRecFile::RecCount()
{
    CheckBrowseOrEdit("Getting Record Count");
    // `fileSize_` counts pending appends, so a record just added is counted at once. A partial
    // record at the end is not counted: 250 bytes at 80 per record give 3.
    return checkedCast<qint32>(fileSize_ / FRecLen);
}

void TzRecFile::PutRec(qint32 n, const QString& value)
{
    CheckEditing("Writing Record");
    const qint64 offset = SeekRec(n);
    const qsizetype recChars = FRecBuf.size();
    // Given a record length of 4 units, "abcdef" is stored as "abcd" and "ab" as "ab" plus two
    // U+0000.
    const qsizetype used = std::min(value.size(), recChars);
    std::copy_n(value.cbegin(), used, FRecBuf.begin());
    std::fill(FRecBuf.begin() + used, FRecBuf.end(), QChar(0));
    swapToLittleEndian(FRecBuf);
    const auto* bytes = reinterpret_cast<const char*>(FRecBuf.constData());
    // Only a write that lands exactly at the current end of a temporary file is buffered. Because
    // `fileSize_` grows at once, the next AddRec gets the next number.
    if (FIsATempFile && offset == fileSize_) {
        const qsizetype pending = pendingAppends_.size();
        pendingAppends_.resize(pending + FRecLen);
        std::memcpy(pendingAppends_.data() + pending, bytes, std::size_t(FRecLen));
        fileSize_ += FRecLen;
        if (pendingAppends_.size() >= kAppendBlockBytes)
            FlushAppends();
        return;
    }
    // Pending records lie just below `fileSize_`. Flushing them first keeps a later flush from
    // overwriting this write when it falls in that range.
    FlushAppends();
    const FileIoResult written = FFileHandle->writeAt(offset, bytes, FRecLen);
    // The size grows only by the bytes actually written, even when a short write is about to be
    // reported.
    fileSize_ = std::max(fileSize_, offset + written.bytes);
    CheckIOResult(written.error, "Writing Record");
    if (written.bytes < FRecLen)
        RaiseError(tr("Record was not transferred during Writing operation"));
}

void TzRecFile::FlushAppends()
{
    if (pendingAppends_.isEmpty())
        return;
    const qint64 blockSize = pendingAppends_.size();
    // The pending block always ends at `fileSize_`, so it starts its own length below that.
    const qint64 offset = fileSize_ - blockSize;
    const FileIoResult written
        = FFileHandle->writeAt(offset, pendingAppends_.constData(), blockSize);
    // The buffer keeps its room for the next block.
    pendingAppends_.resize(0);
    // The records that did not reach the file are not in it.
    fileSize_ = offset + written.bytes - written.bytes % FRecLen;
    CheckIOResult(written.error, "Writing Record");
    if (written.bytes < blockSize)
        RaiseError(tr("Record was not transferred during Writing operation"));
}

qint32 TzRecFile::AddRec(const QString& Value)
{
    CheckEditing("Adding Record");
    // Numbers follow the order of adding, from 0.
    const qint32 n = RecCount();
    PutRec(n, Value);
    return n;
}

QString TzRecFile::GetRec(qint32 n)
{
    CheckBrowseOrEdit("Reading Record");
    // The index is checked against a count that includes pending appends; the flush then puts them
    // on disk before the read.
    CheckRecIndex(n, "GetRec");
    FlushAppends();
    const qint64 offset = SeekRec(n);
    // The buffer is cleared so a short read leaves no bytes of an earlier record.
    FRecBuf.fill(QChar(0));
    const FileIoResult read
        = FFileHandle->readAt(offset, reinterpret_cast<char*>(FRecBuf.data()), FRecLen);
    CheckIOResult(read.error, "Reading Record");
    if (read.bytes < FRecLen)
        RaiseError(tr("Record was not transferred duing Reading operation"));
    swapToLittleEndian(FRecBuf);
    return FRecBuf;
}

void TzRecFile::ClearRecs()
{
    if (!FIsOpen)
        return;
    // Pending appends are dropped rather than written, since the truncation would remove them
    // anyway.
    pendingAppends_.clear();
    CheckIOResult(FFileHandle->truncate(SeekRec(0)), "Writing Record");
    fileSize_ = 0;
}

void TzRecFile::CloseFile()
{
    // Only a temporary file holds unwritten appends, and closing deletes it.
    pendingAppends_.clear();
    if (FFileHandle)
        FFileHandle->close();
    FFileHandle.reset();
    FIsOpen = false;
}

void TzRecFile::DeleteTempFile()
{
    FileSystem& files = FileSystem::current();
    // Only a file made by OpenTempFile is removed.
    if (!FIsATempFile || FFileName.isEmpty() || !files.exists(FFileName))
        return;
    try {
        files.remove(FFileName);
    } catch (const Exception&) {
        // Closing runs from the destructor too; a work file that cannot be removed stays behind.
    }
}

void TzRecFile::CloseRecFile()
{
    // The file is closed before it is deleted, and the state is reset last because DeleteTempFile
    // still needs the name and the temporary flag.
    CloseFile();
    DeleteTempFile();
    ResetState();
}
