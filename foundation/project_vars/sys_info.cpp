/*
 * Reads and writes the fixed system information image, keeps rotating backups before each save,
 * and moves the company records into and out of tProjectVar. TSysInfo keeps the plain image in
 * DataBuf_. PutRecord and GetRecord apply the per-record transformation, while GetInfo and
 * SaveInfo apply the whole-image one only at the file, so DataBuf_ stays plain between calls. The
 * tProjectVar load and save methods each build a fresh TSysInfo, copy the eight company fields
 * through kCompanyFields, and show any non-zero result as a message.
 */
#include "foundation/project_vars/sys_info.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/routines/file_routines.h"
#include "foundation/routines/string_routines.h"
#include "foundation/startup/module_end.h"
#include "platform/app/prompt_service.h"
#include "platform/files/file_system.h"
#include "platform/text/text_encoding.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// The two transformations of the file (see sys_info.h); each is its own inverse.
QByteArray transformRecordText(QByteArray text)
{
    // The mask depends only on i, so a record's text must be transformed starting from its first
    // text byte, as both PutRecord and GetRecord do.
    for (int i = 0; i < text.size(); ++i)
        text[i] = char(static_cast<unsigned char>(text[i]) ^ ((0x6B + 0x35 * i) & 0xFF));
    return text;
}

QByteArray transformImage(QByteArray image)
{
    // Here k counts from the image's first byte, so the transformation is undone only when it is
    // applied to the whole image from offset 0, as GetInfo and SaveInfo do.
    for (int k = 0; k < image.size(); ++k)
        image[k]
            = char(static_cast<unsigned char>(image[k]) ^ ((0xC3 + 0x1D * k + k / 256) & 0xFF));
    return image;
}

// FileName with the extension (from the last "." of the name part on) replaced by `ext`.
QString changeFileExt(const QString& fileName, const QString& ext)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the last '/' counts as an extension. For example, "data/VyxInfo.sys" with
    // ".bk0" gives "data/VyxInfo.bk0", and "data.v/Info" gives "data.v/Info.bk0".
    return (dot > slash ? fileName.left(dot) : fileName) + ext;
}

void say(const QString& text)
{
    PromptService::current().showMessage(text);
}

const QString kAborted = QStringLiteral("\r.. During Backup .. process aborted");

} // namespace

TSysInfo::TSysInfo()
    : DataBuf_(ImageSize, '\0')
{
}

void TSysInfo::PutRecord(const QString& value, int n)
{
    const QByteArray text
        = transformRecordText(encodeWindows1252(TrimControls(value.left(TextSize))));
    // Record n starts at (n - 1) * 51, so record 3, the first company record, starts at byte 102.
    // Nothing checks n here, so callers must pass 1 to 30.
    char* record = DataBuf_.data() + (n - 1) * RecordSize;
    record[0] = char(text.size());
    // The bytes after the text get random values, so two saves of the same text differ in the
    // file. Readers rely only on the length byte.
    for (int i = 0; i < TextSize; ++i)
        record[1 + i] = i < text.size() ? text[i] : char(QRandomGenerator::global()->bounded(256));
}

QString TSysInfo::GetRecord(int n) const
{
    const char* record = DataBuf_.constData() + (n - 1) * RecordSize;
    // The length is capped at 50 so that a damaged length byte cannot read into the next record.
    const int length = std::min<int>(static_cast<unsigned char>(record[0]), TextSize);
    return decodeWindows1252(transformRecordText(QByteArray(record + 1, length)));
}

void TSysInfo::ClearAllRecs()
{
    for (int n = 1; n <= RecordCount; ++n)
        PutRecord(QString(), n);
}

SmallInt TSysInfo::GetInfo(const QString& InfoFile)
{
    FileSystem& files = FileSystem::current();
    // The result codes follow the order of the checks. DataBuf_ is assigned only at the end, which
    // is why every failure leaves the image unchanged.
    if (!files.exists(InfoFile))
        return 1;
    QByteArray image(ImageSize + 1, '\0');
    qint64 got = 0;
    try {
        const auto file = files.openForReading(InfoFile);
        // One byte more than the image tells a longer file from one of the right size.
        for (qint64 n;
             got < image.size() && (n = file->read(image.data() + got, image.size() - got)) > 0;)
            got += n;
    } catch (const EStreamError&) {
        return 2;
    }
    // For example, a 1529-byte file gives got 1529 and a 1600-byte file stops at 1531. Both return
    // 3.
    if (got != ImageSize)
        return 3;
    image.truncate(ImageSize);
    DataBuf_ = transformImage(image);
    return 0;
}

SmallInt TSysInfo::SaveInfo(const QString& InfoFile)
{
    if (InfoFile.isEmpty())
        return 1;
    // The backup runs before anything is written, so result 4 leaves the file untouched. A missing
    // file counts as backed up.
    if (!BackupFile(5, InfoFile, QStringLiteral(".bk")))
        return 4;
    try {
        FileSystem::current().replaceAtomically(InfoFile, transformImage(DataBuf_));
    } catch (const EStreamError&) {
        return 2;
    }
    return 0;
}

bool BackupFile(int MaxHistory, const QString& FileName, const QString& Ext)
{
    FileSystem& files = FileSystem::current();
    if (!files.exists(FileName))
        return true;
    const auto history = checkedCast<quint8>(MaxHistory);
    // Generations run from 0 to at most 9, since each name is the 3-character Ext plus a single
    // digit.
    if (history >= 10) {
        say(QStringLiteral("Backup Variable Max History :%1 out of range").arg(history));
        return false;
    }
    const QString ext = TrimControls(Ext);
    // For example, ".bk" passes, while "bk" or ".back" is refused.
    if (ext.size() != 3) {
        say(QStringLiteral("Backup Extension :") + ext
            + QStringLiteral(" must be length 3 (including period)"));
        return false;
    }
    auto generation = [&](int g) { return changeFileExt(FileName, ext + QString::number(g)); };
    // free becomes the first missing generation counting up from 0. For example, with .bk0 and
    // .bk1 present and MaxHistory 5, free is 2, so .bk1 moves to .bk2 and .bk0 to .bk1 before the
    // new copy.
    int free = 0;
    while (free <= history && files.exists(generation(free)))
        ++free;
    // Every generation from 0 to MaxHistory already exists, so the oldest is removed to make room.
    // A failed removal is caught by the exists check that follows, not by its exception.
    if (free > history) {
        free = history;
        try {
            files.remove(generation(history));
        } catch (const EStreamError&) {
        }
        if (files.exists(generation(history))) {
            say(QStringLiteral("Error Deleting File :\r") + generation(history) + kAborted);
            return false;
        }
    }
    // Renaming from the highest generation down means each rename targets a name that is already
    // free.
    for (int g = free; g > 0; --g) {
        try {
            files.rename(generation(g - 1), generation(g));
        } catch (const EStreamError&) {
            say(QStringLiteral("Error renaming Files :\r") + generation(g - 1)
                + QStringLiteral("\rto\r") + generation(g) + kAborted);
            return false;
        }
    }
    try {
        // The fresh copy becomes generation 0, the newest.
        CopyFileStreams(FileName, generation(0));
    } catch (const EStreamError& e) {
        // The copy's own error, shown as a failed step of the backup rather than escaping it.
        PromptService::current().showError(e.message());
        return false;
    }
    return true;
}

namespace {

struct CompanyField {
    QString (TSysInfo::*get)() const;
    void (TSysInfo::*set)(const QString&);
    QString tProjectVar::*field;
};

// Each row ties a record's getter and setter to the tProjectVar field of the same name. The loops
// below depend on nothing but these rows.
const CompanyField kCompanyFields[] = {
    { &TSysInfo::CompanyName1, &TSysInfo::SetCompanyName1, &tProjectVar::CompanyName1 },
    { &TSysInfo::CompanyName2, &TSysInfo::SetCompanyName2, &tProjectVar::CompanyName2 },
    { &TSysInfo::Address1, &TSysInfo::SetAddress1, &tProjectVar::Address1 },
    { &TSysInfo::Address2, &TSysInfo::SetAddress2, &tProjectVar::Address2 },
    { &TSysInfo::Address3, &TSysInfo::SetAddress3, &tProjectVar::Address3 },
    { &TSysInfo::Address4, &TSysInfo::SetAddress4, &tProjectVar::Address4 },
    { &TSysInfo::Telephone1, &TSysInfo::SetTelephone1, &tProjectVar::Telephone1 },
    { &TSysInfo::Fax1, &TSysInfo::SetFax1, &tProjectVar::Fax1 },
};

} // namespace

void PutCompanyRecords(TSysInfo& info, const tProjectVar& vars)
{
    for (const CompanyField& f : kCompanyFields)
        (info.*f.set)(vars.*f.field);
}

void TakeCompanyRecords(const TSysInfo& info, tProjectVar& vars)
{
    for (const CompanyField& f : kCompanyFields)
        vars.*f.field = (info.*f.get)().left(255);
}

namespace {

const QString kSysInfoMissing = QStringLiteral("System Information\rfile:");

QString sysInfoError(int result, const QString& doing, const QString& file)
{
    return QStringLiteral("Error # %1").arg(result) + doing + QStringLiteral("\rfile:") + file
        + QStringLiteral("\rRun setup to reinstall the program correctly.");
}

} // namespace

void tProjectVar::LoadFromSysInfoFile(const QString& SysInfoFileName)
{
    // A missing file ends the module here, before any read. Any other read failure only shows a
    // message.
    if (!FileSystem::current().exists(SysInfoFileName))
        EndModuleFileMissing(kSysInfoMissing, SysInfoFileName);
    TSysInfo info;
    const int result = info.GetInfo(SysInfoFileName);
    if (result != 0) {
        // Shown with the start-up's hourglass; the start goes on.
        PromptService::current().showMessage(
            sysInfoError(result, QStringLiteral(" Reading System Information"), SysInfoFileName));
    } else {
        // On success all eight fields are replaced, even when their records are empty.
        TakeCompanyRecords(info, *this);
    }
    EditCheckSysInfo(QString());
}

void tProjectVar::SaveToSysInfoFile(const QString& SysInfoFileName)
{
    if (!FileSystem::current().exists(SysInfoFileName))
        EndModuleFileMissing(kSysInfoMissing, SysInfoFileName);
    // info starts as zero bytes and only the company records are set, so every other record is
    // written from zero bytes before the whole-image transformation.
    TSysInfo info;
    PutCompanyRecords(info, *this);
    const int result = info.SaveInfo(SysInfoFileName);
    // Failures are shown, not raised, and the caller goes on either way.
    if (result != 0)
        PromptService::current().showMessage(
            sysInfoError(result, QStringLiteral("Saving System Information"), SysInfoFileName));
}
