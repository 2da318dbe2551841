/*
 * Sets the application title, creates the program's forms and data module in a fixed order, then
 * shows the main form. The picture form is given the data module and the card designer, so both
 * must be created before it.
 */
#include "programs/employee_pictures/pellidor_program.h"

#include "foundation/date_dialog/sel_date_dlg.h"
#include "foundation/global_form/global_form.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "programs/employee_pictures/emp_pix_form.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/pellidor_dm.h"
#include "programs/employee_pictures/pellidor_form.h"
#include "programs/employee_pictures/sel_emp01.h"

void PellidorProgramBody(Application& app)
{
    app.setTitle(QStringLiteral("Employee Pictures"));
    create(app, PellidorForm);
    create(app, Pellidor_Dm);
    create(app, GlobalForm);
    create(app, SelEmp01Form);
    create(app, SelDateDlg);
    create(app, EmpViewForm, *ProjectVar);
    create(app, EmpPixForm, *Pellidor_Dm, *EmpViewForm);
    PellidorForm->show();
}
