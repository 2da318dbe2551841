/*
 * Builds the branch picker on MasterPickForm: BranchMaster's id and name fill a grid bound to the
 * OK and Cancel buttons. LocateBranch and TakeBranch move to and copy the choice, and SetResult
 * restores BrnId and BrnName from a stored list.
 */
#include "report_engine/dialogs/sel_brn01.h"

#include "foundation/database/vyx_tables.h"
#include "platform/table/table.h"
#include "ui_sel_brn01.h"

// Null until the program body assigns it.
TSelBrn01Form* SelBrn01Form = nullptr;

TSelBrn01Form::TSelBrn01Form(QWidget* parent)
    : MasterPickForm(parent)
    , m_ui(std::make_unique<Ui::TSelBrn01Form>())
{
    m_ui->setupUi(this);
    BrnMast = readOnlyTable(this, QStringLiteral("BrnMast"), QStringLiteral("BranchMaster"),
        QStringLiteral(" 1 - Name"));
    BrnMastBrnId = BrnMast->addField(QStringLiteral("BrnId"), FieldType::Integer);
    BrnMastBrnId->setDisplayLabel(QStringLiteral("Branch Id"));
    BrnMastName = BrnMast->addField(QStringLiteral("Name"), FieldType::String, 50);
    auto* source = new DataSource(this);
    source->setDataSet(BrnMast);
    m_ui->BrnMastGrid->setDataSource(source);
    m_ui->BrnMastGrid->setColumns({ { QStringLiteral("BrnId"), 10, QStringLiteral("Branch Id") },
        { QStringLiteral("Name"), 43, QString() } });
    bind(m_ui->BrnMastGrid, m_ui->OKBtn, m_ui->CancelBtn);
    created();
}

TSelBrn01Form::~TSelBrn01Form() = default;

bool TSelBrn01Form::LocateBranch()
{
    BrnName.clear();
    openOrRefresh(*BrnMast);
    // BrnId is passed as one whole integer value, so the match is exact.
    return BrnMast->locate(QStringLiteral("BrnId"), { BrnId });
}

void TSelBrn01Form::TakeBranch()
{
    BrnId = BrnMastBrnId->asInteger();
    BrnName = BrnMastName->asString();
}

void TSelBrn01Form::SetResult(const QStringList& result)
{
    // A missing or non-numeric first item gives id 0, and a missing second item gives an empty
    // name.
    BrnId = result.value(0).toInt();
    BrnName = result.value(1);
}
