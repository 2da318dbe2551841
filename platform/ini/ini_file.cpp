#include "platform/ini/ini_file.h"

#include "platform/files/file_system.h"
#include "platform/text/number_format.h"
#include "platform/text/text_encoding.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <chrono>
#include <memory>
#include <utility>

namespace {

// The code units of a file's encoding: one byte, or two in either byte order. The characters
// that give an ini file its structure (CR, LF, "=") are ASCII, one code unit in every encoding,
// and a byte equal to one of them is never part of another character in UTF-8.
class CodeUnits {
public:
    explicit CodeUnits(TextEncoding encoding)
        : width_(encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE ? 2 : 1)
        , bigEndian_(encoding == TextEncoding::Utf16BE)
    {
    }

    qsizetype width() const { return width_; }

    char16_t at(QByteArrayView bytes, qsizetype offset) const
    {
        if (width_ == 1)
            return uchar(bytes[offset]);
        const auto first = uchar(bytes[offset]);
        const auto second = uchar(bytes[offset + 1]);
        return bigEndian_ ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }

    // Where the first unit `ascii` stands in the bytes, or -1.
    qsizetype indexOf(QByteArrayView bytes, char ascii) const
    {
        for (qsizetype offset = 0; offset + width_ <= bytes.size(); offset += width_) {
            if (at(bytes, offset) == char16_t(ascii))
                return offset;
        }
        return -1;
    }

private:
    qsizetype width_;
    bool bigEndian_;
};

struct Line {
    QString text; // the content without its line break, for lookups
    qsizetype at = 0; // where the content starts in the bytes read ...
    qsizetype size = -1; // ... and how long it is; -1 for a changed or new line
    QByteArray content; // the encoded content of a changed or new line
    QByteArray lineBreak; // the encoded break; empty for a last line without one
};

QString foldedName(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

} // namespace

// The file as lines, each with its own bytes and line break, so that a change keeps the bytes of
// every line it does not touch. Lookups go through an index built when the file is read; once
// lines are added or removed they scan the lines instead.
class IniDocument {
public:
    // Without an index, lookups scan the lines: cheaper for a file read for a few lookups.
    static IniDocument parse(const QByteArray& bytes, bool indexed = true)
    {
        IniDocument document;
        document.original_ = bytes;
        document.setEncoding(detectTextEncoding(bytes));
        document.ascii_ = isAscii(bytes);
        const CodeUnits& units = document.units_;
        const qsizetype start = byteOrderMarkOf(document.encoding_).size();
        // A UTF-16 file can end in an odd byte; it stays at the end of the file.
        const qsizetype end = start + (bytes.size() - start) / units.width() * units.width();
        document.mark_ = bytes.left(start);
        document.tail_ = bytes.mid(end);
        qsizetype lineStart = start;
        for (qsizetype offset = start; offset < end; offset += units.width()) {
            const char16_t unit = units.at(bytes, offset);
            if (unit != u'\r' && unit != u'\n')
                continue;
            const bool crlf = unit == u'\r' && offset + units.width() < end
                && units.at(bytes, offset + units.width()) == u'\n';
            document.appendRead(lineStart, offset - lineStart,
                crlf                ? document.crlf_
                    : unit == u'\r' ? document.cr_
                                    : document.lf_);
            if (crlf)
                offset += units.width();
            lineStart = offset + units.width();
        }
        if (lineStart < end)
            document.appendRead(lineStart, end - lineStart, QByteArray());
        if (indexed)
            document.buildIndex();
        return document;
    }

    std::optional<QString> value(const QString& section, const QString& key) const
    {
        const qsizetype at = keyLine(section, key);
        if (at < 0)
            return std::nullopt;
        const QString& text = lines_[at].text;
        QString value = text.mid(text.indexOf(QLatin1Char('=')) + 1);
        // The profile functions hand values over as C strings: a NUL ends the value.
        if (const qsizetype nul = value.indexOf(QChar(0)); nul >= 0)
            value.truncate(nul);
        return value.trimmed();
    }

    void setValue(const QString& section, const QString& key, const QString& value)
    {
        followEncodingChanges();
        const qsizetype at = keyLine(section, key);
        if (at >= 0) {
            Line& line = lines_[at];
            const QByteArray old = contentOf(line).toByteArray();
            const qsizetype equals = units_.indexOf(old, '=');
            line.text = line.text.left(line.text.indexOf(QLatin1Char('=')) + 1) + value;
            // The key and the "=" keep their bytes; only the value is encoded.
            setContent(line, old.left(equals + units_.width()) + encode(value));
            noteNonAscii(old);
            return;
        }
        const QString entry = key + QLatin1Char('=') + value;
        const qsizetype header = sectionLine(section);
        if (header < 0) {
            insertLine(lines_.size(), QLatin1Char('[') + section + QLatin1Char(']'));
            insertLine(lines_.size(), entry);
            return;
        }
        qsizetype last = header;
        for (qsizetype i = header + 1; i < lines_.size() && !isSectionHeader(i); ++i) {
            if (!lines_[i].text.trimmed().isEmpty())
                last = i;
        }
        insertLine(last + 1, entry);
    }

    // False when the key is missing.
    bool removeKey(const QString& section, const QString& key)
    {
        followEncodingChanges();
        const qsizetype at = keyLine(section, key);
        if (at < 0)
            return false;
        noteNonAscii(contentOf(lines_[at]));
        lines_.removeAt(at);
        indexed_ = false;
        return true;
    }

    QStringList sectionNames() const
    {
        QStringList names;
        for (qsizetype i = 0; i < lines_.size(); ++i)
            if (isSectionHeader(i))
                names.append(sectionNameOf(lines_[i].text.trimmed()));
        return names;
    }

    // False when the section is there already.
    bool addSection(const QString& section)
    {
        followEncodingChanges();
        if (sectionLine(section) >= 0)
            return false;
        insertLine(lines_.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        return true;
    }

    // Lines before the first section belong to no section and stay.
    bool removeSections(const std::function<bool(const QString&)>& drop)
    {
        followEncodingChanges();
        bool removed = false;
        bool dropping = false;
        QList<Line> kept;
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            if (isSectionHeader(i)) {
                dropping = drop(sectionNameOf(lines_[i].text.trimmed()));
                removed = removed || dropping;
            }
            if (!dropping)
                kept.append(lines_[i]);
            else
                noteNonAscii(contentOf(lines_[i]));
        }
        lines_ = kept;
        indexed_ = false;
        return removed;
    }

    QByteArray bytes() const
    {
        QByteArray bytes = mark_;
        bytes.reserve(original_.size() + 256);
        for (const Line& line : lines_) {
            bytes.append(contentOf(line));
            bytes.append(line.lineBreak);
        }
        bytes.append(tail_);
        return bytes;
    }

private:
    void setEncoding(TextEncoding encoding)
    {
        encoding_ = encoding;
        units_ = CodeUnits(encoding);
        crlf_ = encodeUnmarked(u"\r\n", encoding);
        lf_ = encodeUnmarked(u"\n", encoding);
        cr_ = encodeUnmarked(u"\r", encoding);
    }

    void appendRead(qsizetype at, qsizetype size, const QByteArray& lineBreak)
    {
        const QByteArrayView content = QByteArrayView(original_).sliced(at, size);
        lines_.append({ decodeUnmarked(content, encoding_), at, size, QByteArray(), lineBreak });
    }

    QByteArrayView contentOf(const Line& line) const
    {
        return line.size >= 0 ? QByteArrayView(original_).sliced(line.at, line.size)
                              : QByteArrayView(line.content);
    }

    void setContent(Line& line, QByteArray content)
    {
        line.content = std::move(content);
        line.size = -1;
    }

    QByteArray encode(const QString& text)
    {
        bool allMapped = true;
        QByteArray bytes = encodeUnmarked(text, encoding_, &allMapped);
        // A plain ASCII file has no 8-bit history to keep: rather than lose characters to "?",
        // it becomes UTF-8. Its lines are ASCII, the same bytes in UTF-8.
        if (!allMapped && ascii_ && encoding_ == TextEncoding::Windows1252) {
            setEncoding(TextEncoding::Utf8);
            for (Line& line : lines_) {
                if (line.size < 0)
                    line.content = line.text.toUtf8();
            }
            bytes = encodeUnmarked(text, encoding_);
        }
        noteNonAscii(bytes);
        return bytes;
    }

    // Without a byte-order mark, the encoding of a file follows from its bytes, so removing or
    // adding non-ASCII bytes can change how the changed file reads back. The next change reads
    // it as the file it now is, so that changes made together give the file that changes made
    // one at a time give.
    void noteNonAscii(QByteArrayView bytes)
    {
        if (mark_.isEmpty() && !isAscii(bytes))
            encodingInDoubt_ = true;
    }

    void followEncodingChanges()
    {
        if (!encodingInDoubt_)
            return;
        encodingInDoubt_ = false;
        const QByteArray now = bytes();
        if (detectTextEncoding(now) != encoding_ || isAscii(now) != ascii_)
            *this = parse(now);
    }

    static QString sectionNameOf(const QString& trimmedLine)
    {
        const qsizetype close = trimmedLine.indexOf(QLatin1Char(']'));
        return trimmedLine.mid(1, close < 0 ? -1 : close - 1).trimmed();
    }

    static bool isHeaderText(const QString& text)
    {
        return text.trimmed().startsWith(QLatin1Char('['));
    }

    bool isSectionHeader(qsizetype at) const { return isHeaderText(lines_[at].text); }

    // The trimmed key of a line that holds one; comments hold none.
    static std::optional<QString> keyOf(const QString& text)
    {
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals < 0 || text.trimmed().startsWith(QLatin1Char(';')))
            return std::nullopt;
        return text.left(equals).trimmed();
    }

    void buildIndex()
    {
        sectionIndex_.clear();
        keyIndex_.clear();
        bool firstOfItsName = false;
        QHash<QString, qsizetype>* keys = nullptr;
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            const QString& text = lines_[i].text;
            if (isHeaderText(text)) {
                const QString name = foldedName(sectionNameOf(text.trimmed()));
                firstOfItsName = !sectionIndex_.contains(name);
                if (firstOfItsName) {
                    sectionIndex_.insert(name, i);
                    keys = &keyIndex_[name];
                }
                continue;
            }
            if (!firstOfItsName)
                continue; // before the first section, or in a later section of a known name
            if (const std::optional<QString> key = keyOf(text)) {
                const QString folded = key->toCaseFolded();
                if (!keys->contains(folded))
                    keys->insert(folded, i);
            }
        }
        indexed_ = true;
    }

    qsizetype sectionLine(const QString& section) const
    {
        if (indexed_)
            return sectionIndex_.value(section.toCaseFolded(), -1);
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            if (isSectionHeader(i)
                && sectionNameOf(lines_[i].text.trimmed()).compare(section, Qt::CaseInsensitive)
                    == 0)
                return i;
        }
        return -1;
    }

    qsizetype keyLine(const QString& section, const QString& key) const
    {
        if (indexed_) {
            const auto keys = keyIndex_.constFind(section.toCaseFolded());
            return keys == keyIndex_.cend() ? -1 : keys->value(key.toCaseFolded(), -1);
        }
        const qsizetype header = sectionLine(section);
        if (header < 0)
            return -1;
        for (qsizetype i = header + 1; i < lines_.size() && !isSectionHeader(i); ++i) {
            const std::optional<QString> lineKey = keyOf(lines_[i].text);
            if (lineKey && lineKey->compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // New lines take the file's first line break (CR LF in a file without one).
    QByteArray newLineBreak() const
    {
        for (const Line& line : lines_) {
            if (!line.lineBreak.isEmpty())
                return line.lineBreak;
        }
        return crlf_;
    }

    void insertLine(qsizetype at, const QString& text)
    {
        const QByteArray lineBreak = newLineBreak();
        // The line before the new one may be a last line without a break.
        if (at > 0 && lines_[at - 1].lineBreak.isEmpty())
            lines_[at - 1].lineBreak = lineBreak;
        lines_.insert(at, { text, 0, -1, encode(text), lineBreak });
        indexed_ = false;
    }

    QByteArray original_;
    QByteArray mark_; // the byte-order mark as read
    QByteArray tail_; // an odd last byte of a UTF-16 file
    QList<Line> lines_;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    CodeUnits units_{ TextEncoding::Windows1252 };
    QByteArray crlf_, lf_, cr_; // the line breaks in the file's encoding
    bool ascii_ = true; // every byte of the file is below 0x80
    bool encodingInDoubt_ = false;
    bool indexed_ = false;
    QHash<QString, qsizetype> sectionIndex_; // folded name -> first header of that name
    QHash<QString, QHash<QString, qsizetype>>
        keyIndex_; // in that first section: folded key -> line
};

namespace {

// A value that is not a whole number counts as missing.
int integerOr(const std::optional<QString>& text, int fallback)
{
    return text ? parseInteger(*text).value_or(fallback) : fallback;
}

// How long after a change a file's stamp is not trusted to tell the next change: time stamps
// are as coarse as a clock tick on local disks and two seconds on some shared folders.
constexpr qint64 kSettleNs = 2'000'000'000;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The files last read, each with the stamp it had; shared by every IniFile of the process.
class DocumentCache {
public:
    static DocumentCache& instance()
    {
        static DocumentCache cache;
        return cache;
    }

    std::shared_ptr<const IniDocument> find(
        const QString& fileName, const FileSystem& files, const FileStamp& stamp)
    {
        const QMutexLocker locker(&mutex_);
        const auto entry = entries_.constFind(fileName);
        if (entry == entries_.cend() || entry->files != &files || !(entry->stamp == stamp))
            return nullptr;
        return entry->document;
    }

    void store(const QString& fileName, const FileSystem& files, const FileStamp& stamp,
        std::shared_ptr<const IniDocument> document)
    {
        const QMutexLocker locker(&mutex_);
        entries_.insert(fileName, { &files, stamp, std::move(document) });
    }

    void forget(const QString& fileName)
    {
        const QMutexLocker locker(&mutex_);
        entries_.remove(fileName);
    }

private:
    struct Entry {
        const FileSystem* files;
        FileStamp stamp;
        std::shared_ptr<const IniDocument> document;
    };
    QMutex mutex_;
    QHash<QString, Entry> entries_;
};

QByteArray readIfPresent(FileSystem& files, const QString& fileName)
{
    return files.exists(fileName) ? files.readAll(fileName) : QByteArray();
}

// Reads the file under the folder's lock, lets `change` edit it, and replaces the file when the
// change says it changed something. Reading under the lock keeps a key another program wrote a
// moment ago; a file that exists but cannot be read raises here rather than being replaced by one
// holding only this change.
void rewrite(const QString& fileName, const std::function<bool(IniDocument&)>& change)
{
    FileSystem& files = FileSystem::current();
    const auto lock = files.lock(folderOf(fileName), LockMode::Exclusive);
    IniDocument document = IniDocument::parse(readIfPresent(files, fileName));
    if (!change(document))
        return;
    DocumentCache::instance().forget(fileName);
    files.replaceAtomically(fileName, document.bytes());
}

// Reading behaves as the profile functions do: a file that cannot be read reads as empty.
std::shared_ptr<const IniDocument> readForLookup(const QString& fileName)
{
    FileSystem& files = FileSystem::current();
    const qint64 readAt = nowNs();
    const std::optional<FileStamp> stamp = files.stamp(fileName);
    DocumentCache& cache = DocumentCache::instance();
    if (!stamp) {
        cache.forget(fileName);
        return std::make_shared<const IniDocument>(IniDocument::parse(QByteArray()));
    }
    if (auto document = cache.find(fileName, files, *stamp))
        return document;
    QByteArray bytes;
    try {
        bytes = files.readAll(fileName);
    } catch (const EStreamError&) {
    }
    auto document = std::make_shared<const IniDocument>(IniDocument::parse(bytes));
    // The stamp was taken before the read: a change after it gives another stamp, unless the
    // file changed within the time stamps' granularity, which the settling time rules out.
    if (stamp->modifiedNs < readAt - kSettleNs)
        cache.store(fileName, files, *stamp, document);
    else
        cache.forget(fileName);
    return document;
}

bool holdsAny(const QString& text, QLatin1StringView characters)
{
    for (const QChar c : characters) {
        if (text.contains(c))
            return true;
    }
    return false;
}

void refuseUnsafe(
    const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    const auto refuse = [&](const QString& what, const QString& text) {
        throw EIniFileError(QStringLiteral("Cannot write %1 \"%2\" to ini file %3: it would break "
                                           "the file's lines")
                                .arg(what, text, fileName));
    };
    static const QLatin1StringView nameBreakers("]=\r\n\0", 5);
    static const QLatin1StringView valueBreakers("\r\n\0", 3);
    if (holdsAny(section, nameBreakers))
        refuse(QStringLiteral("section"), section);
    if (holdsAny(key, nameBreakers) || key.startsWith(QLatin1Char('['))
        || key.startsWith(QLatin1Char(';')))
        refuse(QStringLiteral("key"), key);
    if (holdsAny(value, valueBreakers))
        refuse(QStringLiteral("a value for key"), key);
}

} // namespace

IniFile::IniFile(QString fileName)
    : fileName_(std::move(fileName))
{
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    return readForLookup(fileName_)->value(section.trimmed(), key.trimmed());
}

QString IniFile::readString(
    const QString& section, const QString& key, const QString& fallback) const
{
    return value(section, key).value_or(fallback);
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    return integerOr(value(section, key), fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    apply(IniChanges().writeString(section, key, value));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    apply(IniChanges().writeInteger(section, key, value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    apply(IniChanges().writeBool(section, key, value));
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    bool removed = false;
    rewrite(fileName_, [&](IniDocument& document) {
        removed = document.removeKey(section.trimmed(), key.trimmed());
        return removed;
    });
    return removed;
}

void IniFile::apply(const IniChanges& changes)
{
    for (const IniChanges::Change& change : changes.changes_) {
        if (change.value)
            refuseUnsafe(fileName_, change.section, change.key, *change.value);
    }
    if (changes.isEmpty())
        return;
    rewrite(fileName_, [&](IniDocument& document) {
        bool changed = false;
        for (const IniChanges::Change& change : changes.changes_) {
            if (change.value) {
                document.setValue(change.section, change.key, *change.value);
                changed = true;
            } else {
                changed = document.removeKey(change.section, change.key) || changed;
            }
        }
        return changed;
    });
}

QStringList IniFile::sections() const
{
    return readForLookup(fileName_)->sectionNames();
}

void IniFile::addSection(const QString& section)
{
    const QString trimmed = section.trimmed();
    refuseUnsafe(fileName_, trimmed, QString(), QString()); // only the section name to check
    rewrite(fileName_, [&](IniDocument& document) { return document.addSection(trimmed); });
}

bool IniFile::eraseSections(const std::function<bool(const QString& section)>& drop)
{
    bool removed = false;
    rewrite(fileName_, [&](IniDocument& document) {
        removed = document.removeSections(drop);
        return removed;
    });
    return removed;
}

IniText::IniText(const QByteArray& bytes)
    : document_(std::make_unique<const IniDocument>(IniDocument::parse(bytes, false)))
{
}

IniText::~IniText() = default;

std::optional<QString> IniText::value(const QString& section, const QString& key) const
{
    return document_->value(section.trimmed(), key.trimmed());
}

int IniText::readInteger(const QString& section, const QString& key, int fallback) const
{
    return integerOr(value(section, key), fallback);
}

IniChanges& IniChanges::writeString(
    const QString& section, const QString& key, const QString& value)
{
    changes_.append({ section.trimmed(), key.trimmed(), value });
    return *this;
}

IniChanges& IniChanges::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

IniChanges& IniChanges::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

IniChanges& IniChanges::deleteKey(const QString& section, const QString& key)
{
    changes_.append({ section.trimmed(), key.trimmed(), std::nullopt });
    return *this;
}
