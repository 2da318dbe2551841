/*
 * Gives each message name one id, shared by all processes of the user, through an append-only
 * table file read and extended under an exclusive flock. Lookup, the choice of index and the
 * append happen under one lock, so two processes registering the same new name get the same line.
 * A per-process hash answers repeat lookups without touching the file.
 */
#include "platform/ipc/message_names.h"

#include "platform/ipc/runtime_folder.h"
#include "platform/ipc/system_error.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The table file holds one percent-encoded name a line; a name's id is 0xC000 + its line number
// counted from 0. Lines are only ever appended, so a known id never changes.
class NameTableFile {
public:
    NameTableFile()
        : fd_(openRuntimeFile(RuntimeFolder::path() + QStringLiteral("/message-names")))
    {
        // The flock blocks until granted and is retried only when a signal interrupts it.
        while (::flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR)
                fail(QStringLiteral("Cannot lock the message name table"));
    }
    ~NameTableFile() { ::close(fd_); }
    NameTableFile(const NameTableFile&) = delete;
    NameTableFile& operator=(const NameTableFile&) = delete;

    // For example, content "a\nb\nc" gives complete = 4; the file is cut to "a\nb\n", and
    // splitting yields ["a","b",""], trimmed to ["a","b"]. An empty file gives complete = 0 and no
    // lines.
    QList<QByteArray> readLines()
    {
        QByteArray content;
        char buffer[8192];
        if (::lseek(fd_, 0, SEEK_SET) < 0)
            fail(QStringLiteral("Cannot read the message name table"));
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(QStringLiteral("Cannot read the message name table"));
            if (n == 0)
                break;
            content.append(buffer, n);
        }
        // A line without its end was cut by a crash during an append: it does not count.
        const qsizetype complete = content.lastIndexOf('\n') + 1;
        if (complete < content.size() && ::ftruncate(fd_, complete) != 0)
            fail(QStringLiteral("Cannot repair the message name table"));
        content.truncate(complete);
        QList<QByteArray> lines = content.split('\n');
        lines.removeLast(); // after the last line end
        return lines;
    }

    void append(const QByteArray& line)
    {
        // The seek to the end happens under the lock, so no other process appends between the read
        // and this write.
        const QByteArray data = line + '\n';
        if (::lseek(fd_, 0, SEEK_END) < 0
            || ::write(fd_, data.constData(), data.size()) != data.size())
            fail(QStringLiteral("Cannot write the message name table"));
    }

private:
    int fd_;

    [[noreturn]] void fail(const QString& what) { throw SystemError(what, errno); }
};

QHash<QString, unsigned>& knownIds()
{
    static QHash<QString, unsigned> ids;
    return ids;
}

} // namespace

unsigned registerMessageName(const QString& name)
{
    auto& known = knownIds();
    if (auto it = known.constFind(name); it != known.constEnd())
        return *it;

    NameTableFile table;
    // Space is left as is, but a newline becomes %0A, so every name stays on one line.
    const QByteArray encoded = name.toUtf8().toPercentEncoding(" ");
    const QList<QByteArray> lines = table.readLines();
    qsizetype index = lines.indexOf(encoded);
    if (index < 0) {
        index = lines.size();
        // Indices 0 to 0x3FFF are usable, so the table holds 16384 names; registering the next new
        // one raises ENOSPC.
        if (kFirstRegisteredMessage + index > kLastRegisteredMessage)
            throw SystemError(QStringLiteral("No message id is left for %1").arg(name), ENOSPC);
        table.append(encoded);
    }
    const unsigned id = kFirstRegisteredMessage + unsigned(index);
    known.insert(name, id);
    return id;
}
