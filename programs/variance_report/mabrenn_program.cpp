/*
 * Builds the variance report program's windows. The main form comes first and is given its temp
 * path and dialogs. The global form, the data module and the dialogs follow, and the form is shown
 * last.
 */
#include "programs/variance_report/mabrenn_program.h"

#include "foundation/date_dialog/sel_date_dlg.h"
#include "foundation/global_form/global_form.h"
#include "foundation/schedules/sel_sch.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "programs/variance_report/mabrenn_dm.h"
#include "programs/variance_report/mabrenn_form.h"
#include "report_engine/dialogs/sel_brn01.h"
#include "report_engine/dialogs/sel_sit02.h"
#include "report_engine/dialogs/sel_zon01.h"

void MabrennProgramBody(Application& app)
{
    // Static, so the dialogs the form points at outlive the program body and last for the whole
    // run.
    static ProgramCriteriaDialogs dialogs;
    app.setTitle(QStringLiteral("Billing Detail Report"));
    create(app, MabrennForm, *ProjectVar);
    MabrennForm->TempPath = TempPath;
    MabrennForm->Dialogs = &dialogs;
    create(app, GlobalForm);
    create(app, Mabrenn_Dm);
    create(app, SelSit02Form);
    create(app, SelDateDlg);
    create(app, SelSchForm);
    create(app, SelBrn01Form);
    create(app, SelZon01Form);
    MabrennForm->show();
}
