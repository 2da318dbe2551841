/*
 * Keeps a UTF-16 text in named shared memory that the suite's modules use as a mailbox. SetClnCmd
 * appends a three-line block through PutText, and GetClnCmd removes the first block for a handle
 * through TakeBlock. PutText and TakeBlock hold the mutex (waiting up to 2000 ms) around the
 * read-modify-write in WriteText or ExtractBlock, which both go through StoreText. They then let
 * the application process messages. If the lock times out, nothing is written or taken and the
 * call returns false. The text ends at a zero unit and never exceeds 4095 characters.
 */
#include "foundation/shared_memory/pass_vars.h"

#include "foundation/shared_memory/shared_objects.h"
#include "platform/app/application.h"
#include "platform/app/prompt_service.h"
#include "platform/core/exceptions.h"
#include "platform/ipc/named_mutex.h"
#include "platform/ipc/shared_memory.h"
#include "platform/text/text_encoding.h"

#include <cstring>

namespace {

const QString kMemName = QStringLiteral("VyxV7_Passed_Variables_File.PSS");
// One unit of the 4096 is kept for the terminating zero, so the text holds at most 4095
// characters.
constexpr int kMaxTextLength = TzVyxPassVars::MemLength - 1;
constexpr int kLockTimeoutMs = 2000;
const QString kCrLf = QStringLiteral("\r\n");

bool isBlockStart(const QString& line)
{
    return line.trimmed().startsWith(QLatin1String("Begin="), Qt::CaseInsensitive);
}

// The handle of a block's first line: the characters after its first "=".
QString handleOf(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.mid(trimmed.indexOf(QLatin1Char('=')) + 1);
}

// A decimal number as the command and client lines carry it; 0 when it is not one.
qint32 numberOr0(const QString& line)
{
    bool ok = false;
    const qint32 value = line.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

TzVyxPassVars::TzVyxPassVars()
{
    // 2 × MemLength + 1 bytes gives 4096 UTF-16 units of two bytes each, plus one byte.
    memory_ = OpenSharedMemory(kMemName, std::size_t(2 * MemLength + 1),
        QStringLiteral("Unable to create Passed shared memory. "));
    mutex_ = OpenMemoryMutex(kMemName);
    // Only the process that creates the memory empties it; a later opener keeps the blocks other
    // modules have already posted.
    if (memory_->created())
        ClearBuffer();
}

TzVyxPassVars::~TzVyxPassVars() = default;

char16_t* TzVyxPassVars::Units() const
{
    return reinterpret_cast<char16_t*>(memory_->data());
}

void TzVyxPassVars::ClearBuffer()
{
    Units()[0] = 0;
}

QString TzVyxPassVars::Text() const
{
    const char16_t* units = Units();
    qsizetype length = 0;
    // The scan stops at kMaxTextLength, so a buffer with no zero unit is read as 4095 characters
    // and not beyond.
    while (length < kMaxTextLength && units[length] != 0)
        ++length;
    return QString(reinterpret_cast<const QChar*>(units), length);
}

bool TzVyxPassVars::Lock()
{
    return mutex_->lock(kLockTimeoutMs);
}

void TzVyxPassVars::Unlock()
{
    mutex_->unlock();
}

bool TzVyxPassVars::WriteText(const QStringList& lines)
{
    return StoreText(Text(), lines);
}

bool TzVyxPassVars::StoreText(QString text, const QStringList& lines)
{
    // Example: a 4090-character text plus "Begin=123", "1", "5" grows by 11 + 3 + 3 = 17
    // characters to 4107, which is over 4095, so nothing is stored.
    for (const QString& line : lines)
        text += line + kCrLf;
    if (text.size() > kMaxTextLength) {
        // Cutting would store half a block that names another window or client: the memory keeps
        // the text it holds.
        PromptService::current().showMessage(QStringLiteral("Passing Memory File Overflow"));
        return false;
    }
    // This happens when ExtractBlock removed the last block; only the first unit is zeroed.
    if (text.isEmpty()) {
        ClearBuffer();
        return true;
    }
    // At most 4095 units are copied, so the zero written at index text.size() lands on unit 4095
    // or earlier, inside the 4096.
    std::memcpy(Units(), text.utf16(), std::size_t(text.size()) * 2);
    Units()[text.size()] = 0;
    return true;
}

bool TzVyxPassVars::PutText(const QStringList& lines)
{
    bool written = false;
    if (Lock()) {
        written = WriteText(lines);
        Unlock();
    }
    // Messages are processed after the mutex is released, whether or not the lock was obtained.
    Application::instance().processMessages();
    return written;
}

bool TzVyxPassVars::ExtractBlock(LongWord AHandle, QStringList& out)
{
    out.clear();
    const QString text = Text();
    if (text.isEmpty())
        return false;
    QStringList lines = splitLines(text);
    const QString wanted = QString::number(AHandle);
    qsizetype start = -1;
    // Only the first matching block is taken; another block for the same handle stays for a later
    // call. Handles are compared as decimal text after the first "=".
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i)
        if (isBlockStart(lines[i]) && handleOf(lines[i]) == wanted)
            start = i;
    if (start >= 0) {
        // A block runs to the next "Begin=" line or to the end of the text, so it can have more or
        // fewer than three lines.
        qsizetype end = start + 1;
        while (end < lines.size() && !isBlockStart(lines[end]))
            ++end;
        out = lines.mid(start, end - start);
        lines.remove(start, end - start);
    }
    // The rest is written back in place of the whole text, its lines ended by CR LF. Should that
    // not fit (lines of another writer ended otherwise), the text stays as it was rather than be
    // emptied: nothing is taken.
    const bool written = StoreText(QString(), lines);
    if (!written)
        out.clear();
    // True only when a block was found and the remaining text was stored.
    return start >= 0 && written;
}

bool TzVyxPassVars::TakeBlock(LongWord AHandle, QStringList& out)
{
    bool taken = false;
    out.clear();
    if (Lock()) {
        taken = ExtractBlock(AHandle, out);
        Unlock();
    }
    Application::instance().processMessages();
    return taken;
}

bool TzVyxPassVars::SetClnCmd(LongWord AHandle, PassedCmdTypes ACmd, qint32 ClnId)
{
    const QStringList block{ QStringLiteral("Begin=") + QString::number(AHandle),
        QString::number(int(ACmd)), QString::number(ClnId) };
    if (PutText(block))
        return true;
    PromptService::current().showMessage(QStringLiteral("unable to add Passed Variables"));
    return false;
}

bool TzVyxPassVars::GetClnCmd(LongWord AHandle, PassedCmdTypes& ACmd, qint32& ClnId)
{
    ACmd = pvcmdUnknown;
    ClnId = 0;
    QStringList lines;
    if (!TakeBlock(AHandle, lines)) {
        PromptService::current().showMessage(QStringLiteral("unable to Get Passed Variables"));
        return false;
    }
    // The block has already left the memory, so one with the wrong number of lines is dropped, and
    // no message is shown.
    if (lines.size() != 3)
        return false;
    const qint32 command = numberOr0(lines[1]);
    // An ordinal outside 0..7, or a line that is not a number (read as 0), gives pvcmdUnknown.
    ACmd = command >= pvcmdUnknown && command <= pvcmdShow ? PassedCmdTypes(command) : pvcmdUnknown;
    ClnId = numberOr0(lines[2]);
    return true;
}
