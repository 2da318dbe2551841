#pragma once

#include "platform/forms/form_base.h"
#include "platform/report/report_system.h"
#include "programs/sales_report/sales_selection.h"
#include "report_engine/report_program/report_criteria_dialogs.h"
#include "report_engine/report_program/report_run_guard.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class SalesReport;
class SalesRun;
class TCorlith_Dm;
class tProjectVar;

namespace Ui {
class TCorlithForm;
}

// "Invoices Report - Sales Report": the criteria of the report (invoice date and number ranges,
// status, tax jurisdiction, client, site, zone, branch, the breakdown by jurisdiction) and the
// runs. A run takes one snapshot of the criteria (SalesSelection); SalesRun selects and sorts the
// invoices, SalesReport prints them.
class TCorlithForm : public FormBase {
    Q_OBJECT
public:
    // The project variables give the branch settings and the company heading; the data module is
    // found through Corlith_Dm when the form is first activated.
    explicit TCorlithForm(const tProjectVar& projectVar, QWidget* parent = nullptr);
    ~TCorlithForm() override;

    Ui::TCorlithForm* ui() const { return m_ui.get(); }

    // Set by the program body before the form is shown.
    ReportCriteriaDialogs* Dialogs = nullptr;
    // "Select Invoice": true with the chosen invoice number when closed with OK.
    std::function<bool(std::int32_t& invId)> SelectInvoice;
    QString TempPath;

    ReportSystem ReportSystem1;
    QString ReportName;
    std::int32_t ClientID = -1;
    std::int32_t SiteID = 0;
    std::int32_t BranchID = 0;
    double TaxRate1 = 0;

    // The criteria the controls show, as a run takes them.
    SalesCriteria ReadCriteria() const;
    const SalesSelection& Selection() const { return selection_; }
    SalesReport* Report() const { return report_.get(); }
    // A run (Generate Report or Export) is under way.
    bool Running() const { return guard_.Running(); }

private:
    void FormCreate();
    void FormActivate();
    void FirstActivate();
    // The report and the invoice filter over the data module, made once: by the first
    // activation, or by a run that comes before it (a run opens the tables it reads itself).
    SalesReport& ConnectedReport();
    void FormClose();
    void UpdateSelection();
    void XEd_TaxJurisdiction1Change();
    void SelAllClnCbClick();
    void SelClnBtnClick();
    void SelSitBtnClick();
    void SelZonBtnClick();
    void SelBrnBtnClick();
    void InvoiceBtnClick(bool from);
    void PrintBtnClick();
    void ExportBtnClick();
    // Snapshot, selection and sort of a run; false when it stops.
    bool PrepareRun(SalesRun& run);
    // PrepareRun without the sort (SalesRun::Start): the form's entries, the selection and the
    // report's titles; false after a date message.
    bool SelectRun(SalesRun& run);
    // Lends the run to the report and runs the report system.
    void RunReport(SalesRun& run);
    QString BuildAndExport();

    std::unique_ptr<Ui::TCorlithForm> m_ui;
    const tProjectVar& projectVar_;
    SalesSelection selection_;
    std::unique_ptr<SalesReport> report_;
    ReportCriteriaDialogs::Site site_;
    ReportCriteriaDialogs::Zone zone_;
    ReportCriteriaDialogs::Branch branch_;
    ReportRunGuard guard_;
};

// The program's forms.
extern TCorlithForm* CorlithForm;
extern TCorlith_Dm* Corlith_Dm;
