#pragma once

#include "platform/forms/form_base.h"
#include "platform/report/report_system.h"
#include "programs/variance_report/variance_selection.h"
#include "report_engine/report_program/report_criteria_dialogs.h"
#include "report_engine/report_program/report_run_guard.h"

#include <QString>

#include <memory>

class AttachedButton;
class TMabrenn_Dm;
class VarianceReport;
class VarianceRun;
class tProjectVar;

namespace Ui {
class TMabrennForm;
}

// "Variance Report (Billed vs. Paid)": the criteria of the report (billing/pay date range,
// client, site, zone, branch) and the runs. The records are picked by VarianceSelection, merged
// by SiteMerge and printed by VarianceReport.
class TMabrennForm : public FormBase {
    Q_OBJECT
public:
    // The project variables give the branch settings and the company heading; the data module is
    // found through Mabrenn_Dm when the form is first activated.
    explicit TMabrennForm(const tProjectVar& projectVar, QWidget* parent = nullptr);
    ~TMabrennForm() override;

    Ui::TMabrennForm* ui() const { return m_ui.get(); }

    // Set by the program body before the form is shown.
    ReportCriteriaDialogs* Dialogs = nullptr;
    QString TempPath;

    ReportSystem ReportSystem1;
    QString ReportName;
    QString StartDateStr;
    QString EndDateStr;
    // The hidden "Debug" box: landscape, wider site names and the debug sums.
    bool IsDebug = false;

    // The criteria the controls show, as a run takes them.
    VarianceCriteria ReadCriteria() const;
    const VarianceSelection& Selection() const { return selection_; }
    VarianceReport* Report() const { return report_.get(); }
    // A run (Generate Report or Export) is under way.
    bool Running() const { return guard_.Running(); }

private:
    void FormCreate();
    void FormActivate();
    void FirstActivate();
    // The report and the record filter over the data module, made once: by the first activation
    // before it opens the tables, or by a run that comes first.
    void ConnectReport();
    // The report of a run; the tables the first activation opens must be open (else the
    // closed-dataset error, before anything is made: a click before the window was ever
    // activated, or after an activation whose opening failed).
    VarianceReport& ReadyReport();
    void FormCloseQuery(bool& canClose);
    void FormClose();
    void UpdateSelection();
    void XEd_StartDateBtnClick(AttachedButton* button);
    void SelClnBtnClick();
    void SelSiteBtnClick();
    void AllSiteClick();
    void SelZonBtnClick();
    void SelBrnBtnClick();
    void DebugCbClick();
    void PrintBtnClick();
    void ExportBtnClick();
    // The form's entries into the selection, the report and its titles; false after a date
    // message.
    bool ReadForm();
    // ReadForm, then the selection and the sorts of the run; false when the run stops.
    bool PrepareRun(VarianceRun& run);
    // Runs the report into an export file; the file's name, or empty when none was made.
    QString BuildAndExport();

    std::unique_ptr<Ui::TMabrennForm> m_ui;
    const tProjectVar& projectVar_;
    VarianceSelection selection_;
    std::unique_ptr<VarianceReport> report_;
    ReportCriteriaDialogs::Site site_;
    ReportCriteriaDialogs::Zone zone_;
    ReportCriteriaDialogs::Branch branch_;
    ReportRunGuard guard_;
};

// The program's forms.
extern TMabrennForm* MabrennForm;
extern TMabrenn_Dm* Mabrenn_Dm;
