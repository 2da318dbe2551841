/*
 * Builds the statement-of-account program's windows. The main form comes first and is given its
 * settings file name, temp path and dialogs. The global form, the data module and the dialogs
 * follow, and the main form is shown only once all of them exist.
 */
#include "programs/statement_of_account/varnsey_program.h"

#include "foundation/date_dialog/sel_date_dlg.h"
#include "foundation/global_form/global_form.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "programs/statement_of_account/varnsey_dm.h"
#include "programs/statement_of_account/varnsey_form.h"
#include "report_engine/dialogs/sel_brn01.h"
#include "report_engine/dialogs/sel_rpt_exp_file_dlg.h"
#include "report_engine/dialogs/sel_sit02.h"
#include "report_engine/dialogs/sel_zon01.h"
#include "report_engine/report_program/report_criteria_dialogs.h"

void VarnseyProgramBody(Application& app)
{
    // Static, so the dialogs the form points at outlive the program body and last for the whole
    // run.
    static ProgramCriteriaDialogs dialogs;
    app.setTitle(QStringLiteral("Statement of Account"));
    create(app, VarnseyForm, *ProjectVar);
    VarnseyForm->SysVarsIniFileName = SysVarsIniFile;
    VarnseyForm->TempPath = TempPath;
    VarnseyForm->Dialogs = &dialogs;
    create(app, GlobalForm);
    create(app, Varnsey_Dm);
    create(app, SelDateDlg);
    create(app, SelBrn01Form);
    create(app, SelSit02Form);
    create(app, SelZon01Form);
    create(app, SelRptExpFileDlg);
    VarnseyForm->show();
}
