/*
 * Builds the zone picker on MasterPickForm: ZoneMaster's code and description fill a grid bound to
 * the OK and Cancel buttons. LocateZone and TakeZone move to and copy the choice, and SetResult
 * restores ZonCode and ZonDesc from a stored list.
 */
#include "report_engine/dialogs/sel_zon01.h"

#include "foundation/database/vyx_tables.h"
#include "platform/table/table.h"
#include "ui_sel_zon01.h"

// Null until the program body assigns it.
TSelZon01Form* SelZon01Form = nullptr;

TSelZon01Form::TSelZon01Form(QWidget* parent)
    : MasterPickForm(parent)
    , m_ui(std::make_unique<Ui::TSelZon01Form>())
{
    m_ui->setupUi(this);
    ZonMast = readOnlyTable(this, QStringLiteral("ZonMast"), QStringLiteral("ZoneMaster"),
        QStringLiteral(" 0 - ZonCode"));
    ZonMastZonCode = ZonMast->addField(QStringLiteral("ZonCode"), FieldType::String, 15);
    ZonMastZonCode->setDisplayLabel(QStringLiteral("Zone Code"));
    ZonMastDescription = ZonMast->addField(QStringLiteral("Description"), FieldType::String, 50);
    auto* source = new DataSource(this);
    source->setDataSet(ZonMast);
    m_ui->ZonMastGrid->setDataSource(source);
    m_ui->ZonMastGrid->setColumns({ { QStringLiteral("ZonCode"), 15, QStringLiteral("Zone Code") },
        { QStringLiteral("Description"), 50, QString() } });
    bind(m_ui->ZonMastGrid, m_ui->OKBtn, m_ui->CancelBtn);
    created();
}

TSelZon01Form::~TSelZon01Form() = default;

bool TSelZon01Form::LocateZone()
{
    ZonDesc.clear();
    openOrRefresh(*ZonMast);
    // Unlike the branch picker's whole-id match, the code is matched without regard to case and as
    // a leading part, so "no" can find "NORTH".
    return ZonMast->locate(
        QStringLiteral("ZonCode"), { ZonCode }, LocateCaseInsensitive | LocatePartialKey);
}

void TSelZon01Form::TakeZone()
{
    ZonCode = ZonMastZonCode->asString();
    ZonDesc = ZonMastDescription->asString();
}

void TSelZon01Form::SetResult(const QStringList& result)
{
    // A missing item gives an empty string.
    ZonCode = result.value(0);
    ZonDesc = result.value(1);
}
