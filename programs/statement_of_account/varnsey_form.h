#pragma once

#include "platform/forms/form_base.h"
#include "platform/report/report_system.h"
#include "programs/statement_of_account/invoice_selection.h"
#include "report_engine/report_program/report_criteria_dialogs.h"
#include "report_engine/report_program/report_run_guard.h"

#include <QString>

#include <cstdint>
#include <memory>

class StatementReport;
class StatementRun;
class TVarnsey_Dm;
class tProjectVar;

namespace Ui {
class TVarnseyForm;
}

// "Statement of Account": the criteria of the statement (statement date, client, site, zone,
// branch, unapplied deposits, by site), the output type, and the runs. The report itself is
// StatementReport; the invoices are picked by InvoiceSelection.
class TVarnseyForm : public FormBase {
    Q_OBJECT
public:
    // The project variables give the branch settings and the company heading; the data module is
    // found through Varnsey_Dm when the form is first activated.
    explicit TVarnseyForm(const tProjectVar& projectVar, QWidget* parent = nullptr);
    ~TVarnseyForm() override;

    Ui::TVarnseyForm* ui() const { return m_ui.get(); }

    // Set by the program body before the form is shown.
    ReportCriteriaDialogs* Dialogs = nullptr;
    QString SysVarsIniFileName;
    QString TempPath;

    ReportSystem ReportSystem1;
    QString ReportName;
    std::int32_t SiteID = -1;
    std::int32_t ClientID = 0;
    bool IsDirty = false;
    bool UnapplDpsEnabled = false;

    const InvoiceSelection& Selection() const { return selection_; }
    // The criteria the controls show, as a run takes them (the statement date aside).
    StatementCriteria ReadCriteria() const;
    StatementReport* Report() const { return report_.get(); }
    // A run (Generate Report or Export) is under way.
    bool Running() const { return runGuard_.Running(); }

private:
    void FormCreate();
    void FormActivate();
    void FirstActivate();
    // The report and the invoice filter over the data module, made once: by the first activation
    // before it opens the tables, or by a run that comes first.
    void ConnectReport();
    // The report of a run; the tables the first activation opens must be open (else the
    // closed-dataset error, before anything is made: a click before the window was ever
    // activated, or after an activation whose opening failed).
    StatementReport& ReadyReport();
    void FormCloseQuery(bool& canClose);
    void FormClose();
    void UpdateSelection();
    void SelAllClnCbClick();
    void SelClnBtnClick();
    void SelSitBtnClick();
    void SelZonBtnClick();
    void SelBrnBtnClick();
    void UnapplDpsCbClick();
    void Xe_StatementDateAttachedButtonClick();
    void PrintBtnClick();
    void ExportBtnClick();
    // The steps of a run up to the report: the statement date, the sort, the output choice.
    bool PrepareRun(StatementRun& run);
    bool ChooseOutputFile();
    // Runs the report into an export file; the file's name, or empty when none was made.
    QString BuildAndExport();

    std::unique_ptr<Ui::TVarnseyForm> m_ui;
    const tProjectVar& projectVar_;
    InvoiceSelection selection_;
    std::unique_ptr<StatementReport> report_;
    // The dialogs' last choices, copied when they closed with OK.
    ReportCriteriaDialogs::Site site_;
    ReportCriteriaDialogs::Zone zone_;
    ReportCriteriaDialogs::Branch branch_;
    ReportRunGuard runGuard_;
};

// The program's forms.
extern TVarnseyForm* VarnseyForm;
extern TVarnsey_Dm* Varnsey_Dm;
