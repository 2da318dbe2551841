#include "platform/export/xlsx_writer.h"

#include "platform/core/exceptions.h"
#include "platform/core/numeric_locale.h"
#include "platform/export/page_table.h"
#include "platform/files/file_system.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <tuple>
#include <xlsxwriter.h>

std::optional<PrintedNumber> parsePrintedNumber(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(-)?(\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.(\\d+))?$"));
    QString body = text.trimmed();
    PrintedNumber number;
    if (body.size() > 2 && body.startsWith(QLatin1Char('(')) && body.endsWith(QLatin1Char(')'))) {
        number.parenthesised = true;
        body = body.mid(1, body.size() - 2);
    }
    const QRegularExpressionMatch match = pattern.match(body);
    if (!match.hasMatch() || (number.parenthesised && match.hasCaptured(1)))
        return std::nullopt;
    const QString whole = match.captured(2);
    if (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        return std::nullopt; // a code such as 007, not an amount
    QString digits = whole;
    digits.remove(QLatin1Char(','));
    const QString fraction = match.captured(3);
    QString significant = digits + fraction;
    while (significant.size() > 1 && significant.startsWith(QLatin1Char('0')))
        significant.remove(0, 1);
    if (significant.size() > 15)
        return std::nullopt;
    number.grouped = whole.contains(QLatin1Char(','));
    number.decimals = static_cast<int>(fraction.size());
    number.value
        = (digits + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction))
              .toDouble();
    if (match.hasCaptured(1) || number.parenthesised)
        number.value = -number.value;
    return number;
}

QString PrintedNumber::numberFormat() const
{
    QString format = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    if (parenthesised)
        format += QStringLiteral(";(%1)").arg(format);
    return format;
}

namespace {

constexpr double kMinColumnWidth = 4;
constexpr double kMaxColumnWidth = 60;

void check(lxw_error error, const QString& what)
{
    if (error != LXW_NO_ERROR)
        throw EStreamError(QStringLiteral("Cannot write the workbook %1: %2")
                               .arg(what, QString::fromUtf8(lxw_strerror(error))));
}

// The formats of one workbook, one per combination of number format and font style.
class Formats {
public:
    Formats(lxw_workbook* workbook, const XlsxOptions& options)
        : workbook_(workbook)
        , options_(options)
    {
    }

    lxw_format* get(const QString& numberFormat, const PageFont& font, bool centred)
    {
        const Key key{ numberFormat, font.bold, font.italic, font.underline, centred };
        if (const auto it = formats_.find(key); it != formats_.end())
            return it->second;
        lxw_format* format = workbook_add_format(workbook_);
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.toUtf8().constData());
        if (!options_.fontName.isEmpty())
            format_set_font_name(format, options_.fontName.toUtf8().constData());
        if (options_.fontPoints > 0)
            format_set_font_size(format, options_.fontPoints);
        if (font.bold)
            format_set_bold(format);
        if (font.italic)
            format_set_italic(format);
        if (font.underline)
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        if (centred)
            format_set_align(format, LXW_ALIGN_CENTER);
        formats_.emplace(key, format);
        return format;
    }

private:
    using Key = std::tuple<QString, bool, bool, bool, bool>;
    lxw_workbook* workbook_;
    const XlsxOptions& options_;
    std::map<Key, lxw_format*> formats_;
};

void writeWorkbook(const PageTable& table, const QString& fileName, const XlsxOptions& options)
{
    lxw_workbook* workbook = workbook_new(QFile::encodeName(fileName).constData());
    if (!workbook)
        throw EStreamError(QStringLiteral("Cannot create the workbook %1").arg(fileName));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    Formats formats(workbook, options);
    std::vector<double> widths(table.columnCount, 0);
    lxw_row_t rowNumber = 0;
    try {
        for (const PageTableRow& row : table.rows) {
            for (const PageTableCell& cell : row.cells) {
                const auto column = static_cast<lxw_col_t>(cell.column);
                const bool title = table.titleColumns[cell.column];
                const auto number = parsePrintedNumber(cell.text);
                if (number)
                    check(worksheet_write_number(sheet, rowNumber, column, number->value,
                              formats.get(number->numberFormat(), cell.font, title)),
                        fileName);
                else
                    check(worksheet_write_string(sheet, rowNumber, column,
                              cell.text.toUtf8().constData(), formats.get({}, cell.font, title)),
                        fileName);
                // A title's text spreads over the empty cells beside it and leaves its column
                // narrow, so the figures beside it stay together; a number never spreads.
                if (!title || number)
                    widths[cell.column] = std::max<double>(widths[cell.column], cell.text.size());
            }
            ++rowNumber;
        }
        for (int column = 0; column < table.columnCount; ++column)
            check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column),
                      static_cast<lxw_col_t>(column),
                      std::clamp(widths[column] + 2, kMinColumnWidth, kMaxColumnWidth), nullptr),
                fileName);
    } catch (...) {
        workbook_close(workbook);
        throw;
    }
    check(workbook_close(workbook), fileName);
}

} // namespace

void writeXlsxFile(const PageModel& model, const QString& path, const XlsxOptions& options)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw EStreamError(QStringLiteral("Cannot make a scratch folder for the workbook %1: %2")
                               .arg(path, scratch.errorString()));
    const QString built = scratch.filePath(QStringLiteral("workbook.xlsx"));
    // The library writes numbers, widths and sizes into the XML with the C library's printf.
    const CNumericLocaleScope pointDecimals;
    writeWorkbook(pageTableOf(model), built, options);
    FileSystem& files = FileSystem::current();
    files.replaceAtomically(path, files.readAll(built));
}
