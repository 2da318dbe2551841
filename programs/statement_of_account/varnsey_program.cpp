#include "programs/statement_of_account/varnsey_program.h"

#include "foundation/global_form/global_form.h"
#include "foundation/date_dialog/sel_date_dlg.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "programs/statement_of_account/varnsey_dialogs.h"
#include "programs/statement_of_account/varnsey_dm.h"
#include "programs/statement_of_account/varnsey_form.h"
#include "report_engine/dialogs/sel_brn01.h"
#include "report_engine/dialogs/sel_rpt_exp_file_dlg.h"
#include "report_engine/dialogs/sel_sit02.h"
#include "report_engine/dialogs/sel_zon01.h"

namespace {

// The selection dialogs of the program, created once by the program body.
class ProgramDialogs final : public VarnseyDialogs {
public:
    bool SelectSite(Site& choice) override
    {
        if (!SelSit02Form->Execute())
            return false;
        choice = { SelSit02Form->ClnId, SelSit02Form->ClnName, SelSit02Form->SitId,
            SelSit02Form->Name };
        return true;
    }
    bool SelectZone(Zone& choice) override
    {
        if (!SelZon01Form->Execute())
            return false;
        choice = { SelZon01Form->ZonCode, SelZon01Form->ZonDesc };
        return true;
    }
    bool SelectBranch(Branch& choice) override
    {
        if (!SelBrn01Form->Execute())
            return false;
        choice = { SelBrn01Form->BrnId, SelBrn01Form->BrnName };
        return true;
    }
};

template <typename Form> Form* create(Application& app, Form*& global)
{
    global = new Form;
    app.adopt(global);
    return global;
}

} // namespace

void VarnseyProgramBody(Application& app)
{
    static ProgramDialogs dialogs;
    app.setTitle(QStringLiteral("Statement of Account"));
    VarnseyForm = new TVarnseyForm(*ProjectVar);
    app.adopt(VarnseyForm);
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
