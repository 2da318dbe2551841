/*
 * Builds the invoice-pick dialog over a read-only view of InvoiceMaster. The constructor declares
 * the fields, wires the grid, the sort selector and the incremental search to one data source, and
 * routes the show-only-open check box to a refresh. Execute turns the check box on when
 * SelOpenOnly is set, then hands over to the MasterPickForm cycle: Locate opens or refreshes the
 * table, and Take copies the current row's InvId. The record filter reads the check box on every
 * record, so a change to the box shows only after the table is refreshed.
 */
#include "programs/sales_report/sel_inv01.h"

#include "foundation/database/vyx_tables.h"
#include "platform/app/screen_cursor.h"
#include "platform/table/table.h"
#include "ui_sel_inv01.h"

TSelInv01Form* SelInv01Form = nullptr;

namespace {

// Display format shared by the two date columns, InvDate and SchDt.
const QString kPickDate = QStringLiteral("dd mmm yyyy");

} // namespace

TSelInv01Form::TSelInv01Form(QWidget* parent)
    : MasterPickForm(parent)
    , m_ui(std::make_unique<Ui::TSelInv01Form>())
{
    m_ui->setupUi(this);
    // Only InvId and Status are kept as members, for Take and the filter; the other fields are
    // added just to feed the grid's columns.
    InvMast = readOnlyTable(this, QStringLiteral("InvMast"), QStringLiteral("InvoiceMaster"),
        QStringLiteral(" 0 - InvId"));
    InvMastInvId = InvMast->addField(QStringLiteral("InvId"), FieldType::Integer);
    InvMastStatus = InvMast->addField(QStringLiteral("Status"), FieldType::String, 1);
    InvMast->addField(QStringLiteral("InvDate"), FieldType::Date)->setDisplayFormat(kPickDate);
    InvMast->addField(QStringLiteral("ClnId"), FieldType::Integer);
    InvMast->addField(QStringLiteral("ClnName"), FieldType::String, 50);
    InvMast->addField(QStringLiteral("SitId"), FieldType::Integer);
    InvMast->addField(QStringLiteral("ContractNo"), FieldType::String, 15);
    InvMast->addField(QStringLiteral("SchDt"), FieldType::Date)->setDisplayFormat(kPickDate);
    InvMast->addField(QStringLiteral("Generated"), FieldType::String, 1);
    // The DataSet argument is ignored; the decision comes from the form's check box and the
    // current row's Status.
    InvMast->setOnFilterRecord([this](DataSet&, bool& accept) { InvMastFilterRecord(accept); });
    InvMastSrc = new DataSource(this);
    InvMastSrc->setDataSet(InvMast);

    m_ui->InvMastGrid->setDataSource(InvMastSrc);
    // Each entry gives a field, a width and a caption; only ClnId's caption is given, and the rest
    // are left empty.
    m_ui->InvMastGrid->setColumns({ { QStringLiteral("InvId"), 7, {} },
        { QStringLiteral("Status"), 5, {} }, { QStringLiteral("InvDate"), 11, {} },
        { QStringLiteral("ClnId"), 7, QStringLiteral(" ID") },
        { QStringLiteral("ClnName"), 25, {} }, { QStringLiteral("SitId"), 9, {} },
        { QStringLiteral("ContractNo"), 12, {} }, { QStringLiteral("SchDt"), 10, {} },
        { QStringLiteral("Generated"), 9, {} } });
    m_ui->InvMastSortBy->setPrimaryKeyName(QStringLiteral("PrimaryKey"));
    m_ui->InvMastSortBy->setShowAllIndexes(false);
    m_ui->InvMastSortBy->setDataSource(InvMastSrc);
    m_ui->InvMastIncSearch->setDataSource(InvMastSrc);
    m_ui->CbShowOnlyOpen->OnClick = [this] { CbShowOnlyOpenClick(); };
    bind(m_ui->InvMastGrid, m_ui->OKBtn, m_ui->CancelBtn);
    created();
}

TSelInv01Form::~TSelInv01Form()
{
    // The record filter reads this form's check box.
    closeOwnedDataSets(this);
}

bool TSelInv01Form::Execute()
{
    // This only ever turns the box on: a caller that leaves SelOpenOnly false keeps whatever the
    // user last chose.
    if (SelOpenOnly && !m_ui->CbShowOnlyOpen->isChecked())
        m_ui->CbShowOnlyOpen->setChecked(true);
    return MasterPickForm::Execute();
}

bool TSelInv01Form::Locate()
{
    // Cleared first so that a showing with no pick leaves 0. With the box checked and no open
    // invoice, the table is empty and Locate returns false.
    InvId = 0;
    openOrRefresh(*InvMast);
    return !InvMast->isEmpty();
}

void TSelInv01Form::Take()
{
    // On a closed or empty table InvId keeps the 0 that Locate set.
    if (InvMast->active() && !InvMast->isEmpty())
        InvId = InvMastInvId->asInteger();
}

void TSelInv01Form::CbShowOnlyOpenClick()
{
    // Before the form is visible or the table is open, the click only changes the box; Locate's
    // openOrRefresh later applies the filter.
    if (!isVisible() || !InvMast->active())
        return;
    ScopedScreenCursor hourglass(CursorShape::HourGlass);
    InvMast->refresh();
}

void TSelInv01Form::InvMastFilterRecord(bool& accept)
{
    // With the box checked, a row whose Status is "C" is rejected; with it unchecked, every row
    // passes.
    accept = !m_ui->CbShowOnlyOpen->isChecked() || InvMastStatus->asString() == QLatin1String("O");
}
