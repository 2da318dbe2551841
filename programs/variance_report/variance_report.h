#pragma once

#include "platform/core/checked_int.h"
#include "platform/report/report_shell.h"

#include <QString>

#include <cstdint>
#include <memory>

class ReportSystem;
class ReptFrmObj;
class SiteMerge;
class TMabrenn_Dm;
class VarianceSelection;
struct SiteRow;

// The printed variance report: the report shell's events over the merge of one run. Each row is
// one site with its hours and amounts billed and paid and both variances, under a client line at
// each new client; then a TOTAL row and the report summary with the number of rows. The first
// page lists the criteria.
//
// The run (VarianceRun) makes the merge and lends it here; the main form then executes the report
// system bound by BindTo.
class VarianceReport {
public:
    VarianceReport(TMabrenn_Dm& dm, const VarianceSelection& selection);
    ~VarianceReport();
    VarianceReport(const VarianceReport&) = delete;
    VarianceReport& operator=(const VarianceReport&) = delete;

    // The page heading's company lines and title.
    QString CompanyName1;
    QString CompanyName2;
    QString ReportName;
    // The merge of the current run (not owned).
    SiteMerge* Merge = nullptr;

    ReportShell ReportShell1;

    // Makes the report system print this report.
    void BindTo(ReportSystem& reportSystem);

    // The report's fonts.
    QString PgHdg1Font, Data1Font, Hdg1Font;
    SmallInt PgHdg1Fontsize = 0, Data1Fontsize = 0, Hdg1Fontsize = 0;
    bool FirstpageHdg = true;

    // "#,##0.00".
    static QString FormatAmount(double value);

private:
    void ReportSystem1Print(ReportPrinter& printer);
    void ReportShell1ReportBefore(ReportPrinter& printer);
    void ReportShell1PageHeader(ReportPrinter& printer);
    void FitFigureColumns(ReportPrinter& printer);
    void ReportShell1RowPrint(ReportPrinter& printer, bool& valid);
    void ReportShell1RowAfter(ReportPrinter& printer, bool& valid);
    void ReportShell1ReportAfter(ReportPrinter& printer);
    void PrintClientName(ReportPrinter& printer, const SiteRow& row);
    void PrintDataRow(const QString& siteName, double hrsBilled, double hrsPaid, double hrsDiff,
        double amtBilled, double amtPaid, double amtDiff);
    // The debug hour sums: every record of the site the record filter lets through, any date.
    double DebugBilledQuantity(std::int32_t sitId) const;
    double DebugPaidQuantity(std::int32_t sitId) const;

    TMabrenn_Dm& dm_;
    const VarianceSelection& selection_;
    std::unique_ptr<ReptFrmObj> Rp;
};
