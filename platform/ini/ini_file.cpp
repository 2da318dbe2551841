#include "platform/ini/ini_file.h"

#include "platform/files/file_system.h"
#include "platform/text/number_format.h"
#include "platform/text/text_encoding.h"

#include <QList>

#include <functional>

namespace {

struct Line {
    QString text;
    QString lineBreak; // "\r\n", "\n", "\r", or empty for a last line without one
};

// The file as lines, each with its own line break, so that a write keeps every other byte.
class IniDocument {
public:
    static IniDocument parse(const QByteArray& bytes)
    {
        IniDocument document;
        document.wasAscii_ = isAscii(bytes);
        const DecodedText decoded = decodeText(bytes);
        document.encoding_ = decoded.encoding;
        const QString& text = decoded.text;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                continue;
            const qsizetype breakLength
                = text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == '\n' ? 2
                                                                                             : 1;
            document.lines_.append({ text.mid(start, i - start), text.mid(i, breakLength) });
            i += breakLength - 1;
            start = i + 1;
        }
        if (start < text.size())
            document.lines_.append({ text.mid(start), QString() });
        for (const Line& line : document.lines_) {
            if (!line.lineBreak.isEmpty()) {
                document.lineBreak_ = line.lineBreak;
                break;
            }
        }
        return document;
    }

    std::optional<QString> value(const QString& section, const QString& key) const
    {
        const qsizetype at = keyLine(section, key);
        if (at < 0)
            return std::nullopt;
        const QString& text = lines_[at].text;
        return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
    }

    void setValue(const QString& section, const QString& key, const QString& value)
    {
        const qsizetype at = keyLine(section, key);
        if (at >= 0) {
            QString& text = lines_[at].text;
            text = text.left(text.indexOf(QLatin1Char('=')) + 1) + value;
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
        if (sectionLine(section) >= 0)
            return false;
        insertLine(lines_.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        return true;
    }

    // Lines before the first section belong to no section and stay.
    bool removeSections(const std::function<bool(const QString&)>& drop)
    {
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
        }
        lines_ = kept;
        return removed;
    }

    QByteArray bytes() const
    {
        QString text;
        for (const Line& line : lines_)
            text += line.text + line.lineBreak;
        bool allMapped = true;
        QByteArray bytes = encodeText(text, encoding_, &allMapped);
        // A plain ASCII file has no 8-bit history to keep: rather than lose characters to "?",
        // it becomes UTF-8.
        if (!allMapped && wasAscii_)
            bytes = encodeText(text, TextEncoding::Utf8);
        return bytes;
    }

private:
    static QString sectionNameOf(const QString& trimmedLine)
    {
        const qsizetype close = trimmedLine.indexOf(QLatin1Char(']'));
        return trimmedLine.mid(1, close < 0 ? -1 : close - 1).trimmed();
    }

    bool isSectionHeader(qsizetype at) const
    {
        return lines_[at].text.trimmed().startsWith(QLatin1Char('['));
    }

    qsizetype sectionLine(const QString& section) const
    {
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
        const qsizetype header = sectionLine(section);
        if (header < 0)
            return -1;
        for (qsizetype i = header + 1; i < lines_.size() && !isSectionHeader(i); ++i) {
            const QString& text = lines_[i].text;
            const qsizetype equals = text.indexOf(QLatin1Char('='));
            if (equals < 0 || text.trimmed().startsWith(QLatin1Char(';')))
                continue;
            if (text.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    void insertLine(qsizetype at, const QString& text)
    {
        // The line before the new one may be a last line without a break.
        if (at > 0 && lines_[at - 1].lineBreak.isEmpty())
            lines_[at - 1].lineBreak = lineBreak_;
        lines_.insert(at, { text, lineBreak_ });
    }

    QList<Line> lines_;
    QString lineBreak_ = QStringLiteral("\r\n");
    TextEncoding encoding_ = TextEncoding::Windows1252;
    bool wasAscii_ = true;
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
    if (change(document))
        files.replaceAtomically(fileName, document.bytes());
}

// Reading behaves as the profile functions do: a file that cannot be read reads as empty.
IniDocument readForLookup(const QString& fileName)
{
    try {
        return IniDocument::parse(readIfPresent(FileSystem::current(), fileName));
    } catch (const EStreamError&) {
        return IniDocument::parse(QByteArray());
    }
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
    return readForLookup(fileName_).value(section.trimmed(), key.trimmed());
}

QString IniFile::readString(
    const QString& section, const QString& key, const QString& fallback) const
{
    return value(section, key).value_or(fallback);
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    const std::optional<QString> text = value(section, key);
    return text ? parseInteger(*text).value_or(fallback) : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString trimmedSection = section.trimmed();
    const QString trimmedKey = key.trimmed();
    refuseUnsafe(fileName_, trimmedSection, trimmedKey, value);
    rewrite(fileName_, [&](IniDocument& document) {
        document.setValue(trimmedSection, trimmedKey, value);
        return true;
    });
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::sections() const
{
    return readForLookup(fileName_).sectionNames();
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
