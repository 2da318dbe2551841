#include "programs/variance_report/variance_report.h"

#include "platform/datetime/calendar.h"
#include "platform/datetime/date_time_format.h"
#include "platform/report/report_system.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "platform/text/number_format.h"
#include "programs/variance_report/mabrenn_dm.h"
#include "programs/variance_report/site_merge.h"
#include "programs/variance_report/variance_selection.h"
#include "report_engine/layout/layout_run.h"
#include "report_engine/layout/rept_frm.h"

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kData1 = QStringLiteral("Data1");
const QString kHdg1 = QStringLiteral("Hdg1");
const QString kTot1 = QStringLiteral("Tot1");
const QString kLeft = QStringLiteral("L");
const QString kRight = QStringLiteral("R");
const QString kAll = QStringLiteral("All");
// The longest figure the columns hold: the 14 characters of "-99,999,999.99" and of the longer
// figures FormatAmount writes without separators. Cells cut what does not fit, and a cut figure
// is a wrong one.
constexpr int kFigureLen = 14;
// The display length the layout gives the figures' columns before they are measured.
constexpr int kFigureDisplayLen = 10;
// The widest figure of kFigureLen characters: digits are the widest characters a figure has.
const QString kWidestFigure(kFigureLen, u'9');

// The space between two columns, in inches.
constexpr double kGutter = 0.05;

const char* const kFigureCells[]
    = { "BillHrs", "PaidHrs", "DiffHrs", "BillAmt", "PaidAmt", "DiffAmt" };

double sumOfSite(Table& table, std::int32_t sitId)
{
    const Field* site = table.fieldByName(QStringLiteral("SitId"));
    const Field* quantity = table.fieldByName(QStringLiteral("Quantity"));
    double sum = 0;
    for (table.first(); !table.eof(); table.next())
        if (site->asInteger() == sitId)
            sum += quantity->asFloat();
    return sum;
}

QString chosen(bool all, const QString& id, const QString& name)
{
    return all ? kAll : id + QStringLiteral(" - ") + name;
}

} // namespace

VarianceReport::VarianceReport(TMabrenn_Dm& dm, const VarianceSelection& selection)
    : dm_(dm)
    , selection_(selection)
{
    ReportShell1.SetSectionEnabled(ShellSection::ReportHeader, false);
    ReportShell1.SetSectionEnabled(ShellSection::GroupHeader, false);
    ReportShell1.SetSectionEnabled(ShellSection::BodyFooter, false);
    ReportShell1.OnReportBefore = [this](ReportPrinter& p) { ReportShell1ReportBefore(p); };
    ReportShell1.OnPageHeader = [this](ReportPrinter& p) { ReportShell1PageHeader(p); };
    ReportShell1.OnRowPrint = [this](ReportPrinter& p, bool& v) { ReportShell1RowPrint(p, v); };
    ReportShell1.OnRowAfter = [this](ReportPrinter& p, bool& v) { ReportShell1RowAfter(p, v); };
    ReportShell1.OnReportAfter = [this](ReportPrinter& p) { ReportShell1ReportAfter(p); };
}

VarianceReport::~VarianceReport() = default;

void VarianceReport::BindTo(ReportSystem& reportSystem)
{
    reportSystem.OnPrint = [this](ReportPrinter& p) { ReportSystem1Print(p); };
}

// A figure longer than its column would be cut, and a cut figure is a wrong one: such a figure
// (from minus a hundred million down, or from a billion up) is written without its thousands
// separators, and if that is still too long, in whole units.
QString VarianceReport::FormatAmount(double value)
{
    QString text;
    for (const char* format : { "#,##0.00", "0.00", "0" }) {
        text = formatFloat(QLatin1String(format), value);
        if (text.size() <= kFigureLen)
            break;
    }
    return text;
}

void VarianceReport::ReportSystem1Print(ReportPrinter& printer)
{
    RunShellWithLayout(Rp, ReportShell1, printer);
}

void VarianceReport::ReportShell1ReportBefore(ReportPrinter& printer)
{
    PgHdg1Font = Data1Font = Hdg1Font = kArial;
    PgHdg1Fontsize = 10;
    Data1Fontsize = 8;
    Hdg1Fontsize = 8;
    FirstpageHdg = true;
    const int siteLen = selection_.Criteria.IsDebug ? 50 : 25;

    Rp->SetReportPrinter(printer);
    printer.SetFont(kArial, 8);
    Rp->SetDefaultFont(kArial, 8);
    Rp->MakeDataRow(kData1, 0, kGutter, 0, 0, Data1Font, Data1Fontsize, QString());
    Rp->AddNamedFld(kData1, QStringLiteral("SitNam"), QString(), kLeft, siteLen);
    for (const char* cell : kFigureCells)
        Rp->AddNamedFld(kData1, QString::fromLatin1(cell), QString(), kRight, kFigureDisplayLen);

    Rp->MakeGrpHdg(kHdg1, 2, 0, kGutter, 8, 0, Hdg1Font, Hdg1Fontsize, QString());
    const QString hdg0 = QStringLiteral("Hdg1.0");
    const QString hdg1 = QStringLiteral("Hdg1.1");
    Rp->AddSimpleFld(hdg0, QString(), kLeft, siteLen);
    for (const char* text : { "Hrs.", "Hrs.", "Variant", "Amt.", "Amt.", "Variant" })
        Rp->AddSimpleFld(hdg0, QString::fromLatin1(text), kRight, kFigureDisplayLen);
    Rp->AddSimpleFld(hdg1, QStringLiteral("Client/Site"), kLeft, siteLen);
    for (const char* text : { "Billed", "Paid", "Hrs.", "Billed", "Paid", "Amt." })
        Rp->AddSimpleFld(hdg1, QString::fromLatin1(text), kRight, kFigureDisplayLen);
    Rp->AlignDataRowAndGrpHdg(kHdg1, kData1);
    Rp->CalculateRowWidths(kData1);
    FitFigureColumns(printer);

    Rp->MakeGrpHdg(kTot1, 1, 0, kGutter, 0, 0, Hdg1Font, Hdg1Fontsize, QString());
    const QString tot0 = QStringLiteral("Tot1.0");
    Rp->AddSimpleFld(tot0, QStringLiteral("Total records: "), kRight, 20);
    Rp->AddNamedFld(tot0, QStringLiteral("TRec"), QString(), kLeft, 10);
    Rp->CalculateGrpHdgWidths(kTot1);

    Merge->Begin();
}

void VarianceReport::FitFigureColumns(ReportPrinter& printer)
{
    // Each figure column as wide as the widest figure it holds, measured in its font, in either
    // orientation; the site column gives up what the page then lacks, since a row wider than the
    // page would be shrunk to it and its figures cut.
    printer.SetFont(Data1Font, Data1Fontsize);
    const double figureWidth = printer.TextWidth(kWidestFigure);
    double figuresWidth = 0;
    for (const char* cell : kFigureCells) {
        Rp->SetGHDRFldWidth(kHdg1, kData1, QString::fromLatin1(cell), figureWidth);
        figuresWidth += kGutter + figureWidth;
    }
    const QString site = QStringLiteral("SitNam");
    const double room = printer.SectionRight() - printer.SectionLeft() - figuresWidth;
    if (Rp->GetFldWidth(kData1, site) > room)
        Rp->SetGHDRFldWidth(kHdg1, kData1, site, room);
}

void VarianceReport::ReportShell1PageHeader(ReportPrinter& p)
{
    const VarianceCriteria& c = selection_.Criteria;
    const double left = p.SectionLeft();
    const double right = p.SectionRight();
    p.SetFont(PgHdg1Font, PgHdg1Fontsize - 2);
    p.PrintLeft(CompanyName1, left);
    p.PrintRight(formatDateTime(QStringLiteral("DDDDDD  HH:MM AMPM"), currentDateTime()), right);
    p.CrLf();
    p.PrintLeft(CompanyName2, left);
    p.PrintRight(QStringLiteral("Page: ") + QString::number(p.CurrentPage()), right);
    p.CrLf();
    p.CrLf();

    // Half the section's width from the page's edge, as the report has always placed its title.
    const double centre = (right - left) / 2;
    p.SetFont(PgHdg1Font, PgHdg1Fontsize);
    p.SetUnderline(true);
    p.SetBold(true);
    p.PrintCenter(ReportName, centre);
    p.SetUnderline(false);
    p.SetBold(false);
    p.CrLf();

    if (FirstpageHdg) {
        p.CrLf();
        FirstpageHdg = false;
        p.SetFont(kArial, 8);
        p.PrintCenter(QStringLiteral("Billing Period: ") + c.StartDateStr + QStringLiteral(" to ")
                + c.EndDateStr,
            centre);
        p.CrLf();
        p.PrintCenter(QStringLiteral("Clients: ") + chosen(c.AllClients, c.ClnIdLb, c.ClnNameLb)
                + QStringLiteral(";  Sites: ") + chosen(c.AllSites, c.SitIdLb, c.NameLb),
            centre);
        p.CrLf();
        p.PrintCenter(
            QStringLiteral("Zones/Sectors: ") + chosen(c.AllZones, c.ZonCodeLb, c.ZonDescLb),
            centre);
        if (c.BranchesEnabled) {
            p.CrLf();
            p.PrintCenter(
                QStringLiteral("Branches: ") + chosen(c.AllBranches, c.BrnIdLb, c.BrnNameLb),
                centre);
        }
        p.CrLf();
        p.CrLf();
    }
    Rp->PrintGrpHdg(kHdg1);
}

void VarianceReport::PrintClientName(ReportPrinter& p, const SiteRow& row)
{
    p.CrLf();
    // The client line stands with the client's first site.
    Rp->KeepWithNext([&p, &row] {
        p.Print(row.ClientName);
        p.CrLf();
    });
}

void VarianceReport::PrintDataRow(const QString& siteName, double hrsBilled, double hrsPaid,
    double hrsDiff, double amtBilled, double amtPaid, double amtDiff)
{
    Rp->SetFldText(kData1, QStringLiteral("SitNam"), siteName);
    const double figures[] = { hrsBilled, hrsPaid, hrsDiff, amtBilled, amtPaid, amtDiff };
    for (size_t i = 0; i < std::size(figures); ++i)
        Rp->SetFldText(kData1, QString::fromLatin1(kFigureCells[i]), FormatAmount(figures[i]));
    Rp->PrintRow(kData1);
}

void VarianceReport::ReportShell1RowPrint(ReportPrinter& p, bool&)
{
    const SiteRow row = Merge->NextRow();
    if (row.NewClient)
        PrintClientName(p, row);
    QString debugText;
    double billedAmount = row.AmtBilled;
    double paidAmount = row.AmtPaid;
    if (selection_.Criteria.IsDebug) {
        debugText = QStringLiteral("(%1/%2)").arg(row.BillSitID).arg(row.PaySitID);
        billedAmount = DebugBilledQuantity(row.BillSitID);
        paidAmount = DebugPaidQuantity(row.PaySitID);
    }
    PrintDataRow(QStringLiteral("    ") + row.SitName + debugText, row.HrsBilled, row.HrsPaid,
        row.HrsDiff(), billedAmount, paidAmount, row.AmtDiff());
}

void VarianceReport::ReportShell1RowAfter(ReportPrinter&, bool& valid)
{
    // Another row while either stream has records.
    valid = !Merge->Done();
}

void VarianceReport::ReportShell1ReportAfter(ReportPrinter& p)
{
    Rp->DoCrLf(1);
    const SiteTotals& t = Merge->Totals();
    PrintDataRow(QStringLiteral("TOTAL"), t.HrsBilled, t.HrsPaid, t.HrsBilled - t.HrsPaid,
        t.AmtBilled, t.AmtPaid, t.AmtBilled - t.AmtPaid);

    p.SetFont(Hdg1Font, Hdg1Fontsize);
    p.CrLf();
    p.SetBold(true);
    p.SetUnderline(true);
    Rp->SetFldText(
        kTot1 + QStringLiteral(".0"), QStringLiteral("TRec"), QString::number(Merge->NRec()));
    // The title stands with the summary's line.
    Rp->KeepWithNext([&p] {
        p.Print(QStringLiteral("Report Summary:"));
        p.SetUnderline(false);
        p.CrLf();
        p.SetBold(true);
        p.CrLf();
    });
    Rp->PrintGrpHdg(kTot1);
    p.SetUnderline(false);
}

double VarianceReport::DebugBilledQuantity(std::int32_t sitId) const
{
    return sumOfSite(*dm_.BllDetlDebug, sitId);
}

double VarianceReport::DebugPaidQuantity(std::int32_t sitId) const
{
    return sumOfSite(*dm_.PrlMastDebug, sitId);
}
