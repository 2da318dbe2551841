#pragma once
// The printer object over real paint devices: each installed printer is a PrintTarget (a system
// printer through QPrinter, or the PDF card printer), and a job is painted with QPainter in the
// device's pixels.
#include "platform/printing/printer.h"

#include <QFont>

#include <memory>
#include <vector>

class QPagedPaintDevice;

// One printer a DevicePrinter can print on.
class PrintTarget {
public:
    virtual ~PrintTarget();

    virtual QString name() const = 0;
    // The device's resolution, at which texts are measured outside a job too.
    virtual int dotsPerInch() = 0;
    // Both raise EPrinterError when the printer cannot be reached.
    virtual PageOrientation orientation() = 0;
    virtual void setOrientation(PageOrientation orientation) = 0;
    // The printable page in device pixels, in the current orientation.
    virtual QSize pageSize() = 0;
    // Starts a job and gives the device to paint on; raises when the printer cannot take it.
    virtual QPagedPaintDevice& beginJob(const QString& title) = 0;
    // Hands the painted job to the printer after painting ended; raises when that fails.
    virtual void finishJob() = 0;
    // Drops the job; called while the painter is still active, which ends right after.
    virtual void discardJob() = 0;
    // The set-up dialog of this printer; true when confirmed.
    virtual bool setupDialog() = 0;
};

class DevicePrinter : public Printer {
public:
    DevicePrinter(std::vector<std::unique_ptr<PrintTarget>> targets, int defaultIndex);
    ~DevicePrinter() override;

    QStringList printerNames() override;
    int defaultPrinterIndex() override;
    int printerIndex() override;
    void setPrinterIndex(int index) override;
    PageOrientation orientation() override;
    void setOrientation(PageOrientation orientation) override;
    QSize pageSize() override;
    void beginDoc(const QString& title) override;
    void newPage() override;
    void endDoc() override;
    void abort() override;
    bool printing() const override;
    void setFont(const FontDescription& font) override;
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    void textOut(int x, int y, const QString& text) override;
    void textRect(const QRect& box, int x, int y, const QString& text) override;
    void stretchDraw(const QRect& box, const QImage& image) override;
    bool setupDialog() override;

private:
    PrintTarget& target();
    void checkPrinting();
    QFont deviceFont() const;

    std::vector<std::unique_ptr<PrintTarget>> targets_;
    int defaultIndex_ = -1;
    int index_ = -1;
    struct Job;
    std::unique_ptr<Job> job_;
    FontDescription font_;
};

// The system's printers (QPrinterInfo over CUPS), in the system's order; `defaultIndex` is set to
// the default printer's position (-1 when there is none).
std::vector<std::unique_ptr<PrintTarget>> systemPrintTargets(int& defaultIndex);

// The card printer's page: CR80, 85.6 x 54 mm, at 300 dpi (1011 x 638 pixels in landscape).
constexpr double kCardLongSideMm = 85.6;
constexpr double kCardShortSideMm = 54.0;
constexpr int kCardDotsPerInch = 300;

// A card printer that writes each job as a PDF file into `folder` ("card-0001.pdf", the next
// free number), landscape until set otherwise. The file appears only complete. A missing folder
// is made with the first card printed; the printer is unreachable when it could not be.
std::unique_ptr<PrintTarget> makePdfCardPrinter(
    const QString& folder, const QString& name = QStringLiteral("PDF Card Printer"));
