/*
 * Prints the statement of account through the layout engine. The constructor wires the
 * report-shell and master-shell events to this class, and BindTo hands the print event to a
 * ReportSystem. ReportBefore builds the detail row, its heading and the totals rows. Each master
 * row ages one invoice, restates it to the statement date and adds it to the block sums (Sub) and
 * the report sums (Tot); MasterShell1GroupAfter advances TempDbIndex and ends a block at a new
 * client or, when printing by site, a new site. Each block's footer adds the client's unapplied
 * credits, pads the page and prints the totals, and ReportAfter prints a summary page. BeginRun
 * resets, for each run, the done flag and the sets that keep missing-id messages to one per id.
 */
#include "programs/statement_of_account/statement_report.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/string_routines.h"
#include "platform/report/report_system.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "platform/text/number_format.h"
#include "programs/statement_of_account/invoice_selection.h"
#include "programs/statement_of_account/varnsey_dm.h"
#include "report_engine/layout/layout_run.h"
#include "report_engine/layout/rept_frm.h"
#include "report_engine/report_program/report_messages.h"
#include "report_engine/sorting/temp_db_index.h"

#include <QScopeGuard>

#include <cmath>

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kData1 = QStringLiteral("Data1");
const QString kHdg1 = QStringLiteral("Hdg1");
const QString kTot1 = QStringLiteral("Tot1");
const QString kTotUnc1 = QStringLiteral("TotUnc1");
const QString kRight = QStringLiteral("R");
// Invoice and credit rows use this picture; the totals cells use kTotalAmount below.
const QString kRowAmount = QStringLiteral("#,###,##0.00");
const QString kTotalAmount = QStringLiteral("####,##0.00");
// Display length of the totals' cells.
constexpr int kTotalLen = 13;

QString text(const Table& table, const char* field)
{
    return table.fieldByName(QString::fromLatin1(field))->asString();
}

} // namespace

// Aggregate initialisation: the values must stay in the order of StatementCompany's members.
StatementCompany StatementCompany::fromProjectVar(const tProjectVar& pv)
{
    return { pv.CompanyName1, pv.Address1, pv.Address2, pv.Address3, pv.Address4, pv.Telephone1,
        pv.Fax1 };
}

StatementReport::StatementReport(TVarnsey_Dm& dm, const InvoiceSelection& selection)
    : dm_(dm)
    , selection_(selection)
{
    // Makes the master shell the detail of the report shell, so every master event runs inside a
    // report group.
    ReportShell1.Detail = &MasterShell1;
    ReportShell1.OnReportBefore = [this](ReportPrinter& p) { ReportShell1ReportBefore(p); };
    ReportShell1.OnPageHeader = [this](ReportPrinter& p) { ReportShell1PageHeader(p); };
    // The report shell's row event prints nothing and leaves the row valid.
    ReportShell1.OnRowPrint = [](ReportPrinter&, bool&) {};
    ReportShell1.OnGroupAfter = [this](ReportPrinter& p, bool& v) { ReportShell1GroupAfter(p, v); };
    ReportShell1.OnReportAfter = [this](ReportPrinter& p) { ReportShell1ReportAfter(p); };
    MasterShell1.OnBodyBefore = [this](ReportPrinter& p) { MasterShell1BodyBefore(p); };
    MasterShell1.OnRowPrint = [this](ReportPrinter& p, bool& v) { MasterShell1RowPrint(p, v); };
    MasterShell1.OnGroupAfter = [this](ReportPrinter& p, bool& v) { MasterShell1GroupAfter(p, v); };
    MasterShell1.OnBodyAfter = [this](ReportPrinter& p) { MasterShell1BodyAfter(p); };
}

StatementReport::~StatementReport() = default;

void StatementReport::BindTo(ReportSystem& reportSystem)
{
    reportSystem.OnPrint = [this](ReportPrinter& p) { ReportSystem1Print(p); };
}

void StatementReport::BeginRun()
{
    ReptDone = false;
    missingClients_.clear();
    missingSites_.clear();
}

void StatementReport::LocateClientAndSite()
{
    const Table& inv = *dm_.InvMast;
    CurrClnId = inv.fieldByName(QStringLiteral("ClnId"))->asInteger();
    // findKey both sets ClientFound, which PrintClientBlock tests, and positions ClnMast on the
    // client whose address that block prints.
    ClientFound = dm_.ClnMast->findKey({ CurrClnId });
    // One message per missing id and run: a client's every invoice would repeat it.
    if (!ClientFound && !missingClients_.contains(CurrClnId)) {
        missingClients_.insert(CurrClnId);
        ShowReportInfo(QStringLiteral("Cannot find Client Id: ") + QString::number(CurrClnId));
    }
    // Without PrintBySite, CurrSitId is not updated here and keeps its previous value.
    if (selection_.Criteria.PrintBySite) {
        CurrSitId = inv.fieldByName(QStringLiteral("SitId"))->asInteger();
        if (!dm_.SitMastLu->findKey({ CurrSitId }) && !missingSites_.contains(CurrSitId)) {
            missingSites_.insert(CurrSitId);
            ShowReportInfo(QStringLiteral("Cannot find Site Id: ") + QString::number(CurrSitId));
        }
    }
}

void StatementReport::ReportSystem1Print(ReportPrinter& printer)
{
    RunShellWithLayout(Rp, ReportShell1, printer);
}

// Resets every count, sum and page flag, so each print starts from zero even when the same object
// prints twice.
void StatementReport::ReportShell1ReportBefore(ReportPrinter& printer)
{
    Data1Font = kArial;
    Data1Fontsize = 10;
    Hdg1Font = kArial;
    Hdg1Fontsize = 10;
    DataMFont = kArial;
    DataMFontsize = 9;
    SupressPgHdg = false;
    UnappliedDpsTot = 0;
    NDtlLn = 0;
    PageNo = 0;
    IsMultiPageInvoice = false;
    FirstSite = true;
    TotRec.fill(0);
    SubRec.fill(0);
    TotAmt.fill(0);
    SubTot.fill(0);

    // Rp is given the printer before any row is defined, since the layout calls below work on it.
    Rp->SetReportPrinter(printer);
    printer.SetFont(Data1Font, Data1Fontsize);
    Rp->SetDefaultFont(kArial, 10);
    Rp->MakeDataRow(kData1, 5.0, 0.0, 15, 0, kArial, 10, QString());
    // The data row gets one field per InvMast field; DaysDue and DueSt are added below as named
    // fields that have no table field.
    Rp->AddTableFieldsToRow(kData1, static_cast<DataSet*>(dm_.InvMast));
    Rp->MakeGrpHdgFromDataRow(kHdg1, kData1, 5.0, 0.03, 15, 4, kArial, 10, QStringLiteral("B"));
    Rp->SetGrpHdgJust(kHdg1, QStringLiteral("C"));
    // Every CtgDesc label is 12 characters, so len is 12 and the Due Status heading is 14 wide,
    // enough for the longest status text.
    qsizetype longest = 0;
    for (const QString& desc : CtgDesc)
        longest = std::max(longest, desc.size());
    const int len = int(longest);
    Rp->AddGrpHdg(kHdg1, QStringLiteral("Days~Due"), kRight, len);
    Rp->AddNamedFld(kData1, QStringLiteral("DaysDue"), QString(), kRight, 0);
    Rp->AddGrpHdg(kHdg1, QStringLiteral("Due~Status"), QStringLiteral("L"), len + 2);
    Rp->AddNamedFld(kData1, QStringLiteral("DueSt"), QString(), QStringLiteral("L"), 0);
    Rp->AlignDataRowAndGrpHdg(kHdg1, kData1);

    // Three rows: labels in Tot1.0, counts in Tot1.1 and balances in Tot1.2. Each column is named
    // by its CtgDesc entry, and the order 1, 2, 3, 4, 0 puts the Total column last.
    Rp->MakeGrpHdg(kTot1, 3, 5.0, 0.03, 15, 0, kArial, 10, QString());
    Rp->AddNamedFld(QStringLiteral("Tot1.0"), QStringLiteral("THdg0"), QStringLiteral("Totals:"),
        kRight, kTotalLen);
    Rp->AddNamedFld(QStringLiteral("Tot1.1"), QStringLiteral("THdg1"),
        QStringLiteral("No of Invoices:"), kRight, kTotalLen);
    Rp->AddNamedFld(QStringLiteral("Tot1.2"), QStringLiteral("THdg2"),
        QStringLiteral("      Balances:"), kRight, kTotalLen);
    for (int i : { 1, 2, 3, 4, 0 }) {
        const QString& desc = CtgDesc[size_t(i)];
        Rp->AddNamedFld(QStringLiteral("Tot1.0"), desc, desc, kRight, kTotalLen);
        Rp->AddNamedFld(QStringLiteral("Tot1.1"), desc, QString(), kRight, kTotalLen);
        Rp->AddNamedFld(QStringLiteral("Tot1.2"), desc, QString(), kRight, kTotalLen);
    }
    Rp->EqualizeGrpHdgLengths(kTot1);
    Rp->CalculateGrpHdgWidths(kTot1);

    // Two rows, each with a label cell named after CtgDesc[4] and an amount cell named after
    // CtgDesc[0].
    Rp->MakeGrpHdg(kTotUnc1, 2, 5.0, 0.03, 0, 0, kArial, 10, QString());
    Rp->AddNamedFld(
        QStringLiteral("TotUnc1.0"), CtgDesc[4], QStringLiteral("Unapplied Credit"), kRight, 30);
    Rp->AddNamedFld(
        QStringLiteral("TotUnc1.1"), CtgDesc[4], QStringLiteral("Net Total"), kRight, 30);
    for (const char* row : { "TotUnc1.0", "TotUnc1.1" })
        Rp->AddNamedFld(QString::fromLatin1(row), CtgDesc[0], QString(), kRight, kTotalLen);
    Rp->EqualizeGrpHdgLengths(kTotUnc1);
    Rp->CalculateGrpHdgWidths(kTotUnc1);
    // The two amounts stand under the "Total" column of the totals block.
    for (const char* row : { "TotUnc1.0", "TotUnc1.1" })
        Rp->IndentFldtoFld(
            QString::fromLatin1(row), CtgDesc[0], QStringLiteral("Tot1.1"), CtgDesc[0]);
}

void StatementReport::ReportShell1PageHeader(ReportPrinter& p)
{
    // Restarts the count of this page's detail lines; MasterShell1RowPrint compares it with
    // kLinesPerPage.
    NDtlLn = 0;
    // The printer's page number, not a count of headings: a page begun by a page break and then
    // taken back, nothing printed on it, had its heading too.
    PageNo = toSmallInt(p.CurrentPage());
    // A one-shot switch: ReportAfter sets it so that the summary page prints no company heading,
    // and it is cleared here.
    if (SupressPgHdg) {
        SupressPgHdg = false;
        return;
    }
    // Half the section's width, which is where PrintCenter centres each heading line.
    const double centre = (p.SectionRight() - p.SectionLeft()) / 2;
    auto centred = [&](const QString& line) {
        p.PrintCenter(line, centre);
        p.CrLf();
    };
    p.SetFont(kArial, 24);
    p.SetBold(true);
    centred(Company.CompanyName1);
    p.SetBold(false);
    p.SetFont(kArial, 12);
    centred(Company.Address1);
    // Address2, the telephone and the fax lines are left out when blank; Address1, Address3 and
    // Address4 always print.
    if (!Company.Address2.trimmed().isEmpty())
        centred(Company.Address2);
    centred(Company.Address3);
    centred(Company.Address4);
    if (!Company.Telephone1.trimmed().isEmpty())
        centred(QStringLiteral("Tel:") + Company.Telephone1);
    if (!Company.Fax1.trimmed().isEmpty())
        centred(QStringLiteral("Fax:") + Company.Fax1);
    p.CrLf();
    p.CrLf();

    p.SetFont(kArial, 24);
    p.SetBold(true);
    p.PrintCenter(QStringLiteral("STATEMENT OF ACCOUNT"), centre);
    p.SetFont(kArial, 12);
    p.SetBold(false);
    for (int i = 0; i < 4; ++i)
        p.CrLf();

    PrintClientBlock(p);
    // The column heading is reprinted under the client block on every page that has a heading.
    Rp->PrintGrpHdg(kHdg1);
}

void StatementReport::PrintClientBlock(ReportPrinter& p)
{
    p.ClearTabs();
    // Three tab stops: the client's text, the right-aligned bold labels, and their values.
    p.SetTab(p.SectionLeft(), TextJustify::Left, 3.5, 0, 0, 0);
    p.SetTab(std::nullopt, TextJustify::Right, 2.5, 4, 0, 0);
    p.SetTab(std::nullopt, TextJustify::Left, 1.5, 4, 0, 0);
    p.SetFont(kArial, 12);
    auto boldTab = [&](const QString& label) {
        p.SetBold(true);
        p.PrintTab(label);
        p.SetBold(false);
    };
    // A client missing from ClientMaster prints an empty block, never another client's address.
    const Table& cln = *dm_.ClnMast;
    auto field = [&](const char* name) { return ClientFound ? text(cln, name) : QString(); };
    const QString cityLine = field("City").trimmed() + u' '
        + UpperCaseAscii(field("State").trimmed()) + u' ' + field("Zip");
    const QString address2 = field("Address2").trimmed();

    p.PrintTab(field("Name"));
    boldTab(QStringLiteral("STATEMENT DATE"));
    p.PrintTab(StmtDateText(selection_.Criteria.DueCalcDt));
    p.CrLf();
    p.PrintTab(field("Address1"));
    p.CrLf();
    // With Address2 blank, the city line moves up beside CUSTOMER NO and is not printed again
    // below.
    p.PrintTab(address2.isEmpty() ? cityLine : address2);
    boldTab(QStringLiteral("CUSTOMER NO"));
    p.PrintTab(QString::number(CurrClnId));
    p.CrLf();
    if (!address2.isEmpty()) {
        p.PrintTab(cityLine);
        p.CrLf();
    }
    p.CrLf();
    p.PrintTab(field("ContactName"));
    p.CrLf();
    p.PrintTab(field("ContactPhone"));
    p.CrLf();
    p.CrLf();
}

void StatementReport::PrintBanner(ReportPrinter& p, const QString& line)
{
    // Centred on the page width, unlike the page heading, which uses the section width.
    p.PrintCenter(line, p.PageWidth() / 2);
    p.CrLf();
}

void StatementReport::MasterShell1BodyBefore(ReportPrinter&)
{
    // Clears the block's counts and sums; MasterShell1GroupAfter calls this at each new site as
    // well.
    SubRec.fill(0);
    SubTot.fill(0);
    NDtlLn = 0;
}

void StatementReport::MasterShell1RowPrint(ReportPrinter& p, bool&)
{
    // Sets CurrClnId and CurrSitId, which MasterShell1GroupAfter then compares with the next
    // invoice.
    LocateClientAndSite();
    const Table& inv = *dm_.InvMast;
    const double dueCalcDt = selection_.Criteria.DueCalcDt;
    const std::int32_t daysDue
        = DaysDue(dueCalcDt, inv.fieldByName(QStringLiteral("InvDate"))->asDateTime());
    const int d = AgingCategory(daysDue);
    const StmtAmounts amounts = GetAmountsAtStmtDate(dm_, dueCalcDt);
    // An invoice settled at the statement date is neither printed nor counted, and so never
    // starts a page.
    if (std::fabs(amounts.Balance) < 0.001)
        return;

    // Once the page holds kLinesPerPage rows, the continued banner and a new page follow; the new
    // page's header sets NDtlLn back to 0.
    if (NDtlLn > kLinesPerPage - 1) {
        PrintContinuedBanner(p);
        p.NewPage();
        IsMultiPageInvoice = true;
    }

    // Loads the row from the current InvMast record, then overwrites Total (printed as Total minus
    // Adjustment) and Balance with the restated amounts.
    Rp->GetRowTableData(kData1);
    Rp->SetFldText(kData1, QStringLiteral("DaysDue"), QString::number(daysDue));
    Rp->SetFldText(kData1, QStringLiteral("DueSt"), CtgDesc[size_t(d)]);
    Rp->SetFldText(kData1, QStringLiteral("Total"),
        formatFloat(kRowAmount, amounts.Total - amounts.Adjustment));
    Rp->SetFldText(kData1, QStringLiteral("Balance"), formatFloat(kRowAmount, amounts.Balance));
    Rp->PrintRow(kData1);

    // Each invoice counts in its bucket and in column 0. Example: 45 days due with balance 120
    // adds 1 and 120 to entry 2 and to entry 0 of both the report sums and the block sums.
    for (int i : { d, 0 }) {
        ++TotRec[size_t(i)];
        ++SubRec[size_t(i)];
        TotAmt[size_t(i)] += amounts.Balance;
        SubTot[size_t(i)] += amounts.Balance;
    }
    NDtlLn = toSmallInt(NDtlLn + 1);
}

void StatementReport::MasterShell1GroupAfter(ReportPrinter& p, bool& valid)
{
    const Table& inv = *dm_.InvMast;
    // This handler advances the index itself, so the ids read below belong to the invoice after
    // the one just printed.
    TempDbIndex->Next();
    if (!selection_.Criteria.AllZones)
        selection_.SkipToZone(*TempDbIndex, inv);
    // The end of the index ends the report.
    if (TempDbIndex->Eof()) {
        valid = false;
        ReptDone = true;
        return;
    }
    // A new client closes the master group. If only one client was chosen, this also ends the
    // report; otherwise ReportShell1GroupAfter starts a page for the next client.
    if (inv.fieldByName(QStringLiteral("ClnId"))->asInteger() != CurrClnId) {
        valid = false;
        if (!selection_.Criteria.AllClients)
            ReptDone = true;
        return;
    }
    // A change of site within the client closes the block with its footer, clears the block sums,
    // and sets FirstSite false so the credits are not printed again.
    if (selection_.Criteria.PrintBySite
        && inv.fieldByName(QStringLiteral("SitId"))->asInteger() != CurrSitId) {
        MasterShell1BodyAfter(p);
        MasterShell1BodyBefore(p);
        FirstSite = false;
        p.NewPage();
    }
}

void StatementReport::PrintContinuedBanner(ReportPrinter& p)
{
    p.CrLf();
    p.SetFont(kArial, 12);
    p.SetBold(true);
    PrintBanner(p, QStringLiteral("*** Multi Page Statement, Page No : %1 ***").arg(int(PageNo)));
    p.PrintCenter(QStringLiteral("*** Continued on next Page ***"), p.PageWidth() / 2);
    p.SetBold(false);
    p.CrLf();
}

void StatementReport::MasterShell1BodyAfter(ReportPrinter& p)
{
    // The client's unapplied credits go with its first (or only) block.
    BlockCredits credits;
    // Credits are gathered only when they are enabled and this is the client's first block.
    if (selection_.Criteria.UnapplDpsEnabled && FirstSite) {
        credits.rows = UnappliedCredits();
        for (const UnappliedCredit& credit : credits.rows)
            credits.total += credit.balance;
        // A client whose credits sum to zero gets no unapplied and net totals.
        credits.showTotals = !IsZero(credits.total);
        // Accumulated over all clients for the summary's unapplied and net totals.
        UnappliedDpsTot += credits.total;
    }
    PrintBlockFooter(p, credits);
    // The next block's client and site are taken only now: a page begun inside this footer shows
    // this block's client, the next block's first page, begun after it, its own.
    LocateClientAndSite();
}

// A footer that would run past the page's foot goes on as the block's continued statement, as a
// run of invoice rows does: the credits that fit above the run-over banner, the banner, and the
// rest on the next page under the same client's heading, closed by the end-of-statement banner
// with that page's number. A footer that fits is printed as it is.
void StatementReport::PrintBlockFooter(ReportPrinter& p, const BlockCredits& credits)
{
    // next is the first credit not yet printed; the loop below moves it forward page by page.
    qsizetype next = 0;
    bool pageBegunHere = false;
    const auto rest = [&](ReportPrinter& q) { PrintFooterFrom(q, credits, next); };
    // Each trial prints the whole remaining footer; when that does not fit, as many credits as
    // still leave room for the banner are printed, then the banner, then a new page.
    while (!FitsOnPage(p, rest)) {
        const qsizetype first = next;
        while (next < credits.rows.size() && FitsOnPage(p, [&](ReportPrinter& q) {
            PrintCredit(credits.rows[next]);
            PrintContinuedBanner(q);
        }))
            PrintCredit(credits.rows[next++]);
        // A page of this footer that takes none of the rest: the next would give it no more room,
        // so the rest runs over where it must.
        if (pageBegunHere && next == first)
            break;
        PrintContinuedBanner(p);
        p.NewPage();
        IsMultiPageInvoice = true;
        pageBegunHere = true;
    }
    PrintFooterFrom(p, credits, next);
    // Cleared so the next block starts as a single-page statement.
    IsMultiPageInvoice = false;
}

// The footer from the credit `first` on: the credits, the padding to the page's detail lines, the
// end of a multi-page statement, the totals, and the client's unapplied and net totals.
void StatementReport::PrintFooterFrom(
    ReportPrinter& p, const BlockCredits& credits, qsizetype first)
{
    for (qsizetype i = first; i < credits.rows.size(); ++i)
        PrintCredit(credits.rows[i]);
    // PadDetailLines counts only invoice rows in NDtlLn; the credit rows printed above are not
    // counted.
    PadDetailLines();
    if (IsMultiPageInvoice) {
        p.CrLf();
        p.SetFont(kArial, 12);
        p.SetBold(true);
        PrintBanner(p,
            QStringLiteral("*** End of Multi Page Statement, Page No : %1 ***").arg(int(PageNo)));
        p.SetBold(false);
    }
    p.CrLf();
    PrintTotals(SubRec, SubTot);
    if (credits.showTotals)
        PrintClientUnappliedTotals(credits.total, SubTot[0] - credits.total);
}

bool StatementReport::FitsOnPage(ReportPrinter& p, const std::function<void(ReportPrinter&)>& print)
{
    // FitsOnThisPage runs the lambda against a trial printer. Rp is pointed at the trial so that
    // its rows are measured there, and the scope guard points Rp back even if print throws.
    return p.FitsOnThisPage([&](ReportPrinter& trial) {
        // The layout engine prints the trial's rows; it is given back the report's printer
        // also when the trial fails.
        Rp->SetReportPrinter(trial);
        const auto back = qScopeGuard([&] { Rp->SetReportPrinter(p); });
        print(trial);
    });
}

void StatementReport::PrintTotals(
    const std::array<std::int32_t, NCtg + 1>& counts, const std::array<double, NCtg + 1>& amounts)
{
    // Fills every column from 0 to NCtg of the count row and the balance row before printing the
    // block.
    for (int i = 0; i <= NCtg; ++i) {
        Rp->SetFldText(
            QStringLiteral("Tot1.1"), CtgDesc[size_t(i)], QString::number(counts[size_t(i)]));
        Rp->SetFldText(QStringLiteral("Tot1.2"), CtgDesc[size_t(i)],
            formatFloat(kTotalAmount, amounts[size_t(i)]));
    }
    Rp->PrintGrpHdg(kTot1);
}

QList<StatementReport::UnappliedCredit> StatementReport::UnappliedCredits()
{
    Table& pym = *dm_.PymMast;
    // PymMast has its range changed: status "O", this client, and 0 up to the largest int32 in the
    // third key part. The range is left in place after the call.
    pym.cancelRange();
    pym.setRange({ QStringLiteral("O"), CurrClnId, 0 },
        { QStringLiteral("O"), CurrClnId, std::numeric_limits<std::int32_t>::max() });
    const Field* depositDate = pym.fieldByName(QStringLiteral("DepositDate"));
    const Field* amount = pym.fieldByName(QStringLiteral("PaymentAmount"));
    const Field* balance = pym.fieldByName(QStringLiteral("Balance"));
    QList<UnappliedCredit> credits;
    // The amount is formatted now, while the balance is kept as a number so that the footer can
    // sum it.
    for (pym.first(); !pym.eof(); pym.next())
        credits.append({ StmtDateText(depositDate->asDateTime()),
            formatFloat(kRowAmount, amount->asFloat()), balance->asFloat() });
    return credits;
}

void StatementReport::PrintCredit(const UnappliedCredit& credit)
{
    // Clears the row first so that no field of the last invoice shows on the credit row.
    Rp->ClearRowText(kData1);
    Rp->SetFldText(kData1, QStringLiteral("InvId"), QStringLiteral("Payment"));
    Rp->SetFldText(kData1, QStringLiteral("InvDate"), credit.depositDate);
    Rp->SetFldText(kData1, QStringLiteral("SiteName"), QStringLiteral("Unapplied Credit"));
    Rp->SetFldText(kData1, QStringLiteral("Total"), credit.amount);
    Rp->SetFldText(kData1, QStringLiteral("Balance"), formatFloat(kRowAmount, credit.balance));
    Rp->PrintRow(kData1);
}

void StatementReport::PrintClientUnappliedTotals(double unapplied, double net)
{
    Rp->SetFldText(QStringLiteral("TotUnc1.0"), CtgDesc[0], formatFloat(kTotalAmount, unapplied));
    Rp->SetFldText(QStringLiteral("TotUnc1.1"), CtgDesc[0], formatFloat(kTotalAmount, net));
    Rp->PrintGrpHdg(kTotUnc1);
}

void StatementReport::PrintReportUnappliedTotals()
{
    // Report-wide net: all the restated balances minus all the unapplied credits.
    PrintClientUnappliedTotals(UnappliedDpsTot, TotAmt[0] - UnappliedDpsTot);
}

void StatementReport::PadDetailLines()
{
    // Prints nothing when NDtlLn has already reached kLinesPerPage.
    for (int i = NDtlLn; i < kLinesPerPage; ++i) {
        Rp->ClearRowText(kData1);
        Rp->PrintRow(kData1);
    }
}

void StatementReport::ReportShell1GroupAfter(ReportPrinter& p, bool& valid)
{
    // Starts a page between clients, but not after the last one.
    if (!ReptDone)
        p.NewPage();
    valid = !ReptDone;
}

void StatementReport::ReportShell1ReportAfter(ReportPrinter& p)
{
    const StatementCriteria& c = selection_.Criteria;
    // The summary prints only for a run over all clients or a run by site.
    if (!c.AllClients && !c.PrintBySite)
        return;
    p.CrLf();
    p.SetFont(DataMFont, DataMFontsize);
    // Set before NewPage so that the summary page gets no company heading.
    SupressPgHdg = true;
    p.NewPage();
    p.SetUnderline(true);
    p.SetBold(true);
    p.PrintLeft(QStringLiteral("Report Summary"), p.SectionLeft());
    p.SetUnderline(false);
    p.SetBold(false);
    p.CrLf();
    p.CrLf();
    PrintTotals(TotRec, TotAmt);
    if (c.UnapplDpsEnabled)
        PrintReportUnappliedTotals();
}
