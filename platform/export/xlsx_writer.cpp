#include "platform/export/xlsx_writer.h"

#include "platform/core/exceptions.h"
#include "platform/core/numeric_locale.h"
#include "platform/export/page_table.h"
#include "platform/files/file_system.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <memory>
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
constexpr qsizetype kSheetNameMax = 31;

// A failure of the library, told with the user's file (the workbook is built under another name).
void check(lxw_error error, const QString& path)
{
    if (error != LXW_NO_ERROR)
        throw EStreamError(QStringLiteral("Cannot write the workbook %1: %2")
                               .arg(path, QString::fromUtf8(lxw_strerror(error))));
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

// The workbook being built in a private scratch folder. Until it is closed, dropping it frees it
// with what it wrote so far, at once and without writing a file.
class Workbook {
public:
    Workbook(const QString& path, const XlsxOptions& options)
        : path_(path)
        , scratch_(std::make_shared<QTemporaryDir>())
    {
        if (!scratch_->isValid())
            throw EStreamError(
                QStringLiteral("Cannot make a scratch folder for the workbook %1: %2")
                    .arg(path, scratch_->errorString()));
        folder_ = QFile::encodeName(scratch_->path());
        // Each row goes to the sheet's work file as it is written, so that the library holds
        // one row, not the report; the texts are then kept in their cells, not in a shared
        // table, and the rows must come in order, as they do.
        lxw_workbook_options libraryOptions{};
        libraryOptions.constant_memory = LXW_TRUE;
        libraryOptions.tmpdir = const_cast<char*>(folder_.constData());
        workbook_ = workbook_new_opt(QFile::encodeName(built()).constData(), &libraryOptions);
        if (!workbook_)
            throw EStreamError(QStringLiteral("Cannot create the workbook %1").arg(path));
        formats_ = std::make_unique<Formats>(workbook_, options);
    }

    ~Workbook()
    {
        if (workbook_)
            lxw_workbook_free(workbook_);
    }

    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    QString built() const { return scratch_->filePath(QStringLiteral("workbook.xlsx")); }

    lxw_worksheet* addSheet(const QString& name)
    {
        const QByteArray utf8 = name.toUtf8();
        lxw_worksheet* sheet
            = workbook_add_worksheet(workbook_, name.isEmpty() ? nullptr : utf8.constData());
        if (!sheet)
            throw EStreamError(
                QStringLiteral("Cannot write the workbook %1: no worksheet \"%2\" could be added")
                    .arg(path_, name));
        sheets_.push_back(sheet);
        return sheet;
    }

    const std::vector<lxw_worksheet*>& sheets() const { return sheets_; }
    Formats& formats() { return *formats_; }

    // Packs the sheets into the file. The library does it in one call that cannot be stopped
    // part way and takes long for a long report, so it runs on a thread of its own while the
    // caller's progress keeps the windows alive with the bytes written so far. When the
    // progress raises, the call is left to end alone; the scratch folder goes when it has.
    void close(const WorkProgress& progress)
    {
        auto result = std::make_shared<std::promise<lxw_error>>();
        std::future<lxw_error> closed = result->get_future();
        // The scratch folder and its name live until the close has ended.
        QThreadPool::globalInstance()->start([workbook = std::exchange(workbook_, nullptr),
                                                 scratch = scratch_, folder = folder_, result] {
            const CNumericLocaleScope pointDecimals; // the styles and widths are written here
            result->set_value(workbook_close(workbook));
        });
        const QString file = built();
        qint64 written = 0;
        do {
            if (progress)
                progress(WorkPhase::Compressing, written, 0);
            written = FileSystem::current().stamp(file).value_or(FileStamp{}).size;
        } while (closed.wait_for(std::chrono::milliseconds(25)) != std::future_status::ready);
        check(closed.get(), path_);
    }

private:
    QString path_;
    std::shared_ptr<QTemporaryDir> scratch_;
    QByteArray folder_; // the scratch folder's name as the library was given it
    lxw_workbook* workbook_ = nullptr;
    std::unique_ptr<Formats> formats_;
    std::vector<lxw_worksheet*> sheets_;
};

// The name of sheet `number` of a report too long for one: the report's name without the
// characters a sheet name may not hold, cut so that the number fits.
QString numberedSheetName(const QString& reportName, int number)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    QString name = QString(reportName).remove(forbidden).simplified();
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    const QString suffix = (name.isEmpty() ? QStringLiteral("Sheet") : QStringLiteral(" "))
        + QString::number(number);
    name = name.left(kSheetNameMax - suffix.size()).trimmed();
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name + suffix;
}

// Writes the cell and returns the width it asks of its column: a title's text spreads over the
// empty cells beside it and leaves its column narrow, so the figures beside it stay together; a
// number never spreads.
double writeCell(Workbook& workbook, lxw_worksheet* sheet, lxw_row_t row, const PageTableCell& cell,
    bool title, const QString& path)
{
    const auto column = static_cast<lxw_col_t>(cell.column);
    const auto number = parsePrintedNumber(cell.text);
    if (number)
        check(worksheet_write_number(sheet, row, column, number->value,
                  workbook.formats().get(number->numberFormat(), cell.font, title)),
            path);
    else
        check(worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(),
                  workbook.formats().get({}, cell.font, title)),
            path);
    return !title || number ? double(cell.text.size()) : 0;
}

// Writes the pages' rows in order. Every page begins on the sheet it fits on whole, so that
// each sheet opens with a page's heading rows; only a page longer than a sheet is cut.
void writeRows(Workbook& workbook, const PageModel& model, const PageTableColumns& columns,
    const XlsxOptions& options, const QString& path, const WorkProgress& progress)
{
    const qint64 rowsPerSheet = std::max(1, options.rowsPerSheet);
    // The empty row after the last page is never written: it holds no cells.
    const bool severalSheets = columns.rowCount() - 1 > rowsPerSheet;
    const auto nextSheet = [&] {
        return workbook.addSheet(severalSheets
                ? numberedSheetName(options.sheetName, int(workbook.sheets().size()) + 1)
                : QString());
    };
    lxw_worksheet* sheet = nextSheet();
    std::vector<double> widths(size_t(columns.columnCount()), 0);
    qint64 row = 0; // the next row of the sheet
    const qint64 pageCount = model.pageCount();
    qint64 pageNumber = 0;
    for (const Page& page : model.pages) {
        const std::vector<PageTableRow> rows = pageRows(page, columns);
        const qint64 textRows = qint64(rows.size()) - 1;
        if (row > 0 && row + textRows > rowsPerSheet) {
            sheet = nextSheet();
            row = 0;
        }
        for (const PageTableRow& pageRow : rows) {
            if (row == rowsPerSheet) {
                if (pageRow.cells.empty())
                    break; // the page's end at the sheet's end
                sheet = nextSheet();
                row = 0;
            }
            for (const PageTableCell& cell : pageRow.cells) {
                double& width = widths[size_t(cell.column)];
                width = std::max(width,
                    writeCell(workbook, sheet, lxw_row_t(row), cell,
                        columns.titleColumns[size_t(cell.column)], path));
            }
            ++row;
        }
        if (progress)
            progress(WorkPhase::Rows, ++pageNumber, pageCount);
    }
    for (lxw_worksheet* each : workbook.sheets())
        for (int column = 0; column < columns.columnCount(); ++column)
            check(worksheet_set_column(each, static_cast<lxw_col_t>(column),
                      static_cast<lxw_col_t>(column),
                      std::clamp(widths[size_t(column)] + 2, kMinColumnWidth, kMaxColumnWidth),
                      nullptr),
                path);
}

// Copies the finished workbook under the user's name, a block at a time.
void saveAs(const QString& built, const QString& path, const WorkProgress& progress)
{
    FileSystem& files = FileSystem::current();
    const qint64 size = files.stamp(built).value_or(FileStamp{}).size;
    const std::unique_ptr<ReadableFile> source = files.openForReading(built);
    files.replaceAtomically(path, [&](WritableFile& target) {
        QByteArray block(1 << 20, Qt::Uninitialized);
        qint64 copied = 0;
        if (progress)
            progress(WorkPhase::Saving, copied, size);
        while (const qint64 read = source->read(block.data(), block.size())) {
            target.append(QByteArrayView(block.constData(), read));
            copied += read;
            if (progress)
                progress(WorkPhase::Saving, copied, size);
        }
    });
}

} // namespace

void writeXlsxFile(const PageModel& model, const QString& path, const XlsxOptions& options,
    const WorkProgress& progress)
{
    // The library writes numbers, widths and sizes into the XML with the C library's printf.
    const CNumericLocaleScope pointDecimals;
    const PageTableColumns columns(model, progress);
    Workbook workbook(path, options);
    writeRows(workbook, model, columns, options, path, progress);
    workbook.close(progress);
    saveAs(workbook.built(), path, progress);
}
