/*
 * Wires the main form to the program's shared pieces right after it is created: its temp path, the
 * criteria dialogs and the invoice picker. The form is shown only after every window it may call
 * has been made.
 */
#include "programs/sales_report/corlith_program.h"

#include "foundation/date_dialog/sel_date_dlg.h"
#include "foundation/global_form/global_form.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "programs/sales_report/corlith_dm.h"
#include "programs/sales_report/corlith_form.h"
#include "programs/sales_report/sel_inv01.h"
#include "report_engine/dialogs/sel_brn01.h"
#include "report_engine/dialogs/sel_sit02.h"
#include "report_engine/dialogs/sel_zon01.h"
#include "report_engine/report_program/report_criteria_dialogs.h"

void CorlithProgramBody(Application& app)
{
    // Static, so the dialogs outlive this function while the form keeps only a pointer to them.
    static ProgramCriteriaDialogs dialogs;
    app.setTitle(QStringLiteral("Invoices Report - Sales Report"));
    create(app, CorlithForm, *ProjectVar);
    CorlithForm->TempPath = TempPath;
    CorlithForm->Dialogs = &dialogs;
    // The lambda looks up SelInv01Form only when it is called, so creating that form further down
    // is enough.
    CorlithForm->SelectInvoice = [](std::int32_t& invId) {
        if (!SelInv01Form->Execute())
            return false;
        invId = SelInv01Form->InvId;
        return true;
    };
    create(app, GlobalForm);
    create(app, SelDateDlg);
    create(app, Corlith_Dm);
    create(app, SelInv01Form);
    create(app, SelSit02Form);
    create(app, SelZon01Form);
    create(app, SelBrn01Form);
    CorlithForm->show();
}
