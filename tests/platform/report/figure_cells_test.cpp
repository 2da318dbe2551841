// Figures too wide for their cells: never cut to a believable smaller number, but shown whole over
// blank room beside the cell or as a row of "#", on every output that replays the page model.
#include "platform/files/atomic_file_writer.h"
#include "platform/report/page_painter.h"
#include "platform/report/pdf_output.h"
#include "platform/report/print_output.h"
#include "platform/report/report_printer.h"
#include "support/pdf_text.h"
#include "support/temp_folder.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextItem>

#include <gtest/gtest.h>

namespace {

// With the fixed metrics a 10-point character is 1/12 inch wide: a cell of 1.05 inch with a
// margin of 0.05 inch holds twelve characters.
constexpr double kCell = 1.05;
const QString kHashes(12, u'#');

QString digits(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'1' + i % 9);
    return text;
}

TabCell cellAt(const ReportPrinter& printer, size_t index)
{
    return std::get<TabCell>(printer.Pages().pages.at(0).items.at(index));
}

// Where the figure stands on its line and what is beside it.
enum class Beside { Nothing, BlankCell, TextCell };

// Prints `text` in a cell of the given justification with a neighbour where the text could grow:
// before a right-justified cell, after a left-justified one. Returns the text's cell.
TabCell printed(TextJustify justify, const QString& text, Beside beside)
{
    auto printer = makeFixedMetricsPrinter();
    printer->SetFont(QStringLiteral("Arial"), 10);
    const QString neighbour = beside == Beside::TextCell ? QStringLiteral("ABC") : QString();
    const bool neighbourFirst = justify == TextJustify::Right && beside != Beside::Nothing;
    const bool neighbourAfter = justify == TextJustify::Left && beside != Beside::Nothing;
    if (neighbourFirst) {
        printer->SetTab(std::nullopt, TextJustify::Left, kCell, 5, 0, 0);
        printer->PrintTab(neighbour);
    }
    printer->SetTab(std::nullopt, justify, kCell, 5, 0, 0);
    printer->PrintTab(text);
    if (neighbourAfter) {
        printer->SetTab(std::nullopt, TextJustify::Left, kCell, 5, 0, 0);
        printer->PrintTab(neighbour);
    }
    const TabCell cell = cellAt(*printer, neighbourFirst ? 1 : 0);
    EXPECT_EQ(cell.wholeText, text) << "the exports keep the whole text";
    return cell;
}

TEST(FigureCells, AFigureTooWideIsShownWholeBesideBlankRoomElseAsHashes)
{
    // One, two and many (19) characters too wide for the twelve a cell holds. Blank room beside
    // the cell lets thirteen and fourteen show whole: a blank cell before a right-justified figure
    // gives eleven characters more (a space's width stays free), a blank cell after a
    // left-justified one twelve more.
    const QString one = digits(13);
    const QString two = QStringLiteral("-1,234,567,890");
    const QString many = QStringLiteral("$ 1,000,000,000,000,000.00");
    const QString name = QStringLiteral("ABCDEFGHIJKLMN");
    const struct {
        TextJustify justify;
        Beside beside;
        QString text;
        QString shown;
    } cases[] = {
        { TextJustify::Right, Beside::Nothing, one, kHashes },
        { TextJustify::Right, Beside::Nothing, two, kHashes },
        { TextJustify::Right, Beside::Nothing, many, kHashes },
        { TextJustify::Right, Beside::BlankCell, one, one },
        { TextJustify::Right, Beside::BlankCell, two, two },
        { TextJustify::Right, Beside::BlankCell, many, kHashes },
        { TextJustify::Right, Beside::TextCell, one, one },
        { TextJustify::Right, Beside::TextCell, many, kHashes },
        { TextJustify::Left, Beside::Nothing, one, kHashes },
        { TextJustify::Left, Beside::BlankCell, one, one },
        { TextJustify::Left, Beside::BlankCell, two, two },
        { TextJustify::Left, Beside::BlankCell, many, kHashes },
        { TextJustify::Left, Beside::TextCell, one, kHashes },
        { TextJustify::Center, Beside::Nothing, one, kHashes },
        { TextJustify::Center, Beside::Nothing, many, kHashes },
        // Names keep their cut, whatever is beside them.
        { TextJustify::Right, Beside::Nothing, name, name.left(12) },
        { TextJustify::Left, Beside::TextCell, name, name.left(12) },
        { TextJustify::Left, Beside::BlankCell, name, name },
        { TextJustify::Center, Beside::Nothing, name, name.left(12) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 justified %2, beside %3")
                         .arg(int(c.justify))
                         .arg(c.text)
                         .arg(int(c.beside))
                         .toStdString());
        const TabCell cell = printed(c.justify, c.text, c.beside);
        EXPECT_EQ(cell.text.text, c.shown);
        if (c.shown == kHashes) {
            // The row of "#" fills the cell inside its margin and never leaves it.
            EXPECT_GE(cell.text.left, cell.left - 1e-9);
            EXPECT_LE(cell.text.left + cell.text.width, cell.left + cell.width + 1e-9);
        }
    }
}

TEST(FigureCells, FiguresAreDigitsWithSignsSeparatorsAndCurrencyMarks)
{
    // In a cell of four characters.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        { "1000000", "####" },
        { "-12.50", "####" },
        { "(1,234.00)", "####" },
        { "$ 123", "####" },
        { "\u20AC1234", "####" },
        { "100 %", "####" },
        { "12/31/2026", "####" },
        { "+10:15", "####" },
        { "1234", "1234" },
        { "INF", "INF" },
        { "12 Main Street", "12 M" },
        { "Total 12345", "Tota" },
        { "- - -  ", "- - " },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        auto printer = makeFixedMetricsPrinter();
        printer->SetFont(QStringLiteral("Arial"), 10);
        printer->SetTab(std::nullopt, TextJustify::Left, 4.0 / 12 + 0.05, 5, BoxAll, 0);
        printer->PrintTab(text);
        EXPECT_EQ(cellAt(*printer, 0).text.text, QString::fromUtf8(c.shown));
    }
}

// A paint engine that keeps the texts drawn through it: what a painter shows on any device.
class TextRecorder : public QPaintEngine {
public:
    TextRecorder()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

class TextRecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 850;
        case PdmHeight:
            return 1100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 100;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        default:
            return QPaintDevice::metric(metric);
        }
    }
    mutable TextRecorder engine;
};

TEST(FigureCells, ThePdfThePreviewAndThePrinterShowWhatTheCellsHold)
{
    // Three right-justified figures, one, two and many characters too wide for their cells, each
    // with a text up to the edge of the cell before it; and an invoice id of seven digits in a
    // left-justified cell of six, with a date after it.
    auto printer = makeFixedMetricsPrinter();
    printer->SetFont(QStringLiteral("Arial"), 10);
    const QStringList figures{ QStringLiteral("1234567890123"), QStringLiteral("12345678901234"),
        QStringLiteral("1,000,000,000,000,000.00") };
    for (const QString& figure : figures) {
        printer->ClearTabs();
        printer->SetTab(std::nullopt, TextJustify::Left, kCell, 5, 0, 0);
        printer->SetTab(std::nullopt, TextJustify::Right, kCell, 5, 0, 0);
        printer->PrintTab(QStringLiteral("NAMEOFTWELVE"));
        printer->PrintTab(figure);
        printer->CrLf();
    }
    printer->ClearTabs();
    printer->SetTab(std::nullopt, TextJustify::Left, 6.0 / 12 + 0.05, 5, 0, 0);
    printer->SetTab(std::nullopt, TextJustify::Left, kCell, 5, 0, 0);
    printer->PrintTab(QStringLiteral("1000000"));
    printer->PrintTab(QStringLiteral("31Dec2025"));
    const PageModel model = printer->TakePages();

    TempFolder folder;
    const QString pdf = folder.path(QStringLiteral("figures.pdf"));
    writeFileAtomically(pdf, [&](QIODevice& device) { writePdf(model, device); });
    const QString printed = folder.path(QStringLiteral("printed.pdf"));
    {
        QPrinter target(QPrinter::HighResolution);
        target.setOutputFormat(QPrinter::PdfFormat);
        target.setOutputFileName(printed);
        printModel(model, target);
    }
    TextRecordingDevice preview;
    {
        QPainter painter(&preview);
        paintPage(painter, model.pages.at(0), 100);
    }
    const QString previewText = preview.engine.texts.join(u' ');
    const struct {
        const char* output;
        QString text;
    } outputs[] = {
        { "pdf", pdfText(pdf) },
        { "printer", pdfText(printed) },
        { "preview", previewText },
    };
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.output);
        // The rows of "#": twelve in each figure's cell, six in the id's.
        QList<qsizetype> hashRuns;
        for (const QRegularExpressionMatch& run :
            QRegularExpression(QStringLiteral("#+")).globalMatch(output.text))
            hashRuns << run.capturedLength();
        EXPECT_EQ(hashRuns, QList<qsizetype>({ 12, 12, 12, 6 })) << output.text.toStdString();
        // No beginning of a figure or of the id stands anywhere.
        EXPECT_FALSE(output.text.contains(QStringLiteral("123456"))) << output.text.toStdString();
        EXPECT_FALSE(output.text.contains(QStringLiteral("1,000"))) << output.text.toStdString();
        EXPECT_FALSE(output.text.contains(QStringLiteral("100000"))) << output.text.toStdString();
        EXPECT_TRUE(output.text.contains(QStringLiteral("31Dec2025")));
        EXPECT_EQ(output.text.count(QStringLiteral("NAMEOFTWELVE")), 3);
    }
}

} // namespace
