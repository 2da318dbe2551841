/*
 * Implements the printer object over paint devices. DevicePrinter keeps a list of PrintTargets and
 * a current position, and forwards orientation, page size and the set-up dialog to the target at
 * that position. A job lives in a Job that pairs that target with a QPainter opened on the device
 * the target's beginJob() returns; printing() reports whether a Job exists, and draws and
 * newPage() need one. endDoc() ends the painter and then calls finishJob(). abort() and a failed
 * start or end call discardJob() instead. Two targets are defined here: system printers through
 * QPrinter, and a card printer that buffers a PDF in memory and writes it into a folder as a whole
 * file.
 */
#include "platform/printing/device_printer.h"

#include "platform/files/atomic_file_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <cmath>

PrintTarget::~PrintTarget() = default;

// The job in progress. `target` is the printer that was current when beginDoc() ran; changing the
// position is refused while printing, so the job stays on that printer.
struct DevicePrinter::Job {
    PrintTarget* target = nullptr;
    QPainter painter;
};

// The default is held within the list by defaultIndexAmong(), or is -1 when there are no targets,
// and the current position starts at it.
DevicePrinter::DevicePrinter(std::vector<std::unique_ptr<PrintTarget>> targets, int defaultIndex)
    : targets_(std::move(targets))
    , defaultIndex_(defaultIndexAmong(defaultIndex, int(targets_.size())))
    , index_(defaultIndex_)
{
}

// A job still open at destruction is dropped, so its target gets discardJob() rather than a
// half-painted document.
DevicePrinter::~DevicePrinter()
{
    if (job_)
        abort();
}

QStringList DevicePrinter::printerNames()
{
    QStringList names;
    for (const auto& target : targets_)
        names.append(target->name());
    return names;
}

int DevicePrinter::defaultPrinterIndex()
{
    return defaultIndex_;
}

int DevicePrinter::printerIndex()
{
    return index_;
}

void DevicePrinter::setPrinterIndex(int index)
{
    index_ = checkedPrinterIndex(index, int(targets_.size()), defaultIndex_);
}

// The position is -1 only when there are no targets, so every call that needs a printer raises
// then.
PrintTarget& DevicePrinter::target()
{
    if (index_ < 0 || index_ >= int(targets_.size()))
        throw EPrinterError(QStringLiteral("There is no default printer currently selected"));
    return *targets_[size_t(index_)];
}

PageOrientation DevicePrinter::orientation()
{
    return target().orientation();
}

void DevicePrinter::setOrientation(PageOrientation orientation)
{
    if (job_)
        throw EPrinterError(QStringLiteral("Cannot change the orientation while printing"));
    target().setOrientation(orientation);
}

QSize DevicePrinter::pageSize()
{
    return target().pageSize();
}

void DevicePrinter::beginDoc(const QString& title)
{
    if (job_)
        throw EPrinterError(QStringLiteral("Printing in progress"));
    // The job is built aside and stored only once the painter has started. A failed start
    // therefore leaves printing() false, and the target it had begun gets discardJob().
    auto job = std::make_unique<Job>();
    job->target = &target();
    QPagedPaintDevice& device = job->target->beginJob(title);
    if (!job->painter.begin(&device)) {
        job->target->discardJob();
        throw EPrinterError(QStringLiteral("Cannot start printing on ") + job->target->name());
    }
    job_ = std::move(job);
    // The font is applied after the painter has begun, because QPainter::begin() resets the
    // painter's settings to their defaults.
    job_->painter.setFont(deviceFont());
}

void DevicePrinter::checkPrinting()
{
    if (!job_)
        throw EPrinterError(QStringLiteral("Printer is not currently printing"));
}

void DevicePrinter::newPage()
{
    checkPrinting();
    // The painter's device is the one beginJob() returned, so the cast back to QPagedPaintDevice
    // holds.
    auto* device = static_cast<QPagedPaintDevice*>(job_->painter.device());
    if (!device->newPage())
        throw EPrinterError(QStringLiteral("Cannot start a new page"));
}

void DevicePrinter::endDoc()
{
    checkPrinting();
    // The job leaves job_ before it ends, so printing() is false after endDoc() whether it
    // succeeded or raised. A failed end discards the job. A failing finishJob() raises after
    // painting has already ended.
    std::unique_ptr<Job> job = std::move(job_);
    const bool ended = job->painter.end();
    if (!ended) {
        job->target->discardJob();
        throw EPrinterError(QStringLiteral("Printing failed on ") + job->target->name());
    }
    job->target->finishJob();
}

void DevicePrinter::abort()
{
    if (!job_)
        return;
    // discardJob() runs while the painter is still active, as PrintTarget requires, and end()
    // follows it. The result of end() is not looked at because the job is dropped anyway.
    std::unique_ptr<Job> job = std::move(job_);
    job->target->discardJob();
    job->painter.end();
}

bool DevicePrinter::printing() const
{
    return job_ != nullptr;
}

QFont DevicePrinter::deviceFont() const
{
    return qtFontOf(font_);
}

void DevicePrinter::setFont(const FontDescription& font)
{
    font_ = font;
    // Outside a job the font is only remembered. beginDoc() and the text measures below read it
    // from font_.
    if (job_)
        job_->painter.setFont(deviceFont());
}

namespace {

// Metrics of a font at a resolution, without a device of that printer.
QFontMetrics metricsAt(const QFont& font, int dotsPerInch)
{
    // One 1x1 image serves every measurement, and only its resolution is reset on each call. At
    // 300 dpi, 300 / 0.0254 = 11811.02, which rounds to 11811 dots per meter.
    static QImage measure(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    measure.setDotsPerMeterX(dotsPerMeter);
    measure.setDotsPerMeterY(dotsPerMeter);
    return QFontMetrics(font, &measure);
}

} // namespace

int DevicePrinter::textWidth(const QString& text)
{
    // During a job, the painter's own metrics on the printer's device are used. Before a job, the
    // same font is measured at the target's resolution, so a layout can be worked out before
    // beginDoc().
    if (job_)
        return job_->painter.fontMetrics().horizontalAdvance(text);
    return metricsAt(deviceFont(), target().dotsPerInch()).horizontalAdvance(text);
}

int DevicePrinter::textHeight(const QString&)
{
    // The height is the font's line height, whatever the text.
    if (job_)
        return job_->painter.fontMetrics().height();
    return metricsAt(deviceFont(), target().dotsPerInch()).height();
}

void DevicePrinter::textOut(int x, int y, const QString& text)
{
    checkPrinting();
    QPainter& painter = job_->painter;
    painter.setPen(colorFromCode(font_.color));
    // The caller's y is the top of the text, but drawText() takes the baseline, so the ascent is
    // added. With an ascent of 40 pixels, y = 100 draws on the baseline at 140.
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

void DevicePrinter::textRect(const QRect& box, int x, int y, const QString& text)
{
    checkPrinting();
    QPainter& painter = job_->painter;
    // save() and restore() keep the clip to this one text, so later draws are not clipped to
    // `box`.
    painter.save();
    painter.setClipRect(box);
    painter.setPen(colorFromCode(font_.color));
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
    painter.restore();
}

void DevicePrinter::stretchDraw(const QRect& box, const QImage& image)
{
    checkPrinting();
    if (image.isNull())
        throw EPrinterError(QStringLiteral("Cannot draw an empty picture"));
    QPainter& painter = job_->painter;
    painter.save();
    // The image is scaled to fill `box` without keeping its aspect ratio, and smooth scaling is on
    // for this draw only.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, image);
    painter.restore();
}

bool DevicePrinter::setupDialog()
{
    return target().setupDialog();
}

namespace {

QPageLayout::Orientation toQt(PageOrientation orientation)
{
    return orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait;
}

PageOrientation fromQt(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? PageOrientation::Landscape
                                                 : PageOrientation::Portrait;
}

// A printer of the system, reached through CUPS.
class SystemPrintTarget final : public PrintTarget {
public:
    // In HighResolution mode the QPrinter paints at the printer's own resolution, which
    // dotsPerInch() then reports.
    explicit SystemPrintTarget(const QPrinterInfo& info)
        : name_(info.printerName())
        , printer_(info, QPrinter::HighResolution)
    {
    }

    QString name() const override { return name_; }
    int dotsPerInch() override { return printer_.resolution(); }

    PageOrientation orientation() override
    {
        checkReachable();
        return fromQt(printer_.pageLayout().orientation());
    }

    void setOrientation(PageOrientation orientation) override
    {
        checkReachable();
        if (!printer_.setPageOrientation(toQt(orientation)))
            throw EPrinterError(QStringLiteral("Cannot set the orientation of ") + name_);
    }

    QSize pageSize() override
    {
        // Returns the printable area inside the layout's margins, in device pixels at the
        // printer's resolution. It does not check that the printer is reachable.
        return printer_.pageLayout().paintRectPixels(printer_.resolution()).size();
    }

    QPagedPaintDevice& beginJob(const QString& title) override
    {
        checkReachable();
        printer_.setDocName(title);
        return printer_;
    }

    void finishJob() override
    {
        // A job whose painting ended but left the printer in its error state is reported as
        // failed.
        if (printer_.printerState() == QPrinter::Error)
            throw EPrinterError(QStringLiteral("Printing failed on ") + name_);
    }

    void discardJob() override { printer_.abort(); }

    bool setupDialog() override
    {
        QPageSetupDialog dialog(&printer_);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    // A printer removed from the system since it was listed, or in an error state, cannot be
    // reached.
    void checkReachable()
    {
        // The printer is looked up again by name on each check, because the list was taken when
        // the targets were made.
        const QPrinterInfo info = QPrinterInfo::printerInfo(name_);
        if (info.isNull() || info.state() == QPrinter::Error)
            throw EPrinterError(QStringLiteral("Printer selected is not valid: ") + name_);
    }

    QString name_;
    QPrinter printer_;
};

// The card printer that writes PDF files.
class PdfCardPrintTarget final : public PrintTarget {
public:
    PdfCardPrintTarget(QString folder, QString name)
        : folder_(std::move(folder))
        , name_(std::move(name))
    {
    }

    QString name() const override { return name_; }
    int dotsPerInch() override { return kCardDotsPerInch; }

    PageOrientation orientation() override
    {
        checkReachable();
        return orientation_;
    }

    void setOrientation(PageOrientation orientation) override
    {
        checkReachable();
        orientation_ = orientation;
    }

    QSize pageSize() override
    {
        // Millimetres become card dots: 85.6 / 25.4 * 300 = 1011.02 gives 1011, and 54 / 25.4 *
        // 300 = 637.80 gives 638. Landscape is therefore 1011 x 638 and portrait 638 x 1011.
        const auto pixels
            = [](double mm) { return int(std::lround(mm / 25.4 * kCardDotsPerInch)); };
        const QSize landscape(pixels(kCardLongSideMm), pixels(kCardShortSideMm));
        return orientation_ == PageOrientation::Landscape ? landscape : landscape.transposed();
    }

    QPagedPaintDevice& beginJob(const QString& title) override
    {
        checkReachable();
        // Clearing the bytes here also drops whatever a discarded job left behind.
        bytes_.clear();
        buffer_ = std::make_unique<QBuffer>(&bytes_);
        buffer_->open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(buffer_.get());
        writer_->setTitle(title);
        writer_->setCreator(name_);
        writer_->setResolution(kCardDotsPerInch);
        // The page is given in its portrait dimensions, short side first, and the orientation
        // turns it. There are no margins, so the whole card can be painted.
        writer_->setPageLayout(
            QPageLayout(QPageSize(QSizeF(kCardShortSideMm, kCardLongSideMm), QPageSize::Millimeter),
                toQt(orientation_), QMarginsF(0, 0, 0, 0)));
        return *writer_;
    }

    void finishJob() override
    {
        // The painter has already ended, so bytes_ holds the whole PDF. The writer and buffer are
        // released before the bytes are edited and written out.
        writer_.reset();
        buffer_.reset();
        setExactMediaBox();
        // The folder is made only here, with the first card printed. If it cannot be made,
        // unreachable() raises.
        if (!QDir().mkpath(folder_))
            unreachable();
        // The file takes the first free number in the folder and goes through writeFileAtomically,
        // so it appears only when complete. A short write raises.
        writeFileAtomically(nextFileName(), [this](QIODevice& out) {
            if (out.write(bytes_) != bytes_.size())
                throw EPrinterError(QStringLiteral("Cannot write the printed card"));
        });
        bytes_.clear();
    }

    // Nothing reaches the folder; the buffer is dropped by the next job.
    void discardJob() override { }

    bool setupDialog() override { return true; }

private:
    // The PDF writer rounds a page to whole points (85.6 mm becomes 243 pt, 1013 dots). The page
    // is made exactly the card's whole dots instead, by rewriting the numbers of each media box
    // in place: they are written with six decimals, so the lengths, and with them the file's
    // cross-reference offsets, stay the same.
    void setExactMediaBox()
    {
        static const QRegularExpression box(
            QStringLiteral("/MediaBox \\[0 0 (\\d+\\.\\d{6}) (\\d+\\.\\d{6})\\]"));
        // pageSize() follows orientation_, which cannot change during a job, so the box matches
        // the page just painted.
        const QSize dots = pageSize();
        const auto points
            = [](int dots) { return QByteArray::number(dots * 72.0 / kCardDotsPerInch, 'f', 6); };
        const QByteArray exact = points(dots.width()) + ' ' + points(dots.height());
        // Latin-1 maps each byte to one character, so positions found in `text` are byte positions
        // in bytes_.
        const QString text = QString::fromLatin1(bytes_);
        for (auto match = box.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            const qsizetype from = found.capturedStart(1);
            const qsizetype length = found.capturedEnd(2) - from;
            // A box whose numbers have a different length is left unchanged, because replacing it
            // would shift every later offset.
            if (length == exact.size())
                bytes_.replace(from, length, exact);
        }
    }

    // The printer's output folder is made with the first card it prints, so that looking at the
    // printer (its orientation or page, as a program does to show print sizes) leaves no folder
    // behind. Until then the printer is reachable when its folder is there or could be made:
    // the nearest part of its path that exists is a folder that can be written.
    void checkReachable()
    {
        // The path is walked up to the nearest part that exists, stopping at the root. For
        // /tmp/out/cards where only /tmp exists, /tmp must be a writable folder. If the nearest
        // existing part is a file, the printer is unreachable.
        QFileInfo part(QDir::cleanPath(QFileInfo(folder_).absoluteFilePath()));
        if (part.isDir())
            return;
        while (!part.exists() && !part.isRoot())
            part = QFileInfo(part.absolutePath());
        if (!part.isDir() || !part.isWritable())
            unreachable();
    }

    // A folder that cannot be made is named on the standard error too, since a program may show
    // only that the printer is inaccessible.
    [[noreturn]] void unreachable() const
    {
        const QString reason = QStringLiteral("Printer selected is not valid: %1 (cannot make the "
                                              "folder %2)")
                                   .arg(name_, folder_);
        qWarning("%s", qPrintable(reason));
        throw EPrinterError(reason);
    }

    QString nextFileName() const
    {
        // Numbers count up from 1 to the first name not in the folder, padded to four digits
        // (card-0001.pdf). The number of a deleted file is used again, and past 9999 the name
        // grows to five digits.
        for (int number = 1;; ++number) {
            const QString path
                = folder_ + QStringLiteral("/card-%1.pdf").arg(number, 4, 10, QLatin1Char('0'));
            if (!QFileInfo::exists(path))
                return path;
        }
    }

    QString folder_;
    QString name_;
    PageOrientation orientation_ = PageOrientation::Landscape;
    QByteArray bytes_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> writer_;
};

} // namespace

std::vector<std::unique_ptr<PrintTarget>> systemPrintTargets(int& defaultIndex)
{
    std::vector<std::unique_ptr<PrintTarget>> targets;
    defaultIndex = -1;
    // The default is matched by name. When the system's default is none of the listed printers,
    // the first one becomes the default, and -1 remains only for an empty list.
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        if (info.printerName() == defaultName)
            defaultIndex = int(targets.size());
        targets.push_back(std::make_unique<SystemPrintTarget>(info));
    }
    if (defaultIndex < 0 && !targets.empty())
        defaultIndex = 0;
    return targets;
}

std::unique_ptr<PrintTarget> makePdfCardPrinter(const QString& folder, const QString& name)
{
    return std::make_unique<PdfCardPrintTarget>(folder, name);
}
