/*
 * Builds and runs the employee picker. The constructor declares a filtered read-only view of
 * EmployeeMaster and feeds it through one data source to the grid, the sort-by index selector and
 * the incremental search edit, then wires the check box and the two selector callbacks. Locate
 * clears the out fields, opens or refreshes the table, switches to the branch index when
 * restricted and moves to the incoming EmpId; Take copies the current row back into the out
 * fields. The record filter and both selector callbacks read form state (the check box,
 * BranchRestricted) each time they are called.
 */
#include "programs/employee_pictures/sel_emp01.h"

#include "foundation/database/vyx_tables.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/screen_cursor.h"
#include "platform/table/table.h"
#include "programs/employee_pictures/controls/db_index_select.h"
#include "programs/employee_pictures/controls/inc_search_edit.h"
#include "programs/employee_pictures/pix_routines.h"
#include "ui_sel_emp01.h"

TSelEmp01Form* SelEmp01Form = nullptr;

namespace {

// The index the branch restriction starts on: " 9 - BrnId+LastName+FirstName".
constexpr qint32 kBranchIndexNo = 9;

} // namespace

TSelEmp01Form::TSelEmp01Form(QWidget* parent)
    : MasterPickForm(parent)
    , m_ui(std::make_unique<Ui::TSelEmp01Form>())
{
    m_ui->setupUi(this);
    // The table opens on ' 2 - LastName+FirstName', so an unrestricted list starts sorted by name.
    EmpMast = readOnlyTable(this, QStringLiteral("EmpMast"), QStringLiteral("EmployeeMaster"),
        QStringLiteral(" 2 - LastName+FirstName"));
    // Status is kept as a Field pointer so the record filter, called per record, and Take read it
    // without a lookup by name.
    EmpMastStatus = EmpMast->addField(QStringLiteral("Status"), FieldType::String, 1);
    EmpMast->addField(QStringLiteral("EmpID"), FieldType::Integer)
        ->setDisplayLabel(QStringLiteral("Emp ID"));
    EmpMast->addField(QStringLiteral("FirstName"), FieldType::String, 50)
        ->setDisplayLabel(QStringLiteral("First Name"));
    EmpMast->addField(QStringLiteral("LastName"), FieldType::String, 50)
        ->setDisplayLabel(QStringLiteral("Last Name"));
    EmpMast->addField(QStringLiteral("Address1"), FieldType::String, 50)
        ->setDisplayLabel(QStringLiteral("Address 1"));
    EmpMast->addField(QStringLiteral("PhoneNo"), FieldType::String, 13)
        ->setDisplayLabel(QStringLiteral("Phone No"));
    EmpMast->addField(QStringLiteral("SSN"), FieldType::String, 11);
    EmpMast->addField(QStringLiteral("OtherEmpId"), FieldType::String, 20)
        ->setDisplayLabel(QStringLiteral("Other Emp Id"));
    EmpMast->addField(QStringLiteral("BrnId"), FieldType::Integer)
        ->setDisplayLabel(QStringLiteral("Branch Id"));
    EmpMast->addField(QStringLiteral("Zip"), FieldType::String, 10);
    EmpMast->addField(QStringLiteral("DateHired"), FieldType::Date);
    // With filtering on, the table asks EmpMastFilterRecord about each record; because that filter
    // reads the check box, a change of the box only shows after a refresh (see
    // CbShowOnlyActiveClick).
    EmpMast->setFiltered(true);
    EmpMast->setOnFilterRecord([this](DataSet&, bool& accept) { EmpMastFilterRecord(accept); });
    EmpMastDataSource = new DataSource(this);
    EmpMastDataSource->setObjectName(QStringLiteral("EmpMastDataSource"));
    EmpMastDataSource->setDataSet(EmpMast);

    m_ui->EmpMastGrid->setDataSource(EmpMastDataSource);
    // Nine of the eleven declared fields get a column; Zip and DateHired are loaded but not shown.
    m_ui->EmpMastGrid->setColumns({ { QStringLiteral("Status"), 5, QStringLiteral("Status") },
        { QStringLiteral("EmpID"), 8, QStringLiteral("Emp ID") },
        { QStringLiteral("FirstName"), 13, QStringLiteral("First Name") },
        { QStringLiteral("LastName"), 14, QStringLiteral("Last Name") },
        { QStringLiteral("Address1"), 22, QStringLiteral("Address 1") },
        { QStringLiteral("PhoneNo"), 12, QStringLiteral("Phone No") },
        { QStringLiteral("SSN"), 11, QStringLiteral("SSN") },
        { QStringLiteral("OtherEmpId"), 20, QStringLiteral("Other Emp Id") },
        { QStringLiteral("BrnId"), 10, QStringLiteral("Branch Id") } });

    TzDbIndexSelect* sortBy = m_ui->EmpMastSortBy;
    sortBy->SetDisplayMode(dmFieldLabel);
    sortBy->SetMonitorIndexChanges(false);
    sortBy->SetShowHidden(false);
    // The label callback lets the branch restriction blank the names of indexes outside 7 to 10;
    // the index-change callback lets it take over the index change itself.
    sortBy->OnGetDisplayLabel
        = [this](TzDbIndexSelect*, const QString&, const QString& IndexName, TIndexOptions,
              QString& DisplayName, qint32& FieldNo, qint32& NFields) {
              EmpMastSortByGetDisplayLabel(IndexName, DisplayName, FieldNo, NFields);
          };
    sortBy->OnChangeDatasetIndex
        = [this](TzDbIndexSelect*, DataSet* Dataset, const QString& IndexName, bool& Handeled) {
              EmpMastSortByChangeDatasetIndex(Dataset, IndexName, Handeled);
          };
    sortBy->SetDataSource(EmpMastDataSource);

    TzDbIncSearchEdit* search = m_ui->EmpMastIncSearchBy;
    search->SetDataSource(EmpMastDataSource);
    // Tying the search to the selector makes the incremental search work on whichever index is
    // chosen.
    search->SetDbIndexSelect(sortBy);
    search->SetAutoSearch(true);
    search->SetCaseSensitive(false);
    search->SetKeyDelay(320);
    search->SetShowResults(false);

    m_ui->CbShowOnlyActive->OnClick = [this] { CbShowOnlyActiveClick(); };
    bind(m_ui->EmpMastGrid, m_ui->OKBtn, m_ui->CancelBtn);
    created();
}

TSelEmp01Form::~TSelEmp01Form()
{
    // The record filter reads this form's check box.
    closeOwnedDataSets(this);
}

bool TSelEmp01Form::Execute()
{
    // This only turns the box on: with SelActiveOnly false the box keeps whatever state it last
    // had.
    if (SelActiveOnly && !m_ui->CbShowOnlyActive->isChecked())
        m_ui->CbShowOnlyActive->setChecked(true);
    return MasterPickForm::Execute();
}

bool TSelEmp01Form::BranchRestricted() const
{
    // All three must hold: the caller's opt-in, a project variable object, and a nonzero login
    // branch; LoginBrnId 0 leaves the list unrestricted.
    return UseBranchLoginId && ProjectVar && ProjectVar->LoginBrnId != 0;
}

bool TSelEmp01Form::Locate()
{
    // The names and status are emptied on each showing; only Take fills them again.
    EmpFirstName.clear();
    EmpLastName.clear();
    EmpStatus.clear();
    openOrRefresh(*EmpMast);
    if (BranchRestricted()) {
        // The branch index is chosen before locate, so the search for EmpId runs on the
        // branch-ordered list.
        m_ui->EmpMastSortBy->SelectByIndexNo(kBranchIndexNo);
        setWindowTitle(QStringLiteral("Select Employee for ") + BranchCaption());
    }
    // Returns whether the incoming EmpId was found; an employee hidden by the active-only filter
    // cannot be found.
    return EmpMast->locate(
        QStringLiteral("EmpId"), { EmpId }, LocateCaseInsensitive | LocatePartialKey);
}

void TSelEmp01Form::Take()
{
    // An empty list chooses no one: EmpId 0, as the empty record reads.
    const bool any = EmpMast->active() && !EmpMast->isEmpty();
    EmpId = any ? EmpMast->fieldByName(QStringLiteral("EmpID"))->asInteger() : 0;
    EmpFirstName = any ? EmpMast->fieldByName(QStringLiteral("FirstName"))->asString() : QString();
    EmpLastName = any ? EmpMast->fieldByName(QStringLiteral("LastName"))->asString() : QString();
    // Read through the kept Status field, on the same current record as the other three.
    EmpStatus = any ? EmpMastStatus->asString() : QString();
}

void TSelEmp01Form::CbShowOnlyActiveClick()
{
    // Before the form is shown or the table opened there is nothing to refilter.
    if (!isVisible() || !EmpMast->active())
        return;
    ScopedScreenCursor hourglass(CursorShape::HourGlass);
    // Refreshing makes the table run the record filter again, which now reads the new check-box
    // state.
    EmpMast->refresh();
}

void TSelEmp01Form::EmpMastFilterRecord(bool& accept)
{
    // Unchecked accepts every record; checked accepts only a status of exactly "A", so any other
    // status, blank included, is hidden.
    accept
        = !m_ui->CbShowOnlyActive->isChecked() || EmpMastStatus->asString() == QLatin1String("A");
}

void TSelEmp01Form::EmpMastSortByChangeDatasetIndex(
    DataSet* Dataset, const QString& IndexName, bool& Handeled)
{
    // When unrestricted, Handeled is left as given, so the selector changes the index itself.
    if (!BranchRestricted())
        return;
    SetBranchRange(qobject_cast<Table*>(Dataset), IndexName);
    // Setting Handeled tells the selector the index change was done here.
    Handeled = true;
}

void TSelEmp01Form::EmpMastSortByGetDisplayLabel(
    const QString& IndexName, QString& DisplayName, qint32& FieldNo, qint32& NFields)
{
    if (!BranchRestricted())
        return;
    const qint32 number = IndexNameToNo(IndexName);
    // Indexes 7 to 10 are labelled from two of their fields starting at field number 1; every
    // other index gets an empty display name.
    if (number >= 7 && number <= 10) {
        FieldNo = 1;
        NFields = 2;
    } else {
        DisplayName.clear();
    }
}
