/*
 * A printer object for tests that draws nothing. Selections, orientation changes, job steps,
 * fonts, draws and the set-up dialog each append a line of text to a transcript. Operations listed
 * in failing_ raise instead of being recorded. Printers are RecordedPrinterInfo entries with a
 * name, a portrait page, a resolution and a reachable flag, and texts are measured from the font's
 * points and the current printer's resolution.
 */
#include "platform/printing/recording_printer.h"

#include <algorithm>
#include <cmath>

namespace {

QString rectText(const QRect& box)
{
    // The right and bottom are left + width and top + height, one past the last pixel, so
    // QRect(10, 20, 30, 40) is written as "10,20,40,60".
    return QStringLiteral("%1,%2,%3,%4")
        .arg(box.left())
        .arg(box.top())
        .arg(box.left() + box.width())
        .arg(box.top() + box.height());
}

QString quoted(const QString& text)
{
    // The text is put between quotes as it is, with no escaping.
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

RecordingPrinter::RecordingPrinter(QList<RecordedPrinterInfo> printers, int defaultIndex)
    : printers_(std::move(printers))
    , defaultIndex_(defaultIndexAmong(defaultIndex, int(printers_.size())))
    , index_(defaultIndex_)
{
}

void RecordingPrinter::setReachable(int index, bool reachable)
{
    printers_[index].reachable = reachable;
}

QStringList RecordingPrinter::printerNames()
{
    QStringList names;
    for (const auto& printer : printers_)
        names.append(printer.name);
    return names;
}

int RecordingPrinter::defaultPrinterIndex()
{
    return defaultIndex_;
}

int RecordingPrinter::printerIndex()
{
    return index_;
}

void RecordingPrinter::setPrinterIndex(int index)
{
    index_ = checkedPrinterIndex(index, int(printers_.size()), defaultIndex_);
    // The line names the printer that is now current, so -1 records the default's name.
    transcript_.append(QStringLiteral("printer ") + printers_[index_].name);
}

RecordedPrinterInfo& RecordingPrinter::currentPrinterInfo()
{
    if (index_ < 0 || index_ >= printers_.size())
        throw EPrinterError(QStringLiteral("There is no default printer currently selected"));
    return printers_[index_];
}

void RecordingPrinter::checkReachable()
{
    if (!currentPrinterInfo().reachable)
        throw EPrinterError(
            QStringLiteral("Printer selected is not valid: ") + currentPrinterInfo().name);
}

void RecordingPrinter::checkPrinting(const char* what)
{
    if (!printing_)
        throw EPrinterError(
            QStringLiteral("Printer is not currently printing (%1)").arg(QLatin1String(what)));
}

void RecordingPrinter::checkFailure(Operation operation, const char* what)
{
    // An operation listed in failing_ raises on each call until it is taken out of the list.
    if (failing_.contains(operation))
        throw EPrinterError(QStringLiteral("The printer failed to %1").arg(QLatin1String(what)));
}

PageOrientation RecordingPrinter::orientation()
{
    checkReachable();
    return currentPrinterInfo().orientation;
}

void RecordingPrinter::setOrientation(PageOrientation orientation)
{
    checkReachable();
    if (printing_)
        throw EPrinterError(QStringLiteral("Cannot change the orientation while printing"));
    currentPrinterInfo().orientation = orientation;
    transcript_.append(orientation == PageOrientation::Landscape
            ? QStringLiteral("orientation landscape")
            : QStringLiteral("orientation portrait"));
}

QSize RecordingPrinter::pageSize()
{
    const RecordedPrinterInfo& printer = currentPrinterInfo();
    // The stored page is the portrait one, and landscape swaps its sides.
    return printer.orientation == PageOrientation::Landscape ? printer.portraitPage.transposed()
                                                             : printer.portraitPage;
}

void RecordingPrinter::beginDoc(const QString& title)
{
    checkReachable();
    if (printing_)
        throw EPrinterError(QStringLiteral("Printing in progress"));
    printing_ = true;
    transcript_.append(QStringLiteral("begin ") + title);
}

void RecordingPrinter::newPage()
{
    checkPrinting("new page");
    checkFailure(Operation::NewPage, "start a new page");
    transcript_.append(QStringLiteral("newpage"));
}

void RecordingPrinter::endDoc()
{
    checkPrinting("end");
    // The job is closed before the failure check, so a failing end leaves no job open, writes no
    // "end" line and is not counted as finished.
    printing_ = false;
    checkFailure(Operation::EndDoc, "print the job");
    transcript_.append(QStringLiteral("end"));
    ++finishedJobs_;
}

void RecordingPrinter::abort()
{
    // Aborting without a job records nothing.
    if (!printing_)
        return;
    printing_ = false;
    transcript_.append(QStringLiteral("abort"));
}

void RecordingPrinter::setFont(const FontDescription& font)
{
    font_ = font;
    transcript_.append(QStringLiteral("font ") + describeFont(font));
}

int RecordingPrinter::textHeight(const QString&)
{
    // Points become pixels at the current printer's resolution, or at 300 dpi without a printer:
    // 12 pt at 300 dpi gives 12 * 300 / 72 = 50.
    const int dpi = index_ >= 0 && index_ < printers_.size() ? printers_[index_].dotsPerInch : 300;
    return int(std::lround(font_.points * double(dpi) / 72.0));
}

int RecordingPrinter::textWidth(const QString& text)
{
    // Each character counts as half the height, so "abc" at a height of 50 gives 75.
    return int(std::lround(text.size() * textHeight(text) / 2.0));
}

void RecordingPrinter::textOut(int x, int y, const QString& text)
{
    checkPrinting("text");
    // The not-printing check comes first, so it takes precedence over a failure set for the
    // operation.
    checkFailure(Operation::TextOut, "draw a text");
    transcript_.append(QStringLiteral("text %1,%2 ").arg(x).arg(y) + quoted(text));
}

void RecordingPrinter::textRect(const QRect& box, int x, int y, const QString& text)
{
    checkPrinting("text");
    checkFailure(Operation::TextRect, "draw a text");
    transcript_.append(
        QStringLiteral("textrect %1 at %2,%3 ").arg(rectText(box)).arg(x).arg(y) + quoted(text));
}

void RecordingPrinter::stretchDraw(const QRect& box, const QImage& image)
{
    checkPrinting("image");
    checkFailure(Operation::StretchDraw, "draw a picture");
    // A failure set for drawing raises before an empty image is refused.
    if (image.isNull())
        throw EPrinterError(QStringLiteral("Cannot draw an empty picture"));
    transcript_.append(QStringLiteral("image %1 from %2x%3")
                           .arg(rectText(box))
                           .arg(image.width())
                           .arg(image.height()));
}

bool RecordingPrinter::setupDialog()
{
    // No dialog is shown. The call is recorded and the answer set for the test is returned.
    transcript_.append(QStringLiteral("setup"));
    return setupAnswer_;
}
