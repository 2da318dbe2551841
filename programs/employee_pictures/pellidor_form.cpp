#include "programs/employee_pictures/pellidor_form.h"

#include "platform/app/application.h"
#include "platform/table/table.h"
#include "programs/employee_pictures/controls/db_nav_flat.h"
#include "programs/employee_pictures/emp_pix_form.h"
#include "programs/employee_pictures/pellidor_dm.h"
#include "programs/employee_pictures/sel_emp01.h"
#include "ui_emp_pix_form.h"
#include "ui_pellidor_form.h"

TPellidorForm* PellidorForm = nullptr;

TPellidorForm::TPellidorForm(QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TPellidorForm>())
{
    m_ui->setupUi(this);
    setPosition(Position::ScreenCenter);
    zzTDbNavFlat* nav = m_ui->EmpMastNav;
    nav->SetVisibleButtons(navButtonBit(nbFirst) | navButtonBit(nbPrior) | navButtonBit(nbNext)
        | navButtonBit(nbLast) | navButtonBit(nbRefresh));
    nav->SetShowCaptions(true);
    nav->SetFlatButtons(false);
    nav->SetConfirmDelete(false);
    nav->OnClick = [this](zzTDbNavFlat*, TNavigateBtn) { EmpMastNavClick(); };
    m_ui->EmpMastSortBy->setPrimaryKeyName(QStringLiteral("PrimaryKey"));
    m_ui->EmpMastSortBy->setShowAllIndexes(false);
    m_ui->EmpMastIncSearchBy->OnAfterSearch = [this](bool) { EmpMastIncSearchByAfterSearch(); };
    m_ui->ExitBtn->OnClick = [this] { close(); };
    m_ui->SelEmpBtn->OnClick = [this] { SelectEmployee(); };
    OnActivate = [this] { FormActivate(); };
    created();
}

TPellidorForm::~TPellidorForm() = default;

void TPellidorForm::FormActivate()
{
    if (!firstActivation())
        return;
    BindEmployees();
    EmbedPixForm();
    Application& app = Application::instance();
    app.processMessages();
    // A click that came during start-up runs in there, a modal card designer with it, and the
    // suite's close may end the program meanwhile: its tables are closed then, nothing to show.
    if (app.terminated() || !isVisible())
        return;
    EmpPixForm->DisplayCurrentEmpPics();
}

void TPellidorForm::BindEmployees()
{
    DataSource* employees = Pellidor_Dm->EmpMastDataSource;
    if (m_ui->EmpMastNav->GetDataSource() == employees)
        return;
    m_ui->EmpMastNav->SetDataSource(employees);
    m_ui->EmpMastSortBy->setDataSource(employees);
    m_ui->EmpMastIncSearchBy->setDataSource(employees);
    const struct {
        DbEdit* edit;
        const char* field;
    } strip[] = { { m_ui->XEd_EmpID, "EmpID" }, { m_ui->XEd_FirstName, "FirstName" },
        { m_ui->Xed_MiddleInitials, "MiddleInitial" }, { m_ui->XEd_LastName, "LastName" } };
    for (const auto& entry : strip) {
        entry.edit->setDataField(QString::fromLatin1(entry.field));
        entry.edit->setDataSource(employees);
    }
}

void TPellidorForm::EmbedPixForm()
{
    TEmpPixForm& pixForm = *EmpPixForm;
    if (pixForm.parentWidget() == m_ui->EmpPixPanel)
        return;
    pixForm.embedIn(m_ui->EmpPixPanel);
    pixForm.ui()->ExitBtn->hide();
    // An embedded form gets no activation of its own: its set-up opens the tables and shows the
    // employee the table stands on. When the set-up fails (a table that cannot be opened), the
    // picture form takes no input: its controls work on tables and pictures it never got.
    try {
        pixForm.FormActivate();
    } catch (...) {
        pixForm.setEnabled(false);
        throw;
    }
}

bool TPellidorForm::SelectEmployee()
{
    if (!SelEmp01Form->Execute())
        return false;
    Table& employees = *Pellidor_Dm->EmpMast;
    employees.setIndexName(QStringLiteral("0"));
    employees.findKey({ SelEmp01Form->EmpId });
    EmpPixForm->DisplayCurrentEmpPics();
    return true;
}

void TPellidorForm::EmpMastNavClick()
{
    EmpPixForm->DisplayCurrentEmpPics();
}

void TPellidorForm::EmpMastIncSearchByAfterSearch()
{
    EmpPixForm->DisplayCurrentEmpPics();
}
