#pragma once

#include "platform/core/checked_int.h"
#include "platform/report/report_shell.h"
#include "programs/statement_of_account/statement_aging.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class InvoiceSelection;
class ReportSystem;
class ReptFrmObj;
class TVarnsey_Dm;
class TzTempDbIndex;
class tProjectVar;

// The company identity printed at the top of every statement page.
struct StatementCompany {
    QString CompanyName1;
    QString Address1;
    QString Address2;
    QString Address3;
    QString Address4;
    QString Telephone1;
    QString Fax1;

    static StatementCompany fromProjectVar(const tProjectVar& projectVar);
};

// The printed statement of account: the report shell's events over the sorted invoices of one run.
// One statement block per client (or per site of the one chosen client), each on its own pages,
// with at least 19 detail lines a page, the block's totals per aging bucket, optionally the
// client's unapplied credits, and at the end a report summary.
//
// The run (the main form) sorts the invoices into the index, stands it on the first one, calls
// BeginRun and LocateClientAndSite, and then executes the report system bound by BindTo.
class StatementReport {
public:
    StatementReport(TVarnsey_Dm& dm, const InvoiceSelection& selection);
    ~StatementReport();
    StatementReport(const StatementReport&) = delete;
    StatementReport& operator=(const StatementReport&) = delete;

    StatementCompany Company;
    // The sorted invoices of the current run (not owned).
    TzTempDbIndex* TempDbIndex = nullptr;

    ReportShell ReportShell1;
    DetailShell MasterShell1;

    // Makes the report system print this report.
    void BindTo(ReportSystem& reportSystem);
    // Starts a run: the report is not done and every missing client or site is reported again.
    void BeginRun();
    // Positions ClnMast (and SitMastLu when printing by site) on the current invoice.
    void LocateClientAndSite();

    // The report's fonts.
    QString DataMFont, Data1Font, Hdg1Font;
    SmallInt DataMFontsize = 0, Data1Fontsize = 0, Hdg1Fontsize = 0;
    // Report state.
    bool SupressPgHdg = false;
    bool ReptDone = false;
    bool IsMultiPageInvoice = false;
    bool FirstSite = true;
    std::int32_t CurrClnId = 0;
    std::int32_t CurrSitId = 0;
    SmallInt NDtlLn = 0;
    SmallInt PageNo = 0;
    // Invoice counts per bucket (0 = all) for the report and for the current block: 32-bit, so
    // a report of any size completes.
    std::array<std::int32_t, NCtg + 1> TotRec{}, SubRec{};
    std::array<double, NCtg + 1> TotAmt{}, SubTot{};
    double UnappliedDpsTot = 0;
    // The client of the current invoice was found in ClnMast.
    bool ClientFound = false;

    // Detail lines a statement page holds before it runs over.
    static constexpr int kLinesPerPage = 19;

private:
    void ReportSystem1Print(ReportPrinter& printer);
    void ReportShell1ReportBefore(ReportPrinter& printer);
    void ReportShell1PageHeader(ReportPrinter& printer);
    void ReportShell1GroupAfter(ReportPrinter& printer, bool& valid);
    void ReportShell1ReportAfter(ReportPrinter& printer);
    void MasterShell1BodyBefore(ReportPrinter& printer);
    void MasterShell1RowPrint(ReportPrinter& printer, bool& valid);
    void MasterShell1GroupAfter(ReportPrinter& printer, bool& valid);
    void MasterShell1BodyAfter(ReportPrinter& printer);

    // An open payment of the client, as its credit row shows it.
    struct UnappliedCredit {
        QString depositDate;
        QString amount;
        double balance = 0;
    };
    // The client's footer figures: its unapplied credits and their total when they are shown.
    struct BlockCredits {
        QList<UnappliedCredit> rows;
        double total = 0;
        bool showTotals = false;
    };

    QList<UnappliedCredit> UnappliedCredits();
    void PrintCredit(const UnappliedCredit& credit);
    void PrintBlockFooter(ReportPrinter& printer, const BlockCredits& credits);
    void PrintFooterFrom(ReportPrinter& printer, const BlockCredits& credits, qsizetype first);
    void PrintContinuedBanner(ReportPrinter& printer);
    bool FitsOnPage(ReportPrinter& printer, const std::function<void(ReportPrinter&)>& print);
    void PrintClientUnappliedTotals(double unapplied, double net);
    void PrintReportUnappliedTotals();
    void PadDetailLines();
    void PrintTotals(const std::array<std::int32_t, NCtg + 1>& counts,
        const std::array<double, NCtg + 1>& amounts);
    void PrintClientBlock(ReportPrinter& printer);
    void PrintBanner(ReportPrinter& printer, const QString& text);

    TVarnsey_Dm& dm_;
    const InvoiceSelection& selection_;
    std::unique_ptr<ReptFrmObj> Rp;
    QSet<std::int32_t> missingClients_;
    QSet<std::int32_t> missingSites_;
};
