#include "programs/statement_of_account/varnsey_program.h"

#include "foundation/global_form/global_form.h"
#include "foundation/sel_date_dlg.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "programs/statement_of_account/varnsey_dm.h"
#include "programs/statement_of_account/varnsey_form.h"
#include "report_engine/dialogs/sel_rpt_exp_file_dlg.h"

void VarnseyProgramBody(Application& app)
{
    app.setTitle(QStringLiteral("Statement of Account"));
    VarnseyForm = new TVarnseyForm(*ProjectVar);
    app.adopt(VarnseyForm);
    VarnseyForm->SysVarsIniFileName = SysVarsIniFile;
    VarnseyForm->TempPath = TempPath;
    GlobalForm = new TGlobalForm;
    app.adopt(GlobalForm);
    Varnsey_Dm = new TVarnsey_Dm;
    app.adopt(Varnsey_Dm);
    SelDateDlg = new TSelDateDlg;
    app.adopt(SelDateDlg);
    SelRptExpFileDlg = new TSelRptExpFileDlg;
    app.adopt(SelRptExpFileDlg);
    VarnseyForm->show();
}
