#pragma once

#include "platform/core/checked_int.h"
#include "platform/core/currency.h"
#include "platform/report/report_shell.h"

#include <QString>

#include <cstdint>
#include <memory>

class ReportSystem;
class ReptFrmObj;
class SalesRun;
class SalesSelection;
class TCorlith_Dm;
class tProjectVar;

// What the report reads of the system's settings and the company identity.
struct SalesReportSettings {
    QString CompanyName1;
    QString CompanyName2;
    bool Tax2Enabled = false;
    bool BranchesEnabled = false;

    static SalesReportSettings fromProjectVar(const tProjectVar& projectVar);
};

// The printed "Sales Report": one landscape row per selected invoice restated to the report's
// date range, subtotal lines per tax jurisdiction and a second pass printing them again as the
// "Breakdown by Jurisdiction" when sorting by jurisdiction, then the "Adjustments" section and
// the "Report Summary". The invoices come from the run (SalesRun), which the report borrows for
// one execution of the report system; the criteria from the run's snapshot in the selection.
class SalesReport {
public:
    SalesReport(TCorlith_Dm& dm, const SalesSelection& selection);
    ~SalesReport();
    SalesReport(const SalesReport&) = delete;
    SalesReport& operator=(const SalesReport&) = delete;

    SalesReportSettings Settings;
    QString ReportName = QStringLiteral("Sales Report");
    // The run of the current execution (not owned).
    SalesRun* Run = nullptr;

    ReportShell ReportShell1;
    DetailShell MasterShell1;

    // Makes the report system print this report.
    void BindTo(ReportSystem& reportSystem);

    // Fonts.
    QString PgHdg1Font, DataMFont, Data1Font, Hdg1Font;
    SmallInt PgHdg1Fontsize = 0, DataMFontsize = 0, Data1Fontsize = 0, Hdg1Fontsize = 0;
    // Totals of the current jurisdiction group and of the report.
    Currency TotNonTaxable, TotTaxable, TotSubTot, TotInvAmt, TotTaxes1, TotTaxes2, TotAdjAmt;
    Currency GrandTotNonTaxable, GrandTotTaxable, GrandTotSubTot, GrandTotInvAmt, GrandTotTaxes1,
        GrandTotTaxes2, GrandTotAdjt;
    std::int32_t NRec = 0;
    QString OldJurisdiction, CurrJurisdiction;
    bool FirstPass = true;
    bool BreakdownByJuris = true;
    bool InReportSummary = false;
    bool IsPrintingAdjustments = false;
    bool PrintedAdjtHdg = false;

    static QString FormatAmount(Currency amount) { return amount.toText(); }

private:
    // How many lines the summary block has ("Tot1"), set where its rows are made.
    int summaryRows_ = 0;

    void ReportSystem1Print(ReportPrinter& printer);
    void ReportShell1ReportBefore(ReportPrinter& printer);
    void ReportShell1PageHeader(ReportPrinter& printer);
    void ReportShell1GroupAfter(ReportPrinter& printer, bool& valid);
    void ReportShell1ReportAfter(ReportPrinter& printer);
    void MasterShell1RowPrint(ReportPrinter& printer, bool& valid);
    void MasterShell1GroupAfter(ReportPrinter& printer, bool& valid);

    void ClearGroupTotals();
    void ClearGrandTotals();
    void MakeLayout(ReportPrinter& printer);
    void PrintJurisdictionTotals(const QString& label);
    void PrintJurisdictionHeading();
    void SetBreakdownHeadingBoxLines(int boxLn);
    void PrintSectionTitle(const QString& title);

    // The adjustments section (report-after).
    void PrintAdjustments();
    void PrintAdjustmentRows();
    void MakeAdjustmentRows();
    void PrintAdjustmentHeading();
    // One adjustment row under "Hdg6" on whatever page it lands.
    void PrintAdjustmentRow();
    void PrintAdjJurisdictionTotals(
        const QString& label, Currency amount, Currency taxes1, Currency taxes2);
    void SkipToSelectedAdjustment();
    void PrintSummary();

    bool SortByJurisdiction() const;

    TCorlith_Dm& dm_;
    const SalesSelection& selection_;
    std::unique_ptr<ReptFrmObj> Rp;
    ReportPrinter* printer_ = nullptr;
    // A row was read in the current pass; the current group's label (its first row's text).
    bool rowRead_ = false;
    QString groupLabel_;
    // An adjustment row is being printed (its page break after it may begin a page); the page
    // begun so still lacks "Hdg6", which the next row prints above itself.
    bool afterAdjustmentRow_ = false;
    bool adjustmentHeadingDue_ = false;
};
