/*
 * Prints the sales report through the report shell. The master pass lists each selected invoice
 * and, when the run sorts by jurisdiction, closes each group with a subtotal line. The shell then
 * runs the master again over the re-sorted run to print the breakdown by jurisdiction. The report
 * ends with the adjustments section and the summary. SalesRun supplies the rows through Run, and
 * the layout object Rp exists only during ReportSystem1Print. Flags such as FirstPass,
 * BreakdownByJuris, rowRead_ and InReportSummary carry the state between the shell's callbacks.
 */
#include "programs/sales_report/sales_report.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/routines/string_routines.h"
#include "platform/datetime/calendar.h"
#include "platform/datetime/date_time_format.h"
#include "platform/report/report_system.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "programs/sales_report/corlith_dm.h"
#include "programs/sales_report/sales_amounts.h"
#include "programs/sales_report/sales_report_internal.h"
#include "programs/sales_report/sales_run.h"
#include "programs/sales_report/sales_selection.h"
#include "report_engine/layout/rept_frm.h"
#include "report_engine/report_program/report_messages.h"
#include "report_engine/sorting/temp_db_index.h"

using namespace SalesReportInternal;

namespace SalesReportInternal {

QString text(const Table& table, const char* field)
{
    return table.fieldByName(QString::fromLatin1(field))->asString();
}

Currency money(const Table& table, const char* field)
{
    return Currency::fromRaw(table.fieldByName(QString::fromLatin1(field))->asCurrency());
}

void setLabel(Table& table, const char* field, const char* label)
{
    table.fieldByName(QString::fromLatin1(field))->setDisplayLabel(QString::fromLatin1(label));
}

// With ofReport the name is "report's Sales Before Tax". Otherwise it takes the group form: with
// ofGroup "" and label "North", it reads "Taxes1 of jurisdiction North", and a blank label is
// shown as "<empty>".
SumNames totalNames(
    const char* name, const QString& what, bool ofReport, const char* ofGroup, const QString& label)
{
    const QString total = QString::fromLatin1(name);
    if (ofReport)
        return { QStringLiteral("report's ") + total, what };
    return { QStringLiteral("%1 of %2jurisdiction %3")
                 .arg(total, QString::fromLatin1(ofGroup),
                     label.isEmpty() ? QStringLiteral("<empty>") : label),
        what };
}

} // namespace SalesReportInternal

namespace {

const QString kAll = QStringLiteral("All");

// "All" while the group's "All" box is checked, else "id - name".
QString choice(bool all, const QString& id, const QString& name)
{
    return all ? kAll : id + QStringLiteral(" - ") + name;
}

} // namespace

SalesReportSettings SalesReportSettings::fromProjectVar(const tProjectVar& pv)
{
    // The values follow the order of SalesReportSettings' fields; reordering either side swaps
    // them silently.
    return { pv.CompanyName1, pv.CompanyName2, pv.Tax2Enabled, pv.BranchesEnabled };
}

SalesReport::SalesReport(TCorlith_Dm& dm, const SalesSelection& selection)
    : dm_(dm)
    , selection_(selection)
{
    // Only the master shell is the detail, and the report header, group header and body footer are
    // off. Everything outside the invoice rows is printed by the page header and the
    // after-callbacks. The empty handlers make those events print nothing.
    ReportShell1.Detail = &MasterShell1;
    ReportShell1.SetSectionEnabled(ShellSection::ReportHeader, false);
    ReportShell1.SetSectionEnabled(ShellSection::GroupHeader, false);
    ReportShell1.SetSectionEnabled(ShellSection::BodyFooter, false);
    ReportShell1.OnReportBefore = [this](ReportPrinter& p) { ReportShell1ReportBefore(p); };
    ReportShell1.OnPageHeader = [this](ReportPrinter& p) { ReportShell1PageHeader(p); };
    ReportShell1.OnRowPrint = [](ReportPrinter&, bool&) {};
    ReportShell1.OnGroupAfter = [this](ReportPrinter& p, bool& v) { ReportShell1GroupAfter(p, v); };
    ReportShell1.OnReportAfter = [this](ReportPrinter& p) { ReportShell1ReportAfter(p); };
    MasterShell1.OnBodyBefore = [](ReportPrinter&) {};
    MasterShell1.OnBodyAfter = [](ReportPrinter&) {};
    MasterShell1.OnRowPrint = [this](ReportPrinter& p, bool& v) { MasterShell1RowPrint(p, v); };
    MasterShell1.OnGroupAfter = [this](ReportPrinter& p, bool& v) { MasterShell1GroupAfter(p, v); };
}

SalesReport::~SalesReport() = default;

void SalesReport::BindTo(ReportSystem& reportSystem)
{
    // Without this binding the report system's print never reaches this report.
    reportSystem.OnPrint = [this](ReportPrinter& p) { ReportSystem1Print(p); };
}

bool SalesReport::SortByJurisdiction() const
{
    return selection_.Criteria.SortByJurisdiction;
}

void SalesReport::ReportSystem1Print(ReportPrinter& printer)
{
    // Rp and printer_ live for one print only. The Free guard resets both when Execute returns or
    // throws, such as on a range error in mid-report, so no pointer to the printer outlives the
    // print.
    Rp = std::make_unique<ReptFrmObj>();
    printer_ = &printer;
    struct Free {
        SalesReport& report;
        ~Free()
        {
            report.Rp.reset();
            report.printer_ = nullptr;
        }
    } free{ *this };
    ReportShell1.Execute(printer);
}

// Group totals are reset after each subtotal line; the grand totals only at the start of a print.
void SalesReport::ClearGroupTotals()
{
    TotNonTaxable = TotTaxable = TotSubTot = TotInvAmt = TotTaxes1 = TotTaxes2 = TotAdjAmt
        = Currency();
}

void SalesReport::ClearGrandTotals()
{
    GrandTotNonTaxable = GrandTotTaxable = GrandTotSubTot = GrandTotInvAmt = GrandTotTaxes1
        = GrandTotTaxes2 = GrandTotAdjt = Currency();
}

void SalesReport::ReportShell1ReportBefore(ReportPrinter& printer)
{
    PgHdg1Font = DataMFont = Data1Font = Hdg1Font = kArial;
    PgHdg1Fontsize = 10;
    DataMFontsize = 9;
    Data1Fontsize = 8;
    Hdg1Fontsize = 8;
    // Every flag and total is reset here because the same SalesReport serves repeated runs.
    FirstPass = true;
    BreakdownByJuris = true;
    InReportSummary = false;
    IsPrintingAdjustments = false;
    PrintedAdjtHdg = false;
    NRec = 0;
    ClearGroupTotals();
    ClearGrandTotals();
    OldJurisdiction.clear();
    CurrJurisdiction.clear();
    groupLabel_.clear();
    rowRead_ = false;
    // Set before MakeLayout, which builds the data row from the table's fields.
    dm_.InvMast->fieldByName(QStringLiteral("Taxes2"))->setVisible(Settings.Tax2Enabled);
    MakeLayout(printer);
}

void SalesReport::MakeLayout(ReportPrinter& printer)
{
    Rp->SetReportPrinter(printer);
    printer.SetFont(kArial, 8);
    Rp->SetDefaultFont(kArial, 8);

    Table& inv = *dm_.InvMast;
    // The adjustments section of a previous run relabelled these.
    setLabel(inv, "InvDate", "Invoice~Date");
    setLabel(inv, "SubTotal", "Subtotal");
    setLabel(inv, "Taxes1", "Taxes1");
    setLabel(inv, "Taxes2", "Taxes2");
    setLabel(inv, "AdjustmentAmount", "Adjustment~Amount");
    setLabel(inv, "Total", "Total");
    dm_.FitIdColumns();
    // kData1 is the invoice row, built from the InvMast fields, and kHdg1 is its column heading,
    // made from and aligned with it.
    Rp->MakeDataRow(kData1, 0, 0.03, 0, 0, kArial, 8, QString());
    Rp->AddTableFieldsToRow(kData1, static_cast<DataSet*>(&inv));

    Rp->MakeGrpHdgFromDataRow(kHdg1, kData1, 0, 0.03, 8, 0, kArial, 8, QString());
    Rp->AlignDataRowAndGrpHdg(kHdg1, kData1);

    Rp->MakeDataRow(kData2, 0, 0.03, 0, 0, kArial, 8, QString());
    struct Cell {
        const char* name;
        const char* just;
        const char* source;
    };
    const bool tax2 = Settings.Tax2Enabled;
    // Each breakdown cell of kData2 borrows the width of the invoice column named by source, so a
    // subtotal stands under the column it sums. ClnName and SiteName carry the non-taxable and
    // taxable sales, and Adjt sits under AdjustmentAmount.
    for (const Cell& c : { Cell{ "InvId", "L", "InvId" }, Cell{ "InvDate", "L", "InvDate" },
             Cell{ "ClnId", "L", "ClnId" }, Cell{ "ClnName", "R", "ClnName" },
             Cell{ "SitId", "L", "SitId" }, Cell{ "SiteName", "R", "SiteName" },
             Cell{ "SubTotal", "R", "SubTotal" }, Cell{ "Taxes1", "R", "Taxes1" },
             Cell{ "Taxes2", "R", "Taxes2" }, Cell{ "Adjt", "R", "AdjustmentAmount" },
             Cell{ "Total", "R", "Total" } }) {
        if (!tax2 && qstrcmp(c.name, "Taxes2") == 0)
            continue;
        const QString name = QString::fromLatin1(c.name);
        Rp->AddNamedFld(kData2, name, QString(), QString::fromLatin1(c.just), 10);
        Rp->SetFldWidthFromFld(kData2, name, kData1, QString::fromLatin1(c.source));
    }

    struct TotalRow {
        const char* label;
        const char* name;
    };
    // The summary rows are numbered by position, and PrintSummary addresses them by the same
    // positions: dropping Taxes2 moves Total from row 7 to row 6.
    std::vector<TotalRow> totals{ { "No of Invoices:", "TRec" }, { "Non-Taxable Sales:", "TNTax" },
        { "Taxable Sales:", "TTax" }, { "Sales Before Tax:", "TSub" }, { "Adjustments:", "TAdjt" },
        { "Taxes1:", "TTax1" } };
    if (tax2)
        totals.push_back({ "Taxes2:", "TTax2" });
    totals.push_back({ "Total:", "TAmt" });
    // 8 rows with tax 2 and 7 without; PrintSummary keeps all but the last with the last.
    summaryRows_ = int(totals.size());
    Rp->MakeGrpHdg(kTot1, summaryRows_, 0, 0.03, 0, 0, kArial, 8, QString());
    for (size_t i = 0; i < totals.size(); ++i) {
        const QString row = kTot1 + u'.' + QString::number(i);
        Rp->AddSimpleFld(row, QString::fromLatin1(totals[i].label), kLeft, 20);
        Rp->AddNamedFld(row, QString::fromLatin1(totals[i].name), QString(), kRight, 20);
    }
    Rp->EqualizeGrpHdgLengths(kTot1);
    Rp->CalculateGrpHdgWidths(kTot1);
}

void SalesReport::ReportShell1PageHeader(ReportPrinter& p)
{
    const SalesCriteria& c = selection_.Criteria;
    const SalesSelection& s = selection_;
    const double centre = (p.SectionRight() - p.SectionLeft()) / 2;
    auto centred = [&](const QString& line) {
        p.PrintCenter(line, centre);
        p.CrLf();
    };
    p.SetFont(PgHdg1Font, PgHdg1Fontsize);
    p.PrintLeft(Settings.CompanyName1, p.SectionLeft());
    p.PrintRight(
        formatDateTime(QStringLiteral("DDDDDD  HH:MM AMPM"), currentDateTime()), p.SectionRight());
    p.CrLf();
    p.PrintLeft(Settings.CompanyName2, p.SectionLeft());
    p.PrintRight(QStringLiteral("Page: ") + QString::number(p.CurrentPage()), p.SectionRight());
    p.CrLf();
    p.CrLf();
    p.SetUnderline(true);
    p.SetBold(true);
    p.PrintCenter(ReportName, centre);
    p.SetUnderline(false);
    p.SetBold(false);
    p.CrLf();
    p.CrLf();
    centred(
        QStringLiteral("Date Range: from ") + s.FromDtDesc + QStringLiteral(" to ") + s.ToDtDesc);
    centred(QStringLiteral("Invoice ID Range: from ") + s.FromIdDesc + QStringLiteral(" to ")
        + s.ToIdDesc);
    centred(QStringLiteral("Invoice Status: ") + s.StatusDesc);
    centred(QStringLiteral("Tax Jurisdictions: ") + (c.AllJurisdictions ? kAll : c.Jurisdiction));
    centred(QStringLiteral("Clients: ") + choice(c.AllClients, c.ClientLabel, c.ClientNameLabel)
        + QStringLiteral(";  Sites: ") + choice(c.AllSites, c.SiteLabel, c.SiteNameLabel));
    centred(QStringLiteral("Zones/Sectors: ") + choice(c.AllZones, c.ZoneCode, c.ZoneDesc));
    if (Settings.BranchesEnabled)
        centred(
            QStringLiteral("Branches: ") + choice(c.AllBranches, c.BranchLabel, c.BranchNameLabel));
    p.CrLf();
    p.CrLf();
    // Pages of the summary get only the criteria lines, with no column heading.
    if (InReportSummary)
        return;
    // Lines held with the row below them and carried to this page bring their section's title
    // and column heading along: the page heading leaves those to them.
    const bool headingCarried = p.CarriesHeldLines();
    // Each section repeats its own heading on a new page. The adjustments section prints kHdg6
    // until PrintedAdjtHdg is set. The breakdown pass prints the jurisdiction heading once its
    // title has printed, that is, once BreakdownByJuris is false. The first pass prints the
    // invoice heading kHdg1.
    if (IsPrintingAdjustments) {
        if (!PrintedAdjtHdg && !headingCarried) {
            // A page begun by the break after a row may get no further row: the next row, if
            // one comes, prints the heading above itself.
            if (afterAdjustmentRow_) {
                adjustmentHeadingDue_ = true;
            } else {
                Rp->PrintGrpHdg(kHdg6);
                PrintedAdjtHdg = true;
            }
        }
    } else if (!FirstPass) {
        // The breakdown's heading belongs under its title: not before the title is printed.
        if (!BreakdownByJuris && !headingCarried)
            PrintJurisdictionHeading();
    } else {
        Rp->PrintGrpHdg(kHdg1);
    }
}

void SalesReport::MasterShell1RowPrint(ReportPrinter& p, bool& valid)
{
    // No invoice selected, or the breakdown's sort did not come through: the pass ends without a
    // row.
    if (Run->AtEnd()) {
        valid = false;
        return;
    }
    // The new page is taken before the row's data is read, so the page header runs ahead of this
    // row.
    if (p.LinesLeft() < 1)
        p.NewPage();
    Rp->GetRowTableData(kData1);
    const Table& inv = *dm_.InvMast;
    OldJurisdiction = CurrJurisdiction;
    // The group's subtotal is printed before this row's amounts are added. With rows "North",
    // "North", "South", the North line holds exactly the first two invoices.
    CurrJurisdiction = text(inv, "TaxJurisdiction1").trimmed();
    // Groups compare as the sort does: trimmed, a-z equal A-Z; a group keeps its first row's text.
    if (!rowRead_) {
        groupLabel_ = CurrJurisdiction;
    } else if (SortByJurisdiction() && CompareText(CurrJurisdiction, OldJurisdiction) != 0) {
        PrintJurisdictionTotals(groupLabel_);
        groupLabel_ = CurrJurisdiction;
    }
    rowRead_ = true;

    // Amounts are computed in both passes, because the breakdown pass sums its group totals again
    // from the rows.
    const InvoiceAmounts a
        = GetInvoiceAmounts(dm_, selection_.FromDt, selection_.ToDt, Settings.Tax2Enabled);
    // Only the first pass prints the invoice row and counts NRec. The restated adjustment, total
    // and taxes replace the stored field values in the printed row.
    if (FirstPass) {
        Rp->SetFldText(kData1, QStringLiteral("AdjustmentAmount"), FormatAmount(a.Adjustment));
        Rp->SetFldText(kData1, QStringLiteral("Total"), FormatAmount(a.Total));
        Rp->SetFldText(kData1, QStringLiteral("Taxes1"), FormatAmount(a.Taxes1));
        if (Settings.Tax2Enabled)
            Rp->SetFldText(kData1, QStringLiteral("Taxes2"), FormatAmount(a.Taxes2));
        Rp->PrintRow(kData1);
        NRec = NRec + 1;
    }
    const Currency taxable = TaxableAmount(dm_);
    const Currency subTotal = money(inv, "SubTotal");
    // The non-taxable part is SubTotal minus the taxable lines, with no floor at zero.
    Currency nonTaxable = subTotal;
    SubtractFromTotal(nonTaxable, taxable, inv,
        SumNamesOf("invoice's SubTotal", "the ", "invoice's Taxable Sales"));
    // The report's totals come from the invoice list alone; the breakdown repeats its groups.
    // The jurisdictions' totals are printed only in a report sorted by them.
    struct Sum {
        Currency& group;
        Currency* report; // none for the adjustment: the report's is the adjustments section's
        const char* name; // as the report prints it
        Currency amount;
        const char* what;
    };
    // Taxes2 is summed even when tax 2 is off; those totals are simply not printed.
    const Sum sums[] = {
        { TotSubTot, &GrandTotSubTot, "Sales Before Tax", subTotal, "field SubTotal" },
        { TotNonTaxable, &GrandTotNonTaxable, "Non-Taxable Sales", nonTaxable,
            "the invoice's Non-Taxable Sales" },
        { TotTaxable, &GrandTotTaxable, "Taxable Sales", taxable, "the invoice's Taxable Sales" },
        { TotTaxes1, &GrandTotTaxes1, "Taxes1", a.Taxes1, "the invoice's Taxes1" },
        { TotTaxes2, &GrandTotTaxes2, "Taxes2", a.Taxes2, "the invoice's Taxes2" },
        { TotInvAmt, &GrandTotInvAmt, "Total", a.Total, "the invoice's Total" },
        { TotAdjAmt, nullptr, "Adjustment Amount", a.Adjustment, "the invoice's Adjustment" },
    };
    for (const Sum& sum : sums) {
        // The names are built only on overflow. The inner lambda holds sum by reference, which is
        // valid because AddToTotal uses it within this iteration.
        const auto names = [this, &sum](bool ofReport) {
            return [this, &sum, ofReport] {
                return totalNames(
                    sum.name, QString::fromLatin1(sum.what), ofReport, "", groupLabel_);
            };
        };
        // The grand totals are added only in the first pass, so the breakdown pass does not count
        // its invoices twice.
        if (FirstPass && sum.report)
            AddToTotal(*sum.report, sum.amount, inv, names(true));
        if (SortByJurisdiction())
            AddToTotal(sum.group, sum.amount, inv, names(false));
    }
}

void SalesReport::MasterShell1GroupAfter(ReportPrinter&, bool& valid)
{
    // Advancing the run here is what moves the shell to the next invoice; at the end, valid false
    // ends the pass.
    Run->Next();
    valid = !Run->AtEnd();
}

void SalesReport::PrintSectionTitle(const QString& title)
{
    ReportPrinter& p = *printer_;
    // The font is left at DataMFont afterwards; callers that print rows next set their own.
    p.SetFont(DataMFont, DataMFontsize);
    p.SetUnderline(true);
    p.SetBold(true);
    p.PrintLeft(title, p.SectionLeft());
    p.SetUnderline(false);
    p.SetBold(false);
    p.CrLf();
    p.CrLf();
}

void SalesReport::PrintJurisdictionTotals(const QString& label)
{
    ReportPrinter& p = *printer_;
    // The caption line, or the breakdown's title and heading, stand with the subtotal line.
    if (FirstPass) {
        p.CrLf();
        Rp->KeepWithNext([this] {
            Rp->ClearRowText(kData2);
            Rp->SetFldText(kData2, QStringLiteral("InvDate"), QStringLiteral("Jurisdiction"));
            Rp->SetFldText(kData2, QStringLiteral("ClnName"), QStringLiteral("Non-Taxable Sales"));
            Rp->SetFldText(kData2, QStringLiteral("SiteName"), QStringLiteral("Taxable Sales"));
            Rp->PrintRow(kData2);
        });
    } else if (BreakdownByJuris) {
        BreakdownByJuris = false;
        p.CrLf();
        Rp->KeepWithNext([this, &p] {
            PrintSectionTitle(QStringLiteral("Breakdown by Jurisdiction"));
            p.SetFont(Data1Font, Data1Fontsize);
            PrintJurisdictionHeading();
        });
    }
    Rp->ClearRowText(kData2);
    Rp->SetFldText(
        kData2, QStringLiteral("InvDate"), label.isEmpty() ? QStringLiteral("<empty>") : label);
    Rp->SetFldText(kData2, QStringLiteral("ClnName"), FormatAmount(TotNonTaxable));
    Rp->SetFldText(kData2, QStringLiteral("SiteName"), FormatAmount(TotTaxable));
    Rp->SetFldText(kData2, QStringLiteral("SubTotal"), FormatAmount(TotSubTot));
    Rp->SetFldText(kData2, QStringLiteral("Taxes1"), FormatAmount(TotTaxes1));
    if (Settings.Tax2Enabled)
        Rp->SetFldText(kData2, QStringLiteral("Taxes2"), FormatAmount(TotTaxes2));
    Rp->SetFldText(kData2, QStringLiteral("Adjt"), FormatAmount(TotAdjAmt));
    Rp->SetFldText(kData2, QStringLiteral("Total"), FormatAmount(TotInvAmt));
    Rp->PrintRow(kData2);
    // The first pass sets each subtotal apart with blank lines; the breakdown lines follow one
    // another without them.
    if (FirstPass)
        p.CrLf();
    // The next group starts from zero, so each line holds only its own invoices.
    ClearGroupTotals();
}

void SalesReport::SetBreakdownHeadingBoxLines(int boxLn)
{
    for (const char* name :
        { "InvDate", "ClnName", "SiteName", "SubTotal", "Taxes1", "Taxes2", "Adjt", "Total" }) {
        if (!Settings.Tax2Enabled && qstrcmp(name, "Taxes2") == 0)
            continue;
        Rp->SetFldBoxLn(kData2, QString::fromLatin1(name), boxLn);
    }
}

void SalesReport::PrintJurisdictionHeading()
{
    Rp->ClearRowText(kData2);
    Rp->SetFldText(kData2, QStringLiteral("InvDate"), QStringLiteral("Jurisdiction"));
    Rp->SetFldText(kData2, QStringLiteral("ClnName"), QStringLiteral("Non-Taxable Sales"));
    Rp->SetFldText(kData2, QStringLiteral("SiteName"), QStringLiteral("Taxable Sales"));
    Rp->SetFldText(kData2, QStringLiteral("SubTotal"), QStringLiteral("Subtotal"));
    Rp->SetFldText(kData2, QStringLiteral("Taxes1"), QStringLiteral("Taxes1"));
    if (Settings.Tax2Enabled)
        Rp->SetFldText(kData2, QStringLiteral("Taxes2"), QStringLiteral("Taxes2"));
    Rp->SetFldText(kData2, QStringLiteral("Adjt"), QStringLiteral("Adj. Amt."));
    Rp->SetFldText(kData2, QStringLiteral("Total"), QStringLiteral("Total"));
    // Only the heading row is printed with box lines; resetting to 0 leaves the subtotal rows that
    // reuse kData2 without them.
    SetBreakdownHeadingBoxLines(8);
    Rp->PrintRow(kData2);
    SetBreakdownHeadingBoxLines(0);
}

void SalesReport::ReportShell1GroupAfter(ReportPrinter&, bool& valid)
{
    // No breakdown without sorting, after the breakdown, or when no invoice was selected.
    if (!SortByJurisdiction() || !FirstPass || !rowRead_) {
        valid = false;
        return;
    }
    valid = true;
    // The last group of the first pass is closed while FirstPass is still true, so it gets its
    // caption line like the others. Only then is the state reset for the breakdown pass and the
    // run re-sorted.
    PrintJurisdictionTotals(groupLabel_);
    FirstPass = false;
    ClearGroupTotals();
    CurrJurisdiction.clear();
    groupLabel_.clear();
    rowRead_ = false;
    // A cancelled or failed sort leaves the run at its end: the pass ends at its first row.
    if (Run->Resort() && Run->AtEnd())
        ShowReportInfo(QStringLiteral("No records to print (2nd pass)"));
}

void SalesReport::ReportShell1ReportAfter(ReportPrinter& p)
{
    // At least three lines are needed for what follows, otherwise a new page is started first.
    if (p.LinesLeft() < 3)
        p.NewPage();
    // With sorting, rowRead_ is true here only when the breakdown pass read rows. This closes its
    // last group; the first pass's last group was closed in ReportShell1GroupAfter.
    if (SortByJurisdiction() && rowRead_)
        PrintJurisdictionTotals(groupLabel_);
    PrintAdjustments();
    PrintSummary();
}

void SalesReport::PrintSummary()
{
    ReportPrinter& p = *printer_;
    p.CrLf();
    // Set before any row prints, so a page break inside the summary gives a page without a column
    // heading.
    InReportSummary = true;
    const bool tax2 = Settings.Tax2Enabled;
    // The row names follow MakeLayout's positions, so Taxes2 takes row 6 only when enabled, and
    // Total moves to match.
    Rp->SetFldText(QStringLiteral("Tot1.0"), QStringLiteral("TRec"), QString::number(NRec));
    Rp->SetFldText(
        QStringLiteral("Tot1.1"), QStringLiteral("TNTax"), FormatAmount(GrandTotNonTaxable));
    Rp->SetFldText(QStringLiteral("Tot1.2"), QStringLiteral("TTax"), FormatAmount(GrandTotTaxable));
    Rp->SetFldText(QStringLiteral("Tot1.3"), QStringLiteral("TSub"), FormatAmount(GrandTotSubTot));
    Rp->SetFldText(QStringLiteral("Tot1.4"), QStringLiteral("TAdjt"), FormatAmount(GrandTotAdjt));
    Rp->SetFldText(QStringLiteral("Tot1.5"), QStringLiteral("TTax1"), FormatAmount(GrandTotTaxes1));
    if (tax2)
        Rp->SetFldText(
            QStringLiteral("Tot1.6"), QStringLiteral("TTax2"), FormatAmount(GrandTotTaxes2));
    Rp->SetFldText(tax2 ? QStringLiteral("Tot1.7") : QStringLiteral("Tot1.6"),
        QStringLiteral("TAmt"), FormatAmount(GrandTotInvAmt));
    // The summary is read as one block: its title and every line but the last are kept with the
    // last, so a page break takes the whole block to the next page, never "Total:" alone.
    const int lastRow = summaryRows_ - 1;
    const auto row = [](int i) { return kTot1 + u'.' + QString::number(i); };
    Rp->KeepWithNext([&] {
        PrintSectionTitle(QStringLiteral("Report Summary"));
        for (int i = 0; i < lastRow; ++i)
            Rp->PrintRow(row(i));
    });
    Rp->PrintRow(row(lastRow));
}
