/*
 * Reads exported csv and xlsx files back into plain values for tests to compare. Csv text is
 * parsed character by character, and an xlsx workbook is read one member at a time through the
 * external unzip program. A worksheet's cells are placed in a grid by their reference, and string
 * cells take their text from the shared strings table by index. A cell's style index picks its
 * number format, bold and centring from a list built out of styles.xml, and XlsxCell::shown then
 * applies that format to numbers.
 */
#include "support/spreadsheet_files.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QXmlStreamReader>

#include <map>

// quoted is true between an opening and a closing quote, and wasQuoted remembers that the current
// field began with one; wasQuoted decides the format errors and whether an empty-looking line
// holds a field.
QList<QStringList> parseCsv(const QByteArray& data, QString* error)
{
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false; // inside a quoted field
    bool wasQuoted = false; // the current field was quoted
    // Only the first problem is kept, and parsing goes on after it.
    const auto fail = [error](const QString& why) {
        if (error && error->isEmpty())
            *error = why;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside quotes is one literal quote: "a""b" gives a"b.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            // A quote after text, as in ab"c, or after a closed quoted part is reported, yet it
            // still opens a quoted part.
            if (!field.isEmpty() || wasQuoted)
                fail(QStringLiteral("quote inside an unquoted field at %1").arg(i));
            quoted = wasQuoted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
            wasQuoted = false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            // An empty line adds an empty record, while a line holding only "" adds a record with
            // one empty field.
            if (!record.isEmpty() || !field.isEmpty() || wasQuoted)
                record << field;
            records << record;
            record.clear();
            field.clear();
            wasQuoted = false;
        } else {
            if (wasQuoted)
                fail(QStringLiteral("text after a closing quote at %1").arg(i));
            field += c;
        }
    }
    if (quoted)
        fail(QStringLiteral("unclosed quote"));
    if (!record.isEmpty() || !field.isEmpty())
        records << (record << field);
    return records;
}

// The section before the first semicolon sets decimals and grouping, and its decimals are the
// characters after its point. Example: -1234.5 with "#,##0.00;(#,##0.00)" shows (1,234.50), and
// with "#,##0.00" it shows -1,234.50.
QString XlsxCell::shown() const
{
    if (!number)
        return text;
    QString positive = format.section(u';', 0, 0);
    const qsizetype point = positive.indexOf(u'.');
    const int decimals = point < 0 ? 0 : static_cast<int>(positive.size() - point - 1);
    const double value = text.toDouble();
    // A fixed locale keeps comma grouping and point decimals the same on any test machine.
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    if (!positive.contains(u','))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString digits = locale.toString(std::abs(value), 'f', decimals);
    if (value >= 0)
        return digits;
    return format.contains(u';') ? QStringLiteral("(%1)").arg(digits) : u'-' + digits;
}

// A program that does not start, a run over 60 seconds or a non-zero exit, as for a missing
// member, gives an empty result.
QByteArray unzipMember(const QString& zipPath, const QString& member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-p"), zipPath, member });
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

namespace {

// The number format code of each built-in format id the writer may use.
const std::map<int, QString> kBuiltInFormats
    = { { 0, QStringLiteral("General") }, { 1, QStringLiteral("0") }, { 2, QStringLiteral("0.00") },
          { 3, QStringLiteral("#,##0") }, { 4, QStringLiteral("#,##0.00") } };

// There is one entry per xf element of cellXfs, in order, so a cell's s attribute indexes this
// list.
struct CellStyle {
    QString format;
    bool bold = false;
    bool centred = false;
};

// Relies on fonts coming before cellXfs, since each xf looks up its fontId in fontBold as built so
// far.
QList<CellStyle> readStyles(const QByteArray& xml)
{
    std::map<int, QString> formats = kBuiltInFormats;
    QList<bool> fontBold;
    QList<CellStyle> styles;
    QXmlStreamReader reader(xml);
    bool inCellXfs = false;
    bool inFonts = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto name = reader.name();
        if (reader.isEndElement()) {
            if (name == u"cellXfs")
                inCellXfs = false;
            if (name == u"fonts")
                inFonts = false;
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const auto attributes = reader.attributes();
        if (name == u"numFmt")
            formats[attributes.value(QLatin1String("numFmtId")).toInt()]
                = attributes.value(QLatin1String("formatCode")).toString();
        else if (name == u"fonts")
            inFonts = true;
        else if (inFonts && name == u"font")
            fontBold << false;
        else if (inFonts && name == u"b" && !fontBold.isEmpty())
            fontBold.last() = true;
        else if (name == u"cellXfs")
            inCellXfs = true;
        else if (inCellXfs && name == u"xf") {
            const int font = attributes.value(QLatin1String("fontId")).toInt();
            // A fontId past the fonts read counts as not bold, and an unknown numFmtId yields an
            // empty format.
            styles << CellStyle{ formats[attributes.value(QLatin1String("numFmtId")).toInt()],
                font < fontBold.size() && fontBold[font] };
        } else if (inCellXfs && name == u"alignment" && !styles.isEmpty())
            styles.last().centred = attributes.value(QLatin1String("horizontal")) == u"center";
    }
    return styles;
}

// Each si is one entry whose text joins all its t runs, so a shared index is a position in this
// list.
QStringList readSharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"si")
            strings << QString();
        else if (reader.isStartElement() && reader.name() == u"t" && !strings.isEmpty())
            strings.last() += reader.readElementText();
    }
    return strings;
}

// Row and column (from 0) of a reference such as "AB12".
std::pair<int, int> cellPosition(const QString& reference)
{
    // Letters count in base 26 with A as 1 and no zero, and the digits give the 1-based row:
    // "AB12" gives column 1*26+2 = 28 and row 12, returned as (11, 27).
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i)
        column = column * 26 + (reference[i].unicode() - u'A' + 1);
    return { reference.mid(i).toInt() - 1, column - 1 };
}

} // namespace

QStringList xlsxSheetNames(const QString& path)
{
    QStringList names;
    QXmlStreamReader reader(unzipMember(path, QStringLiteral("xl/workbook.xml")));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"sheet")
            names << reader.attributes().value(QLatin1String("name")).toString();
    }
    return names;
}

QList<QList<XlsxCell>> readXlsxSheet(const QString& path, QString* error, int sheet)
{
    const QByteArray sheetXml
        = unzipMember(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet));
    if (sheetXml.isEmpty()) {
        if (error)
            *error = QStringLiteral("no worksheet %1 in %2").arg(sheet).arg(path);
        return {};
    }
    // Without shared strings or styles these are empty, so string indexes give empty text and
    // every cell gets the General format.
    const QStringList strings
        = readSharedStrings(unzipMember(path, QStringLiteral("xl/sharedStrings.xml")));
    const QList<CellStyle> styles = readStyles(unzipMember(path, QStringLiteral("xl/styles.xml")));

    QList<QList<XlsxCell>> rows;
    QXmlStreamReader reader(sheetXml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != u"c")
            continue;
        const auto [row, column]
            = cellPosition(reader.attributes().value(QLatin1String("r")).toString());
        const QString type = reader.attributes().value(QLatin1String("t")).toString();
        const int style = reader.attributes().value(QLatin1String("s")).toInt();
        XlsxCell cell;
        cell.present = true;
        cell.format = style < styles.size() ? styles[style].format : QStringLiteral("General");
        cell.bold = style < styles.size() && styles[style].bold;
        cell.centred = style < styles.size() && styles[style].centred;
        while (reader.readNextStartElement()) {
            if (reader.name() == u"v") {
                cell.text = reader.readElementText();
            } else if (reader.name() == u"is") { // an inline string: its text runs
                while (reader.readNextStartElement()) {
                    if (reader.name() == u"t")
                        cell.text += reader.readElementText();
                    else
                        reader.skipCurrentElement();
                }
            } else {
                reader.skipCurrentElement();
            }
        }
        // A shared index outside the table gives empty text; only cells with no type or type n
        // count as numbers.
        if (type == u"s")
            cell.text = strings.value(cell.text.toInt());
        else
            cell.number = type.isEmpty() || type == u"n";
        // The grid grows to reach the cell: skipped rows are empty lists and skipped cells have
        // present false.
        while (rows.size() <= row)
            rows << QList<XlsxCell>();
        while (rows[row].size() <= column)
            rows[row] << XlsxCell();
        rows[row][column] = cell;
    }
    if (reader.hasError() && error)
        *error = reader.errorString();
    return rows;
}

QList<double> readXlsxColumnWidths(const QString& path)
{
    QList<double> widths;
    QXmlStreamReader reader(unzipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != u"col")
            continue;
        const auto attributes = reader.attributes();
        // min and max count from 1, both included; min 2, max 3, width 15 on an empty list gives
        // [0, 15, 15].
        const int last = attributes.value(QLatin1String("max")).toInt();
        while (widths.size() < last)
            widths << 0;
        for (int column = attributes.value(QLatin1String("min")).toInt(); column <= last; ++column)
            widths[column - 1] = attributes.value(QLatin1String("width")).toDouble();
    }
    return widths;
}

// Parse errors are ignored here; simplified() folds line ends inside fields and runs of blanks
// into single blanks.
QString csvFileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList fields;
    for (const QStringList& record : parseCsv(file.readAll()))
        fields << record;
    return fields.join(u' ').simplified();
}
