#pragma once
// The printer object: the installed printers, the current one, its orientation and page, and a
// print job drawn in printer pixels from the page's top-left corner. One printer object is in use
// at a time (current()); tests install the recording one, unattended runs the PDF card printer.
//
// Environment, read when current() is first asked:
// - VYX_PRINTER_OUTPUT_DIR=<folder>: the printer object is the PDF card printer alone, writing each
//   job into the folder (an unattended run, as VYX_REPORT_OUTPUT_DIR is for reports).
// - VYX_CARD_PRINTER_DIR=<folder>: the system's printers, followed by the PDF card printer writing
//   into the folder.
// Otherwise the system's printers (Qt over CUPS).
#include "platform/core/exceptions.h"
#include "platform/report/page_model.h"
#include "platform/widgets/font_description.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

// A printer that cannot be chosen or reached, or a page operation that failed.
VYX_DECLARE_EXCEPTION(EPrinterError, Exception);

class Printer {
public:
    virtual ~Printer();

    // The printer object in use; chosen from the environment until one is installed.
    static Printer& current();
    // Installs `printer` and returns the one it replaces (null when none was made yet).
    static std::unique_ptr<Printer> install(std::unique_ptr<Printer> printer);

    // The installed printers, in the system's order.
    virtual QStringList printerNames() = 0;
    // The position of the system's default printer; -1 when there is no printer.
    virtual int defaultPrinterIndex() = 0;
    // The position of the current printer; the default one until another is chosen; -1 when
    // there is no printer.
    virtual int printerIndex() = 0;
    // Makes the printer at `index` current; -1 chooses the default one. Raises EPrinterError
    // for a position out of range or while a job runs.
    virtual void setPrinterIndex(int index) = 0;
    // The current printer's name; empty when there is no printer.
    QString printerName();

    // The current printer's orientation. Both raise EPrinterError when the printer cannot be
    // reached.
    virtual PageOrientation orientation() = 0;
    virtual void setOrientation(PageOrientation orientation) = 0;
    // The page of the current printer in its pixels, in the current orientation.
    virtual QSize pageSize() = 0;

    // A print job on the current printer. Every draw raises EPrinterError on failure; the job
    // then stays open until endDoc() or abort().
    virtual void beginDoc(const QString& title) = 0;
    virtual void newPage() = 0;
    // Ends the job and hands it to the printer; raises when that fails.
    virtual void endDoc() = 0;
    // Drops the job: nothing is printed.
    virtual void abort() = 0;
    virtual bool printing() const = 0;

    // The font of the following texts (face, points, style, colour).
    virtual void setFont(const FontDescription& font) = 0;
    // The size of a text in the current font, in printer pixels.
    virtual int textWidth(const QString& text) = 0;
    virtual int textHeight(const QString& text) = 0;
    // Draws a text whose top-left corner is at (x, y).
    virtual void textOut(int x, int y, const QString& text) = 0;
    // Draws a text whose top-left corner is at (x, y), clipped to `box`.
    virtual void textRect(const QRect& box, int x, int y, const QString& text) = 0;
    // Draws the whole image stretched into `box`.
    virtual void stretchDraw(const QRect& box, const QImage& image) = 0;

    // The printer set-up dialog of the current printer; true when the user confirmed it.
    virtual bool setupDialog() = 0;

protected:
    // The position setPrinterIndex(index) makes current among `count` printers (-1 the default
    // one); raises for a position out of range and while a job runs.
    int checkedPrinterIndex(int index, int count, int defaultIndex) const;
    // The default position among `count` printers when `wanted` is asked for: -1 without
    // printers, else `wanted` held within the list.
    static int defaultIndexAmong(int wanted, int count);
};

// Installs a printer object for a scope and puts the previous one back at its end.
class PrinterOverride {
public:
    explicit PrinterOverride(std::unique_ptr<Printer> printer);
    ~PrinterOverride();
    PrinterOverride(const PrinterOverride&) = delete;
    PrinterOverride& operator=(const PrinterOverride&) = delete;

private:
    std::unique_ptr<Printer> previous_;
};
