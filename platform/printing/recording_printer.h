#pragma once
// A printer object for tests: configurable printers that print nothing and write a readable
// transcript of every call that reaches a printer. Text is measured with fixed metrics so that
// the numbers do not depend on the fonts installed: a text is Round(points * dpi / 72) pixels high
// and each character half of that wide.
//
// Transcript lines, one per call:
//   printer <name>                       (setPrinterIndex)
//   orientation portrait|landscape       (setOrientation)
//   begin <title> | newpage | end | abort
//   font <face> <points>pt [bold] [italic] [underline] [strikeout] color=<code>
//   text <x>,<y> "<text>"
//   textrect <left>,<top>,<right>,<bottom> at <x>,<y> "<text>"
//   image <left>,<top>,<right>,<bottom> from <width>x<height>
//   setup
// Rectangles are given by their corners, right and bottom exclusive.
#include "platform/printing/printer.h"

#include <QList>
#include <QSet>

struct RecordedPrinterInfo {
    QString name;
    // The page in pixels in portrait orientation.
    QSize portraitPage{ 2550, 3300 };
    int dotsPerInch = 300;
    PageOrientation orientation = PageOrientation::Portrait;
    // An unreachable printer is listed, but reading or setting its orientation fails.
    bool reachable = true;
};

class RecordingPrinter : public Printer {
public:
    enum class Operation { TextOut, TextRect, StretchDraw, NewPage, EndDoc };

    explicit RecordingPrinter(QList<RecordedPrinterInfo> printers = {}, int defaultIndex = 0);

    // Makes every later call of `operation` raise EPrinterError (until heal()).
    void failOn(Operation operation) { failing_.insert(operation); }
    void heal() { failing_.clear(); }
    // The answer of the next set-up dialogs.
    void setSetupAnswer(bool confirmed) { setupAnswer_ = confirmed; }
    // Changes a printer's reachability after it was configured.
    void setReachable(int index, bool reachable);

    const QStringList& transcript() const { return transcript_; }
    void clearTranscript() { transcript_.clear(); }
    // The number of jobs ended so far.
    int finishedJobs() const { return finishedJobs_; }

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
    bool printing() const override { return printing_; }
    void setFont(const FontDescription& font) override;
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    void textOut(int x, int y, const QString& text) override;
    void textRect(const QRect& box, int x, int y, const QString& text) override;
    void stretchDraw(const QRect& box, const QImage& image) override;
    bool setupDialog() override;

private:
    RecordedPrinterInfo& currentPrinterInfo();
    void checkReachable();
    void checkPrinting(const char* what);
    void checkFailure(Operation operation, const char* what);

    QList<RecordedPrinterInfo> printers_;
    int defaultIndex_ = 0;
    int index_ = -1;
    bool printing_ = false;
    bool setupAnswer_ = true;
    FontDescription font_;
    QSet<Operation> failing_;
    QStringList transcript_;
    int finishedJobs_ = 0;
};
